#pragma once

#include <QByteArray>
#include <QString>

struct ReportSnapshot;

// The Excel form of a report: an .xlsx workbook (through libxlsxwriter, in
// its constant-memory mode, so that a large report never sits in memory
// whole) with one worksheet named after the report's title, the column
// widths of the report, row 0 the header texts in bold Verdana, then one row
// of text cells per report row. Every cell is text, so that no value is ever
// taken for a formula. Stateless; any thread. Failures throw Exception.
class ExcelWorkbook
{
public:
    ExcelWorkbook() = delete;

    static constexpr const char *Extension = "xlsx";
    static constexpr const char *MediaType
        = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    // The most characters a cell holds; longer texts are cut.
    static constexpr qsizetype MaximumCellText = 32767;

    // Writes the workbook to the file at `path`, its working files in
    // `workingFolder`.
    static void write(
        const ReportSnapshot &report, const QString &path, const QString &workingFolder);
    // The workbook's bytes, written in a new temporary folder of its own that
    // is removed afterwards.
    static QByteArray toExcelData(const ReportSnapshot &report);

    // A valid worksheet name from a title: at most 31 characters, none of
    // [ ] : * ? / \ (each becomes "_"), no apostrophe at either end,
    // "Sheet1" when nothing is left.
    static QString sheetName(const QString &title);
    // The column width in 1/256 of a character of a report width in points
    // (ten points a character): the width cut to whole points, times 256,
    // divided by ten, kept to 16 bits.
    static quint16 columnWidthUnits(float width);
    // A text cut to what a cell holds, never inside a character.
    static QString cellText(const QString &text);
};
