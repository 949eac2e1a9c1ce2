/*
 * Holds what the bounded SQLite functions share: ending a function as an interrupted one, handing
 * a call to the thread's connection of SQLite's own functions, and reading UTF-8 text one
 * character at a time the way SQLite does.
 */
#include "demo/bridge/SqliteFunctionSupport.h"

namespace SqliteFunctionSupport {

void stop(sqlite3_context *context)
{
    // The code is set after the message, so the statement fails as SQLITE_INTERRUPT.
    sqlite3_result_error(context, "interrupted", -1);
    sqlite3_result_error_code(context, SQLITE_INTERRUPT);
}

thread_local Builtins builtins;

std::string callOf(const char *name, int count)
{
    // callOf("upper", 2) gives "SELECT upper(?,?)", and a count of 0 gives "SELECT upper()".
    std::string sql = std::string("SELECT ") + name + '(';
    for (int i = 0; i < count; ++i)
        sql += i ? ",?" : "?";
    return sql + ')';
}

void callBuiltin(sqlite3_context *context, const char *name, int argc, sqlite3_value **argv)
{
    // Statements are kept per SQL text, so each name and argument count is prepared once per
    // thread.
    sqlite3_stmt *statement
        = builtins.statement(sqlite3_context_db_handle(context), callOf(name, argc));
    if (!statement) {
        sqlite3_result_error_nomem(context);
        return;
    }
    builtins.answer(context, statement, argv, argc);
}

std::uint32_t readCharacter(const unsigned char *&z)
{
    static const unsigned char leading[] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, //
        0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, //
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, //
        0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, //
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, //
        0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, //
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, //
        0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00, //
    };
    std::uint32_t c = *z++;
    if (c >= 0xc0) {
        c = leading[c - 0xc0];
        while (isContinuation(*z))
            c = (c << 6) + (0x3f & *z++);
        // Overlong forms, surrogates and U+FFFE or U+FFFF all read as U+FFFD.
        if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
            c = 0xfffd;
    }
    return c;
}

const unsigned char *skipCharacter(const unsigned char *z)
{
    if (*z++ >= 0xc0) {
        while (isContinuation(*z))
            ++z;
    }
    return z;
}

} // namespace SqliteFunctionSupport
