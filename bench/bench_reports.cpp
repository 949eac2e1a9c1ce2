// How fast the exports write a grid of 100,000 rows x 10 columns, against
// the same cells written with no report layer: CSV against a plain buffered
// write, .xlsx against libxlsxwriter called directly (both in its
// constant-memory mode, whose peak heap must not grow with the rows). Each
// also against a writer that reads the cells straight from the table's cell
// store, in their own form, without making a value: the limit of any writer
// of that table (x_from_store, the median of paired ratios). And a
// PDF report of 1,000 rows, page by page with its fitting search, against
// one QTextDocument laid out and printed in a single pass. Prints the ratios
// (report / direct) as counters. Runs headless.
#include "BenchSupport.h"

#include "support/PresenterTestGrid.h"

#include "bridge/CellStore.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseTable.h"
#include "core/Preferences.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "screens/TableDataController.h"
#include "tools/reports/CSVWriter.h"
#include "tools/reports/ExcelWorkbook.h"
#include "tools/reports/PRKGenerator.h"
#include "tools/reports/PRKGeneratorDataSource.h"
#include "tools/reports/PRKGeneratorDelegate.h"
#include "tools/reports/ReportController.h"
#include "tools/reports/ReportSnapshot.h"
#include "tools/reports/TableReportDataSource.h"
#include "utilities/CsvField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <thread>

