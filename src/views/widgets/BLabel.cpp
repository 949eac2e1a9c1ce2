/*
 * Both constructors run initStyle, which takes the current theme's label font and puts its label
 * colour in the WindowText role.
 */
#include "views/widgets/BLabel.h"

#include "core/Theme.h"

BLabel::BLabel(QWidget *parent)
    : QLabel(parent)
{
    initStyle();
}

BLabel::BLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    initStyle();
}

void BLabel::initStyle()
{
    const Theme *theme = Theme::current();
    setFont(theme->labelFont());
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, theme->labelColor());
    setPalette(colours);
}
