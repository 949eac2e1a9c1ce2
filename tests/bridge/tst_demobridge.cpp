#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseTable.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "demo/DemoServices.h"
#include "demo/access/AccessDemoService.h"
#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/LoginCopies.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/bridge/SqliteLoginCopy.h"
#include "demo/bridge/SqliteMemory.h"
#include "demo/bridge/SqlitePatternLengths.h"
#include "demo/db2/DB2DemoService.h"
#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoService.h"
#include "demo/oracle/OracleDemoService.h"
#include "demo/postgresql/PostgreSqlDemoService.h"
#include "demo/postgresql/PostgreSqlServer.h"
#include "demo/sqlserver/SqlServerDemoService.h"
#include "modules/database/sqlserver/SqlServerBridgeDataController.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Login
    = void (*)(const Server *, BridgeCallerProtocol *, QObject *, const BridgeResponseHandler &);

const QString ProbeType = QStringLiteral("Demo.Probe, Demo");
const QString ProbeMethod = QStringLiteral("Echo");

// What the demo bridge logged since the last clear.
QStringList demoLog;
QtMessageHandler previousHandler = nullptr;

void captureDemoLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "ostrada.demobridge")
        demoLog << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// The import's copy of a DemoServers element: without "RType", the password
// in its stored form.
QVariantMap imported(const QJsonValue &element, const QString &storedPassword)
{
    QVariantMap copy = element.toObject().toVariantMap();
    copy.remove(QStringLiteral("RType"));
    copy.insert(QStringLiteral("password"), storedPassword);
    return copy;
}

// The demos kept in SQLite: how to log in, the server type, the script
// service, a table of theirs and the context it is in.
struct SqliteDemo
{
    const char *name;
    Login login;
    int type;
    QString service;
    QString table;
    QString context;
};

QList<SqliteDemo> sqliteDemos()
{
    return {
        { "DB2", &BridgeCaller::GetDB2Token, 5,
            QStringLiteral("Velmora.Bridge.DB2.Script, Velmora.Bridge.DB2"),
            QStringLiteral("EMPLOYEE"), QStringLiteral("DB2INST1") },
        { "Access", &BridgeCaller::GetAccessToken, 9,
            QStringLiteral("Velmora.Bridge.Access.Script, Velmora.Bridge.Access"),
            QStringLiteral("Customers"), QString() },
        { "Oracle", &BridgeCaller::GetOracleToken, 3,
            QStringLiteral("Velmora.Bridge.Oracle.Script, Velmora.Bridge.Oracle"),
            QStringLiteral("EMPLOYEES"), QStringLiteral("HR") },
        { "SQL Server", &BridgeCaller::GetSqlServerToken, 2,
            SqlServerDemoService::serviceType(QStringLiteral("Script")),
            QStringLiteral("dbo.OrderLines"), QStringLiteral("Sales") },
    };
}

// One row for each demo kept in SQLite: how to log in, the server type, the
// script service and the context.
void addSqliteDemoRows()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("context");
    for (const SqliteDemo &demo : sqliteDemos())
        QTest::newRow(demo.name) << demo.login << demo.type << demo.service << demo.context;
}

// The kinds whose Execute runs on a database: how to log in, the server
// type, the script service and the context.
struct SqlDemo
{
    const char *name;
    Login login;
    int type;
    QString service;
    QString context;
};

SqlDemo sqlDemo(const QString &name)
{
    for (const SqliteDemo &demo : sqliteDemos()) {
        if (name == QLatin1String(demo.name))
            return { demo.name, demo.login, demo.type, demo.service, demo.context };
    }
    if (name == QLatin1String("PostgreSQL"))
        return { "PostgreSQL", &BridgeCaller::GetPostgreSqlToken, 4,
            PostgreSqlDemoService::serviceType(QStringLiteral("Script")), QStringLiteral("demo") };
    return { "MySQL", &BridgeCaller::GetMySqlToken, 1,
        MySqlDemoService::serviceType(QStringLiteral("Script")), QString() };
}

// One call under way: its reply, and how long it took from its sending.
struct Pending
{
    QElapsedTimer clock;
    std::optional<MatrixResponse> reply;
    qint64 milliseconds = -1;
    bool answered() const { return milliseconds >= 0; }
};

// The demo bridge as `make run` starts it, on a port of its own, stopped
// with the test. `ownServers`: it starts its own MariaDB and PostgreSQL
// rather than use the test run's; `temporary`: its temporary folder.
class BridgeProgram
{
public:
    ~BridgeProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(testTimeout()))
            end();
    }

    // Ends it at once, whatever it is doing.
    void end()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool start(const QStringList &options, bool ownServers, const QString &temporary = {})
    {
        if (!m_folder.isValid())
            return false;
        const QString portFile = m_folder.filePath(QStringLiteral("port"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (ownServers) {
            environment.remove(QLatin1String(MariaDbServer::StateVariable));
            environment.remove(QLatin1String(PostgreSqlServer::StateVariable));
        }
        if (!temporary.isEmpty())
            environment.insert(QStringLiteral("TMPDIR"), temporary);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(OSTRADA_DEMO_BRIDGE),
            QStringList { QStringLiteral("--port"), QStringLiteral("0"),
                QStringLiteral("--port-file"), portFile, QStringLiteral("--exit-with-parent") }
                + options);
        if (!m_process.waitForStarted(testTimeout()) || !waitUntil([&] {
                return QFile::exists(portFile) || m_process.state() == QProcess::NotRunning;
            }))
            return false;
        QFile port(portFile);
        if (!port.open(QIODevice::ReadOnly))
            return false;
        QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
            QStringLiteral("http://127.0.0.1:%1/").arg(port.readAll().trimmed().toUInt()));
        return true;
    }

    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

// The parent of each process, as /proc shows it.
QHash<pid_t, pid_t> processParents()
{
    QHash<pid_t, pid_t> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1)
            parents.insert(pid, pid_t(after.at(1).toInt()));
    }
    return parents;
}

// The processes that `root` started, however deep.
QList<pid_t> descendantsOf(pid_t root)
{
    const QHash<pid_t, pid_t> parents = processParents();
    QList<pid_t> found { root };
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == found.at(i) && !found.contains(it.key()))
                found << it.key();
        }
    }
    found.removeFirst();
    return found;
}

// Whether the process runs (is there and not a zombie).
bool runs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) != "Z";
}

// The folders the servers among `processes` run on, from their command
// lines: mariadbd's --datadir and postgres's -D name the data folder in it.
QStringList serverFolders(const QList<pid_t> &processes)
{
    QStringList folders;
    for (const pid_t pid : processes) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!command.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = command.readAll().split('\0');
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            QByteArray data;
            if (arguments.at(i).startsWith("--datadir="))
                data = arguments.at(i).mid(10);
            else if (arguments.at(i) == "-D" && i + 1 < arguments.size())
                data = arguments.at(i + 1);
            const QString folder = QFileInfo(QString::fromLocal8Bit(data)).path();
            if (!data.isEmpty() && !folders.contains(folder))
                folders << folder;
        }
    }
    return folders;
}

// The SQLite connection under a Qt connection of the QSQLITE driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Gives `to` every limit that `from` has: a plain connection with a login
// copy's limits.
void copyLimits(sqlite3 *from, sqlite3 *to)
{
    for (int limit = 0; limit <= SQLITE_LIMIT_WORKER_THREADS; ++limit)
        sqlite3_limit(to, limit, sqlite3_limit(from, limit, -1));
}

// A plain SQLite connection in memory, with SQLite's own functions, and a
// login's copy of it whose memory counts against `memory` (a count of its
// own when null); both closed and removed as it goes.
struct OwnAndCopy
{
    OwnAndCopy(const QString &name, std::shared_ptr<SqliteMemory> memory = nullptr)
        : name(name)
    {
        own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        own.setDatabaseName(QStringLiteral(":memory:"));
        if (own.open())
            copy = SqliteLoginCopy::make(own, name + QStringLiteral("-copy"), {}, &error, memory);
        else
            error = own.lastError().text();
    }
    ~OwnAndCopy()
    {
        copy.reset();
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    OwnAndCopy(const OwnAndCopy &) = delete;
    OwnAndCopy &operator=(const OwnAndCopy &) = delete;

    QString name;
    QSqlDatabase own;
    std::unique_ptr<SqliteLoginCopy> copy;
    QString error;
};

// One value of a call, as it is bound.
struct BoundValue
{
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // of a text or a blob
};

// A call of printf() (or format()): its format, bound as a text, and its
// other values.
struct PrintfCall
{
    bool format = false;
    QByteArray text;
    QList<BoundValue> values;
};

// Calls of printf() at random, the same ones for the same seed: every
// conversion SQLite knows and some it does not, flags, 'l' and "ll", widths
// and precisions written out or taken from a value (ints near and past 2^31
// and 2^32, negative ones, texts and reals), formats that end inside a
// conversion, long runs of one piece of format; values of every type, too
// few or too many, texts of characters of one to four bytes and of bytes
// that are no UTF-8; sizes around the longest value a call may make.
// SQLite's own printf() makes a "%c" of precision n one character at a
// time, whatever it makes of it, and a "%g" of precision n makes n digits
// to drop most of them: such precisions stay within a few times the longest
// value, and so do a long format's, so that each call takes at most a
// fraction of a second.
class RandomPrintf
{
public:
    RandomPrintf(quint64 seed, qint64 valueBytes)
        : m_random(seed)
        , m_valueBytes(valueBytes)
    {
    }

    PrintfCall next()
    {
        PrintfCall call;
        call.format = chance(10);
        QByteArray unit;
        QList<BoundValue> values;
        qint64 work = 0; // that the widths and precisions of the unit ask for
        const int conversions = pick(0, 5);
        for (int i = 0; i < conversions; ++i) {
            unit += literal();
            unit += conversion(&values, &work);
        }
        unit += literal();
        call.text = unit;
        if (chance(12) && !unit.isEmpty()) {
            // A long format: the unit again and again.
            qint64 times = pick(2, int(std::min<qint64>(20000, m_valueBytes / unit.size() + 2)));
            if (work > 0)
                times = std::min(times, std::max<qint64>(1, 4 * m_valueBytes / work));
            call.text = unit.repeated(times);
            // Its values again, up to a few times the longest value.
            const QList<BoundValue> once = values;
            qint64 bytes = 0;
            for (const BoundValue &v : once)
                bytes += v.bytes.size();
            const qint64 copies = bytes > 0 ? std::min(times, 4 * m_valueBytes / bytes) : times;
            for (qint64 i = 1; i < copies && !once.isEmpty() && values.size() < 127; ++i)
                values += once;
        }
        if (chance(15)) // ends anywhere, inside a conversion or not
            call.text.truncate(pick(0, int(call.text.size())));
        if (chance(8))
            call.text += '%';
        // Too few values, or too many; a function takes at most 127.
        qsizetype count = values.size() + pick(-2, 2);
        if (chance(20))
            count = pick(0, 3);
        count = std::clamp<qsizetype>(count, 0, 126);
        while (values.size() < count)
            values << value();
        call.values = values.mid(0, count);
        return call;
    }

private:
    bool chance(int percent) { return pick(0, 99) < percent; }
    int pick(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, std::max(low, high))(m_random);
    }
    template <typename T> T any(std::initializer_list<T> from)
    {
        return *(from.begin() + pick(0, int(from.size()) - 1));
    }

    // About the longest value, or a half, a third, a quarter or an eighth
    // of it, give or take a few.
    qint64 nearTheLongest()
    {
        return std::max<qint64>(0, m_valueBytes / any({ 1, 2, 3, 4, 8 }) + pick(-3, 3));
    }

    QByteArray literal()
    {
        if (chance(40))
            return {};
        return any<QByteArray>({ "a", "xyz", " ", "\xc3\xa9", "\xe2\x82\xac", "\xc3", "\x80",
            "\xf0\x9d\x84\x9e", "''", "-", "0" });
    }

    // A width or precision written out. `cheap`: one that SQLite reads as
    // at most a few times the longest value.
    QByteArray written(bool cheap)
    {
        if (chance(50))
            return QByteArray::number(pick(0, 12));
        if (cheap || chance(50))
            return QByteArray::number(nearTheLongest());
        return any<QByteArray>({ "2147483647", "2147483648", "2147483653", "4294967296",
            "4294967301", "99999999999999999999", "100000000", "0000012" });
    }

    // A width or precision taken from a value.
    BoundValue given(bool cheap)
    {
        BoundValue v;
        v.type = SQLITE_INTEGER;
        if (chance(40)) {
            v.integer = pick(-12, 12);
        } else if (chance(50)) {
            v.integer = nearTheLongest() * (chance(30) ? -1 : 1);
        } else if (cheap) {
            // Read as an int: a few, their negatives, or the least int.
            v.integer = any<qint64>({ 4294967296, 4294967296 + pick(1, 9), -4294967291,
                -2147483648, std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint64>::min() + pick(1, 9) });
        } else {
            v.integer = any<qint64>({ 2147483647, 2147483648, -2147483647, -2147483649,
                std::numeric_limits<qint64>::max(), 4294967296 + m_valueBytes / 2 });
        }
        if (chance(10)) {
            // The same as a text or a real, which SQLite reads as an int
            // (a fraction dropped, towards 0).
            const bool fraction = !cheap && chance(50);
            v.type = chance(50) ? SQLITE_TEXT : SQLITE_FLOAT;
            v.bytes = QByteArray::number(v.integer) + (fraction ? ".7" : "");
            v.real = double(v.integer) + (fraction ? 0.7 : 0.0);
        } else if (chance(3)) {
            v.type = SQLITE_NULL;
        }
        return v;
    }

    // A conversion and the values it takes, added to `values`.
    QByteArray conversion(QList<BoundValue> *values, qint64 *work)
    {
        if (chance(5)) {
            // Flags, widths, precisions and 'l' in an order SQLite may not
            // take (and no conversion that takes a value).
            QByteArray mess = "%";
            for (int i = pick(1, 6); i > 0; --i)
                mess += "-+ #!0,.l123"[pick(0, 11)];
            return mess + "yn%"[pick(0, 2)];
        }
        const char letter
            = chance(90) ? "dsgzqQwcouxXfeEGipnr%TS"[pick(0, 22)] : "ykLhjtvZb~\xc3"[pick(0, 10)];
        const bool character = letter == 'c';
        QByteArray directive = "%";
        for (int i = chance(50) ? 0 : pick(1, 3); i > 0; --i)
            directive += "-+ #!0,"[pick(0, 6)];
        // Counts what a width or precision asks for, at most a few times
        // the longest value (past it SQLite refuses at once, but for the
        // precision of a "%c").
        const auto ask
            = [&](qint64 amount) { *work += std::min(std::abs(amount), 4 * m_valueBytes); };
        if (chance(40)) {
            if (chance(30)) {
                directive += '*';
                *values << given(false);
                ask(values->last().integer % (qint64(1) << 32));
            } else {
                const QByteArray digits = written(false);
                directive += digits;
                ask(digits.size() > 10 ? 4 * m_valueBytes : digits.toLongLong());
            }
        }
        if (chance(50)) {
            directive += '.';
            if (chance(35)) {
                directive += '*';
                *values << given(character);
                ask(values->last().integer % (qint64(1) << 32));
            } else if (chance(90)) {
                const QByteArray digits = written(character);
                directive += digits;
                ask(digits.size() > 10 ? 4 * m_valueBytes : digits.toLongLong());
            }
        }
        if (chance(10))
            directive += chance(50) ? "l" : "ll";
        directive += letter;
        if (letter != 'n' && letter != '%' && letter != 'T' && letter != 'S')
            *values << value();
        return directive;
    }

    // A text of a few characters, or of about the longest value's length.
    QByteArray someText()
    {
        QByteArray text;
        if (chance(10)) {
            const QByteArray piece
                = any<QByteArray>({ "a", "'", "\"", "\xc3\xa9", "\xe2\x82\xac", "\xff" });
            text = piece.repeated(std::max<qint64>(0, nearTheLongest() / piece.size()));
            return text + QByteArray("abc").left(pick(0, 3));
        }
        for (int i = pick(0, 4); i > 0; --i) {
            text += any<QByteArray>({ "a", "Z", "'", "\"", "%", "\xc3\xa9", "\xe2\x82\xac",
                "\xf0\x9d\x84\x9e", "\xc3", "\x80", "\xf0\x80\x80\x80", "\xc3\xa9\xa9\xa9\xa9",
                "\xc0\x80", "12", "-3.5", "1e999", QByteArray("\0b", 2) });
        }
        return text;
    }

    BoundValue value()
    {
        BoundValue v;
        switch (pick(0, 5)) {
        case 0:
            break; // NULL
        case 1:
            v.type = SQLITE_INTEGER;
            v.integer = any<qint64>({ 0, 5, -5, 255, 1234567, 2147483647, 2147483648, -2147483648,
                4294967297, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                m_valueBytes / 2, -m_valueBytes / 3 });
            break;
        case 2:
            v.type = SQLITE_FLOAT;
            v.real = any<double>({ 0.0, -0.0, 1.5, -2.25, 0.1, 1e300, -1e-300, 123456789.125, 1e16,
                3e-5, 9.999999999999999e22, std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity() });
            break;
        case 5:
            v.type = SQLITE_BLOB;
            v.bytes = someText();
            break;
        default:
            v.type = SQLITE_TEXT;
            v.bytes = someText();
            break;
        }
        return v;
    }

    std::mt19937_64 m_random;
    qint64 m_valueBytes;
};

