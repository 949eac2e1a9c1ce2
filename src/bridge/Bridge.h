#pragma once

#include "bridge/FetchRequest.h"
#include "bridge/ManagedObject.h"

#include <QList>
#include <QString>
#include <QVariant>

// A registered bridge: host, port, user, the MD5 of its password, time-out
// and whether it speaks HTTPS. Number attributes are QVariant so that an
// unset value stays apart from 0. A stored record of the current
// ManagedObjectContext, which owns it; main thread only.
class Bridge : public ManagedObject
{
    Q_OBJECT
    Q_CLASSINFO("NSNumber", "id port timeout ssl")
    Q_CLASSINFO("BooleanAttributes", "ssl")
    Q_PROPERTY(QVariant id READ id WRITE setId)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QVariant port READ port WRITE setPort)
    Q_PROPERTY(QString server READ server WRITE setServer)
    Q_PROPERTY(QVariant timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(QString userid READ userid WRITE setUserid)
    Q_PROPERTY(QVariant ssl READ ssl WRITE setSsl)
public:
    Q_INVOKABLE explicit Bridge(QObject *parent = nullptr)
        : ManagedObject(parent)
    {
    }

    // Drops every unsaved change of the current context, then answers the
    // stored bridges in the store's order (empty when the store cannot be read).
    static QList<Bridge *> GetBridges();
    // A new bridge inserted into the current context (not saved) with id =
    // Count() + 1 (the count includes it), port 12345 and time-out 15.
    // nullptr, after an error alert, when the store is not open.
    static Bridge *Add();
    static FetchRequest GetFetchRequest();
    // Saved and unsaved bridges of the current context; throws the store's
    // error as an Exception ("KVXException") when they cannot be counted.
    static int Count();
    // Save() and Delete(record) come from ManagedObject: both save the
    // context and answer false, after an error alert, when nothing was saved.

    QVariant id() const { return m_id; }
    void setId(const QVariant &v) { m_id = v; }
    QString password() const { return m_password; }
    void setPassword(const QString &v) { m_password = v; }
    QVariant port() const { return m_port; }
    void setPort(const QVariant &v) { m_port = v; }
    QString server() const { return m_server; }
    void setServer(const QString &v) { m_server = v; }
    QVariant timeout() const { return m_timeout; }
    void setTimeout(const QVariant &v) { m_timeout = v; }
    QString userid() const { return m_userid; }
    void setUserid(const QString &v) { m_userid = v; }
    QVariant ssl() const { return m_ssl; }
    void setSsl(const QVariant &v) { m_ssl = v; }

private:
    QVariant m_id;
    QString m_password;
    QVariant m_port;
    QString m_server;
    QVariant m_timeout;
    QString m_userid;
    QVariant m_ssl;
};
