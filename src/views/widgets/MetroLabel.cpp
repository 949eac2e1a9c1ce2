/*
 * Builds a self-fitting label styled with the current theme's tile colours and font and tagged as
 * a tile caption. Whether the text shrinks to fit comes from the preference read in the
 * constructor.
 */
#include "views/widgets/MetroLabel.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/ViewTag.h"

MetroLabel::MetroLabel(QWidget *parent)
    : MetroLabel(QRect(), parent)
{
}

MetroLabel::MetroLabel(const QRect &frame, QWidget *parent)
    : AutofitLabel(parent)
{
    // The default constructor passes an empty rect, which leaves the geometry to the layout.
    if (frame.isValid())
        setGeometry(frame);
    const Theme *theme = Theme::current();
    setBackgroundColor(theme->MetroRowLabelBackColor());
    setTextColor(theme->MetroRowLabelForeColor());
    setFont(theme->MetroRowLabelFont());
    ViewTag::setTag(this, ViewTag::TileCaption);
    setMinimumFontSize(10);
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
}