// What a call answers on a connection: its value's type and the value
// (its bytes, or their length and hash when long), or its error.
QByteArray printfAnswer(sqlite3 *db, const PrintfCall &call)
{
    QByteArray sql = call.format ? "SELECT format(?" : "SELECT printf(?";
    sql += QByteArray(",?").repeated(call.values.size()) + ')';
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return "prepare failed: " + QByteArray(sqlite3_errmsg(db));
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    int bound = sqlite3_bind_text64(statement, 1, call.text.constData(),
        sqlite3_uint64(call.text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    for (qsizetype i = 0; i < call.values.size() && bound == SQLITE_OK; ++i) {
        const BoundValue &v = call.values.at(i);
        const int at = int(i) + 2;
        switch (v.type) {
        case SQLITE_INTEGER:
            bound = sqlite3_bind_int64(statement, at, v.integer);
            break;
        case SQLITE_FLOAT:
            bound = sqlite3_bind_double(statement, at, v.real);
            break;
        case SQLITE_TEXT:
            bound = sqlite3_bind_text64(statement, at, v.bytes.constData(),
                sqlite3_uint64(v.bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case SQLITE_BLOB:
            bound = sqlite3_bind_blob64(statement, at, v.bytes.constData(),
                sqlite3_uint64(v.bytes.size()), SQLITE_TRANSIENT);
            break;
        default:
            break;
        }
    }
    if (bound != SQLITE_OK)
        return "not bound: " + QByteArray(sqlite3_errstr(bound));
    if (sqlite3_step(statement) != SQLITE_ROW)
        return "error " + QByteArray::number(sqlite3_errcode(db)) + ": " + sqlite3_errmsg(db);
    const int type = sqlite3_column_type(statement, 0);
    if (type == SQLITE_NULL)
        return "null";
    const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
        sqlite3_column_bytes(statement, 0));
    return (type == SQLITE_TEXT ? "text: " : "type " + QByteArray::number(type) + ": ")
        + (bytes.size() <= 80 ? bytes.toPercentEncoding()
                              : QByteArray::number(bytes.size()) + " bytes, SHA-1 "
                    + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// A call written out for a message: its format (cut short when long) and
// its values' types.
QByteArray describe(const PrintfCall &call)
{
    QByteArray text = (call.format ? "format('" : "printf('")
        + (call.text.size() <= 120 ? call.text : call.text.left(120) + "...").toPercentEncoding()
        + "' [" + QByteArray::number(call.text.size()) + " bytes]";
    for (const BoundValue &v : call.values) {
        switch (v.type) {
        case SQLITE_INTEGER:
            text += ", " + QByteArray::number(v.integer);
            break;
        case SQLITE_FLOAT:
            text += ", " + QByteArray::number(v.real, 'g', 17);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            text += (v.type == SQLITE_TEXT ? ", text '" : ", blob '")
                + (v.bytes.size() <= 40 ? v.bytes : v.bytes.left(40) + "...").toPercentEncoding()
                + "' [" + QByteArray::number(v.bytes.size()) + " bytes]";
            break;
        default:
            text += ", NULL";
        }
    }
    return text + ')';
}

} // namespace

Q_DECLARE_METATYPE(Login)

class CountingDelegate : public QObject, public BridgeCallerProtocol
{
    Q_OBJECT
public:
    void requestCompleted(const BridgeResponsePtr &) override { ++completed; }
    int completed = 0;
};

class TestDemoBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bridgeLogin_data();
    void bridgeLogin();
    void vendorSite();
    void demoServerLogins_data();
    void demoServerLogins();
    void everyKindLogsInWithItsService();
    void sessionsGuardModuleCalls_data();
    void sessionsGuardModuleCalls();
    void logHidesSecrets();
    void mariaDbStartsFromItsTemplate_data();
    void mariaDbStartsFromItsTemplate();
    void badRequestsAreRefused_data();
    void badRequestsAreRefused();
    void runScriptStopsTheBridge_data();
    void runScriptStopsTheBridge();
    void writtenReplyReadsBackWhole_data();
    void writtenReplyReadsBackWhole();
    void writtenNumbersReadBackAlike_data();
    void writtenNumbersReadBackAlike();
    void writtenPageNumbersReadBackAlike_data();
    void writtenPageNumbersReadBackAlike();
    void copyThroughTheStudioEndsWithAMessage_data();
    void copyThroughTheStudioEndsWithAMessage();
    void eachLoginWorksOnItsOwnCatalogue_data();
    void eachLoginWorksOnItsOwnCatalogue();
    void statementsReachNoFiles_data();
    void statementsReachNoFiles();
    void statementsReachNoCodeAndKeepToMemory_data();
    void statementsReachNoCodeAndKeepToMemory();
    void boundedFunctionsAnswerAsSqlitesOwn_data();
    void boundedFunctionsAnswerAsSqlitesOwn();
    void printfAnswersAsSqlitesOwn_data();
    void printfAnswersAsSqlitesOwn();
    void loginCopiesAreBounded();
    void prefixPatternsUseAnIndex_data();
    void prefixPatternsUseAnIndex();
    void longPatternsRunOnceAndLeaveSchemasWhole_data();
    void longPatternsRunOnceAndLeaveSchemasWhole();
    void patternLengthsAreReadAsSqliteReadsThem_data();
    void patternLengthsAreReadAsSqliteReadsThem();
    void patternReaderHoldsAgainstSqlite_data();
    void patternReaderHoldsAgainstSqlite();
    void textsThatAreNotUnicodeAreRefused_data();
    void textsThatAreNotUnicodeAreRefused();
    void sqlServerStatementsSplitAsWritten_data();
    void sqlServerStatementsSplitAsWritten();
    void sqlServerHelpOnANameHoldingBracketSemicolon_data();
    void sqlServerHelpOnANameHoldingBracketSemicolon();
    void endlessStatementsEndAtTheBound_data();
    void endlessStatementsEndAtTheBound();
    void longFunctionCallsKeepToTheBound_data();
    void longFunctionCallsKeepToTheBound();
    void valuesAndRepliesKeepToTheirBounds_data();
    void valuesAndRepliesKeepToTheirBounds();
    void loginCopiesKeepToTheirMemory_data();
    void loginCopiesKeepToTheirMemory();
    void clientsThatTakeNothingAreDropped();
    void stopSignalsEndTheBridgeAndItsServers_data();
    void stopSignalsEndTheBridgeAndItsServers();

private:
    QJsonArray vendorGet(const QString &path);
    // The bridge of the DemoServers list as the import stores it.
    std::unique_ptr<Bridge> importedBridge();
    // The list's server of the kind, its password as the import stores it
    // (encrypted with the application password); `password` replaces the
    // list's when not null.
    std::unique_ptr<Server> importedServer(int type, const QString &password = QString());
    bool logIn(const Bridge *bridge);
    BridgeResponsePtr moduleLogIn(Login login, const Server *server);
    // The application token of a new login to the list's server of the
    // kind (the bridge login made first when there is none); empty when
    // the login failed.
    QString moduleToken(Login login, int type);
    // The studio's Execute of `text` as the module sends it, by the login
    // of `token`; nullopt when no reply came. Alerts are dismissed.
    std::optional<MatrixResponse> execute(const QString &type, const QString &token,
        const QString &text, const QString &context = QString());
    // The same, sent and left under way.
    std::shared_ptr<Pending> send(const QString &type, const QString &token, const QString &text,
        const QString &context = QString());
    // `text` sent by the login `token` and, half a second later, another
    // login's SELECT 1 by `other`, both waited for up to `boundMs` and a
    // margin. Whatever came of them, no call is left under way: where one
    // was not answered, `program` is ended.
    struct Race
    {
        std::shared_ptr<Pending> running;
        std::shared_ptr<Pending> asked;
        bool ended = false;
    };
    Race raceAnotherLogin(BridgeProgram &program, const SqlDemo &demo, const QString &token,
        const QString &other, const QString &text, int boundMs);

    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<CountingDelegate> m_delegate;
};

void TestDemoBridge::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_demobridge"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    previousHandler = qInstallMessageHandler(captureDemoLog);
    QVERIFY(m_appRoot.setUp());
    registerModules();
}

void TestDemoBridge::init()
{
    QVERIFY(m_appRoot.renew());
    m_app = std::make_unique<OstradaAppDelegate>();
    m_app->setCurrentPreferences(new Preferences);
    m_demo = std::make_unique<DemoBridge>();
    QVERIFY(m_demo->isListening());
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo->baseUrl());
    m_delegate = std::make_unique<CountingDelegate>();
    BridgeCaller::setToken(QString());
    BridgeCaller::setAppToken(QString());
    AlertCenter::instance()->dismissAll();
    demoLog.clear();
}

void TestDemoBridge::cleanup()
{
    AlertCenter::instance()->dismissAll();
    m_delegate.reset();
    m_demo.reset();
    m_app.reset();
}

void TestDemoBridge::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

QJsonArray TestDemoBridge::vendorGet(const QString &path)
{
    std::optional<QJsonValue> reply;
    BridgeCaller::SimpleJSONGet(TrelkAppDelegate::getProcessSecureUrl(path), this,
        [&reply](const QJsonValue &value) { reply = value; });
    if (!waitUntil([&reply] { return reply.has_value(); }))
        return {};
    return reply->toArray();
}

std::unique_ptr<Bridge> TestDemoBridge::importedBridge()
{
    const QJsonValue element = vendorGet(QStringLiteral("api/link/DemoServers")).first();
    auto bridge = std::make_unique<Bridge>();
    RunTime::classFromDictionary(
        imported(element, MD5(element[QStringLiteral("password")].toString())), *bridge);
    return bridge;
}

std::unique_ptr<Server> TestDemoBridge::importedServer(int type, const QString &password)
{
    const QJsonArray list = vendorGet(QStringLiteral("api/link/DemoServers"));
    auto server = std::make_unique<Server>();
    for (const QJsonValue &element : list) {
        if (element[QStringLiteral("RType")].toString() != QLatin1String("Server")
            || element[QStringLiteral("type")].toInt() != type)
            continue;
        const QString plain
            = password.isNull() ? element[QStringLiteral("password")].toString() : password;
        RunTime::classFromDictionary(imported(element, CryptoHelper::encrypt(plain)), *server);
    }
    return server;
}

bool TestDemoBridge::logIn(const Bridge *bridge)
{
    bool loggedIn = false;
    const int before = m_delegate->completed;
    BridgeCaller::GetToken(bridge, m_delegate.get(), this,
        [&loggedIn](const BridgeResponsePtr &) { loggedIn = true; });
    // The version check and the login each end once.
    return waitUntil([&] { return m_delegate->completed == before + 2 || loggedIn; }) && loggedIn;
}

BridgeResponsePtr TestDemoBridge::moduleLogIn(Login login, const Server *server)
{
    BridgeResponsePtr reply;
    login(server, m_delegate.get(), this, [&reply](const BridgeResponsePtr &r) { reply = r; });
    return waitUntil([&reply] { return reply != nullptr; }) ? reply : nullptr;
}

QString TestDemoBridge::moduleToken(Login login, int type)
{
    if (BridgeCaller::Token().isEmpty()) {
        const std::unique_ptr<Bridge> bridge = importedBridge();
        if (!logIn(bridge.get()))
            return QString();
    }
    const std::unique_ptr<Server> server = importedServer(type);
    const BridgeResponsePtr reply = moduleLogIn(login, server.get());
    if (!reply || !reply->singleResponse() || !reply->singleResponse()->Success())
        return QString();
    return reply->singleResponse()->Rows().value(0).toString();
}

std::optional<MatrixResponse> TestDemoBridge::execute(
    const QString &type, const QString &token, const QString &text, const QString &context)
{
    BridgeCaller::setAppToken(token);
    BridgeResponsePtr reply;
    const int before = m_delegate->completed;
    QVariantList parameters { text, QStringLiteral("N"), context };
    BridgeCaller::InvokeAppMatrix(type, QStringLiteral("Execute"),
        { { QStringLiteral("PageSize"), -1 } }, parameters, m_delegate.get(), this,
        [&reply](const BridgeResponsePtr &r) { reply = r; });
    // The handler is not called on a transport failure; the delegate is.
    const bool ended = waitUntil([&] { return reply || m_delegate->completed > before; });
    AlertCenter::instance()->dismissAll();
    if (!ended || !reply || !reply->matrixResponse())
        return std::nullopt;
    return *reply->matrixResponse();
}

std::shared_ptr<Pending> TestDemoBridge::send(
    const QString &type, const QString &token, const QString &text, const QString &context)
{
    auto pending = std::make_shared<Pending>();
    BridgeCaller::setAppToken(token);
    QVariantList parameters { text, QStringLiteral("N"), context };
    pending->clock.start();
    BridgeCaller::InvokeAppMatrix(type, QStringLiteral("Execute"),
        { { QStringLiteral("PageSize"), -1 } }, parameters, m_delegate.get(), this,
        [pending](const BridgeResponsePtr &r) {
            if (r && r->matrixResponse())
                pending->reply = *r->matrixResponse();
            pending->milliseconds = pending->clock.elapsed();
        });
    return pending;
}

TestDemoBridge::Race TestDemoBridge::raceAnotherLogin(BridgeProgram &program, const SqlDemo &demo,
    const QString &token, const QString &other, const QString &text, int boundMs)
{
    constexpr int OtherAfterMs = 500;
    // Generous: a loaded machine answers late, never early.
    const int margin = testTimeout() / 4;
    const int before = m_delegate->completed;
    const auto bothDone = [&] { return m_delegate->completed >= before + 2; };
    Race race;
    race.running = send(demo.service, token, text, demo.context);
    QTest::qWait(OtherAfterMs);
    race.asked = send(demo.service, other, QStringLiteral("SELECT 1 AS n"), demo.context);
    race.ended = QTest::qWaitFor(bothDone, boundMs + margin);
    if (!race.ended) {
        program.end();
        (void)waitUntil(bothDone);
    }
    AlertCenter::instance()->dismissAll();
    return race;
}

void TestDemoBridge::bridgeLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("loggedIn");

    const DemoData data = DemoData::standard();
    QTest::newRow("the demo user") << data.user << data.password << true;
    QTest::newRow("a wrong password") << data.user << QStringLiteral("0strada") << false;
    QTest::newRow("an unknown user") << QStringLiteral("guest") << data.password << false;
    QTest::newRow("the user's password in capitals")
        << data.user << data.password.toUpper() << false;
}

void TestDemoBridge::bridgeLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, loggedIn);
    Bridge bridge;
    bridge.setServer(QStringLiteral("127.0.0.1"));
    bridge.setPort(int(m_demo->port()));
    bridge.setTimeout(5);
    bridge.setUserid(user);
    bridge.setPassword(MD5(password));

    QCOMPARE(logIn(&bridge), loggedIn);
    if (loggedIn) {
        QVERIFY(alertTexts().isEmpty());
        const DemoBridge::Session *session = m_demo->session(BridgeCaller::Token());
        QVERIFY(session);
        QCOMPARE(session->bridgeUser, user);
        QCOMPARE(session->serverType, 0);
    } else {
        QVERIFY(BridgeCaller::Token().isEmpty());
        QCOMPARE(alertTexts(),
            QStringList { LocalizedStrings::Error() + ": " + DemoBridge::loginFailedMessage() });
    }
}

// The vendor site's two lists, as the app reads them.
void TestDemoBridge::vendorSite()
{
    const DemoData data = DemoData::standard();
    m_app->getVideoLinks();
    QTRY_VERIFY(!m_app->videoLinks().isEmpty());
    QVariantList expected;
    for (const DemoData::Video &video : data.videos)
        expected << QVariantMap { { "name", video.name }, { "url", video.url } };
    QCOMPARE(m_app->videoLinks(), expected);

    const QJsonArray list = vendorGet(QStringLiteral("api/link/DemoServers"));
    QVERIFY(!list.isEmpty());
    const QJsonObject bridge = list.first().toObject();
    QCOMPARE(bridge.keys(),
        QStringList({ "RType", "password", "port", "server", "ssl", "timeout", "userid" }));
    QCOMPARE(bridge["server"].toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(bridge["port"].toInt(), int(m_demo->port()));
    QCOMPARE(bridge["userid"].toString(), data.user);
    QCOMPARE(bridge["password"].toString(), data.password);

    // Then one server of each kind, carrying only what a server record holds.
    const QStringList serverKeys { "RType", "database", "domain", "name", "password", "port",
        "server", "ssl", "type", "user", "winauth" };
    QList<int> types;
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QJsonObject server = list.at(i).toObject();
        QCOMPARE(server["RType"].toString(), QStringLiteral("Server"));
        for (const QString &key : server.keys())
            QVERIFY2(serverKeys.contains(key), qPrintable(key));
        QVERIFY(!server["name"].toString().isEmpty());
        QVERIFY(!server["server"].toString().isEmpty());
        QVERIFY(!server["password"].toString().isEmpty());
        types << server["type"].toInt();
    }
    QCOMPARE(types, QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
}

void TestDemoBridge::demoServerLogins_data()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("password"); // null: the list's
    QTest::addColumn<bool>("accepted");

    QTest::newRow("MySQL") << Login(&BridgeCaller::GetMySqlToken) << 1 << QString() << true;
    QTest::newRow("SQL Server") << Login(&BridgeCaller::GetSqlServerToken) << 2 << QString()
                                << true;
    QTest::newRow("Oracle") << Login(&BridgeCaller::GetOracleToken) << 3 << QString() << true;
    QTest::newRow("PostgreSQL") << Login(&BridgeCaller::GetPostgreSqlToken) << 4 << QString()
                                << true;
    QTest::newRow("DB2") << Login(&BridgeCaller::GetDB2Token) << 5 << QString() << true;
    QTest::newRow("Windows") << Login(&BridgeCaller::GetWindowsToken) << 6 << QString() << true;
    QTest::newRow("TFS") << Login(&BridgeCaller::GetTFSToken) << 7 << QString() << true;
    QTest::newRow("Visual Studio")
        << Login(&BridgeCaller::GetVisualStudioToken) << 8 << QString() << true;
    QTest::newRow("Access") << Login(&BridgeCaller::GetAccessToken) << 9 << QString() << true;
    QTest::newRow("MySQL, a wrong password")
        << Login(&BridgeCaller::GetMySqlToken) << 1 << QStringLiteral("mysql-dem0") << false;
    QTest::newRow("Windows, no password")
        << Login(&BridgeCaller::GetWindowsToken) << 6 << QStringLiteral("") << false;
}

