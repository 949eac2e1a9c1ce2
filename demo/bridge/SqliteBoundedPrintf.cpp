#include "demo/bridge/SqliteFunctionSupport.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace SqliteFunctionSupport {

namespace {

// Whether a width or precision of a printf() format (its first argument)
// asks for more characters than a value may hold. SQLite's own printf()
// makes a "%.*c" of two billion characters one at a time, for seconds,
// before it answers NULL; such a call fails at once instead.
bool asksTooMuch(int argc, sqlite3_value **argv, qint64 valueBytes)
{
    const auto *p = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (!p)
        return false;
    int next = 1;
    const auto tooMuch
        = [valueBytes](sqlite3_int64 n) { return n > valueBytes || n < -valueBytes; };
    // A width or precision: written out, or "*" for the next argument.
    const auto amount = [&] {
        if (*p == '*') {
            ++p;
            return next < argc ? sqlite3_value_int64(argv[next++]) : 0;
        }
        sqlite3_int64 n = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            n = qMin<sqlite3_int64>(n * 10 + (*p - '0'), sqlite3_int64(1) << 40);
        return n;
    };
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #!0,", *p))
            ++p;
        if (tooMuch(amount()))
            return true;
        if (*p == '.') {
            ++p;
            if (tooMuch(amount()))
                return true;
        }
        while (*p == 'l')
            ++p;
        if (!*p)
            break;
        // Every conversion but %n takes an argument of its own.
        if (*p++ != 'n')
            ++next;
    }
    return false;
}

// One conversion of a printf() format, read as SQLite's printf() reads it
// from the character after its "%": where it ends, how many values it
// takes, and whether SQLite goes on after it (it stops at a conversion it
// does not know, and at the end of the format).
struct Conversion
{
    const unsigned char *end = nullptr;
    int values = 0;
    bool goesOn = false;
};

Conversion readConversion(const unsigned char *format)
{
    Conversion read;
    const unsigned char *p = format;
    unsigned char c = *p;
    if (c == 0) {
        read.end = p;
        return read;
    }
    bool done = false;
    do {
        switch (c) {
        case '-':
        case '+':
        case ' ':
        case '#':
        case '!':
        case '0':
        case ',':
            break;
        case 'l':
            c = *++p;
            if (c == 'l')
                c = *++p;
            done = true;
            break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            while ((c = *++p) >= '0' && c <= '9') { }
            if (c != '.' && c != 'l')
                done = true;
            else
                --p;
            break;
        case '*':
            ++read.values;
            if ((c = p[1]) != '.' && c != 'l') {
                c = *++p;
                done = true;
            }
            break;
        case '.':
            c = *++p;
            if (c == '*') {
                ++read.values;
                c = *++p;
            } else {
                while (c >= '0' && c <= '9')
                    c = *++p;
            }
            if (c == 'l')
                --p;
            else
                done = true;
            break;
        default:
            done = true;
            break;
        }
    } while (!done && (c = *++p) != 0);
    if (c == 0) {
        read.end = p;
        return read;
    }
    read.end = p + 1;
    if (c == '%' || c == 'n') {
        read.goesOn = true;
    } else if (std::strchr("dsgzqQwcouxXfeEGipr", c)) {
        read.goesOn = true;
        ++read.values;
    }
    return read;
}

// Conversions, and bytes of format, that one call of SQLite's printf()
// makes at most: a few milliseconds of work.
constexpr int ConversionsAtOnce = 4096;
constexpr qint64 FormatBytesAtOnce = 256 * 1024;

} // namespace

