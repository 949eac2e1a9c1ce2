// How fast a paged reply of 10,000 and 100,000 rows x 20 columns becomes a
// ResponseTable that a grid can read, against the limit: simdjson's DOM parse
// of the same bytes. Freeing the records is timed apart from reading them.
// Before the runs it prints the heap that a read table holds (against the
// reply's size), the heap that the reader keeps in its parsers just after a
// page, and what it still keeps once its large parser has been released.
//
// The reading cases run in a lean process (no parser held but the limit's
// of the same reply) and, marked /warm, beside a large warm parser: the
// limit's parser of the 100,000-row reply, kept after a parse, as a process
// that holds other large memory does.
//
// BM_ReplyToTable/document reads on the public road alone (simdjson's
// document, as a build without the one-pass reading does), against the same
// limit. BM_ManyTables reads a reply of 2,000 tables (without columns or
// rows; with the 20 columns above and no rows; with them and one row)
// against QJsonDocument's road for the same bytes.
//
// Every case is timed in pairs with the limit: each iteration parses the
// same bytes once more, just before or just after the case (in turn), and
// the column x_dom_parse is the median of the case's time over the parse's.
// Other work on the machine slows both of a pair alike, so the ratio holds
// where the times themselves wander.
#include "BenchSupport.h"

#include "bridge/LargeBlockCache.h"
#include "bridge/MatrixReplyDocumentReader.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/MatrixResponse.h"
#include "bridge/MemoryReleaser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int ColumnCount = 20;

QString columnName(int c)
{
    return QStringLiteral("COLUMN_%1").arg(c);
}

// A reply shaped as the bridge sends it: 12 text, 6 integer and 2 decimal
// columns, every cell present, columns numbered from 1.
QByteArray makeReply(int rowCount)
{
    QJsonArray columns;
    for (int c = 0; c < ColumnCount; ++c) {
        columns.append(QJsonObject { { QStringLiteral("Name"), columnName(c) },
            { QStringLiteral("Header"), QStringLiteral("Column %1").arg(c) },
            { QStringLiteral("Type"), c < 12 ? QStringLiteral("varchar") : QStringLiteral("int") },
            { QStringLiteral("Order"), c + 1 }, { QStringLiteral("Length"), 64 },
            { QStringLiteral("Hide"), QStringLiteral("N") } });
    }
    QJsonArray rows;
    for (int r = 0; r < rowCount; ++r) {
        QJsonArray cells;
        for (int c = 0; c < ColumnCount; ++c) {
            QJsonValue value;
            if (c < 12)
                value = QStringLiteral("value %1 of row %2").arg(c).arg(r);
            else if (c < 18)
                value = r * 31 + c;
            else
                value = r * 0.25 + c;
            cells.append(QJsonObject {
                { QStringLiteral("Column"), c + 1 }, { QStringLiteral("Value"), value } });
        }
        rows.append(QJsonObject {
            { QStringLiteral("Order"), r + 1 }, { QStringLiteral("Columns"), cells } });
    }
    QJsonObject table { { QStringLiteral("Name"), QStringLiteral("Table0") },
        { QStringLiteral("CurrentPage"), 2 }, { QStringLiteral("TotalPages"), 7 },
        { QStringLiteral("Columns"), columns }, { QStringLiteral("Rows"), rows } };
    QJsonObject reply { { QStringLiteral("Success"), true },
        { QStringLiteral("Message"), QString("") },
        { QStringLiteral("Id"), QStringLiteral("b7c1") },
        { QStringLiteral("Tables"), QJsonArray { table } } };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The bytes as the bridge client hands them to its reader: in a buffer with
// the parser's room after them.
const QByteArray &replyBytes(int rowCount)
{
    static std::map<int, QByteArray> replies;
    auto found = replies.find(rowCount);
    if (found == replies.end()) {
        const QByteArray reply = makeReply(rowCount);
        QByteArray padded;
        padded.reserve(reply.size() + MatrixReplyParser::Padding);
        padded.append(reply);
        found = replies.emplace(rowCount, std::move(padded)).first;
    }
    return found->second;
}

const QStringList &columnNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int c = 0; c < ColumnCount; ++c)
            list.append(columnName(c));
        return list;
    }();
    return names;
}

