// What a statement's text tells of its LIKE and GLOB patterns, held against
// what SQLite does with it. The input is a text of statements, run one
// after another on connections of their own, as a login's copy runs them:
// once a statement's text says that like() (or glob()) may get a long
// pattern, the login has the bounded one from then on. Until then, no
// statement may give SQLite's like() or glob() a pattern longer than the
// text said: on one connection their stand-ins note each pattern's length,
// on the other SQLite's own take patterns of that length at most, and a
// statement they refuse as too complex must be one the reader called
// possibly long.
//
// An input that starts with "U" is the rest read as UTF-16 (little-endian
// units, as Qt's driver hands statements to SQLite), where a surrogate
// may stand alone: such a text is refused before anything reads it, as
// the bridge refuses it. Any other input is UTF-8.
#include "demo/bridge/SqlitePatternLengths.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

sqlite3 *connection(int *steps)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db,
        "CREATE TABLE s(id INTEGER, p TEXT); "
        "INSERT INTO s VALUES (1, 'a'), (2, printf('%.*c', 200, 'a'));",
        nullptr, nullptr, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, Longest);
    sqlite3_set_authorizer(db, &authorize, nullptr);
    sqlite3_progress_handler(db, 100, &stopLongRuns, steps);
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool utf16 = size > 0 && data[0] == 'U';
    QString text;
    if (utf16) {
        text.resize(qsizetype((size - 1) / 2));
        std::memcpy(text.data(), data + 1, size_t(text.size()) * 2);
        // The bridge refuses it before the reader or SQLite sees it.
        if (!QStringView(text).isValidUtf16())
            return 0;
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    // The statements SQLite reads, as it reads them: by UTF-16 units, up to
    // its first NUL, which ends the text.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    int noteSteps = 0;
    int ownSteps = 0;
    sqlite3 *noting = connection(&noteSteps);
    sqlite3 *own = connection(&ownSteps);
    if (!noting || !own) {
        sqlite3_close(noting);
        sqlite3_close(own);
        return 0;
    }
    std::array<int, 2> longest { 0, 0 };
    for (const int arguments : { 2, 3 })
        sqlite3_create_function(
            noting, "like", arguments, SQLITE_UTF8, &longest[0], note, nullptr, nullptr);
    sqlite3_create_function(noting, "glob", 2, SQLITE_UTF8, &longest[1], note, nullptr, nullptr);

    SqlitePatternLengths::MayBeLong bounded;
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = begin + text.size();
    const char16_t *at = begin;
    for (int statements = 0; at < end && statements < 8; ++statements) {
        sqlite3_stmt *noted = nullptr;
        const void *tail = nullptr;
        if (sqlite3_prepare16_v2(noting, at, int((end - at) * 2), &noted, &tail) != SQLITE_OK
            || !tail) {
            sqlite3_finalize(noted);
            break;
        }
        const char16_t *next = static_cast<const char16_t *>(tail);
        const QString statement(reinterpret_cast<const QChar *>(at), qsizetype(next - at));
        const SqlitePatternLengths::MayBeLong mayBe
            = SqlitePatternLengths::of(statement, {}, Longest);
        bounded.like = bounded.like || mayBe.like;
        bounded.glob = bounded.glob || mayBe.glob;
        at = next;
        if (!noted)
            continue;
        longest = { 0, 0 };
        noteSteps = 0;
        while (sqlite3_step(noted) == SQLITE_ROW) { }
        sqlite3_finalize(noted);
        check(bounded.like || longest[0] <= Longest);
        check(bounded.glob || longest[1] <= Longest);

        sqlite3_stmt *ran = nullptr;
        if (sqlite3_prepare16_v2(own, statement.utf16(), int(statement.size() * 2), &ran, nullptr)
                != SQLITE_OK
            || !ran) {
            sqlite3_finalize(ran);
            continue;
        }
        ownSteps = 0;
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(ran)) == SQLITE_ROW) { }
        const bool tooComplex = status != SQLITE_DONE
            && std::strstr(sqlite3_errmsg(own), "LIKE or GLOB pattern too complex");
        sqlite3_finalize(ran);
        check(!tooComplex || bounded.like || bounded.glob);
    }
    sqlite3_close(noting);
    sqlite3_close(own);
    return 0;
}
