#pragma once

#include <QString>

// How names and texts are written into MySQL statements where the server
// cannot bind them: identifiers between backticks with a backtick inside
// doubled, texts between single quotes with a quote doubled and a backslash
// escaped (the server's default SQL mode reads backslashes as escapes).
class MySqlNames
{
public:
    MySqlNames() = delete;

    static QString quoteIdentifier(const QString &name);
    // `schema`.`name`, or `name` alone when there is no schema.
    static QString qualified(const QString &schema, const QString &name);
    static QString quoteText(const QString &text);
};