// A server of the list, stored as the import stores it and sent as a module
// login sends it, logs in with the demo bridge reading the password.
void TestDemoBridge::demoServerLogins()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const std::unique_ptr<Server> server = importedServer(type, password);
    QCOMPARE(server->type().toInt(), type);

    const BridgeResponsePtr reply = moduleLogIn(login, server.get());
    QVERIFY(reply && reply->singleResponse());
    QCOMPARE(reply->singleResponse()->Success(), accepted);
    if (accepted) {
        const DemoBridge::Session *session
            = m_demo->session(reply->singleResponse()->Rows().value(0).toString());
        QVERIFY(session);
        QCOMPARE(session->serverType, type);
        QCOMPARE(session->server, server->server());
        QCOMPARE(session->user, server->user());
        QVERIFY(alertTexts().isEmpty());
    } else {
        QCOMPARE(alertTexts(),
            QStringList { LocalizedStrings::Error() + ": " + DemoBridge::loginFailedMessage() });
    }
}

// With every module's service started, as `make run` starts them, each
// server of the list logs in: PostgreSQL and MySQL checked by their real
// servers, the others by their services or the demo data.
void TestDemoBridge::everyKindLogsInWithItsService()
{
    const DemoServices services(*m_demo);
    QVERIFY2(services.problems().isEmpty(), qPrintable(services.problems().join('\n')));
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const QList<QPair<int, Login>> kinds { { 1, &BridgeCaller::GetMySqlToken },
        { 2, &BridgeCaller::GetSqlServerToken }, { 3, &BridgeCaller::GetOracleToken },
        { 4, &BridgeCaller::GetPostgreSqlToken }, { 5, &BridgeCaller::GetDB2Token },
        { 6, &BridgeCaller::GetWindowsToken }, { 7, &BridgeCaller::GetTFSToken },
        { 8, &BridgeCaller::GetVisualStudioToken }, { 9, &BridgeCaller::GetAccessToken } };
    QStringList refused;
    for (const auto &[type, login] : kinds) {
        const std::unique_ptr<Server> server = importedServer(type, QString());
        QCOMPARE(server->type().toInt(), type);
        const BridgeResponsePtr reply = moduleLogIn(login, server.get());
        if (!reply || !reply->singleResponse() || !reply->singleResponse()->Success())
            refused << QStringLiteral("%1 (%2): %3")
                           .arg(server->name())
                           .arg(type)
                           .arg(reply && reply->singleResponse()
                                   ? reply->singleResponse()->Message()
                                   : QStringLiteral("no reply"));
        AlertCenter::instance()->dismissAll();
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join('\n')));
}

void TestDemoBridge::sessionsGuardModuleCalls_data()
{
    QTest::addColumn<QString>("token"); // "app", "bridge" or a made-up one
    QTest::addColumn<bool>("paged");
    QTest::addColumn<int>("servedType"); // -1: refused

    QTest::newRow("application token") << "app" << false << 1;
    QTest::newRow("application token, paged") << "app" << true << 1;
    QTest::newRow("bridge token before a module login") << "bridge" << false << 0;
    QTest::newRow("unknown token") << "0123456789abcdef0123456789abcdef" << false << -1;
    QTest::newRow("unknown token, paged") << "0123456789abcdef0123456789abcdef" << true << -1;
}

// A module's call registered by type and method reaches its handler only
// with a live token, and the handler sees the session the login opened.
void TestDemoBridge::sessionsGuardModuleCalls()
{
    QFETCH(QString, token);
    QFETCH(bool, paged);
    QFETCH(int, servedType);
    m_demo->handle(
        ProbeType, ProbeMethod, DemoBridge::Access::Session, [](const DemoBridge::Call &call) {
            const QString served = QString::number(call.session->serverType);
            if (call.request.isMatrix())
                return BridgeDouble::matrixSuccess(
                    QStringLiteral("Probe"), { { "Type", "Type" } }, { QJsonArray { served } });
            return BridgeDouble::success({ served });
        });
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    if (token == QLatin1String("app")) {
        const std::unique_ptr<Server> server = importedServer(1);
        const BridgeResponsePtr login = moduleLogIn(&BridgeCaller::GetMySqlToken, server.get());
        QVERIFY(login && login->singleResponse() && login->singleResponse()->Success());
        BridgeCaller::setAppToken(login->singleResponse()->Rows().value(0).toString());
    } else if (token != QLatin1String("bridge")) {
        BridgeCaller::setToken(token);
    }

    BridgeResponsePtr reply;
    const auto handler = [&reply](const BridgeResponsePtr &r) { reply = r; };
    QVariantList parameters { QStringLiteral("argument") };
    if (paged)
        BridgeCaller::InvokeAppMatrix(ProbeType, ProbeMethod,
            { { QStringLiteral("PageSize"), -1 } }, parameters, m_delegate.get(), this, handler);
    else
        BridgeCaller::InvokeAppSingle(
            ProbeType, ProbeMethod, parameters, m_delegate.get(), this, handler);
    QTRY_VERIFY(reply);

    const SingleResponse *response = paged ? reply->matrixResponse() : reply->singleResponse();
    QVERIFY(response);
    QCOMPARE(response->Success(), servedType >= 0);
    if (servedType < 0) {
        QCOMPARE(response->Message(), DemoBridge::notLoggedInMessage());
    } else if (paged) {
        const ResponseTable &table = reply->matrixResponse()->Tables().first();
        QCOMPARE(table.GetRowsForColumn(QStringLiteral("Type")),
            QVariantList { QString::number(servedType) });
    } else {
        QCOMPARE(response->Rows(), QVariantList { QString::number(servedType) });
    }
}

// The log names every call and its outcome but none of the secrets that
// travel with the logins.
void TestDemoBridge::logHidesSecrets()
{
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const std::unique_ptr<Server> server = importedServer(1);
    const BridgeResponsePtr login = moduleLogIn(&BridgeCaller::GetMySqlToken, server.get());
    QVERIFY(login && login->singleResponse()->Success());
    const std::unique_ptr<Server> wrong = importedServer(1, QStringLiteral("guessed-password"));
    moduleLogIn(&BridgeCaller::GetMySqlToken, wrong.get());
    const QString appToken = login->singleResponse()->Rows().value(0).toString();
    BridgeCaller::setAppToken(appToken);
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(QStringLiteral("Demo.Unknown, Demo"), ProbeMethod, parameters,
        m_delegate.get(), this, nullptr);
    // Calls are logged as they are answered, so this one comes last.
    QTRY_VERIFY(demoLog.join(QLatin1Char('\n')).contains(QLatin1String("Demo.Unknown")));

    const QString log = demoLog.join(QLatin1Char('\n'));
    for (const char *call : { "GET /process/api/link/DemoServers", "VersionCheck",
             "Hollin.Service.Authentication, Hollin.Service GetToken",
             "Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql GetToken",
             "Demo.Unknown, Demo Echo", "-> Success", "-> Failure: Login failed" })
        QVERIFY2(log.contains(QLatin1String(call)), call);
    QStringList secrets { bridge->password(), BridgeCaller::Token(), appToken,
        QStringLiteral("mysql-demo"), QStringLiteral("guessed-password") };
    for (const BridgeDouble::Request &request : m_demo->http().requests()) {
        if (request.type().contains(QLatin1String("MySql")))
            secrets << request.parameters().at(4).toString(); // the password on the wire
    }
    for (const QString &secret : secrets) {
        QVERIFY(!secret.isEmpty());
        QVERIFY2(!log.contains(secret), qPrintable(secret));
    }
}

void TestDemoBridge::mariaDbStartsFromItsTemplate_data()
{
    QTest::addColumn<QString>("spoil"); // what happens to the template after it was made
    QTest::addColumn<bool>("copied");
    QTest::newRow("as made") << QString() << true;
    QTest::newRow("made for other demo data") << "key" << false;
    QTest::newRow("its data gone") << "data" << false;
}

// A server starts from a copy of the template the build made, with the demo
// database in it; a template made for anything else is passed over, and the
// server makes its folder itself.
void TestDemoBridge::mariaDbStartsFromItsTemplate()
{
    QFETCH(QString, spoil);
    QFETCH(bool, copied);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString made = folder.filePath(QStringLiteral("template"));
    QString error;
    QVERIFY2(MariaDbServer::makeTemplate(made, &error), qPrintable(error));
    if (spoil == QLatin1String("key")) {
        QFile key(made + QStringLiteral("/key"));
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("0123456789abcdef\n");
    } else if (spoil == QLatin1String("data")) {
        QVERIFY(QDir(made + QStringLiteral("/data")).removeRecursively());
    }

    const auto startFrom = [&made](MariaDbServer &server) {
        const bool wasSet = qEnvironmentVariableIsSet(MariaDbServer::TemplateVariable);
        const QByteArray before = qgetenv(MariaDbServer::TemplateVariable);
        qputenv(MariaDbServer::TemplateVariable, made.toLocal8Bit());
        const bool started = server.start();
        if (wasSet)
            qputenv(MariaDbServer::TemplateVariable, before);
        else
            qunsetenv(MariaDbServer::TemplateVariable);
        return started;
    };
    MariaDbServer server;
    const bool started = startFrom(server);
    QVERIFY2(started, qPrintable(server.errorString()));
    QCOMPARE(server.startedFromTemplate(), copied);
    QVERIFY2(
        server.runAsAdmin(
            { QStringLiteral("SELECT COUNT(*) FROM demo.orders"),
                QStringLiteral("INSERT INTO demo.products (name, price) VALUES ('Pen', 1.5)") },
            &error),
        qPrintable(error));
    // The template is the server's starting point, never its data.
    const QString folderOfServer = server.folder();
    server.stop();
    QVERIFY(!QFileInfo::exists(folderOfServer));
    if (copied) {
        MariaDbServer again;
        QVERIFY2(startFrom(again), qPrintable(again.errorString()));
        QVERIFY(again.startedFromTemplate());
        QVERIFY(again.connect(QStringLiteral("template-check"), again.adminUser(),
            again.adminPassword(), QStringLiteral("demo"), &error));
        {
            QSqlQuery query(QSqlDatabase::database(QStringLiteral("template-check")));
            QVERIFY(
                query.exec(QStringLiteral("SELECT COUNT(*) FROM products WHERE name = 'Pen'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("template-check"));
    }
}

void TestDemoBridge::badRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");

    const QByteArray post = "POST /api/Bridge HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QTest::newRow("negative Content-Length")
        << post + "Content-Length: -5\r\n\r\n{\"Type\":\"x\"}" << QByteArray("400");
    QTest::newRow("Content-Length past 64 bits")
        << post + "Content-Length: 99999999999999999999\r\n\r\n{}" << QByteArray("413");
    QTest::newRow("largest 64-bit Content-Length")
        << post + "Content-Length: 9223372036854775807\r\n\r\n{}" << QByteArray("413");
    QTest::newRow("Content-Length that is no number")
        << post + "Content-Length: 12abc\r\n\r\n{}" << QByteArray("400");
    QTest::newRow("two different Content-Lengths")
        << post + "Content-Length: 2\r\ncontent-length: 3\r\n\r\n{} " << QByteArray("400");
    QTest::newRow("no request line") << QByteArray("garbage\r\n\r\n") << QByteArray("400");
    QTest::newRow("endless headers")
        << post + "X-Filler: " + QByteArray(70 * 1024, 'a') << QByteArray("431");
}

// A request that cannot be framed gets an error and a closed connection;
// the bridge goes on answering everyone else.
void TestDemoBridge::badRequestsAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_demo->port());
    QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray answer;
    QVERIFY(waitUntil([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 " + status + ' '), answer.left(200).constData());

    QCOMPARE(vendorGet(QStringLiteral("api/link/DemoServers")).isEmpty(), false);
}

void TestDemoBridge::runScriptStopsTheBridge_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal"); // sent once the app runs
    QTest::addColumn<bool>("wholeGroup"); // to every process of the run, as Ctrl-C does
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the app quits") << "quit" << 0 << false << 0;
    QTest::newRow("the app crashes") << "crash" << 0 << false << 128 + SIGSEGV;
    QTest::newRow("the script is stopped") << "wait" << SIGTERM << false << 128 + SIGTERM;
    QTest::newRow("Ctrl-C") << "wait" << SIGINT << true << 128 + SIGINT;
    QTest::newRow("no display") << "no display" << 0 << false << 2;
}

// `make run`'s script starts the demo bridge, points the app at it, and
// leaves no bridge listening however the app ends.
void TestDemoBridge::runScriptStopsTheBridge()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(bool, wholeGroup);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OSTRADA_APP", OSTRADA_SOURCE_DIR "/demo/app-stand-in.sh");
    environment.insert("OSTRADA_DEMO_BRIDGE", OSTRADA_DEMO_BRIDGE);
    environment.insert("OSTRADA_DEMO_PORT", "0");
    environment.insert("STAND_IN_DIR", dir.path());
    environment.insert("STAND_IN_MODE", mode);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (mode == QLatin1String("no display")) {
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(name);
    }
    QProcess script;
    // A process group of its own, as a terminal gives a command, with Ctrl-C
    // heard whatever the test runner ignores.
    script.setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGINT, SIG_DFL);
    });
    script.setProcessEnvironment(environment);
    script.setWorkingDirectory(dir.path());
    script.start("bash",
        { OSTRADA_SOURCE_DIR "/scripts/run-demo.sh", dir.filePath(QStringLiteral("no-build")) });
    QVERIFY(script.waitForStarted());
    if (signal) {
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("ready"))));
        const pid_t pid = pid_t(script.processId());
        QCOMPARE(::kill(wholeGroup ? -pid : pid, signal), 0);
    }
    QVERIFY(script.waitForFinished(testTimeout()));
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), exitCode);

    if (mode == QLatin1String("no display")) {
        QVERIFY(script.readAllStandardError().contains("xvfb-run make run"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("app.pid"))));
        return;
    }
    // The app was given a bridge that answered...
    QFile port(dir.filePath(QStringLiteral("port")));
    QVERIFY(port.open(QIODevice::ReadOnly));
    const quint16 bridgePort = quint16(port.readAll().trimmed().toUInt());
    QVERIFY(bridgePort > 0);
    QFile reply(dir.filePath(QStringLiteral("reply")));
    QVERIFY(reply.open(QIODevice::ReadOnly));
    const QByteArray answered = reply.readAll();
    QVERIFY(answered.startsWith("HTTP/1.1 200"));
    QVERIFY(answered.contains("\"port\":" + QByteArray::number(bridgePort)));
    // ... and is gone with the script.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, bridgePort);
    QVERIFY(!probe.waitForConnected(5000));
    QCOMPARE(probe.error(), QAbstractSocket::ConnectionRefusedError);
}

// A reply written cell by cell holds its tables, message and identifier, as
// the app reads them.
void TestDemoBridge::writtenReplyReadsBackWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("message and identifier")
        << QStringLiteral("2 rows \"returned\".") << QStringLiteral("r7") << 2 << false;
    QTest::newRow("no identifier") << QString() << QString() << 2 << false;
    QTest::newRow("no rows, grown past its first room")
        << QString(5000, u'\u00e9') << QStringLiteral("r8") << 0 << false;
    QTest::newRow("sent in pieces")
        << QStringLiteral("300 rows returned.") << QStringLiteral("r9") << 300 << true;
}

void TestDemoBridge::writtenReplyReadsBackWhole()
{
    QFETCH(QString, message);
    QFETCH(QString, id);
    QFETCH(int, rows);
    QFETCH(bool, inPieces);
    QByteArrayList pieces;
    MatrixReplyWriter writer = inPieces
        ? MatrixReplyWriter(
            [&pieces](QByteArrayView piece) { pieces << piece.toByteArray(); }, 1024)
        : MatrixReplyWriter();
    writer.beginTable(QStringLiteral("Result"), 1, 1);
    writer.addColumn(QStringLiteral("id"), QStringLiteral("INT"));
    writer.addColumn(QStringLiteral("name"), QStringLiteral("VARCHAR"));
    for (int r = 0; r < rows; ++r) {
        writer.beginRow();
        writer.integerCell(1, r + 40);
        if (r % 2)
            writer.nullCell(2);
        else
            writer.textCell(2, QStringLiteral("n\u00e4me %1").arg(r));
        writer.endRow();
    }
    writer.endTable();
    const QByteArray last = writer.finish(message, id);
    QCOMPARE(writer.isSending(), inPieces);
    QCOMPARE(last.isEmpty(), inPieces);
    QVERIFY(!inPieces || pieces.size() > 2);
    const QByteArray body = pieces.join() + last;

    MatrixResponse reply;
    QCOMPARE(reply.readBody(body), MatrixResponse::BodyKind::Object);
    QVERIFY(reply.Success());
    QCOMPARE(reply.Message(), message);
    QCOMPARE(reply.Id(), id);
    QCOMPARE(reply.Tables().size(), 1);
    const ResponseTable &table = reply.Tables().first();
    QCOMPARE(table.Name(), QStringLiteral("Result"));
    QCOMPARE(table.columnCount(), 2);
    QCOMPARE(table.rowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(table.value(r, QStringLiteral("id")).toLongLong(), r + 40);
        QCOMPARE(table.value(r, QStringLiteral("name")),
            r % 2 ? QVariant() : QVariant(QStringLiteral("n\u00e4me %1").arg(r)));
    }
}

