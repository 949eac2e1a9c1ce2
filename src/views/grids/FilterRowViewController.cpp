/*
 * Draws a filter condition as a card of four lines, each with a caption at the left and the
 * condition's value beside it. Values are read by key from the row's cached grid payload. Cards
 * are one per line on a phone and two per line elsewhere.
 */
#include "views/grids/FilterRowViewController.h"

#include "core/Theme.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"

FilterRowViewController::FilterRowViewController(QObject *gridViewController)
    : GenericRowViewController(gridViewController)
{
}

RowPart FilterRowViewController::rowLabel(const QRectF &frame, const QString &text)
{
    const Theme *theme = Theme::current();
    RowPart label;
    label.frame = frame;
    label.text = text;
    // Theme::current() is used without a null check here, as in every method of this file.
    label.font = theme->RowLabelFont();
    label.foreground = theme->RowLabelForeColor();
    label.background = theme->RowLabelBackColor();
    return label;
}

RowContent FilterRowViewController::createRow(quint64 index, const QSizeF &)
{
    const QVariant filter = gridData(index).Data();
    const QString captions[] = { QStringLiteral("AndOr"), LocalizedStrings::Column(),
        LocalizedStrings::Operator(), LocalizedStrings::Value() };
    const char *keys[] = { "AndOr", "Header", "Operator", "Value" };
    RowContent content;
    content.background = Theme::current()->MetroRowBackColor();
    // Lines are 30 points high, so the four fill the 120-point height from getRowSize. Captions
    // run from x 0 to 75 and values from 76 to 201.
    for (int line = 0; line < 4; ++line) {
        const qreal y = 30 * line;
        content.parts.append(rowLabel(QRectF(0, y, 75, 30), captions[line]));
        content.parts.append(
            rowLabel(QRectF(76, y, 125, 30), textOf(valueForKey(filter, keys[line]))));
    }
    return content;
}

std::optional<QSizeF> FilterRowViewController::rowSizeWithHeight(qreal height)
{
    const qreal width = gridWidth();
    // A 1024-point grid gives (1024 - 45) / 2 = 489.5 points per card, so two fit side by side. A
    // 375-point phone grid gives 355.
    const qreal w = DeviceHelper::isIPHONE() ? width - 20 : (width - 45) / 2;
    // Clamped to 1 so a very narrow grid never gets a zero or negative width.
    return QSizeF(qMax<qreal>(1, w), height);
}

std::optional<QSizeF> FilterRowViewController::getRowSize()
{
    return rowSizeWithHeight(120);
}

std::optional<QColor> FilterRowViewController::rowbackColor(quint64)
{
    return Theme::current()->MetroRowBackColor();
}
