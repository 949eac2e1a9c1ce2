#pragma once

#include "bridge/RequestTable.h"
#include "bridge/SingleRequest.h"

#include <QList>

// The body of a paged table call, built by BridgeCaller. Adds
// the call's page size (-1 = all rows) and the tables asked for.
// Value record.
class MatrixRequest : public SingleRequest
{
    Q_GADGET
    Q_PROPERTY(qint64 PageSize READ PageSize WRITE setPageSize)
    Q_PROPERTY(QList<RequestTable> Tables READ Tables WRITE setTables)
public:
    MatrixRequest() = default;

    qint64 PageSize() const { return m_pageSize; }
    void setPageSize(qint64 v) { m_pageSize = v; }
    const QList<RequestTable> &Tables() const { return m_tables; }
    void setTables(const QList<RequestTable> &v) { m_tables = v; }
    void appendTable(const RequestTable &v) { m_tables.append(v); }

    // The JSON object: "PageSize" and "Tables" always; "Type", "Method",
    // "Id" when set; "Parameters" when set (hasParameters()). Parameters are
    // JSON values as they are; a record among them is written as its
    // toDictionary, as in a single call.
    QVariantMap toDictionary() const;
    QByteArray ToJSON() const;

private:
    qint64 m_pageSize = 0;
    QList<RequestTable> m_tables;
};
