#include "tools/reports/ReportRows.h"

#include "utilities/Strings.h"

void ReportRows::text(quint64 row, int column, QString &text) const
{
    text = cellText(value(row, column));
}

QString ReportRows::cellText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    // A JSON true or false is a number to the bridge's readers: its text is
    // the digit, as every other number is its decimal text.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return Strings::getString(value);
}

QVariant ListReportRows::value(quint64 row, int column) const
{
    if (row >= quint64(m_rows.size()))
        return {};
    const QVariantList &cells = m_rows.at(qsizetype(row));
    return column >= 0 && column < cells.size() ? cells.at(column) : QVariant();
}
