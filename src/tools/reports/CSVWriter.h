#pragma once

#include <QByteArray>

struct ReportSnapshot;

// Comma-separated text of a report: UTF-8 without a byte-order mark, the
// header texts first, then one record per row with the raw values' texts,
// every record ended by a line feed. A field holding a comma, a double quote
// or a line-break character is enclosed in double quotes with its quotes
// doubled (CsvField::Quoting::WhenNeeded); every other field is written as it
// is. Stateless; any thread.
class CSVWriter
{
public:
    CSVWriter() = delete;

    static QByteArray toCSV(const ReportSnapshot &report);
};
