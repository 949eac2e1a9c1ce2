/*
 * Sets up a row label: a valid frame becomes its geometry, and the current theme supplies its
 * colours and font.
 */
#include "views/grids/RowLabel.h"

#include "core/Theme.h"

RowLabel::RowLabel(const QRect &frame, QWidget *parent)
    : AutofitLabel(parent)
{
    if (frame.isValid())
        setGeometry(frame);
    const Theme *theme = Theme::current();
    setBackgroundColor(theme->RowLabelBackColor());
    setTextColor(theme->RowLabelForeColor());
    setFont(theme->RowLabelFont());
}
