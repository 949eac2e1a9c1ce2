#pragma once

#include "bridge/Filter.h"
#include "bridge/Sort.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One table asked for in a paged call: its name (as an earlier
// reply named it), page (1-based), page size, filters and sorts. Value record.
class RequestTable
{
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QList<Filter> Filters READ Filters WRITE setFilters)
    Q_PROPERTY(QList<Sort> Sorts READ Sorts WRITE setSorts)
    Q_PROPERTY(qint64 Page READ Page WRITE setPage)
    Q_PROPERTY(qint64 PageSize READ PageSize WRITE setPageSize)
public:
    RequestTable() = default;

    const QString &Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    const QList<Filter> &Filters() const { return m_filters; }
    void setFilters(const QList<Filter> &v) { m_filters = v; }
    const QList<Sort> &Sorts() const { return m_sorts; }
    void setSorts(const QList<Sort> &v) { m_sorts = v; }
    qint64 Page() const { return m_page; }
    void setPage(qint64 v) { m_page = v; }
    qint64 PageSize() const { return m_pageSize; }
    void setPageSize(qint64 v) { m_pageSize = v; }

    // The wire object inside "Tables": "Name" when set; "PageSize", "Page",
    // "Filters" and "Sorts" always.
    QVariantMap toDictionary() const;

private:
    QString m_name;
    QList<Filter> m_filters;
    QList<Sort> m_sorts;
    qint64 m_page = 0;
    qint64 m_pageSize = 0;
};
