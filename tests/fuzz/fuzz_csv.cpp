// The two CSV writers, read back by a strict reader. Random cells (records
// split by 0x1E, fields by 0x1F; a field of the one byte 0x01 or 0x02 is a
// flag, true or false) are written as the export writes a report and as the
// mail action writes a table; a reader that takes RFC 4180 to the letter
// must read back exactly the cells, flags as 1 and 0 and, in the mailed
// text, double quotes as apostrophes.
#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"
#include "bridge/ResponseTable.h"
#include "screens/TableDataController.h"
#include "tools/reports/CSVWriter.h"
#include "tools/reports/ReportRows.h"
#include "tools/reports/ReportSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using Records = QList<QStringList>;

// Fields are quoted (their quotes doubled) and then followed by a comma,
// the record's end or nothing more, or unquoted and free of quotes, CR and
// LF. Every record, the last too, ends with `end`. Nothing when the text
// breaks a rule.
std::optional<Records> readStrictly(const QByteArray &text, QByteArrayView end)
{
    Records records;
    qsizetype at = 0;
    const qsizetype size = text.size();
    const auto atEnd = [&](qsizetype i) { return QByteArrayView(text).sliced(i).startsWith(end); };
    while (at < size) {
        QStringList record;
        for (;;) {
            if (at >= size)
                return std::nullopt;
            QByteArray field;
            if (text.at(at) == '"') {
                ++at;
                for (;;) {
                    if (at >= size)
                        return std::nullopt;
                    if (text.at(at) == '"') {
                        if (at + 1 < size && text.at(at + 1) == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    field += text.at(at++);
                }
                if (at >= size || (text.at(at) != ',' && !atEnd(at)))
                    return std::nullopt;
            } else {
                const qsizetype start = at;
                while (at < size && text.at(at) != ',' && !atEnd(at)) {
                    const char c = text.at(at++);
                    if (c == '"' || c == '\r' || c == '\n')
                        return std::nullopt;
                }
                if (at >= size)
                    return std::nullopt;
                field = text.mid(start, at - start);
            }
            record.append(QString::fromUtf8(field));
            if (text.at(at) == ',') {
                ++at;
                continue;
            }
            at += end.size();
            break;
        }
        records.append(record);
    }
    return records;
}

[[noreturn]] void fail(const char *writer, const QByteArray &text, const Records &expected)
{
    std::fprintf(stderr, "The %s CSV does not read back.\nWritten:\n%s\nExpected:\n", writer,
        text.toHex(' ').constData());
    for (const QStringList &record : expected)
        std::fprintf(stderr, "%s\n", qPrintable(record.join(QStringLiteral(" | "))));
    std::abort();
}

QString textOf(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Bool)
        return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return cell.toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QVariantList> cells;
    for (const QByteArray &record : input.split('\x1E')) {
        QVariantList fields;
        for (const QByteArray &field : record.split('\x1F')) {
            if (field == "\x01" || field == "\x02")
                fields.append(field == "\x01");
            else
                fields.append(QString::fromUtf8(field));
        }
        cells.append(fields);
    }
    QStringList headers;
    for (const QVariant &cell : cells.takeFirst())
        headers.append(textOf(cell));
    const int columns = int(headers.size());
    for (QVariantList &row : cells) {
        while (row.size() < columns)
            row.append(QString());
        row.resize(columns);
    }

    // The export: a report of those columns and rows.
    ReportSnapshot report;
    for (int c = 0; c < columns; ++c)
        report.columns.insert(QStringLiteral("Column%1").arg(c + 1), headers.at(c));
    report.rows = std::make_shared<ListReportRows>(columns, cells);
    report.rowCount = quint64(cells.size());
    Records expected { headers };
    for (const QVariantList &row : cells) {
        QStringList record;
        for (const QVariant &cell : row)
            record.append(textOf(cell));
        expected.append(record);
    }
    const QByteArray exported = CSVWriter::toCSV(report);
    if (readStrictly(exported, "\n") != expected)
        fail("exported", exported, expected);

    // The mail: one table of those columns and rows.
    ResponseTable table;
    QList<ResponseColumn> tableColumns;
    for (int c = 0; c < columns; ++c)
        tableColumns.append(
            ResponseColumn(QStringLiteral("C%1").arg(c + 1), headers.at(c), c + 1));
    table.setColumns(tableColumns);
    for (const QVariantList &row : cells) {
        ResponseRow tableRow;
        for (int c = 0; c < columns; ++c)
            tableRow.appendColumn(quint64(c + 1), row.at(c));
        table.appendRow(tableRow);
    }
    const QByteArray mailed = TableDataController::csvText({ table }).toUtf8();
    Records mailedExpected;
    if (!cells.isEmpty()) {
        for (QStringList record : expected) {
            record.replaceInStrings(QStringLiteral("\""), QStringLiteral("'"));
            mailedExpected.append(record);
        }
        mailedExpected.append(QStringList { QString() });
    }
    if (readStrictly(mailed, "\r\n") != mailedExpected)
        fail("mailed", mailed, mailedExpected);
    return 0;
}
