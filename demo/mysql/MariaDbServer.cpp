/*
 * Runs a private mariadbd on a unix socket in a fresh temporary folder and loads the demo database
 * into it. launch makes the folder, then either copies the template's data or runs the installer,
 * forks and execs the server, and polls through waitUntilReady until an administrator login
 * answers. A fresh installation then has its extra accounts dropped and the demo statements run.
 * The members m_pid, m_folder, m_socket and the administrator's credentials describe one server,
 * and m_owned decides whether stop signals it or only forgets it. startDetached saves that state
 * as JSON for attach and stopDetached in another process, and shared keeps one server per program
 * in file-scope globals.
 */
#include "demo/mysql/MariaDbServer.h"

#include "demo/bridge/ServerProcess.h"
#include "demo/mysql/MySqlDemoDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// Names of the environment variables read here: the state file for shared(), the template folder
// for templateFolder().
const char *const MariaDbServer::StateVariable = "OSTRADA_MARIADB_STATE";
const char *const MariaDbServer::TemplateVariable = "OSTRADA_MARIADB_TEMPLATE";

namespace {

using ServerProcess::baseFolder;
using ServerProcess::becomeUser;
using ServerProcess::osUser;
using ServerProcess::readState;
using ServerProcess::RunAs;
using ServerProcess::runsOn;

// Prefix of every folder launch makes; ServerProcess::ownFolder checks it before cleanUp or
// stopDetached removes a folder recursively.
const QString FolderPrefix = QStringLiteral("ostrada-mariadb-");
// StartSeconds bounds the wait for an answer (60 s) and a template copy. Multiplied by 3000 ms it
// also bounds the installation (180 s). StopSeconds goes to ServerProcess::terminate.
constexpr int StartSeconds = 60;
constexpr int StopSeconds = 60;
// /dev/shm is used only with this much room (the data folder needs ~40 MB).

std::atomic<int> connectionCounter { 0 };

// Returns the first name found, trying PATH and then the sbin folders, which a normal user's PATH
// often lacks. Names are tried in order, so mariadbd wins over mysqld when both exist. Returns
// empty when none is found.
QString executable(const QStringList &names)
{
    const QStringList systemFolders { QStringLiteral("/usr/sbin"),
        QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin") };
    for (const QString &name : names) {
        QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(name, systemFolders);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString missingPackages()
{
    return QStringLiteral("install Debian's mariadb-server-core and mariadb-client-core "
                          "(scripts/install-deps.sh does)");
}

// The administrator's account, checked by its password.
const QString Admin = QStringLiteral("root");

// Who runs the installation and the server: the `mysql` system user when we
// are root (the server never runs as root), else ourselves.
bool runAs(RunAs *who, QString *error)
{
    return ServerProcess::runAs("mysql", who, error);
}

// What both the initialisation and the server are started with: a small
// server that writes little and waits for no disk, and that reads no file
// of a client's (LOAD DATA LOCAL) nor puts a table's files outside its
// folder (DATA DIRECTORY, which needs symbolic links).
QStringList serverOptions()
{
    // Passed to both the installer and mariadbd, and hashed into templateKey, so changing any
    // option makes every existing template unusable.
    return { QStringLiteral("--innodb-buffer-pool-size=16M"),
        QStringLiteral("--innodb-log-file-size=8M"), QStringLiteral("--innodb-use-native-aio=0"),
        QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
        QStringLiteral("--innodb-doublewrite=0"), QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--skip-name-resolve"), QStringLiteral("--local-infile=0"),
        QStringLiteral("--skip-symbolic-links"),
        // MariaDB's own list, and collation_connection, which changes the
        // connection's character set without naming it: every change of
        // the set is then reported in the reply to the statement that made
        // it.
        QStringLiteral("--session-track-system-variables=autocommit,character_set_client,"
                       "character_set_connection,character_set_results,collation_connection,"
                       "time_zone") };
}

// What a template's data depends on. A template made for another key is
// never copied.
QByteArray templateKey(const QString &server, const QString &user)
{
    // Hashes the leading tag, the demo statements, the options, both account names, the effective
    // uid and the server binary's path, size and modification time. Each item ends in a NUL so
    // that neighbours cannot run together: "ab"+"c" and "a"+"bc" hash differently. Changing the
    // tag invalidates every template.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("ostrada-mariadb-template 2\n");
    for (const QString &statement : MySqlDemoDatabase::statements())
        hash.addData(statement.toUtf8() + '\0');
    for (const QString &option : serverOptions())
        hash.addData(option.toUtf8() + '\0');
    hash.addData(Admin.toUtf8() + '\0');
    hash.addData(user.toUtf8() + '\0');
    hash.addData(QByteArray::number(::geteuid()) + '\0');
    // canonicalFilePath resolves symbolic links, so a mysqld that links to the mariadbd binary
    // gives the same key.
    const QFileInfo program(server);
    hash.addData(program.canonicalFilePath().toUtf8() + '\0');
    hash.addData(QByteArray::number(program.size()) + '\0');
    hash.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
    return hash.result().toHex();
}

QString keyPath(const QString &folder)
{
    return folder + QStringLiteral("/key");
}

// The server's init file: the administrator's password of this start, as
// its hash (mysql_native_password's), so that the password itself is
// written nowhere.
QByteArray initStatements(const QString &password)
{
    // Two rounds of SHA-1, the second over the raw 20 bytes of the first, written as 40 upper-case
    // hex digits after '*', which is 41 characters. Only Admin and these hex digits enter the
    // statement, so no quote from the password can reach it.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    const QByteArray hash
        = '*' + QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper();
    return "ALTER USER '" + Admin.toUtf8() + "'@'localhost' IDENTIFIED BY PASSWORD '" + hash
        + "';\n";
}

QString sqlError(const QSqlError &error)
{
    // Prefers the server's own message and falls back to the driver's text when the server gave
    // none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// Ends the server: SIGTERM and a clean shutdown, SIGKILL when that takes
// too long.
void terminate(pid_t pid, const QString &folder, bool child)
{
    ServerProcess::terminate(pid, folder, child, SIGTERM, SIGKILL, StopSeconds);
}

bool ownFolder(const QString &folder)
{
    return ServerProcess::ownFolder(folder, FolderPrefix);
}

// The program's one server for shared(). sharedTried makes the first call the only attempt, so a
// failure is kept in sharedError and returned again rather than retried.
std::unique_ptr<MariaDbServer> sharedServer;
QString sharedError;
bool sharedTried = false;

// Registered for the application's end or for exit. An owned server is terminated and its folder
// removed; an attached one is only forgotten.
void stopShared()
{
    sharedServer.reset();
}

} // namespace

// Stops only what this object owns (see stop); a detached server keeps running.
MariaDbServer::~MariaDbServer()
{
    stop();
}

bool MariaDbServer::start()
{
    return launch(Mode::Owned);
}

bool MariaDbServer::startDetached(const QString &stateFile)
{
    // An earlier server still named by the state file is stopped first. If it will not stop, no
    // new server is started beside it.
    QString stale;
    if (!stopDetached(stateFile, &stale))
        return fail(QStringLiteral("An earlier server is still running: %1").arg(stale));
    if (!launch(Mode::Detached))
        return false;
    // The state holds everything attach needs to log in, including the administrator's password.
    const QJsonObject state { { QStringLiteral("pid"), qint64(m_pid) },
        { QStringLiteral("folder"), m_folder }, { QStringLiteral("socket"), m_socket },
        { QStringLiteral("admin"), m_admin },
        { QStringLiteral("adminPassword"), m_adminPassword } };
    QString why;
    // If the state cannot be written, nothing could ever find and stop this server. It is made
    // owned again for a moment and stopped here.
    if (!ServerProcess::writePrivate(stateFile, QJsonDocument(state).toJson(), RunAs(), &why)) {
        m_owned = true;
        stop();
        return fail(why);
    }
    // It runs on after this object, until stopDetached.
    m_owned = false;
    return true;
}

bool MariaDbServer::attach(const QString &stateFile)
{
    // Stops or forgets any earlier server first, so the members never mix two servers.
    stop();
    const QJsonObject state = readState(stateFile);
    const pid_t pid = pid_t(state.value(QStringLiteral("pid")).toInteger());
    const QString folder = state.value(QStringLiteral("folder")).toString();
    // Checks the pid together with the recorded folder, so a reused pid of an unrelated process is
    // not taken for the server.
    if (!runsOn(pid, folder))
        return fail(QStringLiteral("No MariaDB server of this test run is running "
                                   "(%1 names none that runs).")
                        .arg(stateFile));
    m_pid = pid;
    m_folder = folder;
    m_socket = state.value(QStringLiteral("socket")).toString();
    m_admin = state.value(QStringLiteral("admin")).toString();
    m_adminPassword = state.value(QStringLiteral("adminPassword")).toString();
    // Attached: stop will forget this server and never signal it.
    m_owned = false;
    QString error;
    // A running process is not enough: the saved password must also log in through the saved
    // socket.
    if (!runAsAdmin({ QStringLiteral("SELECT 1") }, &error)) {
        // Clearing m_pid makes isRunning() false after a failed attach.
        m_pid = 0;
        return fail(
            QStringLiteral("The test run's MariaDB server does not answer: %1").arg(error));
    }
    return true;
}

void MariaDbServer::stop()
{
    // Only an owned server with a pid is signalled and has its folder removed. For any other
    // server this just clears the pid and ownership.
    if (m_owned && m_pid > 0) {
        terminate(m_pid, m_folder, true);
        cleanUp();
    }
    m_pid = 0;
    m_owned = false;
}

bool MariaDbServer::stopDetached(const QString &stateFile, QString *error)
{
    // An empty object from readState means there is nothing to stop. The call succeeds when no
    // file is left behind.
    const QJsonObject state = readState(stateFile);
    if (state.isEmpty())
        return !QFile::exists(stateFile) || QFile::remove(stateFile);
    const pid_t pid = pid_t(state.value(QStringLiteral("pid")).toInteger());
    const QString folder = state.value(QStringLiteral("folder")).toString();
    // The server is not our child here (false). The second runsOn decides the result: a server
    // still running keeps the state file for a later attempt.
    if (runsOn(pid, folder)) {
        terminate(pid, folder, false);
        if (runsOn(pid, folder)) {
            if (error)
                *error = QStringLiteral("mariadbd %1 on %2 does not stop").arg(pid).arg(folder);
            return false;
        }
    }
    // The folder is removed only when it carries our prefix; the state file is removed either way.
    if (ownFolder(folder))
        QDir(folder).removeRecursively();
    QFile::remove(stateFile);
    return true;
}

bool MariaDbServer::launch(Mode mode)
{
    stop();
    m_error.clear();
    // Checked before anything is made, so these early failures leave nothing to clean up.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        return fail(QStringLiteral("Qt's MySQL driver is missing: install Debian's "
                                   "libqt6sql6-mysql (scripts/install-deps.sh does)."));
    const QString server = executable({ QStringLiteral("mariadbd"), QStringLiteral("mysqld") });
    if (server.isEmpty())
        return fail(QStringLiteral("mariadbd was not found: %1.").arg(missingPackages()));
    RunAs who;
    QString error;
    if (!runAs(&who, &error))
        return fail(error);

    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with mode
    // 0700, so two starts never share a folder.
    QByteArray pattern = QDir(baseFolder()).filePath(FolderPrefix + "XXXXXX").toLocal8Bit();
    if (!::mkdtemp(pattern.data()))
        return fail(QStringLiteral("Cannot make a folder for MariaDB: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_folder = QString::fromLocal8Bit(pattern);
    // Only an owned server's folder is tied to this process's end; a detached one must outlive it.
    if (mode == Mode::Owned)
        ServerProcess::endWithUs(m_folder);
    m_socket = m_folder + QStringLiteral("/mysqld.sock");
    m_admin = Admin;
    // A new password at each start; the init file makes the server take it.
    m_adminPassword = QString::fromLatin1(ServerProcess::randomSecret());
    // The server's own folders: its temporary files, and the only folder
    // it reads or writes files in.
    const QString initFile = m_folder + QStringLiteral("/init.sql");
    const QString files = m_folder + QStringLiteral("/files");
    // Any failure removes the half-made folder. mkdir sets no message, so a generic one is used
    // when error stayed empty.
    if (!QDir(m_folder).mkdir(QStringLiteral("tmp"))
        || !QDir(m_folder).mkdir(QStringLiteral("files"))
        || !ServerProcess::giveTo(who, m_folder, 0700, &error)
        || !ServerProcess::giveTo(who, m_folder + QStringLiteral("/tmp"), 0700, &error)
        || !ServerProcess::giveTo(who, files, 0700, &error)
        || !ServerProcess::writePrivate(initFile, initStatements(m_adminPassword), who, &error)) {
        cleanUp();
        return fail(
            error.isEmpty() ? QStringLiteral("Cannot make the folders of MariaDB") : error);
    }
    // m_useTemplate is false only in makeTemplate's own server, which must install from scratch.
    // Otherwise a matching template is copied, and install is the fallback.
    m_fromTemplate = m_useTemplate && copyTemplate(server);
    if (!m_fromTemplate && !install()) {
        cleanUp();
        return false;
    }

    // --no-defaults keeps option files out, --skip-networking leaves the socket as the only way
    // in, and every path points into the folder.
    QStringList arguments { QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + m_folder + QStringLiteral("/data"),
        QStringLiteral("--socket=") + m_socket, QStringLiteral("--skip-networking"),
        QStringLiteral("--pid-file=") + m_folder + QStringLiteral("/mysqld.pid"),
        QStringLiteral("--log-error=") + m_folder + QStringLiteral("/error.log"),
        QStringLiteral("--tmpdir=") + m_folder + QStringLiteral("/tmp"),
        QStringLiteral("--secure-file-priv=") + files, QStringLiteral("--init-file=") + initFile,
        QStringLiteral("--max-connections=500") };
    arguments << serverOptions();
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a child of a threaded process.
    QList<QByteArray> storage { server.toLocal8Bit() };
    for (const QString &argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Read before fork so the child can tell whether its parent is still the process that forked
    // it.
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        cleanUp();
        return fail(QStringLiteral("Cannot start mariadbd: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (pid == 0) {
        // In a group of its own, so a terminal's Ctrl-C reaches it only
        // through us.
        if (mode == Mode::Owned)
            ::setpgid(0, 0);
        else
            ::setsid();
        // Nothing of ours stays open in it: a test runner reading our output
        // must not wait for the server too.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // Exit code 126 marks a failed change of user and 127 a failed exec. waitUntilReady sees
        // either as the server ending at start.
        if (!becomeUser(who))
            ::_exit(126);
        // Gone with the thread that started it, however that ends; set after
        // the change of user, which clears it.
        if (mode == Mode::Owned) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died before PR_SET_PDEATHSIG took effect, no signal would ever come,
            // so an already reparented child exits itself.
            if (::getppid() != parent)
                ::_exit(1);
        }
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    m_owned = true;
    // Its data goes with us: nothing of it is worth a clean shutdown.
    if (mode == Mode::Owned)
        ServerProcess::endWithUs(m_folder, pid, SIGKILL);
    // waitUntilReady cleans up after itself on failure, so launch just returns.
    const bool ready = waitUntilReady();
    // Read at the start; the password is the process's own from now on.
    QFile::remove(initFile);
    if (!ready)
        return false;
    // A copied template already holds the pruned accounts and the demo data; a fresh installation
    // gets both here. dropInstalledAccounts reports through m_error, so that message is used when
    // error stayed empty.
    if (!m_fromTemplate
        && (!dropInstalledAccounts() || !runAsAdmin(MySqlDemoDatabase::statements(), &error))) {
        stop();
        return fail(QStringLiteral("The demo database could not be loaded: %1")
                        .arg(error.isEmpty() ? m_error : error));
    }
    return true;
}

bool MariaDbServer::dropInstalledAccounts()
{
    // Each connection name is new, so it never collides with another open connection.
    const QString name = QStringLiteral("ostrada-mariadb-admin-%1").arg(++connectionCounter);
    QString error;
    if (!connect(name, m_admin, m_adminPassword, QString(), &error))
        return fail(error);
    QStringList drops;
    {
        // The handle lives in its own scope so that no copy for this name exists when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery accounts(db);
        // Root of the other hosts (with no password), and whatever else the
        // installation made; mariadb.sys owns the system's views.
        if (accounts.exec(QStringLiteral(
                "SELECT CONCAT(QUOTE(User), '@', QUOTE(Host)) FROM mysql.user "
                "WHERE NOT (User = 'root' AND Host = 'localhost') AND User <> 'mariadb.sys'"))) {
            while (accounts.next())
                drops << QStringLiteral("DROP USER ") + accounts.value(0).toString();
        } else {
            error = sqlError(accounts.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // An empty list of drops only makes runAsAdmin connect and succeed.
    if (!error.isEmpty() || !runAsAdmin(drops, &error))
        return fail(error);
    return true;
}

bool MariaDbServer::isAdministrator(const QString &user) const
{
    static const QStringList own { Admin, QStringLiteral("mysql"), QStringLiteral("mariadb.sys") };
    const QString account = accountName(user);
    return own.contains(account) || account == osUser();
}

QString MariaDbServer::accountName(const QString &user)
{
    // Takes off one pair only, and only when both ends are quotes: "'root'" gives root, "''" gives
    // an empty name, and "'" stays as it is.
    if (user.size() > 1 && user.startsWith(QLatin1Char('\'')) && user.endsWith(QLatin1Char('\'')))
        return user.mid(1, user.size() - 2);
    return user;
}

bool MariaDbServer::install()
{
    const QString program
        = executable({ QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db") });
    if (program.isEmpty())
        return fail(
            QStringLiteral("mariadb-install-db was not found: %1.").arg(missingPackages()));
    RunAs who;
    QString error;
    if (!runAs(&who, &error))
        return fail(error);
    // root@localhost with a password (none yet: the server's init file sets
    // it before the server takes a connection), not by the socket's peer.
    QStringList arguments { QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + m_folder + QStringLiteral("/data"),
        QStringLiteral("--auth-root-authentication-method=normal"),
        QStringLiteral("--skip-test-db") };
    arguments << serverOptions();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The installer's merged output goes to install.log, where logTail reads it when the
    // installation fails.
    process.setStandardOutputFile(m_folder + QStringLiteral("/install.log"));
    process.setWorkingDirectory(m_folder);
    // Runs in the child between fork and exec, so the installer makes the data as the user the
    // server will run as.
    process.setChildProcessModifier([who] {
        if (!becomeUser(who))
            ::_exit(126);
    });
    process.start(program, arguments);
    if (!process.waitForStarted())
        return fail(QStringLiteral("Cannot run %1: %2").arg(program, process.errorString()));
    // Allows 180 s. On a timeout or a non-zero exit the installer is killed and reaped before the
    // log's end is reported.
    if (!process.waitForFinished(StartSeconds * 3000)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("mariadb-install-db failed: %1").arg(logTail()));
    }
    return true;
}

bool MariaDbServer::copyTemplate(const QString &server)
{
    // Every reason not to copy returns false quietly, without setting m_error: no folder set, no
    // readable key, a different key, or no data. launch then installs instead.
    const QString folder = templateFolder();
    if (folder.isEmpty())
        return false;
    RunAs who;
    QString error;
    if (!runAs(&who, &error))
        return false;
    QFile key(keyPath(folder));
    // The key is trimmed because makeTemplate ends it with a newline.
    if (!key.open(QIODevice::ReadOnly) || key.readAll().trimmed() != templateKey(server, who.name))
        return false;
    const QString from = folder + QStringLiteral("/data");
    if (!QFileInfo(from).isDir())
        return false;
    const QString data = m_folder + QStringLiteral("/data");
    if (ServerProcess::copyFolder(from, data, StartSeconds, &error))
        return true;
    // A half copy is no data folder: make one the slow way.
    QDir(data).removeRecursively();
    return false;
}

QString MariaDbServer::templateFolder()
{
    // The environment wins even when the variable is empty, and an empty folder turns templates
    // off.
    if (qEnvironmentVariableIsSet(TemplateVariable))
        return qEnvironmentVariable(TemplateVariable);
#ifdef OSTRADA_MARIADB_TEMPLATE_DIR
    return QStringLiteral(OSTRADA_MARIADB_TEMPLATE_DIR);
#else
    return {};
#endif
}

bool MariaDbServer::makeTemplate(const QString &folder, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // No start may take a template that is being replaced.
    if (QFile::exists(keyPath(folder)) && !QFile::remove(keyPath(folder)))
        return failed(QStringLiteral("Cannot remove %1").arg(keyPath(folder)));
    const QString data = folder + QStringLiteral("/data");
    // mkpath makes the folder when this is the first template.
    if (!QDir(data).removeRecursively() || !QDir().mkpath(folder))
        return failed(QStringLiteral("Cannot empty %1").arg(data));

    // A server of its own, made without a template, so its data comes from a fresh installation
    // plus the demo statements.
    MariaDbServer made;
    made.m_useTemplate = false;
    if (!made.launch(Mode::Owned))
        return failed(made.errorString());
    // The same search as in launch, so the key names the program that made the data.
    const QString server = executable({ QStringLiteral("mariadbd"), QStringLiteral("mysqld") });
    // A clean shutdown leaves files that a copy can start from.
    terminate(made.m_pid, made.m_folder, true);
    // The process has been waited for, so it must not be signalled again; cleanUp below only
    // removes its folder.
    made.m_pid = 0;
    made.m_owned = false;
    QString why;
    const bool copied = ServerProcess::copyFolder(
        made.m_folder + QStringLiteral("/data"), data, StartSeconds, &why);
    // The temporary folder goes whether or not the copy worked. A partial copy is removed too, so
    // the template folder never holds data without a key.
    made.cleanUp();
    if (!copied) {
        QDir(data).removeRecursively();
        return failed(why);
    }
    RunAs who;
    if (!runAs(&who, &why))
        return failed(why);
    // QSaveFile writes to a temporary file and renames it on commit, so the key appears whole and
    // only after the data is in place.
    QSaveFile key(keyPath(folder));
    if (!key.open(QIODevice::WriteOnly) || key.write(templateKey(server, who.name) + '\n') < 0
        || !key.commit())
        return failed(
            QStringLiteral("Cannot write %1: %2").arg(keyPath(folder), key.errorString()));
    return true;
}

bool MariaDbServer::waitUntilReady()
{
    // Polls every 50 ms for up to 60 s.
    QDeadlineTimer deadline(StartSeconds * 1000);
    QString error;
    while (!deadline.hasExpired()) {
        int status = 0;
        // WNOHANG returns the pid only once the child has ended and been reaped. The pid is
        // cleared so that nothing signals it again, and the log's end is read before cleanUp
        // removes the folder.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            m_owned = false;
            const QString why = QStringLiteral("mariadbd ended at start: %1").arg(logTail());
            cleanUp();
            return fail(why);
        }
        // The socket file can exist before logins work; a successful SELECT 1 as the administrator
        // is what marks the server ready.
        if (QFile::exists(m_socket) && runAsAdmin({ QStringLiteral("SELECT 1") }, &error))
            return true;
        QThread::msleep(50);
    }
    const QString why = QStringLiteral("mariadbd did not answer within %1 s: %2 %3")
                            .arg(StartSeconds)
                            .arg(error, logTail());
    // why is built first because stop removes the folder that logTail reads.
    stop();
    return fail(why);
}

bool MariaDbServer::connect(const QString &name, const QString &user, const QString &password,
    const QString &database, QString *error) const
{
    bool opened = false;
    {
        // The handle is scoped so that removeDatabase below finds the connection unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setConnectOptions(
            QStringLiteral("UNIX_SOCKET=") + m_socket + QStringLiteral(";MYSQL_OPT_RECONNECT=0"));
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName(database);
        opened = db.open();
        if (!opened && error)
            *error = sqlError(db.lastError());
    }
    if (!opened)
        QSqlDatabase::removeDatabase(name);
    return opened;
}

bool MariaDbServer::runAsAdmin(const QStringList &statements, QString *error) const
{
    // Each call opens and removes a connection of its own. The atomic counter keeps names
    // distinct, even across threads.
    const QString name = QStringLiteral("ostrada-mariadb-admin-%1").arg(++connectionCounter);
    if (!connect(name, m_admin, m_adminPassword, QString(), error))
        return false;
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // Stops at the first failing statement and keeps its message; the statements before it
            // are not rolled back here.
            if (!query.exec(statement)) {
                if (error)
                    *error = sqlError(query.lastError());
                done = false;
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

MariaDbServer *MariaDbServer::shared(QString *error)
{
    if (!sharedTried) {
        sharedTried = true;
        auto server = std::make_unique<MariaDbServer>();
        const QString stateFile = qEnvironmentVariable(StateVariable);
        // With the state variable set, the test run's detached server is attached; otherwise this
        // program starts an owned one.
        const bool ready = stateFile.isEmpty() ? server->start() : server->attach(stateFile);
        if (ready) {
            sharedServer = std::move(server);
            // qAddPostRoutine runs while the application object is destroyed. Without an
            // application object, atexit stops the server at process exit.
            if (QCoreApplication::instance())
                qAddPostRoutine(stopShared);
            else
                std::atexit(stopShared);
        } else {
            sharedError = server->errorString();
        }
    }
    if (!sharedServer && error)
        *error = sharedError;
    return sharedServer.get();
}

bool MariaDbServer::fail(const QString &message)
{
    // Keeps only the latest message; launch clears it when it starts.
    m_error = message;
    return false;
}

void MariaDbServer::cleanUp()
{
    // The folder is removed only when it has our prefix. The members are then cleared, so a second
    // cleanUp does nothing.
    if (ownFolder(m_folder))
        QDir(m_folder).removeRecursively();
    if (!m_folder.isEmpty())
        ServerProcess::released(m_folder);
    m_folder.clear();
    m_socket.clear();
}

QString MariaDbServer::logTail() const
{
    QString tail;
    // Reads install.log, then error.log, and keeps the last eight lines of each, skipping a
    // missing log. For a log of 20 lines, i runs from 12 to 19.
    for (const QString &name : { QStringLiteral("install.log"), QStringLiteral("error.log") }) {
        QFile log(m_folder + QLatin1Char('/') + name);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        for (qsizetype i = qMax<qsizetype>(0, lines.size() - 8); i < lines.size(); ++i)
            tail += QString::fromLocal8Bit(lines.at(i)) + QLatin1Char('\n');
    }
    return tail.trimmed();
}
