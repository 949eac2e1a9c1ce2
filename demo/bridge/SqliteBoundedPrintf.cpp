#include "demo/bridge/SqliteFunctionSupport.h"

#include <algorithm>
#include <climits>
#include <cstring>

// printf() and format() are SQLite's own, run on the thread's connection of
// SQLite's functions (Builtins), whose length limit is the calling
// connection's: their results are SQLite's to the byte. What keeps them to
// the call's bound is reading the format first, as SQLite's printf() reads
// it:
//   - SQLite makes a "%c" with a precision one character at a time, and
//     goes on doing so once its result is past the longest value (when it
//     answers NULL): two billion characters take seconds. A call whose
//     result is known to pass the longest value (its text between
//     conversions, each conversion's width, and the characters of each
//     "%c") answers NULL at once, as SQLite's own would after all that.
//   - Every other conversion does work of at most the longest value (SQLite
//     refuses larger buffers at once), but a "%g" of a large precision does
//     all of it for a result of a few characters, and a format may hold
//     millions of conversions. A format whose work is more than a few
//     milliseconds is given to SQLite a piece at a time, each piece whole
//     conversions and the values they take, and the call's bound is looked
//     at between them. No conversion of SQLite's printf() depends on what
//     came before it, so the pieces joined are the whole; they are joined as
//     SQLite's printf() joins its own (sqlite3_str, with the same limit), so
//     that a result of the longest value's length or more is NULL.
namespace SqliteFunctionSupport {

namespace {

// What a conversion costs SQLite beyond what it writes or reads (taking its
// values, converting a number), in bytes of work.
constexpr qint64 WorkOfAConversion = 64;

// The values of a call after its format, taken one at a time as SQLite's
// printf() takes them; past the last, there are none (SQLite reads 0, 0.0 or
// NULL).
class Values
{
public:
    Values(int count, sqlite3_value **values)
        : m_count(count)
        , m_values(values)
    {
    }

