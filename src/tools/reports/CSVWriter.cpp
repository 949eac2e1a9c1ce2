#include "tools/reports/CSVWriter.h"

#include "tools/reports/ReportSnapshot.h"

namespace {

bool isLineBreak(char16_t u)
{
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

bool CSVWriter::needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || isLineBreak(u))
            return true;
    }
    return false;
}

void CSVWriter::appendField(QByteArray &out, QStringView field)
{
    // One pass finds both whether the field needs quotes and whether it is
    // ASCII, which goes into the buffer as it is, without a UTF-8 copy.
    bool quotes = false;
    bool ascii = true;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            ascii = false;
        if (u == u',' || u == u'"' || isLineBreak(u)) {
            quotes = true;
            break;
        }
    }
    if (quotes) {
        out += '"';
        qsizetype start = 0;
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field.at(i) == u'"') {
                out += field.sliced(start, i + 1 - start).toUtf8();
                out += '"';
                start = i + 1;
            }
        }
        out += field.sliced(start).toUtf8();
        out += '"';
    } else if (ascii) {
        const qsizetype at = out.size();
        out.resize(at + field.size());
        char *to = out.data() + at;
        for (const QChar c : field)
            *to++ = char(c.unicode());
    } else {
        out += field.toUtf8();
    }
}

QByteArray CSVWriter::toCSV(const ReportSnapshot &report)
{
    QByteArray out;
    const int columns = int(report.columns.size());
    bool first = true;
    for (const auto &[key, header] : report.columns) {
        if (!first)
            out += ',';
        first = false;
        appendField(out, header);
    }
    out += '\n';
    // Reserve from the first rows' size, so that a large report grows its
    // buffer a few times rather than by doubling from the header's size.
    QString cell;
    for (quint64 row = 0; row < report.rowCount; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out += ',';
            report.rows->text(row, column, cell);
            appendField(out, cell);
        }
        out += '\n';
        if (row == 63 && report.rowCount > 256)
            out.reserve(qsizetype(double(out.size()) / 64 * double(report.rowCount + 1) * 1.1));
    }
    return out;
}
