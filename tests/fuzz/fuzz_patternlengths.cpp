// What a statement's text tells of its LIKE and GLOB patterns, held against
// what SQLite does with it. The input is a text of statements, run one
// after another on a connection of its own, as a login's copy runs them:
// once a statement's text says that like() (or glob()) may get a long
// pattern, the login has the bounded one from then on. Until then, no
// statement may give SQLite's like() or glob() (here ones that note each
// pattern's length) a pattern longer than the text said.
#include "demo/bridge/SqlitePatternLengths.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Longest = 24;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void note(sqlite3_context *context, int, sqlite3_value **argv)
{
    int &kept = *static_cast<int *>(sqlite3_user_data(context));
    kept = std::max(kept, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int(context, 0);
}

// No files, and none of the pragmas that would put SQLite's own like()
// back or reach past the connection.
int authorize(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_ATTACH || action == SQLITE_PRAGMA ? SQLITE_DENY : SQLITE_OK;
}

int stopLongRuns(void *steps)
{
    return ++*static_cast<int *>(steps) > 2000 ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    std::array<int, 2> longest { 0, 0 };
    for (const int arguments : { 2, 3 })
        sqlite3_create_function(
            db, "like", arguments, SQLITE_UTF8, &longest[0], note, nullptr, nullptr);
    sqlite3_create_function(db, "glob", 2, SQLITE_UTF8, &longest[1], note, nullptr, nullptr);
    sqlite3_exec(db,
        "CREATE TABLE s(id INTEGER, p TEXT); "
        "INSERT INTO s VALUES (1, 'a'), (2, printf('%.*c', 200, 'a'));",
        nullptr, nullptr, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_set_authorizer(db, &authorize, nullptr);
    int steps = 0;
    sqlite3_progress_handler(db, 100, &stopLongRuns, &steps);

    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const char *at = text.constData();
    const char *end = at + text.size();
    SqlitePatternLengths::MayBeLong bounded;
    for (int statements = 0; at < end && statements < 8; ++statements) {
        sqlite3_stmt *statement = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, at, int(end - at), &statement, &tail) != SQLITE_OK || !tail)
            break;
        const SqlitePatternLengths::MayBeLong mayBe
            = SqlitePatternLengths::of(QString::fromUtf8(at, qsizetype(tail - at)), {}, Longest);
        bounded.like = bounded.like || mayBe.like;
        bounded.glob = bounded.glob || mayBe.glob;
        at = tail;
        if (!statement)
            continue;
        longest = { 0, 0 };
        steps = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) { }
        sqlite3_finalize(statement);
        check(bounded.like || longest[0] <= Longest);
        check(bounded.glob || longest[1] <= Longest);
    }
    sqlite3_close(db);
    return 0;
}