    sqlite3_value *take() { return m_taken < m_count ? m_values[m_taken++] : nullptr; }
    // A width or precision: the value's integer as an int, its high bits
    // dropped, as SQLite reads it.
    int takeInt()
    {
        sqlite3_value *value = take();
        return value ? int(sqlite3_value_int64(value)) : 0;
    }
    int taken() const { return m_taken; }

private:
    int m_count;
    sqlite3_value **m_values;
    int m_taken = 0;
};

// The bytes of the character that SQLite's "%c" writes for a value: the
// first byte of its text, and when that leads a character up to three
// continuation bytes after it; a 0 byte for NULL and for an empty text.
qint64 characterBytes(sqlite3_value *value)
{
    const unsigned char *bytes = nullptr;
    int size = 0;
    switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
    case SQLITE_TEXT:
        bytes = sqlite3_value_text(value);
        size = sqlite3_value_bytes(value);
        break;
    case SQLITE_BLOB:
        bytes = static_cast<const unsigned char *>(sqlite3_value_blob(value));
        size = sqlite3_value_bytes(value);
        break;
    default:
        return 1; // a 0 byte, or the first of a number's text
    }
    if (!bytes || size == 0 || bytes[0] < 0xc0)
        return 1;
    int taken = 1;
    while (taken < 4 && taken < size && isContinuation(bytes[taken]))
        ++taken;
    return taken;
}

// The bytes that a "%s", "%q" or the like reads of its value, about.
qint64 textBytes(sqlite3_value *value)
{
    const int type = value ? sqlite3_value_type(value) : SQLITE_NULL;
    return type == SQLITE_TEXT || type == SQLITE_BLOB ? sqlite3_value_bytes(value) : 32;
}

// One conversion of a format.
struct Conversion
{
    const unsigned char *end = nullptr; // past its last character
    // Whether SQLite's result ends before it: a conversion that SQLite does
    // not take in a call from SQL (an unknown one, "%T", "%S"), or the end
    // of the format inside one.
    bool stops = false;
    qint64 least = 0; // the bytes it writes at least
    qint64 work = 0; // what SQLite does for it, about, in bytes
};

// The conversion whose '%' stands before `p`, read as SQLite's printf()
// reads it: its flags, width and precision (written out, read as an int
// whatever their digits; or "*", the next value's integer as an int; a
// negative width is the flag '-' and its size, a negative precision its
// size), an 'l' or "ll", then the letter. `values` gives what it takes.
Conversion readConversion(const unsigned char *p, Values &values)
{
    Conversion read;
    unsigned char c = *p;
    if (c == 0) {
        // A '%' that ends the format is written as it is.
        read.end = p;
        read.least = 1;
        read.work = 1;
        return read;
    }
    int width = 0;
    int precision = -1;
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
        case '9': {
            unsigned digits = c - '0';
            while ((c = *++p) >= '0' && c <= '9')
                digits = digits * 10 + (c - '0');
            width = int(digits & 0x7fffffff);
            if (c != '.' && c != 'l')
                done = true;
            else
                --p;
            break;
        }
        case '*':
            width = values.takeInt();
            if (width < 0)
                width = width >= -INT_MAX ? -width : 0;
            if ((c = p[1]) != '.' && c != 'l') {
                c = *++p;
                done = true;
            }
            break;
        case '.':
            c = *++p;
            if (c == '*') {
                precision = values.takeInt();
                if (precision < 0)
                    precision = precision >= -INT_MAX ? -precision : -1;
                c = *++p;
            } else {
                unsigned digits = 0;
                for (; c >= '0' && c <= '9'; c = *++p)
                    digits = digits * 10 + (c - '0');
                precision = int(digits & 0x7fffffff);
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

    read.end = c ? p + 1 : p;
    read.work = WorkOfAConversion + width;
    switch (c) {
    case 'n':
        break; // nothing written, no value taken, the width dropped
    case '%':
        read.least = std::max(width, 1);
        break;
    case 'c': {
        const qint64 bytes = characterBytes(values.take());
        const qint64 written = (precision > 1 ? precision : 1) * bytes;
        read.least = std::max<qint64>(width, written);
        read.work += written;
        break;
    }
    case 's':
    case 'z':
    case 'q':
    case 'Q':
    case 'w':
        read.least = width;
        read.work += textBytes(values.take());
        break;
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'p':
    case 'r':
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        values.take();
        read.least = width;
        read.work += std::max(precision, 0);
        break;
    default:
        read.stops = true;
        break;
    }
    return read;
}

// The next stretch of text without a conversion from `p`.
const unsigned char *textEnd(const unsigned char *p)
{
    return reinterpret_cast<const unsigned char *>(
        strchrnul(reinterpret_cast<const char *>(p), '%'));
}

// A format given to SQLite's printf() a piece at a time, its results joined
// as SQLite joins its own.
class Pieces
{
public:
    Pieces(sqlite3_context *context, sqlite3_value **values)
        : m_context(context)
        , m_db(sqlite3_context_db_handle(context))
        , m_values(values)
        , m_result(sqlite3_str_new(m_db))
    {
    }
    ~Pieces() { sqlite3_free(sqlite3_str_finish(m_result)); }
    Pieces(const Pieces &) = delete;
    Pieces &operator=(const Pieces &) = delete;

    // The format from `start` to `end` with `count` values from the
    // `first`. False when the call has its answer: NULL (a result past the
    // longest value), an error, or the bound's end.
    bool add(const unsigned char *start, const unsigned char *end, int first, int count)
    {
        if (CallBound::stopIfExpired()) {
            stop(m_context);
            return false;
        }
        sqlite3_stmt *statement = prepare(start, end, first, count);
        if (!statement)
            return false;
        if (sqlite3_step(statement) != SQLITE_ROW)
            return fail(statement);
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
            // Every conversion of a piece writes, if only an empty text:
            // the piece's result is too long, and so is the whole.
            Builtins::release(statement);
            return false;
        }
        const auto *made = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const int madeBytes = sqlite3_column_bytes(statement, 0);
        sqlite3_str_append(m_result, made ? made : "", made ? madeBytes : 0);
        m_written = true;
        Builtins::release(statement);
        switch (sqlite3_str_errcode(m_result)) {
        case SQLITE_OK:
            return true;
        case SQLITE_TOOBIG:
            return false; // NULL
        default:
            sqlite3_result_error_nomem(m_context);
            return false;
        }
    }

    // The joined result as the call's: NULL when nothing was written.
    void answer()
    {
        if (!m_written)
            return;
        if (sqlite3_str_errcode(m_result) != SQLITE_OK) {
            sqlite3_result_error_nomem(m_context);
            return;
        }
        const int length = sqlite3_str_length(m_result);
        char *text = sqlite3_str_finish(m_result);
        m_result = nullptr;
        if (text)
            sqlite3_result_text(m_context, text, length, sqlite3_free);
        else
            sqlite3_result_text(m_context, "", 0, SQLITE_STATIC);
    }

private:
    // The call of printf() for the piece, its values bound; nullptr and the
    // call's error when SQLite fails.
    sqlite3_stmt *prepare(
        const unsigned char *start, const unsigned char *end, int first, int count)
    {
        sqlite3_stmt *statement = builtins.statement(m_db, callOf("printf", count + 1));
        if (!statement) {
            sqlite3_result_error_nomem(m_context);
            return nullptr;
        }
        int bound = sqlite3_bind_text64(statement, 1, reinterpret_cast<const char *>(start),
            sqlite3_uint64(end - start), SQLITE_STATIC, SQLITE_UTF8);
        for (int i = 0; i < count && bound == SQLITE_OK; ++i)
            bound = sqlite3_bind_value(statement, i + 2, m_values[first + i]);
        if (bound != SQLITE_OK) {
            Builtins::release(statement);
            if (bound == SQLITE_TOOBIG)
                sqlite3_result_error_toobig(m_context);
            else
                sqlite3_result_error_nomem(m_context);
            return nullptr;
        }
        return statement;
    }

    bool fail(sqlite3_stmt *statement)
    {
        sqlite3_result_error(m_context, sqlite3_errmsg(builtins.db()), -1);
        sqlite3_result_error_code(m_context, sqlite3_errcode(builtins.db()));
        Builtins::release(statement);
        return false;
    }

    sqlite3_context *m_context;
    sqlite3 *m_db;
    sqlite3_value **m_values;
    sqlite3_str *m_result;
    // Whether SQLite would have written anything, if only an empty text:
    // it answers NULL for a format that writes nothing at all.
    bool m_written = false;
};

} // namespace