qint64 readEveryCellByName(const ResponseTable &table)
{
    qint64 present = 0;
    const QStringList &names = columnNames();
    for (int r = 0; r < table.rowCount(); ++r) {
        for (const QString &name : names)
            present += table.value(r, name).isValid();
    }
    return present;
}

// What BridgeCaller does with the body of a paged reply.
void readReply(MatrixResponse &response, const QByteArray &bytes)
{
    QJsonParseError error;
    if (response.readBody(bytes, &error) != MatrixResponse::BodyKind::Object)
        qFatal("the reply was not read");
}

// Reads the reply into a new MatrixResponse and hands it to `then`; answers
// the seconds of both. The response is freed after the timing.
template <typename Then> double timedReading(const QByteArray &bytes, Then &&then)
{
    std::unique_ptr<MatrixResponse> response;
    return timed([&] {
        response = std::make_unique<MatrixResponse>();
        readReply(*response, bytes);
        then(*response);
    });
}

// The limit: simdjson's DOM parse of the same bytes, with a parser kept warm
// and the bytes already padded, so that nothing but the parse is timed.
class DomParse
{
public:
    explicit DomParse(const QByteArray &bytes)
        : m_padded(bytes.constData(), size_t(bytes.size()))
    {
    }
    // Seconds that one parse takes.
    double time()
    {
        return timed([this] { parse(m_parser, m_padded); });
    }
    static void parse(simdjson::dom::parser &parser, const simdjson::padded_string &bytes)
    {
        simdjson::dom::element root;
        if (parser.parse(bytes).get(root) != simdjson::SUCCESS)
            qFatal("simdjson refused the reply");
        benchmark::DoNotOptimize(root);
    }

private:
    simdjson::padded_string m_padded;
    simdjson::dom::parser m_parser;
};

constexpr int LargeRows = 100000;

std::map<int, std::unique_ptr<DomParse>> &domParses()
{
    static std::map<int, std::unique_ptr<DomParse>> parses;
    return parses;
}

DomParse &domParse(int rowCount)
{
    auto &parse = domParses()[rowCount];
    if (!parse)
        parse = std::make_unique<DomParse>(replyBytes(rowCount));
    return *parse;
}

// The process as a case wants it (its second argument): lean, with no
// parser held but the limit's of the case's own reply; or warm, beside the
// limit's parser of the large reply, parsed once.
void prepareProcess(const benchmark::State &state)
{
    const int rowCount = int(state.range(0));
    const bool warm = state.range(1) != 0;
    for (auto it = domParses().begin(); it != domParses().end();) {
        if (it->first != rowCount && !(warm && it->first == LargeRows))
            it = domParses().erase(it);
        else
            ++it;
    }
    if (warm)
        domParse(LargeRows).time();
    MemoryReleaser::waitForReleases();
    heapInUse(); // gives back what the lean process no longer holds
}

// Runs a case paired with the limit (see the top of the file). `run` does
// one iteration and answers the seconds of the part it times.
template <typename Run> void paired(benchmark::State &state, Run &&run)
{
    prepareProcess(state);
    DomParse &limit = domParse(int(state.range(0)));
    std::vector<double> ratios;
    bool limitFirst = false;
    for (auto _ : state) {
        double limitSeconds = limitFirst ? limit.time() : 0;
        const double seconds = run();
        if (!limitFirst)
            limitSeconds = limit.time();
        limitFirst = !limitFirst;
        state.SetIterationTime(seconds);
        ratios.push_back(seconds / limitSeconds);
    }
    state.counters["x_dom_parse"] = medianOf(ratios);
}

