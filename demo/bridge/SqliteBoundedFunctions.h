#pragma once

#include <QString>

struct sqlite3;

// SQLite's functions whose one call could outrun the bound of the call it
// runs in, in forms that keep to it, for the login copies
// (SqliteLoginCopy). SQLite checks a call's bound between the steps of a
// statement's program; a function's one call is one step, however long it
// takes. These give SQLite's own results, found in time linear in what they
// read:
//   - instr() and replace(), whose search compares the pattern at every
//     place (a long pattern that almost matches everywhere costs their
//     product), search as the C library's memmem() does;
//   - trim(), ltrim() and rtrim(), which compare every character of the
//     value with every one of the set, look each up in the set;
//   - like() and glob(), which compare the pattern again from each place a
//     wildcard may stand for, follow every place at once;
//   - json_patch(), which looks each label of the patch up among all those
//     of the target object, one after the other, looks them up in a table
//     once the objects are large (smaller ones are SQLite's own to merge);
//   - printf() and format(), whose "%c" makes its precision's characters
//     one at a time (however long past the longest value the result already
//     is) and whose other conversions can each take up to the longest
//     value's work for a few characters: SQLite's own, the format read first
//     as SQLite reads it. A result known to pass the longest value is NULL
//     at once; a format of much work is given to SQLite a piece at a time.
// Each also looks at the call's bound while it works, and ends as a stopped
// statement does (SQLITE_INTERRUPT) once it passed. What SQLite's own
// functions do for them runs on a connection of the thread's own. Any
// thread; a connection's functions run on its thread.
namespace SqliteBoundedFunctions {

// Puts the forms above in place of SQLite's own on the connection; false
// and *error when SQLite refuses one.
bool add(sqlite3 *db, QString *error);
// like() as PRAGMA case_sensitive_like sets it, which puts SQLite's own
// back: the form above again, telling case apart or not as SQLite's would.
bool setCaseSensitiveLike(sqlite3 *db, bool caseSensitive, QString *error);

} // namespace SqliteBoundedFunctions
