/*
 * Sets up a second tile label from the current theme and the autofit preference in the
 * constructor; unlike the caption, it sets no tag.
 */
#include "views/widgets/MetroSubLabel.h"

#include "core/Preferences.h"
#include "core/Theme.h"

MetroSubLabel::MetroSubLabel(const QRect &frame, QWidget *parent)
    : AutofitLabel(parent)
{
    if (frame.isValid())
        setGeometry(frame);
    const Theme *theme = Theme::current();
    setBackgroundColor(theme->MetroRowLabelBackColor());
    setTextColor(theme->MetroRowSubLabelColor());
    setFont(theme->RowLabelFont());
    setMinimumFontSize(9);
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
}