// printf() and format(): SQLite's own, the format read first. A result that
// would pass the longest value is NULL at once; a format of more than a few
// milliseconds of work is given to SQLite a piece at a time, with the call's
// bound looked at between pieces.
void printfFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const unsigned char *format = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (!format)
        return; // NULL
    const qint64 valueBytes
        = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);

    // What the whole format writes at least, and its work.
    qint64 least = 0;
    qint64 work = 0;
    Values values(argc - 1, argv + 1);
    for (const unsigned char *p = format; *p && least < valueBytes;) {
        if (*p != '%') {
            const unsigned char *end = textEnd(p);
            least += end - p;
            work += end - p;
            p = end;
            continue;
        }
        const Conversion conversion = readConversion(p + 1, values);
        if (conversion.stops)
            break;
        least += conversion.least;
        work += conversion.work;
        p = conversion.end;
    }
    if (least >= valueBytes)
        return; // NULL, as SQLite's own after making it
    if (work <= WorkBetweenChecks) {
        callBuiltin(context, "printf", argc, argv);
        return;
    }

    Pieces pieces(context, argv + 1);
    Values taken(argc - 1, argv + 1);
    const unsigned char *start = format;
    int first = 0;
    qint64 pieceWork = 0;
    for (const unsigned char *p = format;;) {
        const int takenBefore = taken.taken();
        const unsigned char *end = nullptr;
        qint64 itemWork = 0;
        if (*p && *p != '%') {
            end = textEnd(p);
            itemWork = end - p;
        } else if (*p) {
            const Conversion conversion = readConversion(p + 1, taken);
            if (!conversion.stops) {
                end = conversion.end;
                itemWork = conversion.work;
            }
        }
        // The piece so far goes to SQLite when the format (or SQLite's
        // reading of it) ends here, or when this would make it too much.
        if ((!end && p > start)
            || (end && pieceWork > 0 && pieceWork + itemWork > WorkBetweenChecks)) {
            if (!pieces.add(start, p, first, takenBefore - first))
                return;
            start = p;
            first = takenBefore;
            pieceWork = 0;
        }
        if (!end)
            break;
        pieceWork += itemWork;
        p = end;
    }
    pieces.answer();
}

} // namespace SqliteFunctionSupport
