#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/bridge/LoginCopies.h"
#include "demo/bridge/SqliteLoginCopy.h"

#include <QString>
#include <QStringList>

#include <functional>

class MatrixReplyWriter;
class QSqlQuery;

// A module's calls of the demo bridge answered from an SQLite database of
// its own, for the kinds of server Debian has none of (Oracle, DB2,
// Access): the demo data's login opens the session (DemoBridge), the
// catalogue calls read the service's catalogue tables, written with the
// column names the module's screens read, and "Execute" runs the text on
// the same database, so that results carry real typed values.
//
// Each login works on its own copy of the database (SqliteLoginCopy), made
// at its first call from the one the service built: a table one login
// drops or changes stays as it was for every other, and statements that
// would reach files are refused. A few such copies are kept at once
// (LoginCopies); the login whose copy was given up is asked to log in
// again.
//
// A module's service describes itself (Setup): its server type, the
// statements that make the database, its catalogue calls (services, method,
// a SELECT with one ? per parameter after the token, the rows' order), how
// a script is answered, and its execute call. Paging, filters and sorts are
// read as the MySQL service reads them; values are bound and names quoted.
// A failing statement answers Success false with SQLite's message.
//
// Runs on the demo bridge's thread; lives no longer than the bridge.
class SqliteCatalogueService : public DemoService
{
public:
    struct Catalogue
    {
        QStringList services;
        QString method;
        int parameters = 0; // after the token
        QString sql; // a SELECT with one ? per parameter, in their order
        QStringList order;
    };
    // A script: the parameters after the token; the text, or a failure
    // message in *error.
    using Script
        = std::function<QString(const QJsonArray &parameters, QSqlQuery &query, QString *error)>;

    struct Setup
    {
        int serverType = 0;
        QString module; // "Oracle": services are "Velmora.Bridge.Oracle.<Service>, ..."
        QStringList statements;
        QList<Catalogue> catalogues;
        // Script: paged (one table, the text in `scriptColumn`) or, when
        // the column is empty, a single call whose first row is the text.
        QString scriptColumn;
        Script script;
        // Table "Browse": the rows of the table named by the first
        // parameter after the token (one of the database's own tables),
        // `browseParameters` parameters in all.
        int browseParameters = 0;
        // "Execute" [text, flag, context?]: the context is not read.
    };

    SqliteCatalogueService(DemoBridge &bridge, Setup setup);
    ~SqliteCatalogueService() override;
    SqliteCatalogueService(const SqliteCatalogueService &) = delete;
    SqliteCatalogueService &operator=(const SqliteCatalogueService &) = delete;

    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }
    QString serviceType(const QString &service) const;
    // The database the service built, which every login's copy starts from
    // (its QSqlDatabase name). No login's statement runs on it.
    QString connectionName() const { return m_connection; }
    // The copy of the caller's login; nullptr and *error when the caller
    // is not logged in to this kind of server or no copy can be made.
    SqliteLoginCopy *loginCopy(const DemoBridge::Call &call, QString *error);

    static QString notLoggedInMessage();

private:
    bool loggedIn(const DemoBridge::Call &call, QString *error) const;
    DemoBridge::Written catalogue(const DemoBridge::Call &call, const Catalogue &entry);
    DemoBridge::Written script(const DemoBridge::Call &call);
    DemoBridge::Written browse(const DemoBridge::Call &call);
    DemoBridge::Written execute(const DemoBridge::Call &call);
    DemoBridge::Written page(const DemoBridge::Call &call, SqliteLoginCopy &copy,
        const QString &table, const QString &base, const QVariantList &binds,
        const QStringList &order);
    static void writeResult(MatrixReplyWriter &writer, QSqlQuery &query, const QString &table,
        quint64 currentPage, quint64 totalPages);

    DemoBridge &m_bridge;
    Setup m_setup;
    QString m_connection;
    bool m_ready = false;
    QString m_error;
    LoginCopies<SqliteLoginCopy> m_copies;
    int m_madeCopies = 0;
};
