#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// A MariaDB server of our own for the demo bridge and the tests: Debian's
// mariadbd on a unix socket in a private temporary folder (mode 0700), with
// no network port and no system service, its data made by
// mariadb-install-db in that folder, and the demo database of
// MySqlDemoDatabase loaded once it answers. Every account is checked by its
// password, none by the socket's peer credentials (unix_socket), which
// would let a login that names the user of this process in whatever its
// password. The administrator is root@localhost, whose password is a
// random secret set by the server's init file at each start and known to
// this process only (and to the state file of a detached server, which
// only its owner reads); module logins never take its name
// (isAdministrator()). Where this process is root the server runs as the
// `mysql` system user, never as root. It reads and writes files only
// inside its folder's "files" (secure_file_priv), never a client's (no
// LOAD DATA LOCAL), and takes no DATA DIRECTORY elsewhere (no symbolic
// links). The folder lies on /dev/shm when that has room, where the server
// starts in about a second; otherwise in the temporary folder.
//
// Making the data folder (mariadb-install-db, then the demo database) takes
// seconds, so the build makes it once (makeTemplate, through
// `ostrada-mariadb template`) into the build tree, and each start copies it.
// The template carries a key: a hash of the demo database's statements, the
// server's options, the user that runs it and the mariadbd program. A start
// whose key differs (the demo data changed since the build, another user, a
// new MariaDB) or that finds no template makes the folder itself, as before.
//
// Three ways to have one:
// - start(): the server belongs to this object and stops with it, or with
//   the thread that started it however that ends (the kernel sends it
//   SIGTERM), and with this process however it ends, its folder removed
//   (ServerProcess::endWithUs). Start it from the main thread.
// - startDetached(stateFile): the server runs on after this process, for a
//   whole test run (the CTest fixture program ostrada-mariadb); the state
//   file says where it is, and stopDetached(stateFile) stops it.
// - attach(stateFile): uses a server that startDetached left running.
// shared() gives a test program (or the demo bridge) its one server: the
// test run's, when OSTRADA_MARIADB_STATE names its state file, otherwise
// one started for the program.
//
// Stopping sends SIGTERM (mariadbd shuts down cleanly), waits for the
// process, then removes the folder. Only the process this class started is
// ever signalled: a detached server's id is checked against its folder
// first. Not thread-safe; connections belong to the thread that opens them.
class MariaDbServer
{
public:
    MariaDbServer() = default;
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer &) = delete;
    MariaDbServer &operator=(const MariaDbServer &) = delete;

    // False with errorString() when the server could not be made, started
    // or loaded; nothing is left running then.
    bool start();
    bool startDetached(const QString &stateFile);
    bool attach(const QString &stateFile);
    // Stops an owned server; forgets an attached one.
    void stop();
    // Stops the server that startDetached left running and removes its
    // folder and the state file. True when nothing of it runs any more.
    static bool stopDetached(const QString &stateFile, QString *error = nullptr);

    bool isRunning() const { return m_pid > 0; }
    QString errorString() const { return m_error; }
    QString socketPath() const { return m_socket; }
    QString folder() const { return m_folder; }
    QString adminUser() const { return m_admin; }
    QString adminPassword() const { return m_adminPassword; }
    // Whether `user`, as the server reads it (accountName()), names an
    // account of the server's own (root, mysql, mariadb.sys) or the user of
    // this process: no module login takes such a name.
    bool isAdministrator(const QString &user) const;
    // The account's name that the server reads from a login's user name:
    // the server takes off one pair of single quotes around it ('root' is
    // root).
    static QString accountName(const QString &user);

    // Opens a connection of Qt's MySQL driver named `name`, on the calling
    // thread, through the socket; an empty database selects none. False
    // with MariaDB's own message in *error. A connection the server ends is
    // never opened again by MariaDB's client behind its user's back.
    bool connect(const QString &name, const QString &user, const QString &password,
        const QString &database, QString *error) const;
    // Runs the statements one by one as the administrator, stopping at the
    // first that fails (its message in *error).
    bool runAsAdmin(const QStringList &statements, QString *error = nullptr) const;

    // Whether the running server's data folder was copied from the template.
    bool startedFromTemplate() const { return m_fromTemplate; }

    // Makes `folder` the template of the data folder, in place of what it
    // held: the server's data with the demo database loaded, cleanly shut
    // down, and its key. False, and why in *error, when it could not be made
    // (the folder is then left without a key, so no start uses it).
    static bool makeTemplate(const QString &folder, QString *error = nullptr);
    // Where starts look for the template: OSTRADA_MARIADB_TEMPLATE when set,
    // otherwise the build tree's.
    static QString templateFolder();
    static const char *const TemplateVariable;

    // The environment variable naming the test run's state file.
    static const char *const StateVariable;
    // The program's server (see above); nullptr, and why in *error, when
    // none could be had. Stopped as the application object goes.
    static MariaDbServer *shared(QString *error = nullptr);

private:
    enum class Mode { Owned, Detached };
    bool launch(Mode mode);
    bool install();
    // Copies the template's data when its key matches: false when there is
    // no usable template (nothing was copied then).
    bool copyTemplate(const QString &server);
    // Drops the accounts that the installation makes besides root@localhost.
    bool dropInstalledAccounts();
    bool waitUntilReady();
    bool fail(const QString &message);
    void cleanUp();
    QString logTail() const;

    QString m_folder;
    QString m_socket;
    QString m_admin;
    QString m_adminPassword;
    QString m_error;
    pid_t m_pid = 0;
    bool m_owned = false;
    bool m_fromTemplate = false;
    bool m_useTemplate = true;
};
