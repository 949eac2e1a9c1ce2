#pragma once

#include "demo/bridge/CallBound.h"
#include "demo/bridge/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

// What the forms of SQLite's functions that keep to a call's bound
// (SqliteBoundedFunctions) share: the count of their work between looks at
// the bound, the thread's connection with SQLite's own functions, and
// SQLite's reading of UTF-8 text. Internal to them.
namespace SqliteFunctionSupport {

// How much a function reads (bytes, characters) between two looks at the
// call's bound: a few milliseconds of work.
constexpr qint64 WorkBetweenChecks = qint64(1) << 20;

// Counts a function's work and looks at the call's bound every
// WorkBetweenChecks of it.
class Budget
{
public:
    // False once the call's bound passed.
    bool spend(qint64 work)
    {
        m_left -= work;
        if (m_left > 0)
            return true;
        m_left = WorkBetweenChecks;
        m_expired = m_expired || CallBound::stopIfExpired();
        return !m_expired;
    }

private:
    qint64 m_left = WorkBetweenChecks;
    bool m_expired = false;
};

// The end of a function stopped by its call's bound: the statement fails as
// one that SQLite stopped does, and the call answers with the bound's
// message.
void stop(sqlite3_context *context);

// A connection of the thread's own with SQLite's own functions, which the
// bounded forms hand the work to that SQLite does within the bound: its
// values as SQLite makes them, nothing of a login's copy. One per thread,
// as connections are; what it keeps (its prepared statements) counts
// against no login's memory, what a statement makes on it against the
// calling login's.
class Builtins
{
public:
    ~Builtins()
    {
        for (const auto &[sql, statement] : m_statements)
            sqlite3_finalize(statement);
        if (m_db)
            sqlite3_close_v2(m_db);
    }

    // `sql` prepared once, its values to bind; nullptr when SQLite fails.
    // The calling connection's longest value holds on this one too.
    sqlite3_stmt *statement(sqlite3 *caller, const std::string &sql)
    {
        const SqliteMemory::Pause uncounted;
        if (!m_db && sqlite3_open(":memory:", &m_db) != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            return nullptr;
        }
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, sqlite3_limit(caller, SQLITE_LIMIT_LENGTH, -1));
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement
            && sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                   &statement, nullptr)
                != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        return statement;
    }

    // Runs `statement` once with `values` bound, and answers its one value
    // (or its error) as the context's result; false when it failed.
    bool answer(
        sqlite3_context *context, sqlite3_stmt *statement, sqlite3_value **values, int count)
    {
        for (int i = 0; i < count; ++i)
            sqlite3_bind_value(statement, i + 1, values[i]);
        const bool row = sqlite3_step(statement) == SQLITE_ROW;
        if (row) {
            sqlite3_value *value = sqlite3_column_value(statement, 0);
            sqlite3_result_value(context, value);
            sqlite3_result_subtype(context, sqlite3_value_subtype(value));
        } else {
            sqlite3_result_error(context, sqlite3_errmsg(m_db), -1);
            sqlite3_result_error_code(context, sqlite3_errcode(m_db));
        }
        release(statement);
        return row;
    }

    // Lets go of what a run of `statement` holds (its values, its result).
    static void release(sqlite3_stmt *statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

extern thread_local Builtins builtins;

// "SELECT name(?,?,...)" with `count` places for values.
std::string callOf(const char *name, int count);

// What a function makes with SQLite's own on the thread's connection: the
// same call, its values and result handed over as they are.
void callBuiltin(sqlite3_context *context, const char *name, int argc, sqlite3_value **argv);

inline bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// One character of SQLite's UTF-8 text as SQLite's own functions read it: a
// leading byte takes every continuation byte after it, and what is no
// character of Unicode reads as U+FFFD; a continuation byte on its own is
// one character (its value). Answers 0 at the end of the text.
std::uint32_t readCharacter(const unsigned char *&z);

// Past one character as SQLite skips it: a leading byte and the
// continuation bytes after it, or any other byte on its own.
const unsigned char *skipCharacter(const unsigned char *z);

// printf(format, ...) and format(format, ...) (SqliteBoundedPrintf.cpp).
void printfFunction(sqlite3_context *context, int argc, sqlite3_value **argv);

} // namespace SqliteFunctionSupport
