#pragma once

#include "views/navigation/WeakDelegate.h"
#include "views/widgets/SqlKeyboardProtocol.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>

class BButton;

// The SQL pad: a band of keys, 200 points high, one per SQL keyword, laid
// out in columns from top to bottom and scrolling sideways when they do not
// fit. A tapped key sends its text to the receiver. Each key is a themed
// button (tag 100) made once and kept; "*" shows in a bold 20-point system
// font, every other key in the theme's small button font.
//
// Owned by the keyboard bar that shows it; the receiver is a weak link.
// Main thread only.
class SqlKeyboardView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int PadHeight = 200;
    static constexpr int KeyWidth = 80;
    static constexpr int KeyHeight = 30;
    static constexpr int Inset = 5;
    static constexpr int Spacing = 5;
    static constexpr int KeyTag = 100;

    explicit SqlKeyboardView(SqlKeyboardProtocol *receiver, QWidget *parent = nullptr);

    SqlKeyboardProtocol *sqlParent() const { return m_parent.get(); }
    void setSqlParent(SqlKeyboardProtocol *receiver) { m_parent.set(receiver); }
    QStringList keywords() const { return m_keywords; }
    // The fixed keys, in their order.
    void initKeywords();
    int numberOfItems() const { return int(m_keywords.size()); }
    // The key of an item, made on first use and then only retitled; null
    // out of range.
    BButton *keyForItem(int row);
    // A key's action: its current title goes to the receiver.
    void buttonClicked(BButton *key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A plain wheel scrolls the band sideways.
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutKeys();

    WeakDelegate<SqlKeyboardProtocol> m_parent;
    QStringList m_keywords;
    QList<BButton *> m_keys;
};