// printf() and format(): SQLite's own, once the widths and precisions are
// known to keep within a value's length, given the format a piece at a
// time (each with the values its conversions take) when it is long, so
// that a format of millions of conversions looks at the call's bound
// between its pieces. Pieces end between conversions, so each is
// formatted as it is in the whole; a result past the longest value is
// NULL, as SQLite's own is.
void printfFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    const qint64 valueBytes = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
    if (asksTooMuch(argc, argv, valueBytes)) {
        sqlite3_result_error_toobig(context);
        return;
    }
    const unsigned char *format = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (!format
        || qint64(std::strlen(reinterpret_cast<const char *>(format))) <= FormatBytesAtOnce) {
        callBuiltin(context, "printf", argc, argv);
        return;
    }
    Budget budget;
    std::string result;
    // SQLite answers NULL when it wrote nothing at all, and an empty text
    // when what it wrote was empty.
    bool written = false;
    int used = 1;
    for (const unsigned char *piece = format; *piece;) {
        // The piece: whole conversions and the text between them.
        const unsigned char *end = piece;
        int conversions = 0;
        int values = 0;
        bool last = false;
        while (*end && conversions < ConversionsAtOnce && end - piece < FormatBytesAtOnce) {
            if (*end++ != '%')
                continue;
            const Conversion conversion = readConversion(end);
            end = conversion.end;
            values += conversion.values;
            ++conversions;
            if (!conversion.goesOn) {
                // SQLite ends the result here: the rest of the format is
                // its, as it stands.
                end += std::strlen(reinterpret_cast<const char *>(end));
                last = true;
            }
        }
        // Each piece is formatted after one character of its own, so that
        // an empty piece (SQLite answers NULL for an empty result) tells
        // from one too long.
        const int given = std::clamp(argc - used, 0, values);
        sqlite3_stmt *statement = builtins.statement(db, callOf("printf", given + 1), 1);
        if (!statement) {
            sqlite3_result_error_nomem(context);
            return;
        }
        const std::string marked
            = '.' + std::string(reinterpret_cast<const char *>(piece), size_t(end - piece));
        sqlite3_bind_text64(statement, 1, marked.data(), sqlite3_uint64(marked.size()),
            SQLITE_STATIC, SQLITE_UTF8);
        for (int i = 0; i < given; ++i)
            sqlite3_bind_value(statement, i + 2, argv[used + i]);
        used += given;
        if (sqlite3_step(statement) != SQLITE_ROW) {
            sqlite3_result_error(context, sqlite3_errmsg(builtins.db()), -1);
            sqlite3_result_error_code(context, sqlite3_errcode(builtins.db()));
            Builtins::release(statement);
            return;
        }
        const auto *made = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const qint64 madeBytes = sqlite3_column_bytes(statement, 0) - 1;
        const bool tooLong = !made || qint64(result.size()) + madeBytes > valueBytes;
        if (!tooLong) {
            try {
                result.append(made + 1, size_t(madeBytes));
            } catch (const std::bad_alloc &) {
                Builtins::release(statement);
                sqlite3_result_error_nomem(context);
                return;
            }
        }
        Builtins::release(statement);
        if (tooLong)
            return; // NULL
        if (!written && madeBytes == 0) {
            // Whether SQLite wrote anything (an empty text) or nothing at all
            // (NULL) for the piece on its own.
            sqlite3_stmt *alone = builtins.statement(db, callOf("printf", given + 1));
            if (!alone) {
                sqlite3_result_error_nomem(context);
                return;
            }
            sqlite3_bind_text64(alone, 1, marked.data() + 1, sqlite3_uint64(marked.size() - 1),
                SQLITE_STATIC, SQLITE_UTF8);
            for (int i = 0; i < given; ++i)
                sqlite3_bind_value(alone, i + 2, argv[used - given + i]);
            written = sqlite3_step(alone) == SQLITE_ROW
                && sqlite3_column_type(alone, 0) != SQLITE_NULL;
            Builtins::release(alone);
        }
        written = written || madeBytes > 0;
        if (!budget.spend(WorkBetweenChecks)) {
            stop(context);
            return;
        }
        piece = end;
        if (last)
            break;
    }
    if (written)
        sqlite3_result_text64(
            context, result.data(), sqlite3_uint64(result.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace SqliteFunctionSupport