const QByteArray &bytesOf(const benchmark::State &state)
{
    return replyBytes(int(state.range(0)));
}

// The limit itself (its pair is one more parse: the ratio shows the noise).
void BM_SimdjsonParse(benchmark::State &state)
{
    DomParse &parse = domParse(int(state.range(0)));
    paired(state, [&] { return parse.time(); });
    state.SetBytesProcessed(state.iterations() * bytesOf(state).size());
}

// The same parse with a parser made for it and freed after it, as a reader
// must do that keeps no parser of the reply's size between replies.
void BM_SimdjsonParseFreshParser(benchmark::State &state)
{
    const simdjson::padded_string padded(
        bytesOf(state).constData(), size_t(bytesOf(state).size()));
    paired(state, [&] {
        return timed([&] {
            simdjson::dom::parser parser;
            DomParse::parse(parser, padded);
        });
    });
}

// Bytes -> MatrixResponse with its ResponseTable (what BridgeCaller does with
// the body of a paged reply); freeing it is not timed.
void BM_ReplyToTable(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(state);
    paired(state, [&] {
        return timedReading(bytes, [](const MatrixResponse &response) {
            benchmark::DoNotOptimize(response.Tables().first().rowCount());
        });
    });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same on the public road: every reply read from simdjson's document.
void BM_ReplyToTableDocument(benchmark::State &state)
{
    MatrixReplyDocumentReader::setOnePassUsed(false);
    BM_ReplyToTable(state);
    MatrixReplyDocumentReader::setOnePassUsed(true);
}

// A reply of `tableCount` tables, each with `columnCount` columns as above
// and `rowCount` rows of as many text cells.
QByteArray manyTables(int tableCount, int rowCount, int columnCount)
{
    QByteArray columns;
    for (int c = 0; c < columnCount; ++c) {
        if (c)
            columns += ',';
        columns += R"({"Name":"COLUMN_)" + QByteArray::number(c) + R"(","Header":"Column )"
            + QByteArray::number(c) + R"(","Type":"varchar","Order":)" + QByteArray::number(c + 1)
            + R"(,"Length":64,"Hide":"N"})";
    }
    QByteArray bytes = R"({"Success":true,"Message":"","Id":"b7c1","Tables":[)";
    for (int t = 0; t < tableCount; ++t) {
        if (t)
            bytes += ',';
        bytes += R"({"Name":"Table)" + QByteArray::number(t)
            + R"(","CurrentPage":1,"TotalPages":1,"Columns":[)" + columns + R"(],"Rows":[)";
        for (int r = 0; r < rowCount; ++r) {
            if (r)
                bytes += ',';
            bytes += R"({"Order":)" + QByteArray::number(r + 1) + R"(,"Columns":[)";
            for (int c = 0; c < columnCount; ++c) {
                if (c)
                    bytes += ',';
                bytes += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":"x"})";
            }
            bytes += "]}";
        }
        bytes += "]}";
    }
    bytes += "]}";
    return bytes;
}

