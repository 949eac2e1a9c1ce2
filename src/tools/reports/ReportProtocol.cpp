/*
 * Default row members of a report source: reportRowFormatted turns each raw value into its export
 * text through ReportRows::cellText, and reportRows copies every row into a ListReportRows in the
 * key order of a fresh reportColumns call.
 */
#include "tools/reports/ReportProtocol.h"

QVariantMap ReportProtocol::reportRowFormatted(quint64 index)
{
    QVariantMap formatted = reportRow(index);
    for (auto it = formatted.begin(); it != formatted.end(); ++it)
        it.value() = ReportRows::cellText(it.value());
    return formatted;
}

std::shared_ptr<const ReportRows> ReportProtocol::reportRows()
{
    const QList<QString> keys = reportColumns().keys();
    const quint64 count = reportRowsCount();
    QList<QVariantList> rows;
    rows.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        const QVariantMap row = reportRow(i);
        QVariantList cells;
        cells.reserve(keys.size());
        // A key the row lacks gives an invalid QVariant, so each row keeps one cell per column.
        for (const QString &key : keys)
            cells.append(row.value(key));
        rows.append(cells);
    }
    return std::make_shared<ListReportRows>(int(keys.size()), std::move(rows));
}

QString ReportProtocol::columnKey(qsizetype number)
{
    return QStringLiteral("Column%1").arg(number);
}
