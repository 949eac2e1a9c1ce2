#pragma once

#include "tools/reports/ReportRows.h"
#include "utilities/OrderedDictionary.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// Column key ("Column1", "Column2", ...) -> header text, in column order.
using ReportColumns = OrderedDictionary<QString, QString>;

// What a report is made of: a title, the columns under their keys, their
// widths in points and the rows, raw or as text. Every member has an answer
// for a source that has nothing to give. `reportColumns` runs before the row
// members, which read the key map that it builds.
//
// Implemented by QObjects that live on the main thread, and called there
// only: a report's background step reads the rows through `reportRows`, a
// reader taken on the main thread that any thread may use.
class ReportProtocol
{
public:
    virtual ~ReportProtocol() = default;

    virtual QString reportTitle() { return QString(); }
    virtual quint64 reportRowsCount() { return 0; }
    virtual ReportColumns reportColumns() { return {}; }
    // One width per report column, in column order.
    virtual QList<float> reportColumnWidths() { return {}; }
    // Column key -> the row's raw value; a key without a value is left out.
    virtual QVariantMap reportRow(quint64 index)
    {
        Q_UNUSED(index)
        return {};
    }
    // Column key -> the value as text.
    virtual QVariantMap reportRowFormatted(quint64 index);

    // The rows as they are now, in the order of the last `reportColumns`.
    // The base copies them through reportRow; sources whose rows can be
    // shared cheaply answer a reader of their own.
    virtual std::shared_ptr<const ReportRows> reportRows();

    // "Column%ld" of a column's number, counted from 1.
    static QString columnKey(qsizetype number);
};