namespace {

// Every table, header loop and writer below uses ten columns, so the writers that count up to
// ColumnCount cover the same columns as forEachStoredCell, which walks table.Columns().
constexpr int ColumnCount = 10;

// Builds the test table by parsing a reply, as the app gets a table from the bridge, so that the
// table has a cell store the from-store writers can read.
ResponseTable makeTable(int rowCount)
{
    QList<TestColumn> columns;
    for (int c = 0; c < ColumnCount; ++c)
        columns.append(
            { QStringLiteral("COLUMN_%1").arg(c), QStringLiteral("Column %1").arg(c), 12 });
    // Text with a comma, so that the CSV quotes it.
    const QList<QVariantList> rows
        = mixedRows(rowCount, ColumnCount, 6, 9, QStringLiteral("value %1, row %2"));
    // The reply holds a single table, so first() is the table; its cells end up in the store that
    // forEachStoredCell and the from-store writers read.
    ResponseTable table = MatrixResponse::fromJson(testReply(columns, rows)).Tables().first();
    // Done here, when the table is built, so no timed run pays for it.
    table.prepareIndex();
    return table;
}

const ResponseTable &bigTable()
{
    // A function-local static is built on its first call and then shared by every benchmark.
    // Callers fetch it before their timed runs, so no run pays for building 100,000 rows.
    static const ResponseTable table = makeTable(100000);
    return table;
}

QTemporaryDir &folder()
{
    // Every output file goes in this folder, which is removed with its contents at exit; main
    // makes it the app's root before anything else.
    static QTemporaryDir dir;
    return dir;
}

// The grid's report: a table data controller showing the table.
struct GridReport
{
    // Source points at the controller, so the controller is declared first: members are destroyed
    // in reverse order, so the source goes before what it points to.
    explicit GridReport(const ResponseTable &table)
    {
        controller.setTable(table);
        source = std::make_unique<TableReportDataSource>(&controller);
    }
    TableDataController controller;
    std::unique_ptr<TableReportDataSource> source;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Aborting on a failed open or a short write means no time is ever reported for a file that
    // was not fully written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// Runs `timedRun` paired with `limit` (each answering its seconds), the
// limit just before or just after (in turn); x_from_store is the median of
// the ratios.
template <typename Run, typename Limit>
void pairedWithLimit(benchmark::State &state, Run &&timedRun, Limit &&limit)
{
    // Iterations alternate the order: the first runs the timed writer and then the limit, the
    // second runs the limit first, and so on. Drift over the run (warm caches, clock changes) then
    // falls on both sides alike. Example: run 0.30 s and limit 0.10 s gives the ratio 3.0.
    std::vector<double> ratios;
    bool limitFirst = false;
    for (auto _ : state) {
        // When the limit comes second, 0 is only a placeholder; it is replaced before the ratio is
        // taken.
        double limitSeconds = limitFirst ? limit() : 0;
        const double seconds = timedRun();
        if (!limitFirst)
            limitSeconds = limit();
        limitFirst = !limitFirst;
        // Only the timed writer's seconds count as the iteration's time (the benchmarks use manual
        // time); the limit's seconds appear only in the ratio.
        state.SetIterationTime(seconds);
        ratios.push_back(seconds / limitSeconds);
    }
    // The median, so that one disturbed pair cannot move the figure the way it would move a mean.
    state.counters["x_from_store"] = medianOf(ratios);
}

// The cells of the table as they lie in its store, in the order of its
// columns: `onCell` gets each present cell's store index, or nothing when
// the row has no cell for the column (as the report reads a repeated column
// name, the last cell counts).
template <typename OnCell, typename OnRowEnd>
void forEachStoredCell(const ResponseTable &table, OnCell &&onCell, OnRowEnd &&onRowEnd)
{
    // A table without a store gets no callbacks at all, not even row ends.
    const CellStore *store = table.cellStore();
    if (!store)
        return;
    // The store finds cells by the column's Order value; the position in this list gives the
    // 0-based column index passed to onCell.
    QList<quint64> orders;
    for (const ResponseColumn &column : table.Columns())
        orders.append(column.Order());
    // Rows are counted by the store, not by the table.
    const quint32 rows = store->rowCount();
    for (quint32 r = 0; r < rows; ++r) {
        for (qsizetype c = 0; c < orders.size(); ++c) {
            // A negative position means the row has no cell for that column, and -1 is passed. A
            // found index is widened to qint64 so that -1 and every quint32 index fit in one type.
            const int position = store->lastPosition(r, orders.at(c));
            onCell(r, int(c), position < 0 ? -1 : qint64(store->cellAt(r, quint32(position))));
        }
        // Called once after each row's columns, e.g. for the CSV line end.
        onRowEnd(r);
    }
}

// A number's text as the exports write it: the shortest that reads back the
// same.
template <typename Number> void appendNumber(QByteArray &out, Number value)
{
    // std::to_chars without a precision gives the shortest text that reads back to the same value:
    // 2.5 becomes "2.5", not "2.500000". The buffer has room for any 64-bit integer or double
    // written this way.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end - text);
}

// --- CSV ---------------------------------------------------------------------

// A text of the store as a CSV field: ASCII without a character to quote
// as it lies, anything else by the export's own rule.
void appendLatin1Field(QByteArray &out, QLatin1StringView text)
{
    // Stays true only if every byte is printable ASCII and neither a comma nor a quote: "value 3,
    // row 7" has a comma and goes to CsvField. Control bytes such as a line feed also fail the
    // test. Bytes of 0x80 and up fail too, because Latin-1 there is not valid UTF-8 as it stands.
    bool plain = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        plain = plain && u >= 0x20 && u < 0x80 && c != ',' && c != '"';
    }
    if (plain)
        out.append(text.data(), text.size());
    else
        CsvField::append(out, QString(text));
}

// The CSV text of the table read straight from its cell store.
QByteArray csvFromStore(const ResponseTable &table)
{
    // Dereferenced without a check: the table passed here must have a cell store.
    const CellStore &store = *table.cellStore();
    QByteArray out;
    // The store's heap size serves as a guess at the text's size, so the buffer need not grow
    // again and again during the timed run.
    out.reserve(qsizetype(store.heapBytes()));
    // Header line: each column's header, a comma between them and a line end after the last.
    for (int c = 0; c < ColumnCount; ++c) {
        out += table.Columns().at(c).Header().toUtf8();
        out += c + 1 < ColumnCount ? ',' : '\n';
    }
    forEachStoredCell(
        table,
        [&](quint32, int column, qint64 cell) {
            // The comma goes before every column but the first, even for a missing cell, so a gap
            // leaves an empty field: "a,b,,d".
            if (column > 0)
                out += ',';
            if (cell < 0)
                return;
            // Each kind with a direct form is written from the store without building a QVariant;
            // any other kind falls to default.
            switch (store.kind(quint32(cell))) {
            case CellStore::Kind::Latin1:
                appendLatin1Field(out, store.latin1(quint32(cell)));
                break;
            case CellStore::Kind::Utf16:
                CsvField::append(out, store.utf16(quint32(cell)));
                break;
            case CellStore::Kind::Integer:
                appendNumber(out, store.integer(quint32(cell)));
                break;
            case CellStore::Kind::Real:
                appendNumber(out, store.real(quint32(cell)));
                break;
            // Booleans are written as 1 and 0.
            case CellStore::Kind::True:
                out += '1';
                break;
            case CellStore::Kind::False:
                out += '0';
                break;
            default:
                // Kinds with no direct form go through value() and toString(), as the report layer
                // would.
                out += store.value(quint32(cell)).toString().toUtf8();
                break;
            }
        },
        [&](quint32) { out += '\n'; });
    return out;
}

double csvFromStoreSeconds()
{
    // The same file is overwritten each call; the time covers both building the text and writing
    // it.
    const QString path = folder().filePath(QStringLiteral("store.csv"));
    return timed([&] { writeFile(path, csvFromStore(bigTable())); });
}

void BM_CsvReport(benchmark::State &state)
{
    // The controller and data source are built before the pairs, so each timed run covers only the
    // snapshot and the CSV it writes.
    GridReport report(bigTable());
    const QString path = folder().filePath(QStringLiteral("report.csv"));
    pairedWithLimit(
        state,
        [&] {
            return timed([&] {
                const ReportSnapshot snapshot = ReportSnapshot::take(*report.source);
                writeFile(path, CSVWriter::toCSV(snapshot));
            });
        },
        csvFromStoreSeconds);
}
// No iteration count is set, so the benchmark library picks it.
BENCHMARK(BM_CsvReport)->UseManualTime()->Unit(benchmark::kMillisecond);

// The limit alone (its pair is one more of itself: the ratio shows the noise).
void BM_CsvFromStore(benchmark::State &state)
{
    pairedWithLimit(state, csvFromStoreSeconds, csvFromStoreSeconds);
}
BENCHMARK(BM_CsvFromStore)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same cells, read straight from the table, quoted by the same rule and
// written through one buffer.
void BM_CsvDirect(benchmark::State &state)
{
    // The table and path are fetched once; each timed run then reads every cell through
    // table.value(), a QVariant per cell.
    const ResponseTable &table = bigTable();
    const QString path = folder().filePath(QStringLiteral("direct.csv"));
    pairedWithLimit(
        state,
        [&] {
            return timed([&] {
                QByteArray out;
                for (int c = 0; c < ColumnCount; ++c) {
                    out += table.Columns().at(c).Header().toUtf8();
                    out += c + 1 < ColumnCount ? ',' : '\n';
                }
                // Rows are counted by the table here, where forEachStoredCell counts them by the
                // store.
                const int rows = table.rowCount();
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < ColumnCount; ++c) {
                        const QString text = table.value(r, c).toString();
                        if (CsvField::needsQuotes(text)) {
                            out += '"';
                            // The text is copied first, since replace() changes its string; say
                            // "hi" becomes "say ""hi""" inside its outer quotes.
                            out += QString(text)
                                       .replace(QLatin1String("\""), QLatin1String("\"\""))
                                       .toUtf8();
                            out += '"';
                        } else {
                            out += text.toUtf8();
                        }
                        out += c + 1 < ColumnCount ? ',' : '\n';
                    }
                }
                writeFile(path, out);
            });
        },
        csvFromStoreSeconds);
}
BENCHMARK(BM_CsvDirect)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- .xlsx -------------------------------------------------------------------

