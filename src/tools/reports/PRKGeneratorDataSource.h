#pragma once

#include <QString>
#include <QVariant>

class PRKGenerator;

// What the report generator asks of a report while it builds a page: the
// value of a template key for the page numbered `page` (from 1), whose first
// row has the index `offset`, tried with `itemsCount` rows. For "items" the
// answer is a list of maps (column key -> cell text). Main thread only.
class PRKGeneratorDataSource
{
public:
    virtual ~PRKGeneratorDataSource() = default;

    virtual QVariant reportsGenerator(PRKGenerator *generator, const QString &report,
        const QString &tag, quint64 page, quint64 offset, quint64 itemsCount)
        = 0;
};