// Bytes -> MatrixResponse for a reply of many small tables (ranges: the
// tables, the rows and the columns of each), on the client's road and, for
// comparison, through QJsonDocument; freeing is not timed.
template <typename Read> void manyTablesCase(benchmark::State &state, Read &&read)
{
    const QByteArray reply
        = manyTables(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    QByteArray bytes;
    bytes.reserve(reply.size() + MatrixReplyParser::Padding);
    bytes.append(reply);
    for (auto _ : state) {
        auto response = std::make_unique<MatrixResponse>();
        state.SetIterationTime(timed([&] {
            read(*response, bytes);
            benchmark::DoNotOptimize(response->Tables().size());
        }));
        if (response->Tables().size() != state.range(0))
            state.SkipWithError("the tables were not read");
    }
}

void BM_ManyTables(benchmark::State &state)
{
    manyTablesCase(state, readReply);
}

void BM_ManyTablesQJsonDocument(benchmark::State &state)
{
    manyTablesCase(state, [](MatrixResponse &response, const QByteArray &bytes) {
        response.FromJsonObject(QJsonDocument::fromJson(bytes).object());
    });
}

// Freeing a read reply, alone.
void BM_TableTeardown(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(state);
    paired(state, [&] {
        auto response = std::make_unique<MatrixResponse>();
        readReply(*response, bytes);
        return timed([&] { response.reset(); });
    });
}

// Bytes -> table -> every cell read by column name, as a grid or an export
// reads them; freeing is not timed.
void BM_ReplyToTableAndReadEveryCell(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(state);
    paired(state, [&] {
        return timedReading(bytes, [](const MatrixResponse &response) {
            benchmark::DoNotOptimize(readEveryCellByName(response.Tables().first()));
        });
    });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The cell reads alone, by name and by column position, and one dictionary
// per row (ToDictionary), as a form or an export of whole rows reads them.
template <typename Read> void readsOfTable(benchmark::State &state, Read &&read)
{
    MatrixResponse response;
    readReply(response, bytesOf(state));
    const ResponseTable table = response.Tables().first();
    paired(state, [&] { return timed([&] { benchmark::DoNotOptimize(read(table)); }); });
    state.SetItemsProcessed(state.iterations() * table.rowCount() * ColumnCount);
}

void BM_ReadEveryCellByName(benchmark::State &state)
{
    readsOfTable(state, readEveryCellByName);
}

void BM_ReadEveryCellByColumn(benchmark::State &state)
{
    readsOfTable(state, [](const ResponseTable &table) {
        qint64 present = 0;
        for (int r = 0; r < table.rowCount(); ++r) {
            for (int c = 0; c < ColumnCount; ++c)
                present += table.value(r, c).isValid();
        }
        return present;
    });
}

void BM_ToDictionaryPerRow(benchmark::State &state)
{
    readsOfTable(state, [](const ResponseTable &table) {
        qint64 present = 0;
        for (int r = 0; r < table.rowCount(); ++r)
            present += table.rowDictionary(r).size();
        return present;
    });
}

// For comparison: QJsonDocument's parse alone, and the route through a
// parsed document (QJsonDocument, then MatrixResponse::FromJsonObject).
void BM_QJsonDocumentParse(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(state);
    paired(state, [&] {
        QJsonDocument document;
        return timed([&] {
            document = QJsonDocument::fromJson(bytes);
            benchmark::DoNotOptimize(document);
        });
    });
}

void BM_DocumentThenFromJsonObject(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(state);
    paired(state, [&] {
        std::unique_ptr<MatrixResponse> response;
        return timed([&] {
            response = std::make_unique<MatrixResponse>();
            response->FromJsonObject(QJsonDocument::fromJson(bytes).object());
            benchmark::DoNotOptimize(response->Tables().first().rowCount());
        });
    });
}

// The memory a read table holds (heap, and the resident pages of its large
// buffers); the memory that the reader keeps afterwards in its parsers and
// in the large blocks let go, just after the page and once they have been
// idle long enough to be released. The reading runs on a thread of its own,
// which has read a page of 80 rows before (so that its small parser is as
// large as small pages make it) and stays alive while the memory is
// measured, as a reader of the bridge client does.
size_t memoryInUse()
{
    return heapInUse() + LargeBlockCache::residentInUse() + LargeBlockCache::residentKept();
}

void printMemory(int rowCount)
{
    const QByteArray &bytes = replyBytes(rowCount);
    const QByteArray &small = replyBytes(80);
    auto response = std::make_unique<MatrixResponse>();
    auto smallResponse = std::make_unique<MatrixResponse>();
    MatrixReplyParser::setLargeParserKeptFor(std::chrono::milliseconds(200));
    LargeBlockCache::setKeptFor(std::chrono::milliseconds(200));
    const size_t before = memoryInUse();
    size_t justAfter = 0;
    size_t afterRelease = 0;
    std::thread reader([&] {
        readReply(*smallResponse, small);
        smallResponse.reset();
        readReply(*response, bytes);
        justAfter = memoryInUse();
        while (MatrixReplyParser::keptLargeParserCapacity() > 0
            || LargeBlockCache::residentKept() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        MemoryReleaser::waitForReleases();
        afterRelease = memoryInUse();
    });
    reader.join();
    // The reader's own small parser has gone with its thread.
    const size_t table = memoryInUse() - before;
    std::printf("%6d rows x %d columns: reply %7.2f MB, table %7.2f MB (%.2fx the reply), "
                "kept by the reader just after %7.2f MB, after the idle release %5.2f MB\n",
        rowCount, ColumnCount, megabytes(size_t(bytes.size())), megabytes(table),
        double(table) / double(bytes.size()), megabytes(justAfter - before - table),
        megabytes(afterRelease - before - table));
    MatrixReplyParser::setLargeParserKeptFor(std::chrono::seconds(10));
    LargeBlockCache::setKeptFor(std::chrono::seconds(10));
}

// Each case at 10,000 rows (for a second at least) and at 100,000 rows (nine
// times: a second would be three or four).
// Cases marked warm run at 10,000 rows a second time beside the large warm
// parser (at 100,000 rows that parser is the limit's own).
void add(const char *name, void (*run)(benchmark::State &), int largeIterations = 9,
    bool warmToo = false)
{
    benchmark::RegisterBenchmark(name, run)
        ->Args({ 10000, 0 })
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(benchmark::kMillisecond);
    if (warmToo) {
        benchmark::RegisterBenchmark(name, run)
            ->Args({ 10000, 1 })
            ->UseManualTime()
            ->MinTime(1.0)
            ->Unit(benchmark::kMillisecond);
    }
    if (largeIterations > 0) {
        benchmark::RegisterBenchmark(name, run)
            ->Args({ LargeRows, 0 })
            ->UseManualTime()
            ->Iterations(largeIterations)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    add("BM_SimdjsonParse", BM_SimdjsonParse);
    add("BM_SimdjsonParseFreshParser", BM_SimdjsonParseFreshParser);
    add("BM_ReplyToTable", BM_ReplyToTable, 9, true);
    add("BM_ReplyToTable/document", BM_ReplyToTableDocument);
    for (auto *run : { BM_ManyTables, BM_ManyTablesQJsonDocument }) {
        benchmark::RegisterBenchmark(
            run == BM_ManyTables ? "BM_ManyTables" : "BM_ManyTablesQJsonDocument", run)
            ->Args({ 2000, 0, 0 })
            ->Args({ 2000, 0, ColumnCount })
            ->Args({ 2000, 1, ColumnCount })
            ->UseManualTime()
            ->MinTime(1.0)
            ->Unit(benchmark::kMillisecond);
    }
    // A fixed number of runs: each needs a reading that is not timed, far
    // longer than the teardown that is.
    benchmark::RegisterBenchmark("BM_TableTeardown", BM_TableTeardown)
        ->Args({ 10000, 0 })
        ->Args({ LargeRows, 0 })
        ->UseManualTime()
        ->Iterations(9)
        ->Unit(benchmark::kMillisecond);
    add("BM_ReplyToTableAndReadEveryCell", BM_ReplyToTableAndReadEveryCell, 9, true);
    add("BM_ReadEveryCellByName", BM_ReadEveryCellByName);
    add("BM_ReadEveryCellByColumn", BM_ReadEveryCellByColumn);
    add("BM_ToDictionaryPerRow", BM_ToDictionaryPerRow);
    add("BM_QJsonDocumentParse", BM_QJsonDocumentParse, 0);
    add("BM_DocumentThenFromJsonObject", BM_DocumentThenFromJsonObject, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    printMemory(10000);
    printMemory(LargeRows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
