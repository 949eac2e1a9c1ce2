#pragma once

#include <QString>
#include <QStringList>

// The demo database of the PostgreSQL service: a small shop ("demo", owned
// by the demo server's login of DemoData) with tables of several column
// types, a view, a function, a trigger, a rule, a domain with a check, a
// sequence and indexes, so that every screen of the module has rows. Class
// methods; any thread.
class PostgreSqlDemoDatabase
{
public:
    PostgreSqlDemoDatabase() = delete;

    static QString name() { return QStringLiteral("demo"); }
    // Run as the administrator in the database "postgres": the login and its
    // database.
    static QStringList serverStatements();
    static QStringList serverStatements(const QString &user, const QString &password);
    // Run as the administrator in the demo database: its objects, owned by
    // the login.
    static QStringList statements();
    static QStringList statements(const QString &user);
    // A query of `rows` rows and ten columns of mixed types, for measuring.
    static QString wideQuery(int rows);
};
