/*
 * Writes a report snapshot as an .xlsx workbook through libxlsxwriter and returns the workbook's
 * bytes. toExcelData makes a work folder, has write build the file there, and reads it back. write
 * names the sheet with sheetName, sizes the columns with columnWidthUnits and cuts long texts with
 * cellText; both sheetName and cellText count characters through cutToCharacters. WorkbookCloser
 * closes the workbook on every way out of write, and only its explicit close reports whether the
 * file was completed.
 */
#include "tools/reports/ExcelWorkbook.h"

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "tools/reports/ReportSnapshot.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <xlsxwriter.h>

namespace {

// Keeps the first `characters` characters, counting a surrogate pair as one, so a cut never splits
// a pair. For example, "a", one character outside the Basic Multilingual Plane, then "b", cut to
// 2, keeps three UTF-16 units. A text no longer than the limit comes back unchanged rather than
// copied through left().
QString cutToCharacters(const QString &text, qsizetype characters)
{
    qsizetype units = 0;
    qsizetype counted = 0;
    while (units < text.size() && counted < characters) {
        // A high surrogate in the last unit has no partner and counts as one unit.
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
        ++counted;
    }
    return units < text.size() ? text.left(units) : text;
}

// Every failure here throws the same "ExcelException" kind, carrying libxlsxwriter's own text for
// the error code.
[[noreturn]] void fail(const QString &what, lxw_error error)
{
    throw Exception(QStringLiteral("ExcelException"),
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// Closes the workbook on every way out; the file is complete only after a
// close that succeeds.
struct WorkbookCloser
{
    lxw_workbook *workbook;
    ~WorkbookCloser()
    {
        if (workbook)
            workbook_close(workbook);
    }
    // The pointer is cleared before closing, so the destructor does not close the workbook a
    // second time. Its result is the only place where a failed final write shows.
    lxw_error close()
    {
        lxw_workbook *closing = workbook;
        workbook = nullptr;
        return workbook_close(closing);
    }
};

} // namespace

QString ExcelWorkbook::sheetName(const QString &title)
{
    QString name = title;
    // Each forbidden character and each control character becomes "_". For example, "Q1: sales"
    // becomes "Q1_ sales".
    for (QChar &c : name) {
        if (QStringView(u"[]:*?/\\").contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    }
    name = cutToCharacters(name, 31);
    // Apostrophes are stripped after the cut, so a name may come out shorter than 31 characters.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

quint16 ExcelWorkbook::columnWidthUnits(float width)
{
    // For example, 75.9 points is cut to 75, and 75 * 256 / 10 = 1920 units, which write turns
    // back into 7.5 characters.
    const qint64 points = qint64(width);
    return quint16(points * 256 / 10);
}

QString ExcelWorkbook::cellText(const QString &text)
{
    return text.size() > MaximumCellText ? cutToCharacters(text, MaximumCellText) : text;
}

void ExcelWorkbook::write(
    const ReportSnapshot &report, const QString &path, const QString &workingFolder)
{
    const QByteArray fileName = QFile::encodeName(path);
    const QByteArray tmpdir = QFile::encodeName(workingFolder);
    // Constant-memory mode flushes each row when a later one starts, so cells must be written row
    // by row in order, as the loops below do. tmpdir points into a byte array that lives until
    // write returns.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    options.use_zip64 = LXW_TRUE;
    WorkbookCloser workbook { workbook_new_opt(fileName.constData(), &options) };
    if (!workbook.workbook)
        fail(QStringLiteral("The workbook could not be created"), LXW_ERROR_CREATING_XLSX_FILE);

    lxw_worksheet *sheet
        = workbook_add_worksheet(workbook.workbook, sheetName(report.title).toUtf8().constData());
    if (!sheet)
        throw Exception(
            QStringLiteral("ExcelException"), QStringLiteral("The worksheet could not be added."));

    // Columns past the sheet's last column are dropped, both for widths and for cells.
    const int columns = int(std::min<qsizetype>(report.columns.size(), LXW_COL_MAX));
    for (int i = 0; i < columns; ++i) {
        // A width of nothing would hide the column: it keeps the default.
        if (const quint16 units = columnWidthUnits(report.columnWidth(i)); units > 0)
            worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), units / 256.0, nullptr);
    }

    lxw_format *header = workbook_add_format(workbook.workbook);
    format_set_font_name(header, "Verdana");
    format_set_bold(header);

    // The header cells' write results are not checked; only the data cells' errors throw.
    int column = 0;
    for (const auto &[key, text] : report.columns) {
        if (column >= columns)
            break;
        worksheet_write_string(
            sheet, 0, lxw_col_t(column++), cellText(text).toUtf8().constData(), header);
    }

    // Rows past the sheet's last row are left out.
    const quint64 rows = std::min<quint64>(report.rowCount, LXW_ROW_MAX - 1);
    QString cell;
    QByteArray utf8;
    // Data rows start at sheet row 1, below the header, which is why the row count is capped one
    // below the sheet's limit.
    for (quint64 row = 0; row < rows; ++row) {
        for (int i = 0; i < columns; ++i) {
            report.rows->text(row, i, cell);
            // An empty text leaves the cell blank instead of writing an empty string.
            if (cell.isEmpty())
                continue;
            // Only over-long texts go through cellText, so an ordinary cell is converted once.
            utf8 = (cell.size() > MaximumCellText ? cellText(cell) : cell).toUtf8();
            const lxw_error error = worksheet_write_string(
                sheet, lxw_row_t(row + 1), lxw_col_t(i), utf8.constData(), nullptr);
            if (error != LXW_NO_ERROR)
                fail(QStringLiteral("A cell could not be written"), error);
        }
    }
    if (const lxw_error error = workbook.close(); error != LXW_NO_ERROR)
        fail(QStringLiteral("The workbook could not be written"), error);
}

QByteArray ExcelWorkbook::toExcelData(const ReportSnapshot &report)
{
    // A folder of work: removed as the export ends, however it ends (the
    // app's end removes it too, and a later start one left by a process
    // that ended otherwise).
    const QString folder = Paths::workFolder();
    // An empty path means no folder could be made.
    if (folder.isEmpty())
        throw Exception(QStringLiteral("ExcelException"),
            QStringLiteral("No temporary folder could be made for the workbook."));
    // The guard runs on return and on every exception from write or the read. It runs after the
    // QFile below is destroyed, and so closed, because locals are destroyed in reverse order.
    const auto removed = qScopeGuard([&folder] { Paths::releaseWorkFolder(folder); });
    // The file's name inside the folder of its own never leaves it.
    const QString path = QDir(folder).filePath(QStringLiteral("report.") + Extension);
    write(report, path, folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("ExcelException"), file.errorString());
    return file.readAll();
}