// Peak heap while the body runs, sampled every millisecond.
template <typename Body> size_t peakHeapOf(Body &&body)
{
    // The baseline is taken before the sampler starts, so the result is heap above what was
    // already in use, such as the table.
    const size_t base = heapInUse();
    std::atomic<bool> done { false };
    std::atomic<size_t> peak { 0 };
    std::thread sampler([&] {
        while (!done) {
            // glibc's figures: uordblks is the bytes allocated from the heap and hblkhd the bytes
            // in blocks allocated by mmap; their sum is the heap in use.
            const struct mallinfo2 info = mallinfo2();
            const size_t now = info.uordblks + info.hblkhd;
            // Only values present at a sampling instant are seen, about one per millisecond.
            if (now > peak)
                peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    body();
    // Set after the body returns, so the sampler keeps sampling until the body's last allocation
    // is freed.
    done = true;
    sampler.join();
    // Zero when the heap never rose above the baseline, so the unsigned subtraction cannot wrap.
    return peak > base ? peak - base : 0;
}

void writeXlsxDirect(const ResponseTable &table, const QString &path)
{
    // encodeName turns the path into the file system's own encoding for the C library.
    const QByteArray name = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(folder().path());
    lxw_workbook_options options {};
    // In libxlsxwriter's constant-memory mode each row is flushed to a temporary file once a later
    // row is started, so rows must be written in order; a cell written to an earlier row is
    // dropped.
    options.constant_memory = LXW_TRUE;
    // The field is a plain char pointer; tmp lives to the end of the function, past
    // workbook_close, so the pointer stays valid while the library uses it.
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *workbook = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Stock");
    // A bold Verdana format is used only for the header row.
    lxw_format *bold = workbook_add_format(workbook);
    format_set_font_name(bold, "Verdana");
    format_set_bold(bold);
    for (int c = 0; c < ColumnCount; ++c) {
        // Every column is 10 characters wide, with no format of its own.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        worksheet_write_string(
            sheet, 0, lxw_col_t(c), table.Columns().at(c).Header().toUtf8().constData(), bold);
    }
    const int rows = table.rowCount();
    // Data rows start at sheet row 1; row 0 holds the headers. Every cell, numbers too, is written
    // as a string.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < ColumnCount; ++c)
            worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                table.value(r, c).toString().toUtf8().constData(), nullptr);
    }
    // Closing writes the file and frees the workbook and its formats.
    workbook_close(workbook);
}

