#pragma once

#include "bridge/FetchRequest.h"
#include "bridge/ManagedObject.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A registered server of one of the nine kinds (`type` 1..9). The password
// (and the Access module's database) are kept encrypted with the
// application-wide password. Number attributes are QVariant so that an unset
// value stays apart from 0. A stored record of the current
// ManagedObjectContext, which owns it; main thread only.
class Server : public ManagedObject
{
    Q_OBJECT
    Q_CLASSINFO("NSNumber", "id port type winauth ssl")
    Q_CLASSINFO("BooleanAttributes", "winauth ssl")
    Q_PROPERTY(QString database READ database WRITE setDatabase)
    Q_PROPERTY(QString domain READ domain WRITE setDomain)
    Q_PROPERTY(QVariant id READ id WRITE setId)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QVariant port READ port WRITE setPort)
    Q_PROPERTY(QString server READ server WRITE setServer)
    Q_PROPERTY(QVariant type READ type WRITE setType)
    Q_PROPERTY(QString user READ user WRITE setUser)
    Q_PROPERTY(QVariant winauth READ winauth WRITE setWinauth)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QVariant ssl READ ssl WRITE setSsl)
public:
    // The nine kinds, as `type` stores them.
    enum Kind {
        MySql = 1,
        SqlServer = 2,
        Oracle = 3,
        PostgreSql = 4,
        DB2 = 5,
        Windows = 6,
        TFS = 7,
        VisualStudio = 8,
        Access = 9,
    };

    Q_INVOKABLE explicit Server(QObject *parent = nullptr)
        : ManagedObject(parent)
    {
    }

    // Drops every unsaved change of the current context, then answers the
    // stored servers of the type (1..9) in the store's order.
    static QList<Server *> GetServer(const QVariant &type);
    // A new server inserted into the current context (not saved) with id =
    // Count() + 1 (the count includes it) and nothing else set. nullptr,
    // after an error alert, when the store is not open.
    static Server *Add();
    static FetchRequest GetFetchRequest();
    static FetchRequest GetFetchRequest(const QVariant &type);
    // Saved and unsaved servers of the current context; 0 when they cannot
    // be counted.
    static int Count();
    // The server lists' search: true when the record's `name` contains the
    // text, ignoring case and diacritics.
    static std::function<bool(const QObject *)> searchBlock(const QString &text);
    // Save() and Delete(record) come from ManagedObject: both save the
    // context and answer false, after an error alert, when nothing was saved.

    QString database() const { return m_database; }
    void setDatabase(const QString &v) { m_database = v; }
    QString domain() const { return m_domain; }
    void setDomain(const QString &v) { m_domain = v; }
    QVariant id() const { return m_id; }
    void setId(const QVariant &v) { m_id = v; }
    QString password() const { return m_password; }
    void setPassword(const QString &v) { m_password = v; }
    QVariant port() const { return m_port; }
    void setPort(const QVariant &v) { m_port = v; }
    QString server() const { return m_server; }
    void setServer(const QString &v) { m_server = v; }
    QVariant type() const { return m_type; }
    void setType(const QVariant &v) { m_type = v; }
    QString user() const { return m_user; }
    void setUser(const QString &v) { m_user = v; }
    QVariant winauth() const { return m_winauth; }
    void setWinauth(const QVariant &v) { m_winauth = v; }
    QString name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QVariant ssl() const { return m_ssl; }
    void setSsl(const QVariant &v) { m_ssl = v; }

private:
    QString m_database;
    QString m_domain;
    QVariant m_id;
    QString m_password;
    QVariant m_port;
    QString m_server;
    QVariant m_type;
    QString m_user;
    QVariant m_winauth;
    QString m_name;
    QVariant m_ssl;
};
