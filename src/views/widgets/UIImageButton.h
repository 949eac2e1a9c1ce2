#pragma once

#include <QPushButton>
#include <QVariant>

// A small button showing the named image tinted with the theme's button
// title colour (the tab strip's close button). `extraData` is whatever the
// owner attaches (the tab strip: the tab's page). Owned by its parent
// widget; main thread only.
class UIImageButton : public QPushButton
{
    Q_OBJECT
public:
    // `action` is a SLOT() of `target`, called on click; either may be null.
    UIImageButton(const QString &imageName, const char *action, QObject *target, int tag,
        const QRect &frame, QWidget *parent = nullptr);

    int tag() const;
    QVariant extraData() const { return m_extraData; }
    void setExtraData(const QVariant &data) { m_extraData = data; }

private:
    QVariant m_extraData;
};
