#pragma once

#include <QComboBox>
#include <QFont>

#include <functional>

// The small picker of the navigation bar: one item shows at a time (a page
// "2/4", a table "T1"), and the user steps or jumps to another. Items come
// from a data source and a choice goes to a delegate, as the page picker
// (the data controller answers both) and the table picker (the grid screen)
// need. Themed as the bar: the bar colour behind, the button colour for the
// items and a thin border.
//
// Held by the bar item that shows it; main thread only.
class HorizontalPickerView : public QComboBox
{
    Q_OBJECT
public:
    using CountSource = std::function<qint64()>;
    using TitleSource = std::function<QString(qint64)>;
    using Delegate = std::function<void(qint64)>;

    HorizontalPickerView(const QSize &size, const QFont &font, QWidget *parent = nullptr);

    void setDataSource(CountSource count, TitleSource title);
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // The widget for its bar item: the picker beside a label that assistive
    // tools read as its name ("Page"), as they name lists by their labels;
    // the label does not show.
    QWidget *labelledWidget(const QString &label);

    // Asks the data source again.
    void reloadData();
    // Shows the item without telling the delegate; out of range is clamped.
    void selectItem(qint64 item);
    qint64 selectedItem() const { return currentIndex(); }

private:
    CountSource m_count;
    TitleSource m_title;
    Delegate m_delegate;
};
