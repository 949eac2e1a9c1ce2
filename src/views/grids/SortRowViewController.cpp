/*
 * Builds the grid row that shows one sort key as "<column> <direction>", where the direction is
 * localized from the key's Ascending flag. Sizes rows to the grid's width, and paints the
 * background colour from the current theme.
 */
#include "views/grids/SortRowViewController.h"

#include "core/Theme.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FilterRowViewController.h"

SortRowViewController::SortRowViewController(QObject *gridViewController)
    : GenericRowViewController(gridViewController)
{
}

RowContent SortRowViewController::createRow(quint64 index, const QSizeF &)
{
    const QVariant sort = gridData(index).Data();
    // When the Ascending key is missing or not true, the row reads Descending.
    const QString direction = valueForKey(sort, "Ascending").toBool()
        ? LocalizedStrings::Ascending()
        : LocalizedStrings::Descending();
    RowContent content;
    content.background = Theme::current()->MetroRowBackColor();
    // The label's frame is a fixed 200 by 30 at the row's origin, whatever cell size is passed in.
    content.parts.append(FilterRowViewController::rowLabel(QRectF(0, 0, 200, 30),
        QStringLiteral("%1 %2").arg(textOf(valueForKey(sort, "Header")), direction)));
    return content;
}

std::optional<QSizeF> SortRowViewController::getRowSize()
{
    const qreal width = gridWidth();
    // On a phone a row takes the grid's width less 20; elsewhere two rows share it after 45 is
    // taken off. A 845-wide grid gives (845 - 45) / 2 = 400.
    const qreal w = DeviceHelper::isIPHONE() ? width - 20 : (width - 45) / 2;
    // Never narrower than 1, so a grid too narrow for the margins still gets a row. The height is
    // always 30.
    return QSizeF(qMax<qreal>(1, w), 30);
}

std::optional<QColor> SortRowViewController::rowbackColor(quint64)
{
    return Theme::current()->MetroRowBackColor();
}
