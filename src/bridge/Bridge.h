#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// A registered bridge: host, port, user, the MD5 of its password, time-out
// and whether it speaks HTTPS. Number attributes are QVariant so that an
// unset value stays apart from 0.
class Bridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant id READ id WRITE setId)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QVariant port READ port WRITE setPort)
    Q_PROPERTY(QString server READ server WRITE setServer)
    Q_PROPERTY(QVariant timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(QString userid READ userid WRITE setUserid)
    Q_PROPERTY(QVariant ssl READ ssl WRITE setSsl)
public:
    Q_INVOKABLE explicit Bridge(QObject *parent = nullptr) : QObject(parent) {}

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
