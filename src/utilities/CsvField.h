#pragma once

#include <QByteArray>
#include <QStringView>

// One field of the app's comma-separated texts, in UTF-8: the exported CSV
// file and the CSV text of a table screen's mail action quote by the same
// function, each by its own rule. Stateless; any thread.
class CsvField
{
public:
    CsvField() = delete;

    enum class Quoting {
        // Enclosed in double quotes only when it holds a comma, a double
        // quote or a line-break character, its double quotes doubled (the
        // exported file, read back by any CSV reader).
        WhenNeeded,
        // Always enclosed in double quotes, its double quotes made
        // apostrophes (the mailed text).
        AlwaysWithApostrophes,
    };

    // Whether WhenNeeded encloses the field.
    static bool needsQuotes(QStringView field);
    static void append(QByteArray &out, QStringView field, Quoting quoting = Quoting::WhenNeeded);
};
