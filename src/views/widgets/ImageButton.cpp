/*
 * Builds a toolbar action whose widget is a borderless tool button showing a tinted image at the
 * image's point size. A click on the button triggers the action, and when a target and slot are
 * given, the triggered signal calls that slot.
 */
#include "views/widgets/ImageButton.h"

#include "core/Theme.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"

#include <QPixmap>
#include <QToolButton>

ImageButton::ImageButton(
    const QString &imageName, const char *action, QObject *target, int tag, QObject *parent)
    : QWidgetAction(parent)
{
    const QImage image = UIImage::maskImage(imageName, Theme::current()->buttonTitleColor());
    if (image.isNull())
        qWarning("No toolbar image \"%s\"", qUtf8Printable(imageName));
    const QSize size = UIImage::pointSize(image).toSize();

    m_button = new QToolButton;
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_button->setIcon(QIcon(QPixmap::fromImage(image)));
    m_button->setIconSize(size);
    m_button->setFixedSize(size);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    ViewTag::setTag(m_button, tag);
    setDefaultWidget(m_button);
    // Both the button and the action carry the tag so either can be asked for it, and tag() reads
    // it back from the action.
    ViewTag::setTag(this, tag);

    connect(m_button, &QToolButton::clicked, this, &QAction::trigger);
    // Uses the string-based connect because the slot arrives as SLOT() text.
    if (action && target)
        connect(this, SIGNAL(triggered()), target, action);
}

int ImageButton::tag() const
{
    return ViewTag::tag(this);
}