namespace {

enum class NumberCell { Integer, Unsigned, Double, Token };

// What a reader made of the first cell of the first table; an invalid
// variant when there is none.
QVariant firstCell(const QList<ResponseTable> &tables)
{
    if (tables.isEmpty() || tables.first().rowCount() != 1)
        return QVariant();
    return tables.first().value(0, QStringLiteral("n"));
}

QString described(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QStringLiteral("double %1").arg(value.toDouble(), 0, 'g', 17)
            + (std::signbit(value.toDouble()) ? QStringLiteral(" (negative)") : QString());
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(value.typeName()), value.toString());
}

} // namespace

Q_DECLARE_METATYPE(NumberCell)

void TestDemoBridge::writtenNumbersReadBackAlike_data()
{
    QTest::addColumn<NumberCell>("cell"); // the writer's call
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read"); // by every road of the client

    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr quint64 largestUnsigned = std::numeric_limits<quint64>::max();
    QTest::newRow("signed 2^63-1")
        << NumberCell::Integer << QVariant(largest) << QVariant(qlonglong(largest));
    QTest::newRow("signed -2^63") << NumberCell::Integer
                                  << QVariant(std::numeric_limits<qint64>::min())
                                  << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
    QTest::newRow("unsigned 42") << NumberCell::Unsigned << QVariant(quint64(42))
                                 << QVariant(qlonglong(42));
    QTest::newRow("unsigned 2^63-1")
        << NumberCell::Unsigned << QVariant(quint64(largest)) << QVariant(qlonglong(largest));
    QTest::newRow("unsigned 2^63") << NumberCell::Unsigned << QVariant(quint64(largest) + 1)
                                   << QVariant(QStringLiteral("9223372036854775808"));
    QTest::newRow("unsigned 2^64-1") << NumberCell::Unsigned << QVariant(largestUnsigned)
                                     << QVariant(QStringLiteral("18446744073709551615"));
    QTest::newRow("double 2^63") << NumberCell::Double << QVariant(0x1p63) << QVariant(0x1p63);
    QTest::newRow("double 2^64") << NumberCell::Double << QVariant(0x1p64) << QVariant(0x1p64);
    QTest::newRow("double -2^64") << NumberCell::Double << QVariant(-0x1p64) << QVariant(-0x1p64);
    QTest::newRow("double 1e20") << NumberCell::Double << QVariant(1e20) << QVariant(1e20);
    QTest::newRow("double 1.5e300")
        << NumberCell::Double << QVariant(1.5e300) << QVariant(1.5e300);
    QTest::newRow("double 0.1") << NumberCell::Double << QVariant(0.1) << QVariant(0.1);
    QTest::newRow("double -2.5e-7")
        << NumberCell::Double << QVariant(-2.5e-7) << QVariant(-2.5e-7);
    // A whole double within the integers reads as one, on every road.
    QTest::newRow("double 42") << NumberCell::Double << QVariant(42.0) << QVariant(qlonglong(42));
    QTest::newRow("double 2^62") << NumberCell::Double << QVariant(0x1p62)
                                 << QVariant(qlonglong(1) << 62);
    QTest::newRow("double -0") << NumberCell::Double << QVariant(-0.0) << QVariant(qlonglong(0));
    // Numbers as a server wrote them (MariaDB's and PostgreSQL's text).
    QTest::newRow("server's 2^64")
        << NumberCell::Token << QVariant(QByteArray("18446744073709551616"))
        << QVariant(QStringLiteral("18446744073709551616"));
    QTest::newRow("server's -2^63-1")
        << NumberCell::Token << QVariant(QByteArray("-9223372036854775809"))
        << QVariant(QStringLiteral("-9223372036854775809"));
    QTest::newRow("server's 1e20")
        << NumberCell::Token << QVariant(QByteArray("1e20")) << QVariant(1e20);
    QTest::newRow("server's -12.50")
        << NumberCell::Token << QVariant(QByteArray("-12.50")) << QVariant(-12.5);
}

// Whatever number a service writes, the client reads the same value of the
// same type on each of its roads: the fast reader (which takes the page
// itself, leaving nothing to the slow one), the transport's reading of a
// body, and the reading of a parsed object.
void TestDemoBridge::writtenNumbersReadBackAlike()
{
    QFETCH(NumberCell, cell);
    QFETCH(QVariant, written);
    QFETCH(QVariant, read);
    MatrixReplyWriter writer;
    writer.beginTable(QStringLiteral("Table"), 1, 1);
    writer.addColumn(QStringLiteral("n"), QStringLiteral("NUMBER"));
    writer.beginRow();
    switch (cell) {
    case NumberCell::Integer:
        writer.integerCell(1, written.toLongLong());
        break;
    case NumberCell::Unsigned:
        writer.unsignedCell(1, written.toULongLong());
        break;
    case NumberCell::Double:
        writer.doubleCell(1, written.toDouble());
        break;
    case NumberCell::Token:
        QVERIFY(MatrixReplyWriter::numberToken(written.toByteArray()));
        writer.numberTokenCell(1, written.toByteArray());
        break;
    }
    writer.endRow();
    writer.endTable();
    const QByteArray body = writer.finish(QStringLiteral("1 row returned."));

    const std::optional<MatrixReplyParser::Reply> fast = MatrixReplyParser::parse(body);
    QVERIFY2(fast, body.constData());
    QVERIFY(fast->success);
    MatrixResponse delivered;
    QCOMPARE(delivered.readBody(body), MatrixResponse::BodyKind::Object);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    MatrixResponse parsed;
    parsed.FromJsonObject(document.object());

    const QString expected = described(read);
    QCOMPARE(described(firstCell(fast->tables)), expected);
    QCOMPARE(described(firstCell(delivered.Tables())), expected);
    QCOMPARE(described(firstCell(parsed.Tables())), expected);
}

void TestDemoBridge::writtenPageNumbersReadBackAlike_data()
{
    QTest::addColumn<quint64>("current");
    QTest::addColumn<quint64>("total");

    constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
    QTest::newRow("1 of 2^63-1") << quint64(1) << largest;
    QTest::newRow("2^63-1 of 2^63-1") << largest << largest;
    QTest::newRow("2^63+1 of 2^63+1") << largest + 2 << largest + 2;
    QTest::newRow("1 of 2^64-1") << quint64(1) << std::numeric_limits<quint64>::max();
}

// A page number is read as written, or the reply is refused, alike on every
// road of the client: never as a page next to it.
void TestDemoBridge::writtenPageNumbersReadBackAlike()
{
    QFETCH(quint64, current);
    QFETCH(quint64, total);
    MatrixReplyWriter writer;
    writer.beginTable(QStringLiteral("Table"), current, total);
    writer.addColumn(QStringLiteral("n"), QStringLiteral("INT"));
    writer.endTable();
    const QByteArray body = writer.finish(QString());

    const auto pages = [](const QList<ResponseTable> &tables) {
        return tables.size() == 1 ? QStringLiteral("page %1 of %2")
                                        .arg(tables.first().CurrentPage())
                                        .arg(tables.first().TotalPages())
                                  : QStringLiteral("%1 tables").arg(tables.size());
    };
    const auto outcome = [](const std::function<QString()> &read) {
        try {
            return read();
        } catch (const Exception &e) {
            return QStringLiteral("refused: %1").arg(e.reason());
        }
    };
    const QString fast = outcome([&] {
        const std::optional<MatrixReplyParser::Reply> reply = MatrixReplyParser::parse(body);
        return reply ? pages(reply->tables) : QStringLiteral("left to the document");
    });
    const QString delivered = outcome([&] {
        MatrixResponse response;
        response.readBody(body);
        return pages(response.Tables());
    });
    const QString parsed = outcome([&] {
        MatrixResponse response;
        response.FromJsonObject(QJsonDocument::fromJson(body).object());
        return pages(response.Tables());
    });
    QCOMPARE(delivered, fast);
    QCOMPARE(parsed, fast);
    if (!fast.startsWith(QLatin1String("refused: ")))
        QCOMPARE(fast, QStringLiteral("page %1 of %2").arg(current).arg(total));
}

void TestDemoBridge::copyThroughTheStudioEndsWithAMessage_data()
{
    QTest::addColumn<QString>("text"); // {name}: a name no customer has
    QTest::addColumn<QString>("message");
    QTest::newRow("to STDOUT") << QStringLiteral("COPY customers TO STDOUT")
                               << PostgreSqlDemoService::copyToStdoutMessage();
    QTest::newRow("a query to STDOUT, after rows")
        << QStringLiteral("SELECT 1 AS n; COPY (SELECT * FROM orders) TO STDOUT WITH (FORMAT csv)")
        << PostgreSqlDemoService::copyToStdoutMessage();
    QTest::newRow("from STDIN, after an insert") << QStringLiteral(
        "INSERT INTO customers (name) VALUES ('{name}'); COPY customers FROM STDIN")
                                                 << PostgreSqlDemoService::copyFromStdinMessage();
}

// COPY to STDOUT or from STDIN, run in the studio on the demo PostgreSQL,
// fails with a message that says why; the bridge (the program `make run`
// starts) goes on serving, the same login first of all. A COPY from STDIN
// leaves nothing of its text done.
void TestDemoBridge::copyThroughTheStudioEndsWithAMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString portFile = folder.filePath(QStringLiteral("port"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(OSTRADA_DEMO_BRIDGE),
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
            QStringLiteral("--exit-with-parent") });
    QVERIFY(program.waitForStarted(testTimeout()));
    const auto stop = qScopeGuard([&program] {
        program.terminate();
        if (!program.waitForFinished(testTimeout()))
            program.kill();
    });
    QVERIFY(waitUntil([&] { return QFile::exists(portFile); }));
    QFile port(portFile);
    QVERIFY(port.open(QIODevice::ReadOnly));
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
        QStringLiteral("http://127.0.0.1:%1/").arg(port.readAll().trimmed().toUInt()));

    const QString token = moduleToken(&BridgeCaller::GetPostgreSqlToken, 4);
    QVERIFY(!token.isEmpty());
    const QString script = PostgreSqlDemoService::serviceType(QStringLiteral("Script"));
    const QString marker = QStringLiteral("copy-check %1").arg(QTest::currentDataTag());
    const std::optional<MatrixResponse> copied = execute(script, token,
        QString(text).replace(QStringLiteral("{name}"), marker), QStringLiteral("demo"));
    QVERIFY2(copied, "no reply to the COPY");
    QVERIFY(!copied->Success());
    QCOMPARE(copied->Message(), message);

    const std::optional<MatrixResponse> after = execute(script, token,
        QStringLiteral("SELECT COUNT(*) AS n FROM customers WHERE name = '%1'").arg(marker),
        QStringLiteral("demo"));
    QVERIFY2(after, "no reply after the COPY");
    QVERIFY2(after->Success(), qPrintable(after->Message()));
    QCOMPARE(after->Tables().size(), 1);
    QCOMPARE(after->Tables().first().value(0, QStringLiteral("n")).toLongLong(), 0);
}

void TestDemoBridge::eachLoginWorksOnItsOwnCatalogue_data()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("context");
    for (const SqliteDemo &demo : sqliteDemos())
        QTest::newRow(demo.name) << demo.login << demo.type << demo.service << demo.table
                                 << demo.context;
}

// Two logins to the same demo server: the table one drops is gone for it
// alone; the other reads it as before, and so does a login made after.
void TestDemoBridge::eachLoginWorksOnItsOwnCatalogue()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, service);
    QFETCH(QString, table);
    QFETCH(QString, context);
    const DemoServices services(*m_demo);
    const QString first = moduleToken(login, type);
    const QString second = moduleToken(login, type);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table);
    const std::optional<MatrixResponse> before = execute(service, second, count, context);
    QVERIFY(before && before->Success());
    const qint64 rows = before->Tables().first().value(0, QStringLiteral("n")).toLongLong();
    QVERIFY(rows > 0);

    const std::optional<MatrixResponse> dropped
        = execute(service, first, QStringLiteral("DROP TABLE %1").arg(table), context);
    QVERIFY(dropped);
    QVERIFY2(dropped->Success(), qPrintable(dropped->Message()));
    const std::optional<MatrixResponse> gone = execute(service, first, count, context);
    QVERIFY(gone);
    QVERIFY(!gone->Success());
    QVERIFY2(
        gone->Message().contains(QLatin1String("no such table")), qPrintable(gone->Message()));

    for (const QString &token : { second, moduleToken(login, type) }) {
        const std::optional<MatrixResponse> still = execute(service, token, count, context);
        QVERIFY(still);
        QVERIFY2(still->Success(), qPrintable(still->Message()));
        QCOMPARE(still->Tables().first().value(0, QStringLiteral("n")).toLongLong(), rows);
    }
}

void TestDemoBridge::statementsReachNoFiles_data()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("context");
    // {file}: a file in a folder of the test's own, {folder}: that folder
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused"); // what the message says was refused

    const QList<QStringList> kinds {
        { "DB2", "5", "Velmora.Bridge.DB2.Script, Velmora.Bridge.DB2", "DB2INST1" },
        { "SQL Server", "2", SqlServerDemoService::serviceType(QStringLiteral("Script")),
            "Sales" },
    };
    for (const QStringList &kind : kinds) {
        const Login login = kind.at(1) == QLatin1String("5")
            ? Login(&BridgeCaller::GetDB2Token)
            : Login(&BridgeCaller::GetSqlServerToken);
        const auto row = [&](const char *name, const char *text, const QString &refused) {
            QTest::addRow("%s, %s", qPrintable(kind.at(0)), name)
                << login << kind.at(1).toInt() << kind.at(2) << kind.at(3)
                << QString::fromLatin1(text) << refused;
        };
        row("ATTACH", "ATTACH DATABASE '{file}' AS other",
            QStringLiteral("Opening the database file \"{file}\""));
        row("ATTACH of a name put together", "ATTACH DATABASE '{file}' || '' AS other",
            QStringLiteral("Opening a database file"));
        row("VACUUM INTO", "VACUUM INTO '{file}'",
            QStringLiteral("Opening the database file \"{file}\""));
        row("folder pragma", "PRAGMA temp_store_directory = '{folder}'",
            QStringLiteral("PRAGMA temp_store_directory"));
        row("extension", "SELECT load_extension('{file}')", QStringLiteral("load_extension()"));
    }
}

// What would open, make or load a file on the bridge's machine is refused
// with a message that says so, and no file appears.
void TestDemoBridge::statementsReachNoFiles()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, service);
    QFETCH(QString, context);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    const DemoServices services(*m_demo);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("escape.db"));
    const QString token = moduleToken(login, type);
    QVERIFY(!token.isEmpty());

    const std::optional<MatrixResponse> reply = execute(service, token,
        QString(text)
            .replace(QStringLiteral("{file}"), file)
            .replace(QStringLiteral("{folder}"), folder.path()),
        context);
    QVERIFY(reply);
    QVERIFY(!reply->Success());
    QCOMPARE(reply->Message(),
        SqliteLoginCopy::refusedMessage(QString(refused).replace(QStringLiteral("{file}"), file)));
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The login goes on.
    const std::optional<MatrixResponse> after
        = execute(service, token, QStringLiteral("SELECT 1 AS n"), context);
    QVERIFY(after && after->Success());
}

void TestDemoBridge::statementsReachNoCodeAndKeepToMemory_data()
{
    addSqliteDemoRows();
}

// On every demo kept in SQLite, what would hand out the address of code or
// make SQLite call through one, write the tables that SQLite keeps for a
// virtual table, make a table whose functions no bound can stop, or move
// temporary databases to files ends with a message; the bridge goes on
// serving the login, whose temporary databases stay in memory.
void TestDemoBridge::statementsReachNoCodeAndKeepToMemory()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, service);
    QFETCH(QString, context);
    const DemoServices services(*m_demo);
    const QString token = moduleToken(login, type);
    QVERIFY(!token.isEmpty());

    // Run one after the other by the same login, whatever the one before
    // met: "ok", "ok: " and the first value answered, or "failed: " and the
    // message.
    const QString tokenizer = QStringLiteral("failed: ")
        + SqliteLoginCopy::refusedMessage(QStringLiteral("fts3_tokenizer()"));
    const QList<std::pair<QString, QString>> steps {
        // A tokenizer registered at an address of the login's choosing,
        // then called.
        { QStringLiteral("SELECT fts3_tokenizer('evil', X'4141414141414141') AS t"), tokenizer },
        { QStringLiteral("CREATE VIRTUAL TABLE v USING fts3(tokenize=evil)"),
            QStringLiteral("failed: unknown tokenizer: evil") },
        { QStringLiteral("SELECT FTS3_TOKENIZER('simple') AS t"), tokenizer },
        // The tables that a full text index keeps for itself.
        { QStringLiteral("CREATE VIRTUAL TABLE words USING fts3(word)"), QStringLiteral("ok") },
        { QStringLiteral("INSERT INTO words_segdir (level, idx, root) VALUES (0, 0, X'00')"),
            QStringLiteral("failed: table words_segdir may not be modified") },
        { QStringLiteral("PRAGMA temp_store = FILE"),
            QStringLiteral("failed: ")
                + SqliteLoginCopy::refusedMessage(QStringLiteral("PRAGMA temp_store")) },
        // Full text tables whose functions no bound can stop.
        { QStringLiteral("CREATE VIRTUAL TABLE f USING fts5(body)"),
            QStringLiteral("failed: ")
                + SqliteLoginCopy::unboundedMessage(QStringLiteral("A virtual table of fts5")) },
        { QStringLiteral("CREATE TEMP TABLE scratch (n)"), QStringLiteral("ok") },
        { QStringLiteral("PRAGMA temp.journal_mode"), QStringLiteral("ok: memory") },
        { QStringLiteral("ATTACH DATABASE '' AS nameless"), QStringLiteral("ok") },
        { QStringLiteral("PRAGMA nameless.journal_mode"), QStringLiteral("ok: memory") },
    };
    QStringList met;
    QStringList expected;
    for (const auto &[statement, outcome] : steps) {
        const std::optional<MatrixResponse> reply = execute(service, token, statement, context);
        if (!reply)
            met << QStringLiteral("no reply");
        else if (!reply->Success())
            met << QStringLiteral("failed: ") + reply->Message();
        else if (reply->Tables().isEmpty())
            met << QStringLiteral("ok");
        else
            met << QStringLiteral("ok: ") + reply->Tables().first().value(0, 0).toString();
        met.last().prepend(statement + QStringLiteral(" -> "));
        expected << statement + QStringLiteral(" -> ") + outcome;
    }
    QCOMPARE(met, expected);
}

