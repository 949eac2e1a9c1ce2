/*
 * A flat, borderless push button of a fixed frame, showing the named image tinted with the current
 * theme's button title colour and drawn at the frame's full size, whose click can call an optional
 * slot.
 */
#include "views/widgets/UIImageButton.h"

#include "core/Theme.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"

#include <QPixmap>

UIImageButton::UIImageButton(const QString &imageName, const char *action, QObject *target,
    int tag, const QRect &frame, QWidget *parent)
    : QPushButton(parent)
{
    setGeometry(frame);
    ViewTag::setTag(this, tag);
    const QImage image = UIImage::maskImage(imageName, Theme::current()->buttonTitleColor());
    setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon size is taken from the frame given here, so a later resize leaves the icon at this
    // size.
    setIconSize(frame.size());
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
    if (action && target)
        connect(this, SIGNAL(clicked()), target, action);
}

int UIImageButton::tag() const
{
    return ViewTag::tag(this);
}
