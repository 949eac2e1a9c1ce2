#pragma once

#include <QString>
#include <QVariantList>

// What a statement's text tells of the LIKE and GLOB patterns it may use,
// read token by token as SQLite's tokenizer cuts it: strings, quoted names,
// comments, numbers (a hexadecimal one ends after its last digit),
// parameters (a name with "::" in it and, as in Tcl, a bracket after it up
// to a space) and operators, up to the first NUL. The text must be valid
// Unicode: SQLite reads a UTF-16 surrogate that stands alone with the unit
// after it, which the caller refuses first. A pattern is known to be short when it is a
// string written out, or a parameter whose value is given, of at most a
// given number of bytes, standing alone as the operand of LIKE or GLOB
// (nothing of higher precedence after it) or as the first argument of
// like() or glob(). Anything else may be long: a pattern from a column, an
// expression, a name in double quotes (which SQLite may read as a string),
// a word "like" or "glob" that is no operator at all. What a statement runs
// of views, triggers and the schema's expressions comes from the texts that
// made them, which are read the same way.
namespace SqlitePatternLengths {

struct MayBeLong
{
    bool like = false;
    bool glob = false;
};

// Which of like() and glob() `statement` may call with a pattern of more
// than `longest` bytes. `values` are the statement's parameters in order
// (a "?" is the next one; a parameter without a value is NULL).
MayBeLong of(const QString &statement, const QVariantList &values, int longest);

} // namespace SqlitePatternLengths