void TestDemoBridge::boundedFunctionsAnswerAsSqlitesOwn_data()
{
    QTest::addColumn<QString>("setup"); // run first on both connections
    QTest::addColumn<QString>("expression");
    const auto row = [](const char *name, const QString &expression, const char *setup = "") {
        QTest::newRow(name) << QString::fromUtf8(setup) << expression;
    };
    // `function` of a text of `count` characters of two bytes at each end,
    // and a set of a leading byte followed by 1 to 1,000 continuation bytes.
    const auto overLong = [](int count, const char *function, const char *order = "ASC") {
        return QStringLiteral(
            "(WITH RECURSIVE c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k < 1000), "
            "t(v) AS (SELECT replace(printf('%.*c', %1, 'x'), 'x', CAST(x'c380' AS TEXT))) "
            "SELECT %2(v || 'a' || v, (SELECT group_concat(CAST(x'c3' AS TEXT) || "
            "replace(printf('%.*c', k, 'x'), 'x', CAST(x'80' AS TEXT)), '') FROM "
            "(SELECT k FROM c ORDER BY k %3))) FROM t)")
            .arg(count)
            .arg(QLatin1StringView(function), QLatin1StringView(order));
    };
    // At the longest value a copy allows, and around it.
    const auto atLimit = [](const char *expression, int difference = 0) {
        return QString::fromUtf8(expression).arg(SqliteLoginCopy::ValueBytes + difference);
    };
    row("instr", "instr('abcabc', 'ca')");
    row("instr, characters of two bytes", "instr('h\u00e9llo w\u00f6rld', 'w\u00f6')");
    row("instr, blobs count bytes", "instr(x'01c3a90203', x'0203')");
    row("instr, a blob in a text", "instr('abc', x'62')");
    row("instr, numbers", "instr(12345, 34)");
    row("instr, none", "instr('abc', 'abd')");
    row("instr, empty needle", "instr('', '')");
    row("instr, NULL", "instr(NULL, 'a')");
    row("instr, a long needle that almost matches everywhere",
        "instr(printf('%.*c', 300000, 'a') || 'b', printf('%.*c', 1000, 'a') || 'b')");
    row("replace", "replace('aaaa', 'aa', 'b')");
    row("replace, characters of two bytes", "replace('\u00e9a\u00e9', '\u00e9', 'e')");
    row("replace, empty pattern keeps the value", "replace(123, '', 'x')");
    row("replace, pattern starting with a 0 byte", "replace('abc', char(0) || 'b', 'x')");
    row("replace, in a blob", "replace(x'616263', 'b', 'X')");
    row("replace, NULL replacement", "replace('abc', 'b', NULL)");
    row("replace, growing", "replace(printf('%.*c', 100000, 'a'), 'a', 'bc')");
    // SQLite's own takes one byte more than the text for its result.
    row("replace, a value at the limit", atLimit("replace(zeroblob(%1), 'a', 'b')"));
    row("replace, a value one byte below the limit",
        atLimit("replace(zeroblob(%1), 'a', 'b')", -1));
    row("replace, a value at the limit and an empty pattern",
        atLimit("replace(zeroblob(%1), '', 'b')"));
    row("replace, growing to the limit",
        atLimit("replace(printf('%.*c', %1, 'a') || 'b', 'b', 'xx')", -2));
    row("replace, growing past the limit",
        atLimit("replace(printf('%.*c', %1, 'a') || 'b', 'b', 'xx')", -1));
    row("instr, a blob at the limit", atLimit("instr(zeroblob(%1), 'a')"));
    row("instr, a text at the limit", atLimit("instr(printf('%.*c', %1, 'a') || 'b', 'b')", -1));
    row("trim", "trim('  ab  ')");
    row("ltrim, a set", "ltrim('xxaxx', 'x')");
    row("rtrim, a set of three-byte characters", "rtrim('ab\uff43\uff41\uff43', '\uff41\uff43')");
    row("trim, empty set", "trim('abc', '')");
    row("trim, a number", "rtrim(123.5, '5')");
    row("trim, NULL set", "trim('abc', NULL)");
    row("trim, a long set",
        "trim(char(300, 301, 97, 302), "
        "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
        "WHERE x < 5000) SELECT group_concat(char(x + 255), '') FROM c))");
    // Characters that are a leading byte and 1 to 1,000 continuation bytes
    // each: one character comes off at a time, each of the set's lengths
    // could match.
    row("trim, 30,000 characters by a set of over-long ones", overLong(15000, "trim"));
    row("ltrim, a set whose first character matches late", overLong(30000, "ltrim", "DESC"));
    row("rtrim, a set whose first character matches late", overLong(30000, "rtrim", "DESC"));
    row("trim, a value at the limit", atLimit("trim(zeroblob(%1))"));
    row("trim, a text at the limit", atLimit("rtrim(printf('%.*c', %1, 'a') || 'b', 'c')", -1));
    row("ltrim, a text at the limit", atLimit("ltrim(' ' || printf('%.*c', %1, 'a'))", -1));
    row("like", "'ABC' LIKE 'a%'");
    row("like, one character", "'abc' LIKE '_b_'");
    row("like, letters of two bytes keep their case", "'\u00c9' LIKE '\u00e9'");
    row("like, escape", "'a%' LIKE 'a!%' ESCAPE '!'");
    row("like, escape in place of a wildcard", "'a%b' LIKE 'a%%b' ESCAPE '%'");
    row("like, escape of two characters", "'a' LIKE 'a' ESCAPE 'ab'");
    row("like, a blob", "x'616263' LIKE 'abc'");
    row("like, NULL", "NULL LIKE 'a'");
    row("like, case told apart", "'a' LIKE 'A'", "PRAGMA case_sensitive_like = ON");
    row("like, case not told apart", "'a' LIKE 'A'", "PRAGMA case_sensitive_like = OFF");
    row("like, a long text", "printf('%.*c', 100000, 'a') || 'b' LIKE '%a_b'");
    // Longer than SQLite's own like() takes on a copy.
    row("like, a long pattern", "'The Quick Brown Fox Jumps' LIKE '%quick_brown%fox jumps'");
    row("like, a long pattern and an escape",
        "'100% of the fox_es' LIKE '%100!% of the fox!_%' ESCAPE '!'");
    row("like, a long pattern telling case apart",
        "'The Quick Brown Fox' LIKE '%quick brown fox%'", "PRAGMA case_sensitive_like = ON");
    row("like, a long pattern of letters of two bytes",
        "'\u00c9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9' LIKE "
        "'\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9%'");
    row("like, a long pattern ending in its escape",
        "'abc' LIKE 'abcdefghijklmnopqrstu!' ESCAPE '!'");
    row("like, a pattern past the longest", "'a' LIKE printf('%.*c', 101, '%')");
    row("glob, sets", "'bz' GLOB '[a-c]?'");
    row("glob, inverted set", "'ba' GLOB '[^a]*'");
    row("glob, bracket in a set", "'x]' GLOB '[]x][]x]'");
    row("glob, set left open", "'a[' GLOB '*['");
    // Longer than SQLite's own glob() takes on a copy.
    row("glob, a long pattern of sets",
        "'The Quick Brown Fox Jumps' GLOB '*[Qq]uick [Bb]rown [Ff]ox*'");
    row("glob, a long pattern of ranges and inverted sets",
        "'abc-xyz-abc' GLOB '[a-c][a-c][a-c][^a-z][x-z]?[x-z]-[^-][]b][c-]'");
    row("glob, a long pattern of characters of two bytes",
        "'\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x' GLOB "
        "'[\u00e8-\u00ea]\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9*[^\u00e9]'");
    row("glob, a long pattern left open",
        "'abcdefghijklmnopqrstuvwxyz' GLOB "
        "'abcdefghijklmnopqrstuvwxyz*['");
    row("glob, a long pattern after a long LIKE",
        "('abc' LIKE '%abcdefghijklmnopqrstuvwxyz%') + ('The Quick Brown Fox Jumps' GLOB "
        "'*[Qq]uick [Bb]rown [Ff]ox*')");
    row("glob, a pattern past the longest", "'a' GLOB printf('%.*c', 101, '*')");
    row("json_patch",
        "json_patch('{\"a\":1,\"b\":2}', '{\"b\":null,\"c\":{\"d\":3,\"e\":null}}')");
    row("json_patch, not an object", "json_patch('[1]', '{\"a\":1}')");
    row("json_patch, as JSON in JSON", "json_array(json_patch('{}', '{\"a\":[1]}'))");
    row("json_patch, malformed", "json_patch('{', '{}')");
    row("json_patch, NULL", "json_patch(NULL, '{}')");
    row("json_patch, objects of 5,000 members",
        "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
        "SELECT json_patch(json_group_object('k' || x, json_object('n', x)), "
        "json_group_object('k' || (x * 2), CASE WHEN x % 3 THEN json_object('m', x) END)) FROM "
        "c)");
    row("json_patch, 20,000 labels added, some of them null",
        "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
        "SELECT json_patch('{\"k3\":0}', json_group_object('k' || x, CASE WHEN x % 5 THEN "
        "json_object('v', x, 'n', CASE WHEN x % 2 THEN 1 END) END)) FROM c)");
    {
        // Objects large enough for the copy's own merge, whose result is as
        // long as a value may be, or a byte longer.
        QStringList own;
        QStringList added;
        for (int i = 0; i < 2100; ++i) {
            own << QStringLiteral("\"k%1\":0").arg(i);
            added << QStringLiteral("\"q%1\":0").arg(i);
        }
        const QString target
            = QLatin1Char('{') + own.join(QLatin1Char(',')) + QStringLiteral(",\"z\":\"");
        const QString patch = QLatin1Char('{') + added.join(QLatin1Char(',')) + QLatin1Char('}');
        const int merged = int(target.size() + patch.size() + 1);
        for (const int past : { 0, 1 }) {
            QTest::addRow("json_patch, a result %s the limit", past ? "past" : "at")
                << QString()
                << QStringLiteral("json_patch('%1' || printf('%.*c', %2, 'x') || '\"}', '%3')")
                       .arg(target)
                       .arg(SqliteLoginCopy::ValueBytes - merged + past)
                       .arg(patch);
        }
    }
    row("printf", "printf('%d-%5s|%-6.2f%%', 5, 'x', 1.5)");
    row("printf, nothing written", "printf('')");
    row("format", "format('%q', 'it''s')");
    row("printf, a format of 100,000 conversions",
        "printf(replace(printf('%.*c', 100000, 'x'), 'x', '%d,'), 7, 8)");
    row("printf, a precision past the longest value on a short text",
        "printf('%.100000000s|%.100000000q|%.100000000w|%.100000000z|%.*s', 'a', 'b''c', "
        "'d\"e', 'f', 100000000, 'g')");
    row("printf, a width read as an int", "printf('%*d|', 4294967297, 5)");
    row("printf, %n writes nothing whatever its width", "printf('a%100000000nb')");
    row("printf, the result ends at a conversion SQLite does not know",
        "printf('a%y%100000000d', 5)");
    row("printf, NULL past the longest value", "coalesce(printf('%100000000d', 1), 'none')");
    row("format, NULL past the longest value", "coalesce(format('%*d', 100000000, 1), 'none')");
    // 262,144 conversions of 256 bytes each.
    row("printf, a long format to the longest value",
        "length(printf(replace(printf('%.*c', 262144, 'x'), 'x', '%256s')))");
    row("printf, a long format to a byte below the longest value",
        "length(printf(replace(printf('%.*c', 262143, 'x'), 'x', '%256s') || '%255s'))");
}

// SQLite's functions that a login's copy replaces by forms keeping to a
// call's bound answer what SQLite's own answer on a plain connection with
// the same limits: values, their types, NULLs and errors.
void TestDemoBridge::boundedFunctionsAnswerAsSqlitesOwn()
{
    QFETCH(QString, setup);
    QFETCH(QString, expression);
    // The rows at the value limit hold a few values of 64 MB at once, more
    // than a login's memory bound, which is not what they are about.
    const OwnAndCopy connections(
        QStringLiteral("tst-bounded"), std::make_shared<SqliteMemory>(qint64(1) << 30));
    QVERIFY2(connections.copy, qPrintable(connections.error));
    const QSqlDatabase &source = connections.own;
    const std::unique_ptr<SqliteLoginCopy> &copy = connections.copy;
    // SQLite's own, with the limits of a copy and the LIKE patterns that a
    // copy's statements may use.
    QVERIFY(sqliteHandle(copy->database()) && sqliteHandle(source));
    copyLimits(sqliteHandle(copy->database()), sqliteHandle(source));
    sqlite3_limit(
        sqliteHandle(source), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, SqliteLoginCopy::LikePatternBytes);

    // The value's type and the value, or the error; the copy's within the
    // bound of a call, as on the bridge. The bound is the tests' own wait:
    // a row at the value limit takes seconds in the sanitized build on a
    // loaded machine, and what is compared here is the answer, not the time.
    const auto answer = [&](bool bounded) {
        std::optional<CallBound::Scope> call;
        if (bounded) {
            call.emplace(testTimeout(), 0);
            copy->bindToCall();
        }
        QSqlQuery query(bounded ? copy->database() : source);
        QString failed;
        if (!setup.isEmpty() && !(bounded ? copy->exec(query, setup, &failed) : query.exec(setup)))
            return QStringLiteral("setup failed");
        const QString statement
            = QStringLiteral("SELECT typeof(v), v FROM (SELECT %1 AS v)").arg(expression);
        if (!(bounded ? copy->exec(query, statement, &failed) : query.exec(statement)))
            return QStringLiteral("error: ") + query.lastError().databaseText();
        if (!query.next())
            return QStringLiteral("no row");
        const QVariant value = query.value(1);
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray
            ? value.toByteArray().toHex()
            : value.toString().toUtf8();
        return query.value(0).toString() + QStringLiteral(": ")
            + (bytes.size() <= 200
                    ? QString::fromUtf8(bytes)
                    : QStringLiteral("%1 bytes, SHA-1 %2")
                          .arg(bytes.size())
                          .arg(QString::fromLatin1(
                              QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())));
    };
    QCOMPARE(answer(true), answer(false));
}

void TestDemoBridge::printfAnswersAsSqlitesOwn_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<qint64>("valueBytes"); // the longest value, on both connections
    QTest::addColumn<int>("calls");
    // Limits that are whole blocks of the demo's allocator, as the copies'
    // is: it rounds a large block up (SqliteMemory), and SQLite's printf()
    // writes on into a block rounded past the limit, to fail as too big
    // rather than answer NULL.
    QTest::newRow("values of at most 1,000 bytes") << quint64(1) << qint64(1000) << 40000;
    QTest::newRow("values of at most 100,000 bytes") << quint64(2) << qint64(100000) << 4000;
    QTest::newRow("values of at most 3 MiB") << quint64(3) << qint64(3 << 20) << 300;
    QTest::newRow("values of a login copy's longest")
        << quint64(4) << qint64(SqliteLoginCopy::ValueBytes) << 10;
}

// printf() and format() on a login's copy answer what SQLite's own answer
// on a plain connection with the same limits, for calls at random: the same
// value and type, NULL, or error.
void TestDemoBridge::printfAnswersAsSqlitesOwn()
{
    QFETCH(quint64, seed);
    QFETCH(qint64, valueBytes);
    QFETCH(int, calls);
    const OwnAndCopy connections(QStringLiteral("tst-printf"));
    QVERIFY2(connections.copy, qPrintable(connections.error));
    const std::unique_ptr<SqliteLoginCopy> &copy = connections.copy;
    sqlite3 *bounded = sqliteHandle(copy->database());
    sqlite3 *own = sqliteHandle(connections.own);
    QVERIFY(bounded && own);
    sqlite3_limit(bounded, SQLITE_LIMIT_LENGTH, int(valueBytes));
    copyLimits(bounded, own);

    RandomPrintf random(seed, valueBytes);
    QStringList differences; // the first few
    int differing = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < calls; ++i) {
        const PrintfCall call = random.next();
        const QByteArray expected = printfAnswer(own, call);
        const QByteArray answered = printfAnswer(bounded, call);
        if (answered == expected)
            continue;
        if (++differing <= 5)
            differences << QString::fromLatin1(describe(call) + " answered " + answered
                + " where SQLite's own answers " + expected);
    }
    qInfo("%d of %d calls answered unlike SQLite's own (%.1f s)", differing, calls,
        clock.elapsed() / 1000.0);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

