/*
 * Starts, attaches to and stops a private PostgreSQL server for the demo bridge, and opens libpq
 * connections to it. launch makes a temporary folder and fills its data folder, either by copying
 * a template cluster whose key matches or by running initdb and writing the client rules. It then
 * forks postgres, which listens only on a Unix socket in that folder, and waits until the
 * administrator can run SELECT 1. A template-made server then has its administrator's password
 * renewed; a fresh one has the demo database loaded. startDetached records the server in a state
 * file so that a later process can attach to it or stop it, shared keeps one server for the whole
 * process, and connect finishes each connection by polling its socket so that a call's bound or
 * the bridge stopping can cut the wait short.
 */
#include "demo/postgresql/PostgreSqlServer.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/ServerProcess.h"
#include "demo/postgresql/PostgreSqlDemoDatabase.h"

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
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

// When set, shared() attaches to the server that an earlier startDetached recorded in this state
// file instead of starting its own.
const char *const PostgreSqlServer::StateVariable = "OSTRADA_POSTGRESQL_STATE";
// Read by templateFolder before the compile-time folder; set but empty, it turns templates off.
const char *const PostgreSqlServer::TemplateVariable = "OSTRADA_POSTGRESQL_TEMPLATE";

namespace {

using ServerProcess::baseFolder;
using ServerProcess::becomeUser;
using ServerProcess::osUser;
using ServerProcess::readState;
using ServerProcess::RunAs;
using ServerProcess::runsOn;

// Every temporary server folder starts with this prefix; ServerProcess::ownFolder is given it
// before cleanUp or stopDetached removes a folder.
const QString FolderPrefix = QStringLiteral("ostrada-postgresql-");
// StartSeconds bounds the wait for readiness and a template copy, and (three times over) initdb;
// StopSeconds is what terminate gives a shutdown before SIGQUIT.
constexpr int StartSeconds = 60;
constexpr int StopSeconds = 60;
// The longest wait for a connection, outside a call's bound.
constexpr int ConnectSeconds = 30;

// The newest of Debian's PostgreSQL server programs.
QString binFolder()
{
    // Version folders are sorted numerically, largest first, so "16", "15", "9" are tried in that
    // order, where a string sort would put "9" first; a name that is not a number counts as 0 and
    // comes last.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(),
        [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    // The first version with both postgres and initdb executable wins; none gives an empty string,
    // which launch reports as a failure.
    for (const QString &version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/postgres")).isExecutable()
            && QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

// Who runs initdb and the server: the `postgres` system user when we are
// root (PostgreSQL refuses root), else ourselves.
bool runAs(RunAs *who, QString *error)
{
    return ServerProcess::runAs("postgres", who, error);
}

// A fast shutdown (SIGINT: sessions end at once), SIGQUIT when that takes
// too long.
void terminate(pid_t pid, const QString &folder, bool child)
{
    // child is true for a process this object forked (stop, makeTemplate) and false for one found
    // through a state file (stopDetached).
    ServerProcess::terminate(pid, folder, child, SIGINT, SIGQUIT, StopSeconds);
}

bool ownFolder(const QString &folder)
{
    return ServerProcess::ownFolder(folder, FolderPrefix);
}

// Quotes a value for a libpq connection string. Backslashes are doubled before quotes are escaped,
// so the backslash added before a quote is not doubled again: O'Brien becomes 'O\'Brien'.
QByteArray quoteValue(const QString &value)
{
    QByteArray quoted = value.toUtf8();
    quoted.replace('\\', "\\\\");
    quoted.replace('\'', "\\'");
    return '\'' + quoted + '\'';
}

// The client rules of every cluster: every login by its password, the
// administrator's too; nothing over the network.
QByteArray clientRules()
{
    // Becomes the whole of pg_hba.conf in initialise and is hashed into templateKey, so changing
    // it makes every existing template unusable.
    return "local all all scram-sha-256\n";
}

// The template's administrator's password, beside its key.
QString secretPath(const QString &folder)
{
    return folder + QStringLiteral("/admin-password");
}

// What a template's cluster depends on. A template made for another key is
// never copied.
QByteArray templateKey(const QString &bin, const QString &admin)
{
    // Each statement, the administrator's name, the rules and the uid are followed by a NUL, so
    // "ab"+"c" and "a"+"bc" hash differently; the postgres program's path, size and modification
    // time tie the key to that build.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("ostrada-postgresql-template 2\n");
    for (const QStringList &statements :
        { PostgreSqlDemoDatabase::serverStatements(), PostgreSqlDemoDatabase::statements() }) {
        for (const QString &statement : statements)
            hash.addData(statement.toUtf8() + '\0');
    }
    hash.addData(admin.toUtf8() + '\0');
    hash.addData(clientRules() + '\0');
    hash.addData(QByteArray::number(::geteuid()) + '\0');
    const QFileInfo program(bin + QStringLiteral("/postgres"));
    hash.addData(program.canonicalFilePath().toUtf8() + '\0');
    hash.addData(QByteArray::number(program.size()) + '\0');
    hash.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
    return hash.result().toHex();
}

QString keyPath(const QString &folder)
{
    return folder + QStringLiteral("/key");
}

// The process-wide server of shared(); sharedTried makes the start happen once, so after a failure
// every later call gets sharedError without another attempt.
std::unique_ptr<PostgreSqlServer> sharedServer;
QString sharedError;
bool sharedTried = false;

void stopShared()
{
    sharedServer.reset();
}

} // namespace

PostgreSqlServer::~PostgreSqlServer()
{
    // stop acts only on an owned server, so an attached or detached one keeps running after this
    // object is gone.
    stop();
}

bool PostgreSqlServer::start()
{
    return launch(Mode::Owned);
}

bool PostgreSqlServer::startDetached(const QString &stateFile)
{
    // Whatever server the state file names is ended first; if it will not stop, no new server is
    // started over its state.
    QString stale;
    if (!stopDetached(stateFile, &stale))
        return fail(QStringLiteral("An earlier server is still running: %1").arg(stale));
    if (!launch(Mode::Detached))
        return false;
    // The state holds exactly what attach reads back: pid, folder, administrator and password.
    const QJsonObject state { { QStringLiteral("pid"), qint64(m_pid) },
        { QStringLiteral("folder"), m_folder }, { QStringLiteral("admin"), m_admin },
        { QStringLiteral("adminPassword"), m_adminPassword } };
    QString why;
    if (!ServerProcess::writePrivate(stateFile, QJsonDocument(state).toJson(), RunAs(), &why)) {
        // A server that no state file names could never be found again, so it is stopped rather
        // than left running.
        stop();
        return fail(why);
    }
    // From here on the destructor leaves the process running; only stopDetached ends it. A
    // detached launch registered no endWithUs either.
    m_owned = false;
    return true;
}

bool PostgreSqlServer::attach(const QString &stateFile)
{
    // Any server this object owned is ended before it takes another process's server.
    stop();
    const QJsonObject state = readState(stateFile);
    const pid_t pid = pid_t(state.value(QStringLiteral("pid")).toInteger());
    const QString folder = state.value(QStringLiteral("folder")).toString();
    // Fails when the state file names no server that runs; the object stays stopped from the
    // stop() above.
    if (!runsOn(pid, folder))
        return fail(QStringLiteral("No PostgreSQL server of this test run is running "
                                   "(%1 names none that runs).")
                        .arg(stateFile));
    m_pid = pid;
    m_folder = folder;
    m_admin = state.value(QStringLiteral("admin")).toString();
    m_adminPassword = state.value(QStringLiteral("adminPassword")).toString();
    m_owned = false;
    QString error;
    // Probes with the recorded credentials, so a running server that refuses the administrator is
    // refused too; m_pid is reset so the object reports no attached server.
    if (!runAsAdmin(QStringLiteral("postgres"), { QStringLiteral("SELECT 1") }, &error)) {
        m_pid = 0;
        return fail(
            QStringLiteral("The test run's PostgreSQL server does not answer: %1").arg(error));
    }
    return true;
}

void PostgreSqlServer::stop()
{
    // Only an owned, running server is terminated and has its folder removed; for an attached one
    // the fields are merely cleared.
    if (m_owned && m_pid > 0) {
        terminate(m_pid, m_folder, true);
        cleanUp();
    }
    m_pid = 0;
    m_owned = false;
}

bool PostgreSqlServer::stopDetached(const QString &stateFile, QString *error)
{
    const QJsonObject state = readState(stateFile);
    // No readable state: success when the file is absent or could be removed.
    if (state.isEmpty())
        return !QFile::exists(stateFile) || QFile::remove(stateFile);
    const pid_t pid = pid_t(state.value(QStringLiteral("pid")).toInteger());
    const QString folder = state.value(QStringLiteral("folder")).toString();
    // The process is not our child, so terminate is told so. If it still runs afterwards the state
    // file is kept, so a later call can try again.
    if (runsOn(pid, folder)) {
        terminate(pid, folder, false);
        if (runsOn(pid, folder)) {
            if (error)
                *error = QStringLiteral("postgres %1 on %2 does not stop").arg(pid).arg(folder);
            return false;
        }
    }
    // ownFolder, given FolderPrefix, decides whether the folder named in the state is removed.
    if (ownFolder(folder))
        QDir(folder).removeRecursively();
    QFile::remove(stateFile);
    return true;
}

bool PostgreSqlServer::launch(Mode mode)
{
    // Every launch starts from a stopped object, and errorString reports this attempt only.
    stop();
    m_error.clear();
    const QString bin = binFolder();
    if (bin.isEmpty())
        return fail(QStringLiteral("PostgreSQL's server programs were not found: install "
                                   "Debian's postgresql-15 (scripts/install-deps.sh does)."));
    RunAs who;
    QString error;
    if (!runAs(&who, &error))
        return fail(error);

    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the new folder's path.
    QByteArray pattern = QDir(baseFolder()).filePath(FolderPrefix + "XXXXXX").toLocal8Bit();
    if (!::mkdtemp(pattern.data()))
        return fail(QStringLiteral("Cannot make a folder for PostgreSQL: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_folder = QString::fromLocal8Bit(pattern);
    // Only an owned server's folder is tied to this process's end; a detached one must outlive it.
    if (mode == Mode::Owned)
        ServerProcess::endWithUs(m_folder);
    // The administrator's role is named after the OS user; its password comes from initialise or
    // copyTemplate below.
    m_admin = osUser();
    m_adminPassword.clear();
    // The folder goes to the user that runs postgres, with mode 0700.
    if (!ServerProcess::giveTo(who, m_folder, 0700, &error)) {
        cleanUp();
        return fail(error);
    }
    // The template is tried first unless m_useTemplate is off (makeTemplate turns it off); any
    // failure of copyTemplate falls back to initdb.
    m_fromTemplate = m_useTemplate && copyTemplate(bin);
    if (!m_fromTemplate && !initialise(bin)) {
        cleanUp();
        return false;
    }

    const QString program = bin + QStringLiteral("/postgres");
    // The socket directory is the folder itself, and the empty listen_addresses leaves no TCP
    // socket, so the only way in is m_folder/.s.PGSQL.<Port>, which waitUntilReady watches and
    // connect uses as host.
    const QStringList arguments { QStringLiteral("-D"), m_folder + QStringLiteral("/data"),
        QStringLiteral("-k"), m_folder, QStringLiteral("-p"), QString::number(Port),
        QStringLiteral("-c"), QStringLiteral("listen_addresses="), QStringLiteral("-c"),
        QStringLiteral("fsync=off"), QStringLiteral("-c"),
        QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
        QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
        QStringLiteral("shared_buffers=32MB"), QStringLiteral("-c"),
        QStringLiteral("max_connections=200"), QStringLiteral("-c"),
        QStringLiteral("logging_collector=off") };
    // argv points into these byte arrays and is built before fork, so the child only passes
    // pointers on to execv.
    QList<QByteArray> storage { program.toLocal8Bit() };
    for (const QString &argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray log = (m_folder + QStringLiteral("/server.log")).toLocal8Bit();
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        cleanUp();
        return fail(QStringLiteral("Cannot start postgres: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (pid == 0) {
        // An owned server gets its own process group; a detached one gets a new session, away from
        // our terminal.
        if (mode == Mode::Owned)
            ::setpgid(0, 0);
        else
            ::setsid();
        // Standard input reads from /dev/null; exit code 126 marks a failed change of user and 127
        // a failed exec.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        if (!becomeUser(who))
            ::_exit(126);
        // After the change of user, which clears the parent-death signal.
        if (mode == Mode::Owned) {
            ::prctl(PR_SET_PDEATHSIG, SIGINT);
            if (::getppid() != parent)
                ::_exit(1);
        }
        // Output and errors are appended to server.log, or sent to /dev/null when it cannot be
        // opened; close_range leaves the server none of our other descriptors.
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(out >= 0 ? out : null, 1);
        ::dup2(out >= 0 ? out : null, 2);
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // m_owned is true for a detached launch too, until startDetached has written its state, so a
    // failure in between stops the process.
    m_pid = pid;
    m_owned = true;
    // An immediate shutdown: the server ends its sessions and its shared
    // memory with it.
    if (mode == Mode::Owned)
        ServerProcess::endWithUs(m_folder, pid, SIGQUIT);
    // waitUntilReady stops the server and cleans up itself when it fails.
    if (!waitUntilReady())
        return false;
    // A copied cluster carries the template's administrator password, which is replaced so that
    // each server has its own; a fresh cluster gets the demo database instead.
    if (m_fromTemplate && !renewAdminPassword()) {
        const QString why = m_error;
        stop();
        return fail(why);
    }
    if (!m_fromTemplate && !loadDemo()) {
        const QString why = m_error;
        stop();
        return fail(why);
    }
    return true;
}

bool PostgreSqlServer::initialise(const QString &bin)
{
    RunAs who;
    QString error;
    runAs(&who, &error);
    // The administrator's password, which initdb reads from a file of the
    // user that runs it, removed once it has.
    m_adminPassword = QString::fromLatin1(ServerProcess::randomSecret());
    const QString passwordFile = m_folder + QStringLiteral("/initdb-password");
    if (!ServerProcess::writePrivate(passwordFile, m_adminPassword.toLatin1() + '\n', who, &error))
        return fail(error);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(m_folder + QStringLiteral("/initdb.log"));
    process.setWorkingDirectory(m_folder);
    // initdb runs as the same user as the server; exit code 126 marks a failed change of user.
    process.setChildProcessModifier([who] {
        if (!becomeUser(who))
            ::_exit(126);
    });
    // trust only while the cluster is made; the server's own rules are
    // written below before it starts.
    process.start(bin + QStringLiteral("/initdb"),
        { QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-U"), m_admin,
            QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"),
            QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
            QStringLiteral("--auth=trust"), QStringLiteral("--no-sync") });
    const bool started = process.waitForStarted();
    // Success needs a normal exit with code 0 within StartSeconds * 3000 ms (180 s with
    // StartSeconds at 60).
    const bool made = started && process.waitForFinished(StartSeconds * 3000)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // An initdb that started but did not finish is killed. The password file is removed on every
    // path after this point.
    if (started && !made) {
        process.kill();
        process.waitForFinished();
    }
    QFile::remove(passwordFile);
    if (!started)
        return fail(QStringLiteral("Cannot run initdb: %1").arg(process.errorString()));
    if (!made)
        return fail(QStringLiteral("initdb failed: %1").arg(logTail()));
    // Replaces initdb's trust rules with clientRules before the server first starts, so from then
    // on every login needs its password.
    QFile rules(m_folder + QStringLiteral("/data/pg_hba.conf"));
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) || rules.write(clientRules()) < 0)
        return fail(QStringLiteral("Cannot write pg_hba.conf: %1").arg(rules.errorString()));
    return true;
}

bool PostgreSqlServer::copyTemplate(const QString &bin)
{
    // No template folder, or a key that does not match this program, these statements and this
    // administrator: false, and launch runs initdb.
    const QString folder = templateFolder();
    if (folder.isEmpty())
        return false;
    QFile key(keyPath(folder));
    if (!key.open(QIODevice::ReadOnly) || key.readAll().trimmed() != templateKey(bin, m_admin))
        return false;
    const QString from = folder + QStringLiteral("/data");
    QFile secret(secretPath(folder));
    if (!QFileInfo(from).isDir() || !secret.open(QIODevice::ReadOnly))
        return false;
    // An empty secret file makes the template unusable.
    m_adminPassword = QString::fromLatin1(secret.readAll().trimmed());
    if (m_adminPassword.isEmpty())
        return false;
    const QString data = m_folder + QStringLiteral("/data");
    QString error;
    if (ServerProcess::copyFolder(from, data, StartSeconds, &error))
        return true;
    // A half copy is no cluster: make one the slow way.
    QDir(data).removeRecursively();
    return false;
}

QString PostgreSqlServer::templateFolder()
{
    // A variable that is set wins even when it is empty, and then no template is used.
    if (qEnvironmentVariableIsSet(TemplateVariable))
        return qEnvironmentVariable(TemplateVariable);
#ifdef OSTRADA_POSTGRESQL_TEMPLATE_DIR
    return QStringLiteral(OSTRADA_POSTGRESQL_TEMPLATE_DIR);
#else
    return {};
#endif
}

bool PostgreSqlServer::makeTemplate(const QString &folder, QString *error)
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
    if (!QDir(data).removeRecursively() || !QDir().mkpath(folder)
        || (QFile::exists(secretPath(folder)) && !QFile::remove(secretPath(folder))))
        return failed(QStringLiteral("Cannot empty %1").arg(folder));

    // A throwaway server made the initdb way with the demo loaded; m_useTemplate is off, so it
    // never copies an older template.
    PostgreSqlServer made;
    made.m_useTemplate = false;
    if (!made.launch(Mode::Owned))
        return failed(made.errorString());
    // A clean shutdown leaves a cluster that a copy can start from.
    terminate(made.m_pid, made.m_folder, true);
    // Cleared so that made's destructor does not terminate the process again; cleanUp below
    // removes its folder.
    made.m_pid = 0;
    made.m_owned = false;
    QString why;
    const bool copied = ServerProcess::copyFolder(
        made.m_folder + QStringLiteral("/data"), data, StartSeconds, &why);
    // Nothing of the run that made it: its socket's lock, its log.
    QFile::remove(data + QStringLiteral("/postmaster.pid"));
    made.cleanUp();
    if (!copied) {
        QDir(data).removeRecursively();
        return failed(why);
    }
    // The secret is written before the key, so any folder with a key also has its password.
    if (!ServerProcess::writePrivate(
            secretPath(folder), made.m_adminPassword.toLatin1() + '\n', RunAs(), &why))
        return failed(why);
    QSaveFile key(keyPath(folder));
    if (!key.open(QIODevice::WriteOnly)
        || key.write(templateKey(binFolder(), made.m_admin) + '\n') < 0 || !key.commit())
        return failed(
            QStringLiteral("Cannot write %1: %2").arg(keyPath(folder), key.errorString()));
    return true;
}

bool PostgreSqlServer::loadDemo()
{
    QString error;
    // Server-wide statements run in the postgres database, then the demo's statements in the demo
    // database; the first failing statement ends the load.
    if (!runAsAdmin(
            QStringLiteral("postgres"), PostgreSqlDemoDatabase::serverStatements(), &error))
        return fail(QStringLiteral("The demo database could not be made: %1").arg(error));
    if (!runAsAdmin(PostgreSqlDemoDatabase::name(), PostgreSqlDemoDatabase::statements(), &error))
        return fail(QStringLiteral("The demo database could not be loaded: %1").arg(error));
    return true;
}

bool PostgreSqlServer::renewAdminPassword()
{
    QString error;
    // Logs in with the password copied from the template, which must still be the current one.
    PGconn *connection = connect(m_admin, m_adminPassword, QStringLiteral("postgres"), &error);
    if (!connection)
        return fail(QStringLiteral("The administrator cannot log in: %1").arg(error));
    const QByteArray fresh = ServerProcess::randomSecret();
    const QByteArray admin = m_admin.toUtf8();
    // The password goes to the server as its verifier, never as it stands.
    char *verifier
        = PQencryptPasswordConn(connection, fresh.constData(), admin.constData(), "scram-sha-256");
    // Role name and verifier are escaped by libpq; if either escape or the verifier failed, the
    // message is libpq's own.
    char *role = PQescapeIdentifier(connection, admin.constData(), size_t(admin.size()));
    char *value
        = verifier ? PQescapeLiteral(connection, verifier, std::strlen(verifier)) : nullptr;
    bool done = false;
    if (role && value) {
        const QByteArray statement = QByteArray("ALTER ROLE ") + role + " PASSWORD " + value;
        PGresult *result = PQexec(connection, statement.constData());
        done = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!done)
            error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    } else {
        error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    }
    PQfreemem(value);
    PQfreemem(role);
    PQfreemem(verifier);
    PQfinish(connection);
    if (!done)
        return fail(
            QStringLiteral("The administrator's password could not be made: %1").arg(error));
    // The new password replaces the old only after the server has accepted it.
    m_adminPassword = QString::fromLatin1(fresh);
    return true;
}

bool PostgreSqlServer::waitUntilReady()
{
    // Polls every 30 ms for at most StartSeconds.
    QDeadlineTimer deadline(StartSeconds * 1000);
    QString error;
    const QString socket = m_folder + QStringLiteral("/.s.PGSQL.%1").arg(Port);
    while (!deadline.hasExpired()) {
        int status = 0;
        // A postgres that already exited is reaped here; m_pid is cleared before cleanUp so that
        // no later stop signals a reaped pid.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            m_owned = false;
            const QString why = QStringLiteral("postgres ended at start: %1").arg(logTail());
            cleanUp();
            return fail(why);
        }
        // The socket file is a cheap first check; readiness is the administrator's SELECT 1
        // succeeding.
        if (QFile::exists(socket)
            && runAsAdmin(QStringLiteral("postgres"), { QStringLiteral("SELECT 1") }, &error))
            return true;
        QThread::msleep(30);
    }
    const QString why = QStringLiteral("postgres did not answer within %1 s: %2 %3")
                            .arg(StartSeconds)
                            .arg(error, logTail());
    // The still-running process is terminated and its folder removed before the failure is
    // reported.
    stop();
    return fail(why);
}

namespace {

// A connection string for PQconnectdb, each value quoted by quoteValue; an empty database means
// postgres.
QByteArray connectionInfo(
    const QString &folder, const QString &user, const QString &password, const QString &database)
{
    return "host=" + quoteValue(folder) + " port=" + QByteArray::number(PostgreSqlServer::Port)
        + " user=" + quoteValue(user) + " password=" + quoteValue(password)
        + " dbname=" + quoteValue(database.isEmpty() ? QStringLiteral("postgres") : database)
        + " client_encoding=UTF8 connect_timeout=30";
}

// Notice processor that drops every notice.
void dropNotice(void *, const char *) { }

// libpq puts where it connected before the server's own words ("connection
// to server on socket ... failed: FATAL:  ..."): the server's words.
QString connectionError(const PGconn *connection)
{
    // For example "connection to server on socket "/x/.s.PGSQL.5432" failed: FATAL:  password
    // authentication failed for user "bob"" becomes "password authentication failed for user
    // "bob""; 6 is the length of "FATAL:". Without FATAL the whole message stays.
    QString message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const qsizetype level = message.indexOf(QLatin1String("FATAL:"));
    if (level >= 0)
        message = message.mid(level + 6).trimmed();
    return message;
}

// Takes a connection that PQconnectStartParams began to its end, waiting on
// its socket, so that the wait keeps to the current call's bound and ends
// at once when the bridge stops: a connection waits in the server for as
// long as another session holds its database (ALTER DATABASE inside an open
// transaction). Outside a call, and as a backstop, it waits ConnectSeconds
// at most (libpq's connect_timeout does not reach this way of connecting).
// False with why in *error.
bool finishConnecting(PGconn *connection, QString *error)
{
    // Non-blocking eventfd that the watch writes to; closeWake closes it on every return.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        *error = QStringLiteral("Cannot wait for the connection: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const auto closeWake = qScopeGuard([wake] { ::close(wake); });
    // Past the bound, or when the bridge stops, the bound's thread wakes the
    // wait below.
    const CallBound::Watch watch([wake] {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    });
    const QDeadlineTimer backstop(ConnectSeconds * 1000);
    // Before the first poll the socket is waited on as if libpq wanted to
    // write.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    for (;;) {
        if (polling == PGRES_POLLING_OK)
            return true;
        const int socket = PQsocket(connection);
        // The socket is read again each round, since libpq can change it while connecting.
        if (polling == PGRES_POLLING_FAILED || socket < 0) {
            *error = connectionError(connection);
            return false;
        }
        pollfd watched[2]
            = { { socket, short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0 },
                  { wake, POLLIN, 0 } };
        // The backstop is an absolute deadline, so a retried poll waits only for what remains;
        // poll returns 0 once it has passed.
        const int ready
            = ::poll(watched, 2, int(std::min<qint64>(backstop.remainingTime(), INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        // The wake is checked before the poll's count, so a passed bound or a stopping bridge wins
        // even when the socket is also ready; the message comes from CallBound.
        if (watched[1].revents != 0) {
            *error = CallBound::messageOr(CallBound::stoppingMessage());
            return false;
        }
        if (ready == 0) {
            *error = QStringLiteral("The server did not answer the connection within %1 s.")
                         .arg(ConnectSeconds);
            return false;
        }
        if (ready < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // PQconnectPoll is called only once the socket is ready in the direction it last asked
        // for.
        polling = PQconnectPoll(connection);
    }
}

} // namespace

PGconn *PostgreSqlServer::connect(
    const QString &user, const QString &password, const QString &database, QString *error) const
{
    // A host that is a folder path makes libpq connect over the Unix socket in that folder.
    const QByteArray host = m_folder.toLocal8Bit();
    const QByteArray port = QByteArray::number(Port);
    const QByteArray name = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    const QByteArray databaseName
        = (database.isEmpty() ? QStringLiteral("postgres") : database).toUtf8();
    // The database's name is a name, never read as a connection string.
    const char *const keywords[]
        = { "host", "port", "user", "password", "dbname", "client_encoding", nullptr };
    const char *const values[] = { host.constData(), port.constData(), name.constData(),
        secret.constData(), databaseName.constData(), "UTF8", nullptr };
    PGconn *connection = PQconnectStartParams(keywords, values, 0);
    QString why;
    // Three ways to fail: no connection object, a connection already bad at start, or a failed or
    // cut wait; each ends with PQfinish and *error.
    if (!connection) {
        why = QStringLiteral("out of memory");
    } else if (PQstatus(connection) == CONNECTION_BAD) {
        why = connectionError(connection);
    } else if (finishConnecting(connection, &why)) {
        // Notices are dropped by default; a caller that shows them sets its own processor.
        PQsetNoticeProcessor(connection, dropNotice, nullptr);
        return connection;
    }
    if (error)
        *error = why;
    PQfinish(connection);
    return nullptr;
}

QByteArray PostgreSqlServer::adminConnectionInfo() const
{
    // Built from the administrator's name and password for endBackend's own connection, with a
    // shorter connect_timeout.
    return connectionInfo(m_folder, m_admin, m_adminPassword, QStringLiteral("postgres"))
        + " connect_timeout=5";
}

bool PostgreSqlServer::endBackend(const QByteArray &adminInfo, int pid)
{
    PGconn *connection = PQconnectdb(adminInfo.constData());
    bool ended = false;
    if (PQstatus(connection) == CONNECTION_OK) {
        PQsetNoticeProcessor(connection, dropNotice, nullptr);
        const QByteArray statement
            = "SELECT pg_terminate_backend(" + QByteArray::number(pid) + ")";
        PGresult *result = PQexec(connection, statement.constData());
        // True when the SELECT ran, whatever pg_terminate_backend answered about the pid.
        ended = PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
    }
    PQfinish(connection);
    return ended;
}

bool PostgreSqlServer::isAdministrator(const QString &user) const
{
    // Any of three names counts: the administrator's role, the OS user, and postgres.
    return user == m_admin || user == osUser() || user == QLatin1String("postgres");
}

bool PostgreSqlServer::runAsAdmin(
    const QString &database, const QStringList &statements, QString *error) const
{
    // Each statement is its own PQexec; the first failure stops the run with its message, and
    // statements before it stay applied.
    PGconn *connection = connect(m_admin, m_adminPassword, database, error);
    if (!connection)
        return false;
    bool done = true;
    for (const QString &statement : statements) {
        PGresult *result = PQexec(connection, statement.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (error)
                *error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
            done = false;
        }
        PQclear(result);
        if (!done)
            break;
    }
    PQfinish(connection);
    return done;
}

PostgreSqlServer *PostgreSqlServer::shared(QString *error)
{
    if (!sharedTried) {
        sharedTried = true;
        auto server = std::make_unique<PostgreSqlServer>();
        const QString stateFile = qEnvironmentVariable(StateVariable);
        // An empty state variable starts a server owned by this process; otherwise the recorded
        // one is attached.
        const bool ready = stateFile.isEmpty() ? server->start() : server->attach(stateFile);
        if (ready) {
            sharedServer = std::move(server);
            // With an application the server stops when QCoreApplication is destroyed; without
            // one, at process exit.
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

bool PostgreSqlServer::fail(const QString &message)
{
    // Stores the message for errorString and returns false, so a caller can return fail(...)
    // directly.
    m_error = message;
    return false;
}

void PostgreSqlServer::cleanUp()
{
    // The folder is removed only when ownFolder accepts it, and released whenever one was set;
    // clearing it makes a second cleanUp do nothing.
    if (ownFolder(m_folder))
        QDir(m_folder).removeRecursively();
    if (!m_folder.isEmpty())
        ServerProcess::released(m_folder);
    m_folder.clear();
}

QString PostgreSqlServer::logTail() const
{
    QString tail;
    // The last eight lines of initdb.log and then of server.log; a missing log is skipped.
    for (const QString &name : { QStringLiteral("initdb.log"), QStringLiteral("server.log") }) {
        QFile log(m_folder + QLatin1Char('/') + name);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        for (qsizetype i = qMax<qsizetype>(0, lines.size() - 8); i < lines.size(); ++i)
            tail += QString::fromLocal8Bit(lines.at(i)) + QLatin1Char('\n');
    }
    return tail.trimmed();
}
