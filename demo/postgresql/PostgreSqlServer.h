#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

typedef struct pg_conn PGconn;

// A PostgreSQL server of our own for the demo bridge and the tests: Debian's
// postgres program on a unix socket in a private temporary folder (mode
// 0700), with no network port and no system service, its cluster made by
// initdb in that folder, and the demo database of PostgreSqlDemoDatabase
// loaded once it answers. PostgreSQL refuses to run as root: where this
// process is root, initdb and the server run as the `postgres` system user,
// which then owns the folder. Every login is checked by its password
// (scram-sha-256), none by the socket's peer credentials, which would let a
// login that names the user of this process in whatever its password. The
// administrator is a superuser named after that user, whose password is a
// random secret made again at each start and known to this process only
// (and to the state file of a detached server, which only its owner
// reads); module logins never take its name (isAdministrator()). The
// folder lies on /dev/shm when that has room.
//
// Making the cluster (initdb, then the demo database) takes seconds, so the
// build makes it once (makeTemplate, through `ostrada-postgresql template`)
// into the build tree, and each start copies it. The template carries a
// key: a hash of the demo database's statements, the client rules, the
// administrator, the user that runs the server and the postgres program;
// and the administrator's password of the template, readable by its owner
// only, which each start replaces with a new one. A start whose key
// differs, or that finds no template, makes the cluster itself.
//
// Three ways to have one, as for MariaDbServer:
// - start(): the server belongs to this object and stops with it, or with
//   the thread that started it however that ends (the kernel sends it
//   SIGINT, a fast shutdown), and with this process however it ends, its
//   folder removed (ServerProcess::endWithUs).
// - startDetached(stateFile): the server runs on after this process, for a
//   whole test run (the CTest fixture program ostrada-postgresql);
//   stopDetached(stateFile) stops it.
// - attach(stateFile): uses a server that startDetached left running.
// shared() gives a test program (or the demo bridge) its one server: the
// test run's, when OSTRADA_POSTGRESQL_STATE names its state file, otherwise
// one started for the program.
//
// Stopping sends SIGTERM (a smart shutdown), then SIGQUIT when it takes too
// long, waits for the process and removes the folder. Only the process this
// class started is ever signalled. Not thread-safe; connections belong to
// the thread that opens them.
class PostgreSqlServer
{
public:
    PostgreSqlServer() = default;
    ~PostgreSqlServer();
    PostgreSqlServer(const PostgreSqlServer &) = delete;
    PostgreSqlServer &operator=(const PostgreSqlServer &) = delete;

    bool start();
    bool startDetached(const QString &stateFile);
    bool attach(const QString &stateFile);
    void stop();
    static bool stopDetached(const QString &stateFile, QString *error = nullptr);

    bool isRunning() const { return m_pid > 0; }
    QString errorString() const { return m_error; }
    // The folder of the socket (libpq's "host").
    QString socketFolder() const { return m_folder; }
    QString adminUser() const { return m_admin; }
    QString adminPassword() const { return m_adminPassword; }
    // Whether `user` names the server's administrator (or `postgres`, or the
    // user of this process, which a server of another making would have):
    // no module login takes such a name.
    bool isAdministrator(const QString &user) const;

    // A new libpq connection through the socket; nullptr with PostgreSQL's
    // own message in *error. The caller owns it (PQfinish). Its notices are
    // dropped (libpq writes each to standard error by default). Connecting
    // keeps to the current call's bound (CallBound), which a connection
    // waiting for a database that another session holds would outrun, and
    // ends at once when the bridge stops; outside a call it waits 30 s at
    // most.
    PGconn *connect(const QString &user, const QString &password, const QString &database,
        QString *error) const;
    // What ends a backend from any thread: the keyword/value string of an
    // administrator's connection, for endBackend().
    QByteArray adminConnectionInfo() const;
    // Ends the session of backend `pid` (pg_terminate_backend) through a
    // connection of `adminInfo`; whether the server took the request. Any
    // thread.
    static bool endBackend(const QByteArray &adminInfo, int pid);
    // The keyword/value string of a connection, for Qt's PostgreSQL driver
    // too (host and port).
    QString host() const { return m_folder; }
    int port() const { return Port; }
    // Runs the statements one by one as the administrator in `database`,
    // stopping at the first that fails (its message in *error).
    bool runAsAdmin(
        const QString &database, const QStringList &statements, QString *error = nullptr) const;

    static const char *const StateVariable;
    static PostgreSqlServer *shared(QString *error = nullptr);

    // Whether the running server's cluster was copied from the template.
    bool startedFromTemplate() const { return m_fromTemplate; }
    // Makes `folder` the template of the cluster, in place of what it held:
    // the cluster with the demo database loaded, cleanly shut down, and its
    // key. False, and why in *error, when it could not be made (the folder
    // is then left without a key, so no start uses it).
    static bool makeTemplate(const QString &folder, QString *error = nullptr);
    // Where starts look for the template: OSTRADA_POSTGRESQL_TEMPLATE when
    // set, otherwise the build tree's.
    static QString templateFolder();
    static const char *const TemplateVariable;

    // The number of the socket's file name (.s.PGSQL.<port>); no TCP port
    // is opened.
    static constexpr int Port = 5432;

private:
    enum class Mode { Owned, Detached };
    bool launch(Mode mode);
    bool initialise(const QString &bin);
    // Copies the template's cluster when its key matches: false when there
    // is no usable template (nothing was copied then).
    bool copyTemplate(const QString &bin);
    bool loadDemo();
    bool waitUntilReady();
    bool fail(const QString &message);
    void cleanUp();
    QString logTail() const;

    // A new administrator's password in place of the template's.
    bool renewAdminPassword();

    QString m_folder;
    QString m_admin;
    QString m_adminPassword;
    QString m_error;
    pid_t m_pid = 0;
    bool m_owned = false;
    bool m_fromTemplate = false;
    bool m_useTemplate = true;
};
