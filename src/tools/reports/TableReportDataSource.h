#pragma once

#include "screens/TableDataController.h"
#include "tools/reports/ReportProtocol.h"

#include <QObject>
#include <QPointer>

// The report over a grid: its data controller's current table, without the
// technical ("QDGUDP") columns, titled after the grid, with the grid's
// column widths. `reportColumns` rebuilds the key -> column Name map that
// the row members read.
//
// Kept by the application delegate beside the report controller until the
// next share action; the data controller (owned by its grid) is not owned.
// Main thread only; `reportRows` answers a copy of the table that any thread
// may read.
class TableReportDataSource : public QObject, public ReportProtocol
{
    Q_OBJECT
public:
    explicit TableReportDataSource(TableDataController *controller, QObject *parent = nullptr);

    TableDataController *tableDataController() const { return m_controller; }
    // Column key -> the column's Name, as the last reportColumns built it.
    const OrderedDictionary<QString, QString> &mustacheColumns() const
    {
        return m_mustacheColumns;
    }

    QString reportTitle() override;
    quint64 reportRowsCount() override;
    ReportColumns reportColumns() override;
    QList<float> reportColumnWidths() override;
    QVariantMap reportRow(quint64 index) override;
    std::shared_ptr<const ReportRows> reportRows() override;

    // The grid widths, and what a report adds to each.
    static constexpr float WidthPadding = 15;

private:
    QPointer<TableDataController> m_controller;
    OrderedDictionary<QString, QString> m_mustacheColumns;
};