// A login's copy is kept while few enough newer logins come; past that the
// least recently used one is given up and its login told to log in again.
void TestDemoBridge::loginCopiesAreBounded()
{
    const DemoServices services(*m_demo);
    const QString service = QStringLiteral("Velmora.Bridge.DB2.Script, Velmora.Bridge.DB2");
    const auto answered = [&](const QString &token) {
        const std::optional<MatrixResponse> reply
            = execute(service, token, QStringLiteral("SELECT COUNT(*) AS n FROM EMPLOYEE"));
        return reply ? reply->Success() : false;
    };
    const QString oldest = moduleToken(&BridgeCaller::GetDB2Token, 5);
    const QString used = moduleToken(&BridgeCaller::GetDB2Token, 5);
    QVERIFY(answered(oldest));
    QVERIFY(answered(used));
    // Each login's copy is made at its first call.
    for (int i = 2; i < LoginCopies<SqliteLoginCopy>::DefaultKept; ++i)
        QVERIFY(answered(moduleToken(&BridgeCaller::GetDB2Token, 5)));
    QVERIFY(answered(used));
    QVERIFY(answered(moduleToken(&BridgeCaller::GetDB2Token, 5)));

    const std::optional<MatrixResponse> given
        = execute(service, oldest, QStringLiteral("SELECT COUNT(*) AS n FROM EMPLOYEE"));
    QVERIFY(given && !given->Success());
    QCOMPARE(given->Message(), DemoBridge::notLoggedInMessage());
    QVERIFY(!m_demo->session(oldest));
    QVERIFY(answered(used));
}

void TestDemoBridge::prefixPatternsUseAnIndex_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("collation"); // of the indexed column
    QTest::addColumn<QString>("before"); // run first, in a call of its own
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("count"); // of the rows it finds
    QTest::addColumn<bool>("indexed"); // whether it finds them through the index
    const QString longPattern = QStringLiteral("'%%1%'").arg(
        QString(SqliteLoginCopy::OwnPatternBytes, QLatin1Char('b')));
    QTest::newRow("DB2, LIKE on a column that ignores case")
        << "DB2"
        << "COLLATE NOCASE" << QString() << "name LIKE 'abc%'" << 2 << true;
    QTest::newRow("Oracle, GLOB") << "Oracle" << QString() << QString() << "name GLOB 'abc*'" << 1
                                  << true;
    QTest::newRow("Access, LIKE telling case apart")
        << "Access" << QString() << "PRAGMA case_sensitive_like = ON"
        << "name LIKE 'abc%'" << 1 << true;
    QTest::newRow("DB2, LIKE with an escape")
        << "DB2"
        << "COLLATE NOCASE" << QString() << "name LIKE 'a!%c%' ESCAPE '!'" << 1 << true;
    QTest::newRow("DB2, LIKE after a call with short patterns, one of them bound")
        << "DB2"
        << "COLLATE NOCASE"
        << "SELECT count(*) AS n FROM t WHERE like('%b%', name) OR name LIKE ? OR "
           "name GLOB '*[xyz]'"
        << "name LIKE 'abc%'" << 2 << true;
    QTest::newRow("Oracle, GLOB after a call with a long LIKE pattern")
        << "Oracle" << QString()
        << QStringLiteral("SELECT count(*) AS n FROM t WHERE name LIKE ") + longPattern
        << "name GLOB 'abc*'" << 1 << true;
    // The bounded like() from then on: the rows are found all the same.
    QTest::newRow("DB2, LIKE after a call whose pattern SQLite's own does not take")
        << "DB2"
        << "COLLATE NOCASE"
        << QStringLiteral("SELECT count(*) AS n FROM t WHERE name LIKE ") + longPattern
        << "name LIKE 'abc%'" << 2 << false;
    QTest::newRow("DB2, LIKE after a call with a long pattern stopped by its bound")
        << "DB2"
        << "COLLATE NOCASE"
        << QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                          "SELECT count(*) AS n FROM c WHERE x LIKE ")
            + longPattern
        << "name LIKE 'abc%'" << 2 << false;
}

// A LIKE or GLOB whose pattern starts with a prefix finds the rows of an
// indexed column through the index, as SQLite's own does (its planner does
// so only with its own like() and glob()), until the login's first pattern
// that may be too long for SQLite's own; after it, with the bounded like(),
// however that call ended, it finds the same rows without.
void TestDemoBridge::prefixPatternsUseAnIndex()
{
    QFETCH(QString, kind);
    QFETCH(QString, collation);
    QFETCH(QString, before);
    QFETCH(QString, filter);
    QFETCH(int, count);
    QFETCH(bool, indexed);
    m_demo->setBounds(2000, CallBound::DefaultReplyBytes);
    const DemoServices services(*m_demo);
    const SqlDemo demo = sqlDemo(kind);
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    // The first table of the reply to `text`; nullopt when it failed.
    const auto run = [&](const QString &text) -> std::optional<ResponseTable> {
        const std::optional<MatrixResponse> reply
            = execute(demo.service, token, text, demo.context);
        if (!reply || !reply->Success()) {
            qWarning(
                "%s: %s", qPrintable(text), reply ? qPrintable(reply->Message()) : "no reply");
            return std::nullopt;
        }
        return reply->Tables().isEmpty() ? ResponseTable() : reply->Tables().first();
    };
    for (const QString &statement :
        { QStringLiteral("CREATE TABLE t (name TEXT %1)").arg(collation),
            QStringLiteral("CREATE INDEX t_name ON t (name)"),
            QStringLiteral("INSERT INTO t VALUES ('abcd'), ('ABCE'), ('a%cd'), ('xyz')") })
        QVERIFY(run(statement));
    if (!before.isEmpty())
        (void)execute(demo.service, token, before, demo.context);

    const std::optional<ResponseTable> plan
        = run(QStringLiteral("EXPLAIN QUERY PLAN SELECT name FROM t WHERE ") + filter);
    QVERIFY(plan);
    QStringList details;
    for (int row = 0; row < plan->rowCount(); ++row)
        details << plan->value(row, QStringLiteral("detail")).toString();
    QVERIFY2(
        details.join(QLatin1Char(';')).contains(QLatin1String("INDEX t_name (name>? AND name<?)"))
            == indexed,
        qPrintable(details.join(QLatin1Char(';'))));
    const std::optional<ResponseTable> found
        = run(QStringLiteral("SELECT count(*) AS n FROM t WHERE ") + filter);
    QVERIFY(found);
    QCOMPARE(found->value(0, QStringLiteral("n")).toInt(), count);
}

void TestDemoBridge::longPatternsRunOnceAndLeaveSchemasWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("statements"); // one call each, in order
    QTest::addColumn<QString>("answer"); // the last one's first column, rows joined by ","
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QStringList generated {
        QStringLiteral("CREATE TABLE t(a TEXT, c INT GENERATED ALWAYS AS (a LIKE 'ab%'))"),
        QStringLiteral("INSERT INTO t(a) VALUES ('abc')"),
    };
    QTest::newRow("a generated column after a long LIKE pattern") << "DB2"
                                                                  << generated
            + QStringList { QStringLiteral("SELECT 'x' LIKE '%%1'").arg(alphabet),
                  QStringLiteral("VACUUM"), QStringLiteral("SELECT c FROM t") }
                                                                  << "1";
    QTest::newRow("a generated column after a long GLOB pattern") << "DB2"
                                                                  << generated
            + QStringList { QStringLiteral("SELECT 'x' GLOB '*%1'").arg(alphabet),
                  QStringLiteral("VACUUM"), QStringLiteral("SELECT c FROM t") }
                                                                  << "1";
    QTest::newRow("the demo's own table after a long pattern and a VACUUM") << "DB2"
                                                                            << generated
            + QStringList { QStringLiteral("SELECT 'x' LIKE '%%1'").arg(alphabet),
                  QStringLiteral("VACUUM"), QStringLiteral("SELECT count(*) > 0 FROM EMPLOYEE") }
                                                                            << "1";
    QTest::newRow("an index, a partial index and a CHECK made after a long pattern")
        << "Oracle"
        << QStringList { QStringLiteral("SELECT 'x' LIKE '%%1'").arg(alphabet),
               QStringLiteral("CREATE TABLE t(a TEXT CHECK (a LIKE 'a%' OR a GLOB 'q*'))"),
               QStringLiteral("CREATE INDEX i ON t(a LIKE 'q%')"),
               QStringLiteral("CREATE INDEX p ON t(a) WHERE a GLOB 'a*'"),
               QStringLiteral("INSERT INTO t VALUES ('abc'), ('qrs')"), QStringLiteral("VACUUM"),
               QStringLiteral("SELECT count(*) FROM t WHERE a LIKE 'q%'") }
        << "1";
    const QString words = QStringLiteral("CREATE TABLE s(id INTEGER, p TEXT)");
    QTest::newRow("LIKE patterns from a column, long in a later row")
        << "DB2"
        << QStringList { words,
               QStringLiteral("INSERT INTO s VALUES (1,'%'),(2,'%'),(3,'%%1%'),(4,'%')")
                   .arg(alphabet),
               QStringLiteral("SELECT id FROM s WHERE 'x%1x' LIKE p").arg(alphabet) }
        << "1,2,3,4";
    QTest::newRow("GLOB patterns from a column, long in a later row")
        << "Access"
        << QStringList { words,
               QStringLiteral("INSERT INTO s VALUES (1,'*'),(2,'*'),(3,'*%1*'),(4,'*')")
                   .arg(alphabet),
               QStringLiteral("SELECT id FROM s WHERE 'x%1x' GLOB p").arg(alphabet) }
        << "1,2,3,4";
    QTest::newRow("like() of patterns from a view, long in a later row")
        << "DB2"
        << QStringList { words,
               QStringLiteral("INSERT INTO s VALUES (1,'%'),(2,'%%1%')").arg(alphabet),
               QStringLiteral("CREATE VIEW v AS SELECT id FROM s WHERE like(p, 'x%1x')")
                   .arg(alphabet),
               QStringLiteral("SELECT id FROM v") }
        << "1,2";
    QTest::newRow("a trigger's failure in the words of a long pattern, its rows kept")
        << "DB2"
        << QStringList { QStringLiteral("CREATE TABLE u(id INTEGER, n INTEGER)"),
               QStringLiteral("INSERT INTO u VALUES (1,0),(2,0),(3,0)"),
               QStringLiteral("CREATE TRIGGER u_t BEFORE UPDATE ON u WHEN NEW.id = 3 BEGIN "
                              "SELECT RAISE(FAIL, 'LIKE or GLOB pattern too complex'); END"),
               QStringLiteral("UPDATE u SET n = n + 1"),
               QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM u ORDER BY id)") }
        << "1,1,0";
    QTest::newRow("a long pattern and kept rows in one statement")
        << "DB2"
        << QStringList { QStringLiteral("CREATE TABLE u(id INTEGER, n INTEGER)"),
               QStringLiteral("INSERT INTO u VALUES (1,0),(2,0),(3,0)"),
               QStringLiteral("CREATE TRIGGER u_t BEFORE UPDATE ON u WHEN NEW.id = 3 BEGIN "
                              "SELECT RAISE(FAIL, 'stop'); END"),
               QStringLiteral("UPDATE u SET n = n + 1 WHERE 'x' NOT LIKE '%%1'").arg(alphabet),
               QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM u ORDER BY id)") }
        << "1,1,0";

    // Tokens cut as SQLite cuts them: a hexadecimal number ends after its
    // last digit ("0x1like" is 0x1 LIKE), and a parameter's name runs to its
    // bracket as in Tcl ("$a(')" is one).
    const QString letters(30, QLatin1Char('A'));
    QTest::newRow("a hexadecimal number against LIKE")
        << "DB2" << QStringList { QStringLiteral("SELECT 0x1like '%%1'").arg(letters) } << "0";
    QTest::newRow("a hexadecimal number against GLOB")
        << "DB2" << QStringList { QStringLiteral("SELECT 0x1glob '*%1'").arg(letters) } << "0";
    QTest::newRow("a generated column of a hexadecimal number against LIKE")
        << "DB2"
        << QStringList { QStringLiteral("CREATE TABLE g(p TEXT, m INT AS (0x1like p))"),
               QStringLiteral("INSERT INTO g(p) VALUES ('%%1')").arg(letters),
               QStringLiteral("SELECT m FROM g") }
        << "0";
    QTest::newRow("a view of a hexadecimal number against GLOB")
        << "DB2"
        << QStringList { QStringLiteral("CREATE TABLE h(p TEXT)"),
               QStringLiteral("CREATE VIEW hv AS SELECT 0xAbcglob p AS m FROM h"),
               QStringLiteral("INSERT INTO h VALUES ('*%1')").arg(letters),
               QStringLiteral("SELECT m FROM hv") }
        << "0";
    QTest::newRow("a temporary trigger's WHEN and RETURNING")
        << "DB2"
        << QStringList { QStringLiteral("CREATE TABLE k(p TEXT, n INT)"),
               QStringLiteral("CREATE TEMP TRIGGER kt AFTER INSERT ON k WHEN 0x1like NEW.p BEGIN "
                              "SELECT 1; END"),
               QStringLiteral("INSERT INTO k VALUES ('%%1', 0) RETURNING 0x2like p").arg(letters) }
        << "0";
    QTest::newRow("a byte order mark before LIKE")
        << "DB2"
        << QStringList { QStringLiteral("SELECT 'x'") + QChar(0xFEFF)
               + QStringLiteral("LIKE '%%1'").arg(letters) }
        << "0";
}

// A statement with a LIKE or GLOB pattern too long for SQLite's own, in
// whichever row, answers as SQLite's own does with the copies' limits, runs
// once, and leaves like() and glob() as schemas need them: deterministic,
// so that generated columns, indexes on expressions, partial indexes and
// CHECK constraints that use them stay readable and can be made.
void TestDemoBridge::longPatternsRunOnceAndLeaveSchemasWhole()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, statements);
    QFETCH(QString, answer);
    const DemoServices services(*m_demo);
    const SqlDemo demo = sqlDemo(kind);
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    std::optional<MatrixResponse> reply;
    for (const QString &statement : std::as_const(statements)) {
        reply = execute(demo.service, token, statement, demo.context);
        QVERIFY(reply);
        QVERIFY2(
            reply->Success() || statement == statements.last() || statement.startsWith("UPDATE"),
            qPrintable(statement + QStringLiteral(": ") + reply->Message()));
    }
    QVERIFY2(reply->Success(), qPrintable(reply->Message()));
    QVERIFY(!reply->Tables().isEmpty());
    const ResponseTable &table = reply->Tables().first();
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.value(row, 0).toString();
    QCOMPARE(values.join(QLatin1Char(',')), answer);
}

void TestDemoBridge::patternLengthsAreReadAsSqliteReadsThem_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("like"); // whether like() may get a long pattern
    QTest::addColumn<bool>("glob");
    const int own = SqliteLoginCopy::OwnPatternBytes;
    const auto row = [](const char *name, const QString &statement, bool like, bool glob,
                         const QVariantList &values = {}) {
        QTest::newRow(name) << statement << values << like << glob;
    };
    const QString atMost = QString(own - 1, QLatin1Char('a')) + QLatin1Char('%');
    const QString past = QString(own, QLatin1Char('a')) + QLatin1Char('%');
    row("a short pattern", QStringLiteral("SELECT 'abc' LIKE '%1'").arg(atMost), false, false);
    row("a pattern a byte too long", QStringLiteral("SELECT 'abc' LIKE '%1'").arg(past), true,
        false);
    row("GLOB and like() of short patterns, NOT and ESCAPE",
        "SELECT p NOT GLOB 'a*' AND like('a!%', p, '!') AND p LIKE 'a%' ESCAPE '!' FROM s", false,
        false);
    row("a pattern from a column", "SELECT id FROM s WHERE 'x' LIKE p", true, false);
    row("a GLOB pattern from a column", "SELECT id FROM s WHERE 'x' NOT GLOB p", false, true);
    row("like() of a column", "SELECT like(p, 'x') FROM s", true, false);
    row("functions named in quotes", "SELECT \"LiKe\"(p, 'x'), [glob](p, 'x') FROM s", true, true);
    row("names and words in strings and comments",
        "SELECT 'x LIKE p', \"like\" /* GLOB p */ FROM w -- LIKE p", false, false);
    row("a pattern joined to a column", "SELECT 'x' LIKE 'a' || p FROM s", true, false);
    row("a pattern with a collation", "SELECT 'x' LIKE 'a%' COLLATE nocase", true, false);
    row("a pattern in double quotes, read as a string",
        QStringLiteral("SELECT 'x' GLOB \"%1\"").arg(past), false, true);
    row("doubled quotes count once",
        QStringLiteral("SELECT 'x' LIKE '%1'''").arg(QString(own - 1, QLatin1Char('b'))), false,
        false);
    row("characters of two bytes count twice",
        QStringLiteral("SELECT 'x' LIKE '%1'").arg(QString(own / 2 + 1, QChar(0xe9))), true,
        false);
    row("short values bound", "SELECT 'x' LIKE ? AND 'y' GLOB ?", false, false,
        { QStringLiteral("x%"), QStringLiteral("y*") });
    row("a long value bound", "SELECT 'x' LIKE ? AND 'y' GLOB ?", false, true,
        { QStringLiteral("x%"), past });
    row("a value bound by number", "SELECT 'x' LIKE ?1", true, false, { QStringLiteral("x%") });
    row("a parameter with no value", "SELECT 'x' LIKE ?", false, false);
    row("a trigger of short patterns",
        "CREATE TEMP TRIGGER t1 AFTER INSERT ON s WHEN NEW.p LIKE 'a%' BEGIN "
        "SELECT NEW.p GLOB 'b*'; END",
        false, false);
    row("a trigger of patterns from a row",
        "CREATE TEMP TRIGGER t2 AFTER INSERT ON s BEGIN SELECT 'a' LIKE NEW.p; END", true, false);
    // SQLite runs none of it.
    row("a string left open", "SELECT 'x' LIKE 'abc", false, false);
    row("a hexadecimal number against LIKE", QStringLiteral("SELECT 0x1like '%1'").arg(past), true,
        false);
    row("a hexadecimal number against GLOB", QStringLiteral("SELECT 0xfFglob '*%1'").arg(past),
        false, true);
    row("a decimal number against LIKE, which SQLite refuses",
        QStringLiteral("SELECT 1like '%1'").arg(past), false, false);
    row("an exponent against LIKE, which SQLite refuses",
        QStringLiteral("SELECT 1.5e3like '%1'").arg(past), false, false);
    row("a point after a number", QStringLiteral("SELECT 1.2.like FROM s"), true, false);
    row("a parameter's name up to its bracket",
        QStringLiteral("SELECT $a(') , 'x' LIKE '%1' AS c").arg(past), true, false);
    row("a parameter's name with \"::\"", QStringLiteral("SELECT :a::b, 'x' GLOB '%1'").arg(past),
        false, true);
    row("a byte order mark before LIKE",
        QStringLiteral("SELECT 'x'") + QChar(0xFEFF) + QStringLiteral("LIKE '%1'").arg(past), true,
        false);
    row("nothing after a NUL", QStringLiteral("SELECT 'x' LIKE 'a%'") + QChar(0) + "|| p FROM s",
        false, false);
}

