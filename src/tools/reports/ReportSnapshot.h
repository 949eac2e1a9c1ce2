#pragma once

#include "tools/reports/ReportProtocol.h"

#include <QList>
#include <QString>

#include <memory>

// What one export reads: the report as its source gave it when the export
// started. Taken on the main thread (the source's thread), then read by the
// export's background step; nothing in it changes after.
struct ReportSnapshot
{
    quint64 rowCount = 0;
    ReportColumns columns;
    QList<float> columnWidths;
    QString title;
    std::shared_ptr<const ReportRows> rows;

    // In this order: the count, the columns (which the row members need
    // first), the widths, the title, then the rows.
    static ReportSnapshot take(ReportProtocol &source)
    {
        ReportSnapshot snapshot;
        snapshot.rowCount = source.reportRowsCount();
        snapshot.columns = source.reportColumns();
        snapshot.columnWidths = source.reportColumnWidths();
        snapshot.title = source.reportTitle();
        snapshot.rows = source.reportRows();
        if (!snapshot.rows)
            snapshot.rows = std::make_shared<ListReportRows>(0, QList<QVariantList>());
        snapshot.rowCount = std::min(snapshot.rowCount, snapshot.rows->count());
        return snapshot;
    }

    // The width of report column i; 0 when the source gave none.
    float columnWidth(qsizetype i) const
    {
        return i >= 0 && i < columnWidths.size() ? columnWidths.at(i) : 0.f;
    }
};
