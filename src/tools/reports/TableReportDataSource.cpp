/*
 * Answers a report's questions from a grid's data controller. reportColumns numbers the
 * non-technical columns and records key to column Name in m_mustacheColumns, which reportRow and
 * reportRows then use to pick cells. Widths come from the grid's row presenter or from computed
 * defaults, plus padding. reportRows hands out a copy of the table wrapped in TableReportRows,
 * with its index built, for a background step to read. Without a controller every member answers
 * empty.
 */
#include "tools/reports/TableReportDataSource.h"

#include "bridge/ResponseTable.h"
#include "screens/GridScreen.h"
#include "screens/TableDataController.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/navigation/ViewController.h"

namespace {

// The rows of a copy of the table, read through the positions of the report
// columns. The copy shares the table's cells until either side changes
// them, so taking it costs no copying of rows.
class TableReportRows : public ReportRows
{
public:
    // columns[i] is the table column of report column i, so value(5, 0) reads table row 5 at
    // columns[0].
    TableReportRows(ResponseTable table, QList<int> columns)
        : m_table(std::move(table))
        , m_columns(std::move(columns))
    {
        // Reading from several threads needs the name index built first.
        m_table.prepareIndex();
    }

    quint64 count() const override { return quint64(m_table.rowCount()); }
    int columnCount() const override { return int(m_columns.size()); }
    QVariant value(quint64 row, int column) const override
    {
        // A row or report column out of range gives an invalid value instead of reaching the
        // table.
        if (row >= count() || column < 0 || column >= m_columns.size())
            return {};
        return m_table.value(int(row), m_columns.at(column));
    }

private:
    ResponseTable m_table;
    QList<int> m_columns;
};

} // namespace

TableReportDataSource::TableReportDataSource(TableDataController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
}

QString TableReportDataSource::reportTitle()
{
    // The title comes from the grid only when it is a ViewController; otherwise it is empty.
    GridScreen *grid = m_controller ? m_controller->mainGridViewController() : nullptr;
    auto *view = dynamic_cast<ViewController *>(grid);
    return view ? view->title() : QString();
}

quint64 TableReportDataSource::reportRowsCount()
{
    return m_controller ? quint64(m_controller->table().rowCount()) : 0;
}

ReportColumns TableReportDataSource::reportColumns()
{
    ReportColumns columns;
    // Cleared first, so the map reflects only the latest call; with no controller it stays empty
    // and the row members find nothing.
    m_mustacheColumns.clear();
    if (!m_controller)
        return columns;
    qsizetype number = 0;
    for (const ResponseColumn &column : m_controller->table().Columns()) {
        if (column.isTechnical())
            continue;
        // Numbers count kept columns only: with A technical, then B and C, B gets Column1 and C
        // gets Column2.
        const QString key = columnKey(++number);
        m_mustacheColumns.insert(key, column.Name());
        columns.insert(key, column.Header());
    }
    return columns;
}

QList<float> TableReportDataSource::reportColumnWidths()
{
    QList<float> widths;
    if (!m_controller)
        return widths;
    GridScreen *grid = m_controller->mainGridViewController();
    auto *presenter
        = qobject_cast<ColumnsRowViewController *>(grid ? grid->rowViewContoller() : nullptr);
    // Widths the presenter measured win; otherwise they are computed for the controller.
    const QHash<QString, double> measured = presenter && presenter->columnWidth()
        ? *presenter->columnWidth()
        : ColumnsRowViewController::getColumnWidths(m_controller);
    // Same filter as reportColumns, so each width lines up with its key; a 100-point column
    // becomes 115, and a name missing from the map becomes 15.
    for (const ResponseColumn &column : m_controller->table().Columns()) {
        if (!column.isTechnical())
            widths.append(float(measured.value(column.Name(), 0)) + WidthPadding);
    }
    return widths;
}

QVariantMap TableReportDataSource::reportRow(quint64 index)
{
    QVariantMap row;
    if (!m_controller || index >= reportRowsCount())
        return row;
    QVariantMap cells = m_controller->table().rowDictionary(int(index));
    cells.remove(QStringLiteral("QDGUDP"));
    // A Name absent from the row dictionary leaves its key out, as reportRow's contract asks.
    for (const auto &[key, name] : m_mustacheColumns) {
        const auto found = cells.constFind(name);
        if (found != cells.constEnd())
            row.insert(key, *found);
    }
    return row;
}

std::shared_ptr<const ReportRows> TableReportDataSource::reportRows()
{
    if (!m_controller)
        return std::make_shared<ListReportRows>(0, QList<QVariantList>());
    const ResponseTable &table = m_controller->table();
    QList<int> positions;
    // Positions follow m_mustacheColumns, so reportColumns must have run first for the reader to
    // match the keys.
    for (const QString &name : m_mustacheColumns.values())
        positions.append(table.indexOfColumn(name));
    return std::make_shared<TableReportRows>(table, positions);
}
