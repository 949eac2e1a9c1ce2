/*
 * Both constructors tag the label as a check mark. Only the frame constructor applies the theme's
 * tile colours and font and takes the autofit choice from the preferences. setChecked swaps the
 * box character.
 */
#include "views/widgets/CheckMarkLabel.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/ViewTag.h"

CheckMarkLabel::CheckMarkLabel(QWidget *parent)
    : AutofitLabel(parent)
{
    ViewTag::setTag(this, ViewTag::CheckMark);
}

CheckMarkLabel::CheckMarkLabel(const QRect &frame, QWidget *parent)
    : AutofitLabel(parent)
{
    setGeometry(frame);
    const Theme *theme = Theme::current();
    setBackgroundColor(theme->MetroRowLabelBackColor());
    setTextColor(theme->MetroRowLabelForeColor());
    setFont(theme->MetroRowLabelFont());
    ViewTag::setTag(this, ViewTag::CheckMark);
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
}

void CheckMarkLabel::setChecked(bool checked)
{
    m_checked = checked;
    setText(checked ? QStringLiteral("\u2705") : QStringLiteral("\u2B1C"));
}
