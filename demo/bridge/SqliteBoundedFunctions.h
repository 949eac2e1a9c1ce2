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
//     value with every one of the set, look the characters of the set that
//     start (or end) there up in a trie of them;
//   - json_patch(), which looks each label of the patch up among all those
//     of the target object, one after the other, and reads the patch
//     object again for each member it adds, looks them up in a table once
//     that is much work (a smaller merge is SQLite's own);
//   - printf() and format(), whose "%c" makes its precision's characters
//     one at a time (however long past the longest value the result already
//     is) and whose other conversions can each take up to the longest
//     value's work for a few characters: SQLite's own, the format read first
//     as SQLite reads it. A result known to pass the longest value is NULL
//     at once; a format of much work is given to SQLite a piece at a time;
//   - like() and glob(), which compare the pattern again from each place a
//     wildcard may stand for, follow every place at once. They stand in for
//     SQLite's own only where boundLike() and boundGlob() put them: SQLite's
//     planner reads the prefix of a LIKE or GLOB pattern for an index only
//     with its own like() and glob(), which no function a connection adds
//     can pass for, and which once replaced only PRAGMA case_sensitive_like
//     puts back, as a like() that no schema may use (it is not deterministic
//     then), and never glob().
// Each also looks at the call's bound while it works, and ends as a stopped
// statement does (SQLITE_INTERRUPT) once it passed. What SQLite's own
// functions do for them runs on a connection of the thread's own. Any
// thread; a connection's functions run on its thread.
namespace SqliteBoundedFunctions {

// Puts the forms above but like() and glob() in place of SQLite's own on the
// connection; false and *error when SQLite refuses one.
bool add(sqlite3 *db, QString *error);
// Puts the like() above in place of the one in place, telling case apart as
// that one does, for patterns of up to `longestPattern` bytes; false and
// *error when SQLite refuses (while a statement of the connection runs).
bool boundLike(sqlite3 *db, int longestPattern, QString *error);
// Puts the glob() above in place of SQLite's own, for patterns of up to
// `longestPattern` bytes, for as long as the connection lives; false and
// *error when SQLite refuses (while a statement of the connection runs).
bool boundGlob(sqlite3 *db, int longestPattern, QString *error);

} // namespace SqliteBoundedFunctions