// A statement's LIKE and GLOB patterns are known to be short only where
// SQLite's own like() and glob(), called as the statement is run, get no
// longer pattern (checked on a plain connection whose like() and glob()
// note each pattern's length).
void TestDemoBridge::patternLengthsAreReadAsSqliteReadsThem()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(bool, like);
    QFETCH(bool, glob);
    const int own = SqliteLoginCopy::OwnPatternBytes;
    const SqlitePatternLengths::MayBeLong mayBe = SqlitePatternLengths::of(statement, values, own);
    QCOMPARE(mayBe.like, like);
    QCOMPARE(mayBe.glob, glob);

    const QString name = QStringLiteral("tst-patterns");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        sqlite3 *handle = sqliteHandle(db);
        QVERIFY(handle);
        // The longest pattern given to like() (first) and to glob().
        std::array<int, 2> longest { 0, 0 };
        const auto note = [](sqlite3_context *context, int, sqlite3_value **argv) {
            int &kept = *static_cast<int *>(sqlite3_user_data(context));
            kept = std::max(kept, sqlite3_value_bytes(argv[0]));
            sqlite3_result_int(context, 1);
        };
        for (const int arguments : { 2, 3 })
            sqlite3_create_function(
                handle, "like", arguments, SQLITE_UTF8, &longest[0], note, nullptr, nullptr);
        sqlite3_create_function(
            handle, "glob", 2, SQLITE_UTF8, &longest[1], note, nullptr, nullptr);
        QSqlQuery query(db);
        for (const char *setup :
            { "CREATE TABLE s(id INTEGER, p TEXT)", "CREATE TABLE w(\"like\" TEXT)",
                "INSERT INTO s VALUES (1, 'a'), (2, printf('%.*c', 200, 'a'))",
                "INSERT INTO w VALUES ('a')" })
            QVERIFY2(query.exec(QString::fromLatin1(setup)), setup);
        query.prepare(statement);
        for (const QVariant &value : std::as_const(values))
            query.addBindValue(value);
        if (query.exec()) {
            while (query.next()) { }
            // A trigger's patterns go to work as a row comes.
            query.exec(QStringLiteral("INSERT INTO s VALUES (3, printf('%.*c', 200, 'b'))"));
        }
        query.finish();
        if (!mayBe.like)
            QVERIFY2(longest[0] <= own, qPrintable(QString::number(longest[0])));
        if (!mayBe.glob)
            QVERIFY2(longest[1] <= own, qPrintable(QString::number(longest[1])));
    }
    QSqlDatabase::removeDatabase(name);
}

// Statements made of pieces that SQLite's tokenizer cuts in more than one
// way (numbers against keywords, parameters' names with brackets, byte
// order marks, comments, quotes), run on a plain connection whose own
// like() and glob() take patterns of at most the copies' length: every one
// that fails for a pattern too long is one that the reader called possibly
// long.
void TestDemoBridge::patternReaderHoldsAgainstSqlite_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : { 1u, 2u, 3u, 4u })
        QTest::addRow("seed %u", seed) << seed;
}

void TestDemoBridge::patternReaderHoldsAgainstSqlite()
{
    QFETCH(quint32, seed);
    const int own = SqliteLoginCopy::OwnPatternBytes;
    const QString letters(own + 6, QLatin1Char('A'));
    // Operands, among them patterns long and short and tokens that are cut
    // in more than one way.
    const QStringList operands { QStringLiteral("'x'"), QStringLiteral("p"),
        QStringLiteral("'a%'"), QStringLiteral("'%") + letters + "'",
        QStringLiteral("'*") + letters + "'", QStringLiteral("\"%") + letters + "\"",
        QStringLiteral("0x1"), QStringLiteral("0xAb"), QStringLiteral("0xe"), QStringLiteral("1"),
        QStringLiteral("1.5"), QStringLiteral(".5e3"), QStringLiteral("$a"),
        QStringLiteral("$a(b)"), QStringLiteral("$a('),'"), QStringLiteral(":a::b"),
        QStringLiteral("@b"), QStringLiteral("#c"), QStringLiteral("?"), QStringLiteral("?2"),
        QStringLiteral("x'41'"), QStringLiteral("NULL"), QStringLiteral("(p)"),
        QStringLiteral("'it''s'") };
    const QStringList operators { QStringLiteral("LIKE"), QStringLiteral("GLOB"),
        QStringLiteral("like"), QStringLiteral("NOT LIKE"), QStringLiteral("NOT GLOB"),
        QStringLiteral("=") };
    const QStringList glue { QString(), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral("\n"), QString(QChar(0xFEFF)), QStringLiteral("\t"), QStringLiteral("/**/"),
        QStringLiteral("--x\n") };
    const QStringList suffixes { QString(), QString(), QStringLiteral(" ESCAPE '!'"),
        QStringLiteral(" COLLATE nocase"), QStringLiteral(" IS NULL"), QStringLiteral(" || 'z'"),
        QStringLiteral(" = 1"), QStringLiteral(" AND 1"), QStringLiteral(" ->> '$'") };
    // Pieces put anywhere now and then.
    const QStringList stray { QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("["),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral("/*"), QStringLiteral("--"),
        QStringLiteral("$a("), QStringLiteral("0x"), QStringLiteral("x'"), QStringLiteral(".") };
    const QString name = QStringLiteral("tst-pattern-reader");
    int tooComplex = 0;
    int ran = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        sqlite3 *handle = sqliteHandle(db);
        QVERIFY(handle);
        QSqlQuery query(db);
        for (const char *setup : { "CREATE TABLE s(id INTEGER, p TEXT)",
                 "INSERT INTO s VALUES (1, 'a'), (2, printf('%.*c', 200, 'a'))" })
            QVERIFY2(query.exec(QString::fromLatin1(setup)), setup);
        sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, own);
        QRandomGenerator random(seed);
        for (int i = 0; i < 20000; ++i) {
            const auto any = [&random](const QStringList &list) {
                return list.at(random.bounded(list.size()));
            };
            QString statement = QStringLiteral("SELECT ");
            const int expressions = 1 + int(random.bounded(3));
            for (int e = 0; e < expressions; ++e) {
                if (e > 0)
                    statement += QStringLiteral(", ");
                switch (random.bounded(4)) {
                case 0:
                    statement
                        += (random.bounded(2) ? QStringLiteral("like(") : QStringLiteral("glob("))
                        + any(operands) + QStringLiteral(", ") + any(operands)
                        + QStringLiteral(")");
                    break;
                default:
                    statement += any(operands) + any(glue) + any(operators) + any(glue)
                        + any(operands) + any(suffixes);
                }
            }
            if (random.bounded(2))
                statement += QStringLiteral(" FROM s");
            if (random.bounded(4) == 0)
                statement.insert(random.bounded(statement.size() + 1), any(stray));
            const SqlitePatternLengths::MayBeLong mayBe
                = SqlitePatternLengths::of(statement, {}, own);
            // As Qt's driver hands a statement over (UTF-16), its
            // parameters left NULL.
            sqlite3_stmt *prepared = nullptr;
            int status = sqlite3_prepare16_v2(handle, statement.utf16(),
                int(statement.size() * sizeof(QChar)), &prepared, nullptr);
            if (prepared) {
                ++ran;
                while ((status = sqlite3_step(prepared)) == SQLITE_ROW) { }
            }
            const bool failed = status != SQLITE_OK && status != SQLITE_DONE;
            const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_finalize(prepared);
            if (failed && message.contains(QLatin1String("LIKE or GLOB pattern too complex"))) {
                ++tooComplex;
                QVERIFY2(mayBe.like || mayBe.glob, qPrintable(statement));
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    qInfo("%d statements ran, %d failed for a pattern too long", ran, tooComplex);
    QVERIFY(tooComplex > 0);
}

// A statement or a value that is not valid Unicode (a UTF-16 surrogate
// standing alone, as JSON's "\ud800" gives) is refused with why before the
// pattern reader or SQLite reads it: SQLite would read the surrogate with
// the unit after it and cut the text otherwise.
void TestDemoBridge::textsThatAreNotUnicodeAreRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("at");
    const QString alone(QChar(0xD800));
    QTest::newRow("a surrogate before a quote") << QStringLiteral("SELECT 1 AS a") + alone
            + QStringLiteral("' , 'x' LIKE '%AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' AS c --' ")
                                                << 14;
    QTest::newRow("a surrogate in a string") << QStringLiteral("SELECT 'a") + alone + "b'" << 10;
    QTest::newRow("a low surrogate first")
        << QStringLiteral("SELECT '") + QChar(0xDC00) + QChar(0xD800) + "'" << 9;
}

void TestDemoBridge::textsThatAreNotUnicodeAreRefused()
{
    QFETCH(QString, statement);
    QFETCH(int, at);
    const DemoServices services(*m_demo);
    const SqlDemo demo = sqlDemo(QStringLiteral("DB2"));
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    const std::optional<MatrixResponse> reply
        = execute(demo.service, token, statement, demo.context);
    QVERIFY(reply);
    QVERIFY(!reply->Success());
    QCOMPARE(reply->Message(),
        SqliteLoginCopy::notUnicodeMessage(0, at - 1, statement.at(at - 1).unicode()));
    // The login goes on.
    const std::optional<MatrixResponse> after
        = execute(demo.service, token, QStringLiteral("SELECT 'é𝄞'"), demo.context);
    QVERIFY(after && after->Success());
    QCOMPARE(after->Tables().first().value(0, 0).toString(), QStringLiteral("é𝄞"));
}

void TestDemoBridge::sqlServerStatementsSplitAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("help on a name holding \"];\"") << SqlServerBridgeDataController::helpText(
        QStringLiteral("sp_help"), QStringLiteral("dbo"), QStringLiteral("x];y"))
                                                   << QStringList { "sp_help [dbo.x]];y]" };
    QTest::newRow("size of a name holding \"];\"")
        << SqlServerBridgeDataController::sizeText(QStringLiteral("dbo"), QStringLiteral("a];b"))
        << QStringList { "sp_spaceused [dbo.a]];b]" };
    QTest::newRow("\"]]\" then a statement")
        << "SELECT [a]]b]; SELECT 2" << QStringList { "SELECT [a]]b]", "SELECT 2" };
    QTest::newRow("\"]]\" ending a name")
        << "SELECT [a]]]; SELECT 2" << QStringList { "SELECT [a]]]", "SELECT 2" };
    QTest::newRow("\"]]]]\" inside a name")
        << "SELECT [;]]]];x]; SELECT 2" << QStringList { "SELECT [;]]]];x]", "SELECT 2" };
    QTest::newRow("quotes") << "SELECT 'a;b', 'it''s;'; SELECT \"c;d\""
                            << QStringList { "SELECT 'a;b', 'it''s;'", "SELECT \"c;d\"" };
    QTest::newRow("comments") << "SELECT 1 -- one; two\n; /* three; */ SELECT 2;;"
                              << QStringList { "SELECT 1 -- one; two", "/* three; */ SELECT 2" };
    QTest::newRow("a bracket left open") << "SELECT [a;b" << QStringList { "SELECT [a;b" };
}

// The demo SQL Server's Execute splits a text where the server would: a
// bracketed name is one name whatever "]]" and ";" it holds.
void TestDemoBridge::sqlServerStatementsSplitAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(SqlServerDemoService::statements(text), statements);
}

void TestDemoBridge::sqlServerHelpOnANameHoldingBracketSemicolon_data()
{
    QTest::addColumn<QString>("text"); // as the app writes it
    QTest::addColumn<QString>("column"); // of the first table, holding the name
    const QString name = QStringLiteral("x];y");
    QTest::newRow("help") << SqlServerBridgeDataController::helpText(
        QStringLiteral("sp_help"), QStringLiteral("dbo"), name)
                          << "Name";
    QTest::newRow("size") << SqlServerBridgeDataController::sizeText(QStringLiteral("dbo"), name)
                          << "name";
}

// Help and size on a table whose name holds "];", as the app sends them,
// are answered for that table.
void TestDemoBridge::sqlServerHelpOnANameHoldingBracketSemicolon()
{
    QFETCH(QString, text);
    QFETCH(QString, column);
    SqlServerDemoService service(*m_demo);
    const QString token = moduleToken(&BridgeCaller::GetSqlServerToken, 2);
    QVERIFY(!token.isEmpty());
    const QString script = SqlServerDemoService::serviceType(QStringLiteral("Script"));
    const std::optional<MatrixResponse> created = execute(script, token,
        QStringLiteral("CREATE TABLE dbo.\"x];y\" (Id int); INSERT INTO dbo.\"x];y\" VALUES (1)"),
        QStringLiteral("Sales"));
    QVERIFY(created);
    QVERIFY2(created->Success(), qPrintable(created->Message()));

    const std::optional<MatrixResponse> reply
        = execute(script, token, text, QStringLiteral("Sales"));
    QVERIFY(reply);
    QVERIFY2(reply->Success(), qPrintable(reply->Message()));
    QVERIFY(!reply->Tables().isEmpty());
    QCOMPARE(reply->Tables().first().value(0, column).toString(), QStringLiteral("x];y"));
}

void TestDemoBridge::endlessStatementsEndAtTheBound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    const QString counting = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c");
    for (const SqliteDemo &demo : sqliteDemos())
        QTest::newRow(demo.name) << demo.name << counting;
    // Each step makes values of 60 MB, which takes a good part of a second.
    QTest::newRow("DB2, rows of three blobs of 60 MB")
        << "DB2"
        << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
           "SELECT sum(length(a) + length(b) + length(c)) AS n FROM (SELECT randomblob(60000000) "
           "AS a, randomblob(60000000) AS b, randomblob(60000000) AS c FROM c)";
    // SQLite's own LIKE and GLOB, each call with the costliest pattern of
    // the longest length they take on a copy (a literal run after "%", one
    // set after another after "*") over the longest value: a call ends
    // within seconds, and the statement with it.
    const int own = SqliteLoginCopy::OwnPatternBytes;
    const QString overLongest
        = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                         "SELECT count(*) FROM c WHERE printf('%.*c', %1, 'a') || x %2")
              .arg(SqliteLoginCopy::ValueBytes - 10);
    QTest::newRow("DB2, LIKE of SQLite's own longest pattern over the longest value")
        << "DB2"
        << overLongest.arg(QStringLiteral("LIKE '%%1b'").arg(QString(own - 2, QLatin1Char('A'))));
    QTest::newRow("DB2, GLOB of SQLite's own longest pattern over the longest value")
        << "DB2"
        << overLongest.arg(QStringLiteral("GLOB '*%1%2b'")
                               .arg(QStringLiteral("[a]").repeated((own - 2) / 3),
                                   QString((own - 2) % 3, QLatin1Char('a'))));
    QTest::newRow("PostgreSQL, asleep") << "PostgreSQL"
                                        << "SELECT pg_sleep(600)";
    QTest::newRow("PostgreSQL, a loop") << "PostgreSQL"
                                        << "DO $$BEGIN LOOP END LOOP; END$$";
    QTest::newRow("MySQL, asleep") << "MySQL"
                                   << "SELECT SLEEP(600)";
    QTest::newRow("MySQL, busy") << "MySQL"
                                 << "SELECT BENCHMARK(1000000000000, SHA2('x', 512))";
}

// A statement that would run for ever ends at the bridge's bound, as a
// server's statement time-out ends it, with a message that names the
// bound; another login's call, sent while it runs, is answered by then;
// and the login goes on.
void TestDemoBridge::endlessStatementsEndAtTheBound()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    constexpr int BoundMs = 2000;
    BridgeProgram program;
    QVERIFY(program.start(
        { QStringLiteral("--statement-seconds"), QString::number(BoundMs / 1000.0) }, false));
    const SqlDemo demo = sqlDemo(kind);
    const QString endless = moduleToken(demo.login, demo.type);
    const QString other = moduleToken(demo.login, demo.type);
    QVERIFY(!endless.isEmpty() && !other.isEmpty());

    const auto [running, asked, ended]
        = raceAnotherLogin(program, demo, endless, other, text, BoundMs);
    qInfo("%s: the statement ended after %.2f s; the other login's SELECT 1 waited %.2f s",
        qPrintable(kind), running->milliseconds / 1000.0, asked->milliseconds / 1000.0);
    QVERIFY2(ended && running->answered() && asked->answered(), "no reply within the bound");
    QVERIFY(running->reply && asked->reply);
    QVERIFY(!running->reply->Success());
    QCOMPARE(running->reply->Message(), CallBound::timeMessage(BoundMs));
    QVERIFY2(asked->reply->Success(), qPrintable(asked->reply->Message()));
    QCOMPARE(asked->reply->Tables().first().value(0, QStringLiteral("n")).toLongLong(), 1);
    QVERIFY(running->milliseconds >= BoundMs - 100);

    const std::optional<MatrixResponse> after
        = execute(demo.service, endless, QStringLiteral("SELECT 2 AS n"), demo.context);
    QVERIFY(after);
    QVERIFY2(after->Success(), qPrintable(after->Message()));
    QCOMPARE(after->Tables().first().value(0, QStringLiteral("n")).toLongLong(), 2);
}

