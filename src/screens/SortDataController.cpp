/*
 * Edits the sort list held by the owning data controller. Rows are read from and written back to
 * the owner's sorts, and each row is shown as a tile captioned with its header and direction.
 * Adding opens the detail form on a blank ascending sort, and editing opens it on the entry at the
 * given index. Saving resolves the header to its column before the row is validated and handed to
 * keepRow.
 */
#include "screens/SortDataController.h"

#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

SortDataController::SortDataController(QObject *parent)
    : ListEditorDataController(parent)
{
}

QVariantList SortDataController::ownerRows(const BaseDataController &owner) const
{
    return rowsOf(owner.sorts());
}

void SortDataController::setOwnerRows(BaseDataController &owner, const QVariantList &rows) const
{
    owner.setSorts(entriesOf<Sort>(rows));
}

QString SortDataController::headerOf(const QVariant &row) const
{
    return row.value<Sort>().Header();
}

std::optional<GMGridData> SortDataController::getGMGridData(qint64 index)
{
    // Rows of any other type, including an invalid row for an index out of range, get no tile.
    const QVariant row = getRowData(index);
    if (row.metaType() != QMetaType::fromType<Sort>())
        return std::nullopt;
    const Sort sort = row.value<Sort>();
    GMGridData tile(row);
    tile.setMenu(QStringLiteral("%1 %2").arg(sort.Header(),
        sort.Ascending() ? LocalizedStrings::Ascending() : LocalizedStrings::Descending()));
    tile.setImage(QStringLiteral("sortmetro"));
    return tile;
}

void SortDataController::addRow()
{
    const QString empty = QStringLiteral("");
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(Sort(empty, true, empty)));
}

void SortDataController::editRow(qint64 index)
{
    const QVariant row = getRowData(index);
    GridScreen *owner = grid();
    if (!owner || !row.isValid())
        return;
    // Saved as an edit of this entry, whatever button was touched last.
    setLastClickedButton(BUTTON_EDIT);
    beforeEdit(row);
    owner->ShowDetail(row);
}

bool SortDataController::saveRow(const QVariant &record)
{
    Sort sort = record.value<Sort>();
    // The column is resolved from the header before the checks, so the row passed to keepRow
    // carries its header's column whether or not it is valid.
    sort.setColumn(columnForHeader(sort.Header()));
    const bool valid = record.metaType() == QMetaType::fromType<Sort>()
        && sort.Header() != LocalizedStrings::None()
        && MessageHelper::ValidateTextStringInGadget(&sort, &Sort::staticMetaObject);
    return keepRow(QVariant::fromValue(sort), valid);
}
