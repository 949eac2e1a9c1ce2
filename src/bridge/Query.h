#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

// One query-studio job: made by the query studio,
// read by the modules' query execution. `tag` is the studio's tab
// page that receives the result: a weak link, not owned (it reads nullptr
// once the page is gone). Value record.
class Query
{
    Q_GADGET
    Q_PROPERTY(QString query READ query WRITE setQuery)
    Q_PROPERTY(bool isAsync READ isAsync WRITE setIsAsync)
    Q_PROPERTY(QString nonquery READ nonquery WRITE setNonquery)
    Q_PROPERTY(QObject *tag READ tag WRITE setTag)
public:
    Query() = default;

    const QString &query() const { return m_query; }
    void setQuery(const QString &v) { m_query = v; }
    bool isAsync() const { return m_isAsync; }
    void setIsAsync(bool v) { m_isAsync = v; }
    // "S" when the statement returns no rows, else "N".
    const QString &nonquery() const { return m_nonquery; }
    void setNonquery(const QString &v) { m_nonquery = v; }
    void setNonQueryFlag(bool nonQuery)
    {
        m_nonquery = nonQuery ? QStringLiteral("S") : QStringLiteral("N");
    }
    bool isNonQuery() const { return m_nonquery == QLatin1String("S"); }
    QObject *tag() const { return m_tag.data(); }
    void setTag(QObject *v) { m_tag = v; }

private:
    QString m_query;
    bool m_isAsync = false;
    QString m_nonquery;
    QPointer<QObject> m_tag;
};