void TestDemoBridge::longFunctionCallsKeepToTheBound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // the bound
    QTest::addColumn<QString>("value"); // the first value; null: stopped by the bound
    // The calls that answer take well under a second, and took minutes.
    const QString instr = QStringLiteral(
        "SELECT instr(printf('%.*c', 3000000, 'a'), printf('%.*c', 1500000, 'a') || 'b') AS n");
    for (const SqliteDemo &demo : sqliteDemos()) {
        QTest::addRow("%s, instr() of 3,000,000 and 1,500,000 characters", demo.name)
            << demo.name << instr << 10 << "0";
    }
    QTest::newRow("DB2, replace() of 3,000,000 and 1,500,000 characters")
        << "DB2"
        << "SELECT length(replace(printf('%.*c', 3000000, 'a'), "
           "printf('%.*c', 1500000, 'a') || 'b', 'x')) AS n"
        << 10 << "3000000";
    QTest::newRow("SQL Server, trim() of 120,000 characters by 120,000 others")
        << "SQL Server"
        << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 120000) "
           "SELECT length(trim((SELECT group_concat(char(120255), '') FROM c), "
           "(SELECT group_concat(char(x + 256), '') FROM c))) AS n"
        << 10 << "0";
    // Characters of a leading byte and 1 to 1,000 continuation bytes: any
    // of the set's lengths could match where each character comes off.
    QTest::newRow("DB2, trim() of 100,000 characters by a set of over-long ones")
        << "DB2"
        << "WITH RECURSIVE c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k < 1000), "
           "t(v) AS (SELECT replace(printf('%.*c', 50000, 'x'), 'x', CAST(x'c380' AS TEXT))) "
           "SELECT length(trim(v || 'a' || v, (SELECT group_concat(CAST(x'c3' AS TEXT) || "
           "replace(printf('%.*c', k, 'x'), 'x', CAST(x'80' AS TEXT)), '') FROM c))) AS n FROM t"
        << 10 << "1";
    // SQLite's own reads the patch again for each label it adds.
    QTest::newRow("Oracle, json_patch() of 85,000 new labels into an empty object")
        << "Oracle"
        << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 85000) "
           "SELECT length(json_patch('{}', json_group_object('k' || x, x))) AS n FROM c"
        << 10 << "1252789";
    // Each label of the patch is compared with each of the target.
    QTest::newRow("Oracle, json_patch() of objects of 100,000 members")
        << "Oracle"
        << "SELECT length(json_patch("
           "'{' || replace(printf('%.*c', 99999, 'x'), 'x', '\"k\":1,') || '\"k\":1}', "
           "'{' || replace(printf('%.*c', 99999, 'x'), 'x', '\"q\":1,') || '\"q\":1}')) AS n"
        << 10 << "1200001";
    // SQLite's own printf() makes the characters of a "%c" one at a time,
    // and goes on once its result is past the longest value.
    for (const int conversions : { 40, 200 }) {
        QTest::addRow("DB2, printf() of %d conversions of 60,000,000 characters", conversions)
            << "DB2"
            << QStringLiteral("SELECT typeof(printf(replace(printf('%.*c', %1, 'x'), 'x', "
                              "'%.60000000c'))) AS n")
                   .arg(conversions)
            << 10 << "null";
    }
    // Seconds of work, more than the bound on any machine: patterns longer
    // than SQLite's own like() takes, which the bounded one matches.
    QStringList likes;
    for (int i = 0; i < 16; ++i)
        likes << QStringLiteral("(s LIKE p)");
    QTest::newRow("DB2, sixteen LIKEs of 48,000,000 characters in one step")
        << "DB2"
        << "WITH t(s, p) AS (SELECT printf('%.*c', 48000000, 'a'), "
           "'%' || replace(printf('%.*c', 32, 'x'), 'x', 'a_a') || 'b') SELECT "
            + likes.join(QStringLiteral(" + ")) + " AS n FROM t"
        << 2 << QString();
    QStringList globs;
    for (int i = 0; i < 16; ++i)
        globs << QStringLiteral("(s GLOB p)");
    QTest::newRow("DB2, sixteen GLOBs of 48,000,000 characters in one step")
        << "DB2"
        << "WITH t(s, p) AS (SELECT printf('%.*c', 48000000, 'a'), "
           "'*' || replace(printf('%.*c', 32, 'x'), 'x', '[a]') || 'b') SELECT "
            + globs.join(QStringLiteral(" + ")) + " AS n FROM t"
        << 2 << QString();
}

// A statement that spends its time in a few long calls of SQLite's
// functions, each of which SQLite checks no bound within, answers within
// the bound: the functions whose cost grows with the product of their
// values' lengths answer in time linear in them, and a call that still
// outruns the bound stops at it. Another login's call, sent while it runs,
// is answered by then.
void TestDemoBridge::longFunctionCallsKeepToTheBound()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QFETCH(QString, value);
    const int boundMs = seconds * 1000;
    BridgeProgram program;
    QVERIFY(
        program.start({ QStringLiteral("--statement-seconds"), QString::number(seconds) }, false));
    const SqlDemo demo = sqlDemo(kind);
    const QString running = moduleToken(demo.login, demo.type);
    const QString other = moduleToken(demo.login, demo.type);
    QVERIFY(!running.isEmpty() && !other.isEmpty());

    const auto [long_, asked, ended]
        = raceAnotherLogin(program, demo, running, other, text, boundMs);
    qInfo("%s: answered after %.2f s; the other login's SELECT 1 waited %.2f s",
        QTest::currentDataTag(), long_->milliseconds / 1000.0, asked->milliseconds / 1000.0);
    QVERIFY2(ended && long_->answered() && asked->answered(), "no reply within the bound");
    QVERIFY(long_->reply && asked->reply);
    if (value.isNull()) {
        QVERIFY(!long_->reply->Success());
        QCOMPARE(long_->reply->Message(), CallBound::timeMessage(boundMs));
    } else {
        QVERIFY2(long_->reply->Success(), qPrintable(long_->reply->Message()));
        QCOMPARE(long_->reply->Tables().first().value(0, QStringLiteral("n")).toString(), value);
    }
    QVERIFY2(asked->reply->Success(), qPrintable(asked->reply->Message()));
}

void TestDemoBridge::valuesAndRepliesKeepToTheirBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString tooLarge = SqliteLoginCopy::valueTooLargeMessage();
    // Past a reply bound of a megabyte: 2,000 rows of a kilobyte each.
    const QString full = CallBound::replyMessage(1 << 20);
    const QString sqliteRows = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 2000) "
        "SELECT x, printf('%.1000c', 'y') AS y FROM c");
    for (const char *kind : { "DB2", "SQL Server" }) {
        // printf() itself answers NULL past the longest value, as SQLite's
        // own does.
        QTest::addRow("%s, a value of 80,000,000 characters", kind)
            << kind
            << "SELECT length(printf('%.*c', 40000000, 'x') || printf('%.*c', 40000000, 'x')) "
               "AS n"
            << tooLarge;
        QTest::addRow("%s, a format's widths", kind)
            << kind
            << "SELECT length(format('%*d', 40000000, 1) || format('%*d', 40000000, 1)) AS n"
            << tooLarge;
        QTest::addRow("%s, a blob of 100 MB", kind)
            << kind << "SELECT zeroblob(100000000) AS b" << tooLarge;
        QTest::addRow("%s, a reply past its bound", kind) << kind << sqliteRows << full;
        QTest::addRow("%s, a GLOB pattern longer than a statement may use", kind)
            << kind
            << QStringLiteral("SELECT 'a' GLOB '%1' AS n")
                   .arg(QString(SqliteLoginCopy::LikePatternBytes + 1, QLatin1Char('*')))
            << "LIKE or GLOB pattern too complex";
    }
    QTest::newRow("PostgreSQL, a reply past its bound")
        << "PostgreSQL"
        << "SELECT n, repeat('y', 1000) AS y FROM generate_series(1, 2000) AS n" << full;
    QTest::newRow("MySQL, a reply past its bound")
        << "MySQL"
        << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 2000) "
           "SELECT x, REPEAT('y', 1000) AS y FROM c"
        << full;
}

// A value past the length a demo value may have, or a reply past the size a
// reply may have, ends the call at once with a message that says so; the
// login goes on.
void TestDemoBridge::valuesAndRepliesKeepToTheirBounds()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, message);
    m_demo->setBounds(CallBound::DefaultSeconds * 1000, 1 << 20);
    const DemoServices services(*m_demo);
    const SqlDemo demo = sqlDemo(kind);
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    QElapsedTimer clock;
    clock.start();
    const std::optional<MatrixResponse> reply = execute(demo.service, token, text, demo.context);
    qInfo("%s: ended after %.2f s", QTest::currentDataTag(), clock.elapsed() / 1000.0);
    QVERIFY(reply);
    QVERIFY(!reply->Success());
    QCOMPARE(reply->Message(), message);
    const std::optional<MatrixResponse> after
        = execute(demo.service, token, QStringLiteral("SELECT 2 AS n"), demo.context);
    QVERIFY(after);
    QVERIFY2(after->Success(), qPrintable(after->Message()));
}

void TestDemoBridge::loginCopiesKeepToTheirMemory_data()
{
    addSqliteDemoRows();
}

// What a login's copy may take is bounded, its tables and its statements'
// sorts alike: a statement that would take it past the bound ends with a
// message that says so, what the login drops is given back, and the login
// goes on.
void TestDemoBridge::loginCopiesKeepToTheirMemory()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, service);
    QFETCH(QString, context);
    const DemoServices services(*m_demo);
    const QString token = moduleToken(login, type);
    QVERIFY(!token.isEmpty());

    // Three blobs of 40 MB: about half of what a copy may take.
    const auto table = [](const char *name) {
        return QStringLiteral("CREATE TEMP TABLE %1 AS WITH RECURSIVE c(x) AS (SELECT 1 UNION "
                              "ALL SELECT x + 1 FROM c WHERE x < 3) "
                              "SELECT zeroblob(40000000) AS b FROM c")
            .arg(QLatin1StringView(name));
    };
    const QString full
        = QStringLiteral("failed: ") + SqliteMemory::boundMessage(SqliteMemory::DefaultBytes);
    const QList<std::pair<QString, QString>> steps {
        { table("first"), QStringLiteral("ok") },
        { table("second"), full },
        { QStringLiteral("SELECT count(*) AS n FROM first"), QStringLiteral("ok: 3") },
        { QStringLiteral("DROP TABLE first"), QStringLiteral("ok") },
        { table("second"), QStringLiteral("ok") },
        // A sort of 400 MB of keys.
        { QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                         "WHERE x < 2000) SELECT length(k) AS n FROM (SELECT printf('%.*c', "
                         "200000, 'a') || x AS k FROM c) ORDER BY k COLLATE NOCASE"),
            full },
        { QStringLiteral("SELECT count(*) AS n FROM second"), QStringLiteral("ok: 3") },
    };
    QStringList met;
    QStringList expected;
    for (const auto &[statement, outcome] : steps) {
        const std::optional<MatrixResponse> reply = execute(service, token, statement, context);
        if (!reply)
            met << QStringLiteral("no reply");
        else if (!reply->Success())
            met << QStringLiteral("failed: ") + reply->Message();
        else if (reply->Tables().isEmpty())
            met << QStringLiteral("ok");
        else
            met << QStringLiteral("ok: ") + reply->Tables().first().value(0, 0).toString();
        met.last().prepend(statement.left(40) + QStringLiteral(" -> "));
        expected << statement.left(40) + QStringLiteral(" -> ") + outcome;
    }
    QCOMPARE(met, expected);
}

// Clients that ask for large replies and take nothing of them are not
// held for: while what the bridge holds for its clients is past a reply's
// bound, the client that has taken nothing the longest is dropped, and a
// client that takes nothing for as long as a statement may run is dropped
// in any case.
void TestDemoBridge::clientsThatTakeNothingAreDropped()
{
    constexpr qint64 ReplyBytes = qint64(24) << 20;
    m_demo->setBounds(CallBound::DefaultSeconds * 1000, ReplyBytes);
    const DemoServices services(*m_demo);
    const SqlDemo demo = sqlDemo(QStringLiteral("DB2"));
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    // A reply of 20 MB: the bridge holds one within the bound, two past it.
    const QByteArray body = QJsonDocument(
        QJsonObject { { QStringLiteral("Type"), demo.service },
            { QStringLiteral("Method"), "Execute" },
            { QStringLiteral("Parameters"),
                QJsonArray {
                    token, "SELECT printf('%.*c', 20000000, 'x') AS v", "N", demo.context } },
            { QStringLiteral("PageSize"),
                -1 } }).toJson(QJsonDocument::Compact);
    const QByteArray request = "POST /api/BridgeMatrix HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;

    QList<int> clients;
    const auto closeClients = qScopeGuard([&] {
        for (const int fd : clients)
            ::close(fd);
    });
    qint64 mostHeld = 0;
    // Until `done`, and for `milliseconds` more.
    const auto watch = [&](const std::function<bool()> &done, int milliseconds) {
        const auto look = [&] {
            QTest::qWait(20);
            mostHeld = std::max(mostHeld, m_demo->http().heldBytes());
        };
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < testTimeout())
            look();
        clock.restart();
        while (clock.elapsed() < milliseconds)
            look();
    };
    for (int i = 0; i < 3; ++i) {
        // A client that reads nothing, with the least room to receive in.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        clients << fd;
        const int room = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_demo->port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(
            ::send(fd, request.constData(), size_t(request.size()), 0), ssize_t(request.size()));
        // Its reply handed over, and more than a second (but less than a
        // statement's time) for it to take any.
        const int before = demoLog.size();
        watch([&] { return demoLog.size() > before; }, 1500);
        QVERIFY2(
            demoLog.size() > before && demoLog.at(before).contains(QLatin1String("-> Success")),
            qPrintable(demoLog.mid(before).join(QLatin1Char('\n'))));
    }
    QVERIFY(QTest::qWaitFor([&] { return m_demo->http().heldBytes() == 0; }, testTimeout()));
    qInfo("held at most %.1f MB for the clients", double(mostHeld) / (1 << 20));
    QVERIFY2(mostHeld > 0, "the replies were not held: the test shows nothing");
    QVERIFY2(mostHeld <= ReplyBytes, qPrintable(QString::number(mostHeld)));
    QCOMPARE(demoLog.filter(QStringLiteral("dropped a client that took nothing")).size(), 3);
}

void TestDemoBridge::stopSignalsEndTheBridgeAndItsServers_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("SIGTERM, DB2") << int(SIGTERM) << "DB2"
                                  << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM "
                                     "c) SELECT count(*) FROM c";
    QTest::newRow("SIGTERM, DB2, long LIKE calls")
        << int(SIGTERM) << "DB2"
        << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) AS n "
           "FROM c WHERE printf('%.*c', 8000000 + x % 2, 'a') LIKE "
           "'%' || replace(printf('%.*c', 32, 'x'), 'x', 'a_a') || 'b'";
    QTest::newRow("SIGTERM, PostgreSQL") << int(SIGTERM) << "PostgreSQL"
                                         << "SELECT pg_sleep(600)";
    QTest::newRow("SIGKILL, PostgreSQL") << int(SIGKILL) << "PostgreSQL"
                                         << "SELECT pg_sleep(600)";
    QTest::newRow("SIGKILL, MySQL") << int(SIGKILL) << "MySQL"
                                    << "SELECT SLEEP(600)";
}

// The bridge, with servers of its own, told to stop or killed while a
// statement runs: it ends (within a few seconds when told), and nothing it
// started runs on or leaves a folder behind, its servers' or its own
// temporary ones.
void TestDemoBridge::stopSignalsEndTheBridgeAndItsServers()
{
    QFETCH(int, signal);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    BridgeProgram program;
    QVERIFY(program.start({}, true, temporary.path()));
    const pid_t bridge = pid_t(program.process().processId());
    const QStringList folders = serverFolders(descendantsOf(bridge));
    QCOMPARE(folders.size(), 2);
    for (const QString &folder : folders)
        QVERIFY2(QDir(folder).exists(), qPrintable(folder));

    const SqlDemo demo = sqlDemo(kind);
    const QString token = moduleToken(demo.login, demo.type);
    QVERIFY(!token.isEmpty());
    const int before = m_delegate->completed;
    const auto settle = qScopeGuard([&] {
        program.end();
        (void)waitUntil([&] { return m_delegate->completed > before; });
        AlertCenter::instance()->dismissAll();
    });
    const std::shared_ptr<Pending> running = send(demo.service, token, text, demo.context);
    QTest::qWait(1000);
    QVERIFY(!running->answered());

    const QList<pid_t> processes = descendantsOf(bridge);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(bridge, signal), 0);
    QVERIFY(program.process().waitForFinished(testTimeout()));
    const qint64 stopped = clock.elapsed();
    // The call under way ends, one way or the other.
    QVERIFY(waitUntil([&] { return m_delegate->completed > before; }));
    AlertCenter::instance()->dismissAll();
    QVERIFY(waitUntil([&] {
        return std::none_of(processes.cbegin(), processes.cend(), runs)
            && std::none_of(folders.cbegin(), folders.cend(),
                [](const QString &folder) { return QFileInfo::exists(folder); })
            && QDir(temporary.path()).isEmpty();
    }));
    qInfo("%s: the bridge ended %.2f s after the signal, what it started %.2f s after",
        QTest::currentDataTag(), stopped / 1000.0, clock.elapsed() / 1000.0);
    if (signal == SIGTERM) {
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }
}

QTEST_MAIN(TestDemoBridge)
#include "tst_demobridge.moc"
