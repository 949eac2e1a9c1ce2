#include "tools/reports/CSVWriter.h"

#include "tools/reports/ReportSnapshot.h"
#include "utilities/CsvField.h"

QByteArray CSVWriter::toCSV(const ReportSnapshot &report)
{
    QByteArray out;
    const int columns = int(report.columns.size());
    bool first = true;
    for (const auto &[key, header] : report.columns) {
        if (!first)
            out += ',';
        first = false;
        CsvField::append(out, header);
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
            CsvField::append(out, cell);
        }
        out += '\n';
        if (row == 63 && report.rowCount > 256)
            out.reserve(qsizetype(double(out.size()) / 64 * double(report.rowCount + 1) * 1.1));
    }
    return out;
}