// The same workbook with each cell read straight from the table's store.
void writeXlsxFromStore(const ResponseTable &table, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(folder().path());
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *workbook = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Stock");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_font_name(bold, "Verdana");
    format_set_bold(bold);
    for (int c = 0; c < ColumnCount; ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        worksheet_write_string(
            sheet, 0, lxw_col_t(c), table.Columns().at(c).Header().toUtf8().constData(), bold);
    }
    // Dereferenced without a check: the table must have a cell store. One text buffer is reused
    // for every cell, cleared before each, so no cell allocates a buffer of its own.
    const CellStore &store = *table.cellStore();
    QByteArray text;
    forEachStoredCell(
        table,
        [&](quint32 row, int column, qint64 cell) {
            // A missing cell is simply not written, which leaves it empty in the sheet.
            if (cell < 0)
                return;
            text.clear();
            switch (store.kind(quint32(cell))) {
            case CellStore::Kind::Latin1: {
                const QLatin1StringView latin1 = store.latin1(quint32(cell));
                // ASCII bytes are the same in UTF-8, the encoding libxlsxwriter takes, so they are
                // copied as they are; any byte of 0x80 or above needs a conversion.
                const bool ascii = std::all_of(latin1.begin(), latin1.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                if (ascii)
                    text.append(latin1.data(), latin1.size());
                else
                    text = QString(latin1).toUtf8();
                break;
            }
            case CellStore::Kind::Integer:
                appendNumber(text, store.integer(quint32(cell)));
                break;
            case CellStore::Kind::Real:
                appendNumber(text, store.real(quint32(cell)));
                break;
            // Here UTF-16 text and booleans go through value(), unlike the CSV writer, which has
            // direct forms for them.
            default:
                text = store.value(quint32(cell)).toString().toUtf8();
                break;
            }
            // forEachStoredCell gives cells row by row, which is the order constant-memory mode
            // needs; row + 1 skips the header row.
            worksheet_write_string(
                sheet, lxw_row_t(row + 1), lxw_col_t(column), text.constData(), nullptr);
        },
        [](quint32) {});
    workbook_close(workbook);
}

double xlsxFromStoreSeconds()
{
    // Its own file name, so the limit's output never overwrites that of the run it is paired with.
    const QString path = folder().filePath(QStringLiteral("store.xlsx"));
    return timed([&] { writeXlsxFromStore(bigTable(), path); });
}

void BM_XlsxReport(benchmark::State &state)
{
    // The data source is built outside the pairs; each timed run takes a snapshot and writes the
    // workbook, with its temporary files in the same folder.
    GridReport report(bigTable());
    const QString path = folder().filePath(QStringLiteral("report.xlsx"));
    pairedWithLimit(
        state,
        [&] {
            return timed([&] {
                const ReportSnapshot snapshot = ReportSnapshot::take(*report.source);
                ExcelWorkbook::write(snapshot, path, folder().path());
            });
        },
        xlsxFromStoreSeconds);
}
BENCHMARK(BM_XlsxReport)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XlsxDirect(benchmark::State &state)
{
    const QString path = folder().filePath(QStringLiteral("direct.xlsx"));
    // Libxlsxwriter called directly is paired with the from-store workbook, so its ratio shows
    // what reading cells through value() costs.
    pairedWithLimit(
        state, [&] { return timed([&] { writeXlsxDirect(bigTable(), path); }); },
        xlsxFromStoreSeconds);
}
BENCHMARK(BM_XlsxDirect)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XlsxFromStore(benchmark::State &state)
{
    pairedWithLimit(state, xlsxFromStoreSeconds, xlsxFromStoreSeconds);
}
BENCHMARK(BM_XlsxFromStore)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- PDF ---------------------------------------------------------------------

// The report's rows and values for the generator, read from a snapshot.
class SnapshotReport : public QObject, public PRKGeneratorDataSource, public PRKGeneratorDelegate
{
public:
    // The snapshot is taken by value and moved in, so each report owns its rows; the template's
    // other values are made once here.
    explicit SnapshotReport(ReportSnapshot snapshot)
        : m_snapshot(std::move(snapshot))
        , m_values(ReportController::reportValues(Qt::darkBlue, Qt::gray, Qt::lightGray, 900,
              QStringLiteral("Stock"), QStringLiteral("today")))
    {
    }
    QVariant reportsGenerator(PRKGenerator *, const QString &, const QString &tag, quint64,
        quint64 offset, quint64 itemsCount) override
    {
        // Any tag other than "items" is answered from the report values; a tag that is not there
        // gets an invalid QVariant.
        if (tag != QLatin1String("items"))
            return m_values.value(tag);
        QVariantList items;
        // The c-th key names the c-th column of the snapshot's rows in each item.
        const QList<QString> keys = m_snapshot.columns.keys();
        QString text;
        // Rows from offset up to offset + itemsCount, cut at the row count: with 1,000 rows,
        // offset 950 and count 100 give rows 950 to 999, and an offset of 1,000 or more gives an
        // empty list.
        for (quint64 r = offset; r < std::min(m_snapshot.rowCount, offset + itemsCount); ++r) {
            QVariantMap item;
            for (int c = 0; c < keys.size(); ++c) {
                // The row store writes into text, which is reused; item.insert keeps its own copy.
                m_snapshot.rows->text(r, c, text);
                item.insert(keys.at(c), text);
            }
            items.append(item);
        }
        return items;
    }
    // Keeps the PDF bytes and ends the loop that BM_PdfReport is waiting in.
    void reportsGeneratorDidFinishRenderingWithData(
        PRKGenerator *, const QByteArray &bytes) override
    {
        data = bytes;
        loop.quit();
    }
    // A failed report aborts the run, so no time or counter comes from a PDF that was not made.
    void reportsGeneratorDidFail(PRKGenerator *, const QString &message) override
    {
        std::fprintf(stderr, "report failed: %s\n", qPrintable(message));
        std::abort();
    }
    // Public so that the benchmark can run the loop and read the bytes.
    QByteArray data;
    QEventLoop loop;

private:
    ReportSnapshot m_snapshot;
    QVariantMap m_values;
};

const ResponseTable &smallTable()
{
    static const ResponseTable table = makeTable(1000);
    return table;
}

ReportSnapshot smallSnapshot()
{
    GridReport report(smallTable());
    ReportSnapshot snapshot = ReportSnapshot::take(*report.source);
    // Ten columns of 90 each, fed to the template so the generator lays out fixed widths.
    snapshot.columnWidths = QList<float>(ColumnCount, 90.f);
    return snapshot;
}

// Set on every iteration, so the counters report the last report made.
int g_pdfPages = 0;
// Content layouts of the last report, all pages.
int g_pdfLayouts = 0;

void BM_PdfReport(benchmark::State &state)
{
    const ReportSnapshot snapshot = smallSnapshot();
    // The template is filled once, outside the timed loop.
    const QString filled = ReportController::fillTemplate(
        ReportController::htmlTemplate(), snapshot.columns, snapshot.columnWidths);
    for (auto _ : state) {
        // A new data source per iteration, each with its own copy of the snapshot.
        SnapshotReport report(snapshot);
        QString error;
        if (!PRKGenerator::sharedGenerator()->createReportWithName1(QStringLiteral("Stock"),
                filled, 100, snapshot.rowCount, 1, &report, &report, &error, 900))
            std::abort();
        // Runs until the delegate quits the loop on finishing.
        report.loop.exec();
        benchmark::DoNotOptimize(report.data);
        // One list per page, each entry a layout tried on that page: pages 4, 2 and 3 tries long
        // give 3 pages and 9 layouts.
        const QList<QList<quint64>> tried = PRKGenerator::sharedGenerator()->triedCounts();
        g_pdfPages = int(tried.size());
        g_pdfLayouts = 0;
        for (const QList<quint64> &page : tried)
            g_pdfLayouts += int(page.size());
    }
    state.counters["pages"] = g_pdfPages;
    state.counters["layouts"] = g_pdfLayouts;
}
BENCHMARK(BM_PdfReport)->Unit(benchmark::kMillisecond);

// The same table in one document, laid out and printed in one pass.
void BM_PdfSinglePass(benchmark::State &state)
{
    const ReportSnapshot snapshot = smallSnapshot();
    // The HTML is built once outside the loop, so only layout and printing are timed; header and
    // cell text are escaped so that a < or & in a value is not read as markup.
    QString html = QStringLiteral("<html><body><table cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const auto &[key, header] : snapshot.columns)
        html += QStringLiteral("<th width=\"120\">%1</th>").arg(header.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    QString text;
    for (quint64 r = 0; r < snapshot.rowCount; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < ColumnCount; ++c) {
            snapshot.rows->text(r, c, text);
            html += QStringLiteral("<td width=\"120\">%1</td>").arg(text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");
    // Each iteration makes a new buffer, writer and document, so every run lays out the table from
    // nothing.
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dpi one device unit is one point, the unit of the 1000 by 800 page and its
        // 20-point margins.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(1000, 800), QPageSize::Point));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Point);
        QTextDocument document;
        // The document is laid out with the writer's metrics, set before the HTML, so pages break
        // as they will print.
        document.documentLayout()->setPaintDevice(&writer);
        document.setHtml(html);
        // Prints page by page as the layout paginates the document.
        document.print(&writer);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PdfSinglePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_reports"));
    // Whatever the app writes under its root lands in the temporary folder.
    Paths::setRoot(folder().path());
    Preferences::registerDefaults();
    DeviceProfile::current().setIdiom(DeviceProfile::Pad);

    // The workbook's peak heap: the same at 10,000 rows as at 100,000.
    for (const int rows : { 10000, 100000 }) {
        // Each size gets its own table, data source and snapshot; both writers then write the same
        // file in turn, and each peak is measured above the table already in memory.
        const ResponseTable table = makeTable(rows);
        GridReport report(table);
        const ReportSnapshot snapshot = ReportSnapshot::take(*report.source);
        const QString path = folder().filePath(QStringLiteral("peak.xlsx"));
        const size_t reportPeak
            = peakHeapOf([&] { ExcelWorkbook::write(snapshot, path, folder().path()); });
        const size_t directPeak = peakHeapOf([&] { writeXlsxDirect(table, path); });
        std::printf("xlsx of %d rows: peak heap above the table %.2f MB (libxlsxwriter alone "
                    "%.2f MB)\n",
            rows, megabytes(reportPeak), megabytes(directPeak));
    }

    // QApplication has already been given the arguments, and the peak lines are printed before any
    // benchmark runs; an argument neither of them knows ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
