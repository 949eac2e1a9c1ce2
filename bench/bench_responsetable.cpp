// How fast a paged reply of 10,000 rows x 20 columns becomes a ResponseTable
// that a grid can read, measured against parsing the same bytes alone.
#include <benchmark/benchmark.h>

#include "bridge/MatrixResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int RowCount = 10000;
constexpr int ColumnCount = 20;

QString columnName(int c)
{
    return QStringLiteral("COLUMN_%1").arg(c);
}

// A reply shaped as the bridge sends it: 12 text, 6 integer and 2 decimal
// columns, every cell present, columns numbered from 1.
const QByteArray &replyBytes()
{
    static const QByteArray bytes = [] {
        QJsonArray columns;
        for (int c = 0; c < ColumnCount; ++c) {
            columns.append(QJsonObject { { QStringLiteral("Name"), columnName(c) },
                { QStringLiteral("Header"), QStringLiteral("Column %1").arg(c) },
                { QStringLiteral("Type"),
                    c < 12 ? QStringLiteral("varchar") : QStringLiteral("int") },
                { QStringLiteral("Order"), c + 1 }, { QStringLiteral("Length"), 64 },
                { QStringLiteral("Hide"), QStringLiteral("N") } });
        }
        QJsonArray rows;
        for (int r = 0; r < RowCount; ++r) {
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
    }();
    return bytes;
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

// (a) the JSON parse alone
void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// (b) parse and read into the records
void BM_MatrixResponseFromJSON(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        MatrixResponse response;
        response.FromJSON(bytes);
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The client path: what BridgeCaller does with the body of a paged reply
// (MatrixResponse::readBody on the raw bytes, no intermediate document).
void BM_ClientPath(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        MatrixResponse response;
        QJsonParseError error;
        if (response.readBody(bytes, &error) != MatrixResponse::BodyKind::Object) {
            state.SkipWithError("the reply was not read");
            break;
        }
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The route through a parsed document (what a caller that parses first pays):
// QJsonDocument::fromJson, then MatrixResponse::FromJsonObject.
void BM_DocumentThenFromJsonObject(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        MatrixResponse response;
        response.FromJsonObject(QJsonDocument::fromJson(bytes).object());
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// (c) (b) and a grid reading every cell by column name
void BM_FromJSONAndReadEveryCell(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        MatrixResponse response;
        response.FromJSON(bytes);
        benchmark::DoNotOptimize(readEveryCellByName(response.Tables().first()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The cell reads of (c) alone, by name and by column position.
void BM_ReadEveryCellByName(benchmark::State &state)
{
    MatrixResponse response;
    response.FromJSON(replyBytes());
    const ResponseTable table = response.Tables().first();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryCellByName(table));
    state.SetItemsProcessed(state.iterations() * RowCount * ColumnCount);
}

void BM_ReadEveryCellByColumn(benchmark::State &state)
{
    MatrixResponse response;
    response.FromJSON(replyBytes());
    const ResponseTable table = response.Tables().first();
    for (auto _ : state) {
        qint64 present = 0;
        for (int r = 0; r < table.rowCount(); ++r) {
            for (int c = 0; c < ColumnCount; ++c)
                present += table.value(r, c).isValid();
        }
        benchmark::DoNotOptimize(present);
    }
    state.SetItemsProcessed(state.iterations() * RowCount * ColumnCount);
}

// For comparison: the row dictionary that a cell read would cost without
// the index (one ToDictionary per row, as the original grid did per cell).
void BM_ToDictionaryPerRow(benchmark::State &state)
{
    MatrixResponse response;
    response.FromJSON(replyBytes());
    const ResponseTable table = response.Tables().first();
    for (auto _ : state) {
        qint64 present = 0;
        for (int r = 0; r < table.rowCount(); ++r)
            present += table.rowDictionary(r).size();
        benchmark::DoNotOptimize(present);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

} // namespace

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixResponseFromJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromJSONAndReadEveryCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentThenFromJsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryCellByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryCellByColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToDictionaryPerRow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
