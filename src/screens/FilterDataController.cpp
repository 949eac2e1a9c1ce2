/*
 * Edits the owning controller's filter conditions as a list: rows are read from and written back
 * to the owner's filters, and each row is shown as a tile captioned with its SQL text. addRow
 * opens an empty condition in the grid's detail form. saveRow derives the column and text of a
 * condition, then passes it to keepRow with a validity flag.
 */
#include "screens/FilterDataController.h"

#include "screens/GridScreen.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

FilterDataController::FilterDataController(QObject *parent)
    : ListEditorDataController(parent)
{
}

QVariantList FilterDataController::ownerRows(const BaseDataController &owner) const
{
    return rowsOf(owner.filters());
}

void FilterDataController::setOwnerRows(BaseDataController &owner, const QVariantList &rows) const
{
    owner.setFilters(entriesOf<Filter>(rows));
}

QString FilterDataController::headerOf(const QVariant &row) const
{
    return row.value<Filter>().Header();
}

std::optional<GMGridData> FilterDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    // A row that is not a Filter record gets no tile.
    if (row.metaType() != QMetaType::fromType<Filter>())
        return std::nullopt;
    GMGridData tile(row);
    tile.setMenu(row.value<Filter>().SQL());
    tile.setImage(QStringLiteral("filtermetro"));
    return tile;
}

void FilterDataController::addRow()
{
    Filter filter;
    const QString empty = QStringLiteral("");
    filter.setAndOr(empty);
    filter.setHeader(empty);
    filter.setOperator(empty);
    filter.setValue(empty);
    filter.setSQL(empty);
    filter.setColumn(empty);
    // Without an owning grid, the new condition is dropped and nothing is shown.
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(filter));
}

bool FilterDataController::saveRow(const QVariant &record)
{
    Filter filter = record.value<Filter>();
    // The column and readable text are derived before validation: AndOr "AND", Header "Age",
    // Operator ">" and Value "30" give "AND Age > 30".
    filter.setColumn(columnForHeader(filter.Header()));
    filter.setSQL(QStringLiteral("%1 %2 %3 %4")
                      .arg(filter.AndOr(), filter.Header(), filter.Operator(), filter.Value()));
    const QString none = LocalizedStrings::None();
    // The type check uses the original record, so a non-Filter record is rejected even though
    // value<Filter>() produced a default filter for it.
    const bool valid = record.metaType() == QMetaType::fromType<Filter>() && filter.AndOr() != none
        && filter.Header() != none && filter.Operator() != none
        && MessageHelper::ValidateTextStringInGadget(&filter, &Filter::staticMetaObject);
    return keepRow(QVariant::fromValue(filter), valid);
}
