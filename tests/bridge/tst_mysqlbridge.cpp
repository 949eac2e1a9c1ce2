/*
 * Runs the MySQL side of the bridge end to end against a real MariaDB server. initTestCase builds
 * the mysqlbridge fixture: two tables, one oddly named table, a view, a procedure, a function and
 * a trigger. The first init starts one DemoBridge with a MySqlDemoService over it, logs in to the
 * bridge and to MySQL, and keeps both tokens; every init puts them back on BridgeCaller. Each test
 * sends calls through the private call helper, which waits for BridgeCaller's callback, then
 * checks the reply's tables, columns, pages, messages and alerts. catalogueCalls feeds both the
 * catalogue rows and the collation test.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Filter.h"
#include "bridge/MD5.h"
#include "bridge/RequestTable.h"
#include "bridge/Server.h"
#include "bridge/Sort.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoDatabase.h"
#include "demo/mysql/MySqlDemoService.h"
#include "demo/mysql/MySqlNames.h"
#include "platform/AlertCenter.h"
#include "support/FreshAppRoot.h"
#include "support/SilentDelegate.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"

#include <QJsonArray>
#include <QNetworkProxy>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <optional>

namespace {

// The fixture's database. The statements in initTestCase and several expected MariaDB messages
// spell "mysqlbridge" out in full, so they must change together with this value.
const QString Schema = QStringLiteral("mysqlbridge");
// A table name that would end the statement and start a comment if it were
// pasted into SQL unquoted.
const QString OddTable = QStringLiteral("odd`name;--");

// One filter row of a page request, as the data rows write it. An empty andOr marks a first
// condition. A null value, as in the "no value" paging row, is expected to match the item whose
// price is NULL.
struct Condition
{
    QString andOr;
    QString column;
    QString op;
    QString value; // null: no value
};
using Conditions = QList<Condition>;
using Sorting = QList<QPair<QString, bool>>;

// Keeps the table's column order, so comparing the result with an expected list checks order as
// well as names.
QStringList columnNames(const ResponseTable &table)
{
    QStringList names;
    for (const ResponseColumn &column : table.Columns())
        names << column.Name();
    return names;
}

// Turns each value into its text, so ids read back as numbers compare with strings like "1". An
// invalid QVariant, as NULL arrives, becomes an empty string.
QStringList textsOf(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts << value.toString();
    return texts;
}

// The request values of a paged call that asks for one page of a table,
// filtered and sorted.
QVariantMap pageRequest(
    qint64 page, qint64 pageSize, const Conditions &filters, const Sorting &sorts)
{
    // The request table is named Browse whatever method is called. The collation test also sends
    // this request with Columns and GetAllUsers.
    RequestTable asked;
    asked.setName(QStringLiteral("Browse"));
    asked.setPage(page);
    asked.setPageSize(pageSize);
    QList<Filter> filterList;
    for (const Condition &condition : filters) {
        Filter filter;
        // An empty andOr is sent as a null string rather than an empty one, so a first condition
        // carries no joining word at all.
        filter.setAndOr(condition.andOr.isEmpty() ? QString() : condition.andOr);
        filter.setColumn(condition.column);
        filter.setOperator(condition.op);
        // A null value stays null here, which is how a filter without a value reaches the bridge.
        filter.setValue(condition.value);
        filterList << filter;
    }
    asked.setFilters(filterList);
    QList<Sort> sortList;
    for (const auto &[column, ascending] : sorts)
        sortList << Sort(column, ascending);
    asked.setSorts(sortList);
    // The page size goes both at the top level and inside the table. A size of -1 asks for every
    // row: the "every row" paging row gets all five names on page 1 of 1.
    return { { "PageSize", pageSize },
        { "Tables", QVariant::fromValue(QList<RequestTable> { asked }) } };
}

// The catalogue calls of the MySQL screens on the fixture: each one's
// service, method and parameters, the columns the screens read and the first
// column's values (exactly, or among others).
struct CatalogueCall
{
    // Serves as the QTest data tag and in failure messages; it is a C string because QTest::newRow
    // takes one.
    const char *name;
    QString service;
    QString method;
    QVariantList parameters;
    // Expected column names, in the order the reply must list them.
    QStringList columns;
    // Expected values of the first column in `columns`.
    QStringList keys;
    // When true, the first column must equal `keys` in order and length; when false, each key only
    // has to appear among the values.
    bool exact;
};

QList<CatalogueCall> catalogueCalls()
{
    // The parameter list of calls that take only the schema name.
    const QVariantList schema { Schema };
    const QStringList tableColumns { "COLUMN_NAME", "TABLE_NAME", "ORDINAL_POSITION",
        "COLUMN_TYPE", "DATA_TYPE", "CHARACTER_MAXIMUM_LENGTH", "NUMERIC_PRECISION",
        "NUMERIC_SCALE", "IS_NULLABLE", "IS_PRIMARYKEY", "COLUMN_KEY", "EXTRA", "COLUMN_DEFAULT",
        "CHARACTER_SET_NAME", "COLLATION_NAME", "COLUMN_COMMENT" };
    const QStringList indexes { "INDEX_NAME", "TABLE_NAME", "NON_UNIQUE", "INDEX_TYPE",
        "COLUMN_NAMES", "INDEX_COMMENT" };
    const QStringList indexColumns { "COLUMN_NAME", "INDEX_NAME", "TABLE_NAME", "SEQ_IN_INDEX",
        "COLLATION", "SUB_PART", "NULLABLE", "NON_UNIQUE" };
    const QStringList triggers { "TRIGGER_NAME", "EVENT_OBJECT_TABLE", "ACTION_TIMING",
        "EVENT_MANIPULATION", "ACTION_ORDER", "CREATED", "DEFINER" };
    const QStringList routines { "SPECIFIC_NAME", "ROUTINE_NAME", "ROUTINE_TYPE", "DTD_IDENTIFIER",
        "SQL_DATA_ACCESS", "SECURITY_TYPE", "IS_DETERMINISTIC", "DEFINER", "CREATED",
        "LAST_ALTERED", "ROUTINE_COMMENT" };
    const QStringList arguments { "PARAMETER_NAME", "SPECIFIC_NAME", "ORDINAL_POSITION",
        "PARAMETER_MODE", "DATA_TYPE", "DTD_IDENTIFIER", "ROUTINE_TYPE" };
    const QStringList tables { "TABLE_NAME", "TABLE_SCHEMA", "ENGINE", "TABLE_ROWS", "DATA_LENGTH",
        "INDEX_LENGTH", "AUTO_INCREMENT", "CREATE_TIME", "UPDATE_TIME", "TABLE_COLLATION",
        "TABLE_COMMENT" };

    QList<CatalogueCall> calls;
    // The databases and users rows are not exact, so other databases or accounts on the server do
    // not fail them.
    calls.append({ "databases", "Database", "Databases", QVariantList(),
        QStringList { "SCHEMA_NAME", "DEFAULT_CHARACTER_SET_NAME", "DEFAULT_COLLATION_NAME" },
        QStringList { "demo", Schema }, false });
    calls.append({ "users", "User", "GetAllUsers", QVariantList(),
        QStringList { "USER", "HOST", "PLUGIN", "PASSWORD_EXPIRED", "MAX_USER_CONNECTIONS" },
        QStringList { "demo", "reporting" }, false });
    // The three fixture tables, expected in name order, the odd name last.
    calls.append({ "tables", "Table", "Tables", schema, tables,
        QStringList { "items", "lines", OddTable }, true });
    calls.append({ "the demo database's tables", "Table", "Tables",
        QVariantList { MySqlDemoDatabase::name() }, tables,
        QStringList { "customers", "orders", "products" }, true });
    calls.append({ "table columns", "Table", "Columns", QVariantList { "items", Schema },
        tableColumns, QStringList { "id", "name", "price" }, true });
    // Browse of lines without paging properties: its first column holds the ids 1 and 2 of the two
    // rows initTestCase inserts.
    calls.append({ "browse", "Table", "Browse", QVariantList { "lines", Schema },
        QStringList { "id", "item_id", "quantity" }, QStringList { "1", "2" }, true });
    // PRIMARY comes from the items table's primary key and ux_items_name from its UNIQUE KEY
    // clause.
    calls.append({ "table indexes", "Table", "Indexes", QVariantList { "items", Schema }, indexes,
        QStringList { "PRIMARY", "ux_items_name" }, true });
    calls.append({ "table index columns", "Table", "IndexColumns",
        QVariantList { "ux_items_name", "items", Schema }, indexColumns, QStringList { "name" },
        true });
    // The expected order chk, fk, PRIMARY puts the upper-case name last, so the order ignores
    // case.
    calls.append({ "constraints", "Table", "Constraints", QVariantList { "lines", Schema },
        QStringList { "CONSTRAINT_NAME", "CONSTRAINT_TYPE", "TABLE_NAME", "REFERENCED_TABLE_NAME",
            "UPDATE_RULE", "DELETE_RULE", "CHECK_CLAUSE" },
        QStringList { "chk_lines_quantity", "fk_lines_item", "PRIMARY" }, true });
    calls.append({ "constraint columns", "Table", "ConstraintColumns",
        QVariantList { "fk_lines_item", "lines", Schema },
        QStringList { "COLUMN_NAME", "CONSTRAINT_NAME", "TABLE_NAME", "ORDINAL_POSITION",
            "REFERENCED_TABLE_SCHEMA", "REFERENCED_TABLE_NAME", "REFERENCED_COLUMN_NAME" },
        QStringList { "item_id" }, true });
    calls.append({ "table triggers", "Table", "Triggers", QVariantList { "items", Schema },
        triggers, QStringList { "items_trim" }, true });
    // Grouped by table, items before lines. PRIMARY appears twice, once per table, so the exact
    // compare also checks that duplicates are kept.
    calls.append({ "database indexes", "Database", "Indexes", schema, indexes,
        QStringList { "PRIMARY", "ux_items_name", "fk_lines_item", "PRIMARY" }, true });
    // The lines table's primary key has the single column id.
    calls.append({ "database index columns", "Database", "IndexColumns",
        QVariantList { "PRIMARY", "lines", Schema }, indexColumns, QStringList { "id" }, true });
    calls.append({ "database triggers", "Database", "Triggers", schema, triggers,
        QStringList { "items_trim" }, true });
    calls.append({ "views", "View", "Views", schema,
        QStringList { "TABLE_NAME", "TABLE_SCHEMA", "IS_UPDATABLE", "CHECK_OPTION",
            "SECURITY_TYPE", "DEFINER", "ALGORITHM" },
        QStringList { "cheap_items" }, true });
    calls.append({ "view columns", "View", "Columns", QVariantList { "cheap_items", Schema },
        tableColumns, QStringList { "id", "name" }, true });
    calls.append({ "procedures", "Procedure", "Procedures", schema, routines,
        QStringList { "add_item" }, true });
    calls.append({ "functions", "Function", "Functions", schema, routines,
        QStringList { "item_price" }, true });
    // The Function service asked for Procedures still answers the procedure, with the routine
    // columns.
    calls.append({ "procedures, asked of the function service", "Function", "Procedures", schema,
        routines, QStringList { "add_item" }, true });
    calls.append(
        { "procedure arguments", "Procedure", "Arguments", QVariantList { "add_item", Schema },
            arguments, QStringList { "p_name", "p_price" }, true });
    // Only the input argument p_id is expected; the function's RETURNS value is not listed as an
    // argument.
    calls.append({ "function arguments, without the result", "Function", "Arguments",
        QVariantList { "item_price", Schema }, arguments, QStringList { "p_id" }, true });
    // An exact compare against an empty list: asking the Procedure service for a function's
    // arguments must answer a table with the columns and no rows.
    calls.append({ "a function's arguments asked as a procedure's", "Procedure", "Arguments",
        QVariantList { "item_price", Schema }, arguments, QStringList {}, true });
    return calls;
}

} // namespace

// Registers the test-data types so QTest::addColumn and QFETCH can store Conditions and Sorting in
// data rows.
Q_DECLARE_METATYPE(Conditions)
Q_DECLARE_METATYPE(Sorting)

class TestMySqlBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void login_data();
    void login();
    void catalogue_data();
    void catalogue();
    void paging_data();
    void paging();
    void everyCallAnswersInEachCollation_data();
    void everyCallAnswersInEachCollation();
    void script_data();
    void script();
    void serversOwnViewsAreScripted_data();
    void serversOwnViewsAreScripted();
    void execute_data();
    void execute();
    void valuesKeepTheirKind();
    void hostileInput_data();
    void hostileInput();
    void refusedCallers_data();
    void refusedCallers();
    void demoBridgeRunsItsOwnServer();

private:
    // Logs `bridge` in with the standard demo credentials and waits. It returns true once any
    // reply arrives, success or not, and false if waitUntil gives up first.
    bool logInToBridge(Bridge &bridge, quint16 port);
    // Returns the login's reply, or null if none came in time. On success it also installs the new
    // app token on BridgeCaller.
    BridgeResponsePtr logInToMySql(const QString &user, const QString &password,
        const QString &host = QStringLiteral("127.0.0.1"),
        const QString &charset = QStringLiteral("utf8mb4"));
    // By default PageSize -1 asks for every row, which the catalogue checks rely on for a single
    // page.
    BridgeResponsePtr call(const QString &service, const QString &method,
        const QVariantList &parameters, const QVariantMap &properties = { { "PageSize", -1 } });
    // How many items the fixture table holds, read as the administrator.
    int itemCount();
    // Calls `asked` and compares its answer with what it should be.
    void verifyCatalogue(const CatalogueCall &asked);

    // Renewed in each init, so every test starts from a fresh app root.
    FreshAppRoot m_appRoot;
    // Obtained from MariaDbServer::shared; nothing in this class deletes it.
    MariaDbServer *m_server = nullptr;
    // Created in init and reset in cleanup, so each test gets its own delegate and preferences.
    std::unique_ptr<OstradaAppDelegate> m_app;
    // Created once by the first init and kept until cleanupTestCase, so every test talks to the
    // same in-process bridge.
    std::unique_ptr<DemoBridge> m_demo;
    // Built over *m_demo and *m_server, so it is destroyed before m_demo.
    std::unique_ptr<MySqlDemoService> m_mysql;
    // Points at m_demo's port once logged in; init hands it to BridgeCaller before each test.
    Bridge m_bridge;
    // The shared tokens saved by the first init and restored by every later one, which undoes a
    // test that logged in again or replaced a token.
    QString m_bridgeToken;
    QString m_appToken;
    // The login that the collations test leaves in one collation after
    // another.
    QString m_collationToken;
    // Passed to every BridgeCaller call made here.
    SilentDelegate m_delegate;
};

void TestMySqlBridge::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_mysqlbridge"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // The app root must be set up before any test runs; init later only renews it.
    QVERIFY(m_appRoot.setUp());
    registerModules();
    QString error;
    // The shared server fills `error` when it cannot be had, and the message is shown on failure.
    m_server = MariaDbServer::shared(&error);
    QVERIFY2(m_server, qPrintable(error));
    // The statements below paste this name into SQL as it is, so the odd table exists under its
    // exact name only if qualified quotes it. The script test later expects that exact name.
    const QString odd = MySqlNames::qualified(Schema, OddTable);
    // The order matters. The database is dropped first so reruns start empty. items comes before
    // lines for the foreign key. The five items get ids 1 to 5 in insert order, which the paging
    // rows rely on, with spring's price NULL. Both lines rows point at existing items and have
    // quantities above zero, which the check requires. The view keeps items priced under 1, so
    // bolt, nut and washer. The lines comment holds escaped quotes and raw bytes that
    // valuesKeepTheirKind reads back.
    QVERIFY2(m_server->runAsAdmin(
                 {
                     "DROP DATABASE IF EXISTS mysqlbridge",
                     "CREATE DATABASE mysqlbridge CHARACTER SET utf8mb4",
                     "CREATE TABLE mysqlbridge.items (id INT AUTO_INCREMENT PRIMARY KEY, "
                     "name VARCHAR(40) NOT NULL, price DECIMAL(8,2) NULL, "
                     "UNIQUE KEY ux_items_name (name))",
                     "CREATE TABLE mysqlbridge.lines (id INT AUTO_INCREMENT PRIMARY KEY, "
                     "item_id INT NOT NULL, quantity INT NOT NULL, "
                     "CONSTRAINT fk_lines_item FOREIGN KEY (item_id) "
                     "REFERENCES mysqlbridge.items (id), "
                     "CONSTRAINT chk_lines_quantity CHECK (quantity > 0)) "
                     "COMMENT 'Lines \\\"quoted\\\" \x01 \xE2\x82\xAC'",
                     "CREATE TABLE " + odd + " (`we'ird` INT, note VARCHAR(20))",
                     "INSERT INTO mysqlbridge.items (name, price) VALUES ('bolt', 0.25), "
                     "('nut', 0.10), ('washer', 0.05), ('gear', 12.50), ('spring', NULL)",
                     "INSERT INTO mysqlbridge.lines (item_id, quantity) VALUES (1, 100), (4, 2)",
                     "INSERT INTO " + odd + " VALUES (7, CONCAT('\xF0\x9F\x98\x80', CHAR(1)))",
                     "CREATE VIEW mysqlbridge.cheap_items AS SELECT id, name "
                     "FROM mysqlbridge.items WHERE price < 1",
                     "CREATE PROCEDURE mysqlbridge.add_item(IN p_name VARCHAR(40), "
                     "IN p_price DECIMAL(8,2)) "
                     "INSERT INTO mysqlbridge.items (name, price) VALUES (p_name, p_price)",
                     "CREATE FUNCTION mysqlbridge.item_price(p_id INT) RETURNS DECIMAL(8,2) "
                     "READS SQL DATA RETURN (SELECT price FROM mysqlbridge.items WHERE id = p_id)",
                     "CREATE TRIGGER mysqlbridge.items_trim BEFORE INSERT ON mysqlbridge.items "
                     "FOR EACH ROW SET NEW.name = TRIM(NEW.name)",
                 },
                 &error),
        qPrintable(error));
}

void TestMySqlBridge::init()
{
    // Each test gets a renewed app root, delegate and preferences, while the bridge, its logins
    // and the MariaDB fixture carry over between tests.
    QVERIFY(m_appRoot.renew());
    m_app = std::make_unique<OstradaAppDelegate>();
    m_app->setCurrentPreferences(new Preferences);
    // Alerts left from earlier work are cleared, so login's alert checks only see what the test
    // itself raises.
    AlertCenter::instance()->dismissAll();
    // One bridge, one bridge login and one MySQL login serve every test;
    // a test that logs in again or elsewhere changes the tokens for itself.
    if (!m_demo) {
        m_demo = std::make_unique<DemoBridge>();
        // The test stops here if the bridge could not listen, before any login is tried.
        QVERIFY(m_demo->isListening());
        m_mysql = std::make_unique<MySqlDemoService>(*m_demo, *m_server);
        QVERIFY(logInToBridge(m_bridge, m_demo->port()));
        // logInToBridge's callback leaves the token on BridgeCaller; it is saved here so every
        // later init can restore it.
        m_bridgeToken = BridgeCaller::Token();
        const BridgeResponsePtr login = logInToMySql("demo", "mysql-demo");
        QVERIFY(login && login->singleResponse()->Success());
        // Read back after logInToMySql's callback installed it on success.
        m_appToken = BridgeCaller::AppToken();
    }
    // Reinstalled before every test, because refusedCallers replaces both tokens, and login,
    // execute and the collation test log in again.
    BridgeCaller::setBridgeUrl(&m_bridge);
    BridgeCaller::setToken(m_bridgeToken);
    BridgeCaller::setAppToken(m_appToken);
}

void TestMySqlBridge::cleanup()
{
    // Cleared again so a test's alerts do not leak into the next one's checks.
    AlertCenter::instance()->dismissAll();
    m_app.reset();
}

void TestMySqlBridge::cleanupTestCase()
{
    // m_mysql was built over *m_demo, so it goes first.
    m_mysql.reset();
    m_demo.reset();
}

bool TestMySqlBridge::logInToBridge(Bridge &bridge, quint16 port)
{
    // The same standard demo data supplies the bridge login here and the MySQL login found in
    // demoBridgeRunsItsOwnServer.
    const DemoData data = DemoData::standard();
    bridge.setServer(QStringLiteral("127.0.0.1"));
    bridge.setPort(int(port));
    bridge.setTimeout(30);
    bridge.setUserid(data.user);
    // The password travels as its MD5 digest, never as plain text.
    bridge.setPassword(MD5(data.password));
    bool loggedIn = false;
    // The callback writes a local captured by reference; waitUntil keeps events running until it
    // is set or time runs out.
    BridgeCaller::GetToken(
        &bridge, &m_delegate, this, [&loggedIn](const BridgeResponsePtr &) { loggedIn = true; });
    return waitUntil([&loggedIn] { return loggedIn; });
}

BridgeResponsePtr TestMySqlBridge::logInToMySql(
    const QString &user, const QString &password, const QString &host, const QString &charset)
{
    Server server;
    server.setServer(host);
    server.setPort(3306);
    server.setUser(user);
    // An empty password is sent as a null string without encryption. The "no password" login row
    // expects MariaDB to report "using password: NO" for it.
    server.setPassword(password.isEmpty() ? QString() : CryptoHelper::encrypt(password));
    // The character set travels in the Server's database field: the login rows send latin1,
    // nothing and an unknown set this way.
    server.setDatabase(charset);
    BridgeResponsePtr reply;
    // The reply is kept whether or not the login worked; only a successful one replaces the app
    // token.
    BridgeCaller::GetMySqlToken(&server, &m_delegate, this, [&reply](const BridgeResponsePtr &r) {
        reply = r;
        // As the server list does with the login's answer.
        if (r->singleResponse() && r->singleResponse()->Success())
            BridgeCaller::setAppToken(r->singleResponse()->Rows().value(0).toString());
    });
    // A null reply tells the caller that nothing came back before waitUntil gave up.
    return waitUntil([&reply] { return reply != nullptr; }) ? reply : nullptr;
}

BridgeResponsePtr TestMySqlBridge::call(const QString &service, const QString &method,
    const QVariantList &parameters, const QVariantMap &properties)
{
    // A local copy is passed on, so the caller's parameter list is never handed to InvokeAppMatrix
    // itself.
    QVariantList list = parameters;
    BridgeResponsePtr reply;
    // The service name, such as "Table" or "Script", is mapped to the demo service's type; the
    // method and parameters go through as given.
    BridgeCaller::InvokeAppMatrix(MySqlDemoService::serviceType(service), method, properties, list,
        &m_delegate, this, [&reply](const BridgeResponsePtr &r) { reply = r; });
    return waitUntil([&reply] { return reply != nullptr; }) ? reply : nullptr;
}

int TestMySqlBridge::itemCount()
{
    // The helper's own connection name, removed again before returning, so it never clashes with
    // the collation data's connection.
    const QString name = QStringLiteral("tst_mysqlbridge-admin");
    QString error;
    // Any failure to connect or to count returns -1, which then fails hostileInput's comparison
    // with 5.
    if (!m_server->connect(name, m_server->adminUser(), m_server->adminPassword(), Schema, &error))
        return -1;
    int count = -1;
    {
        QSqlQuery query(QSqlDatabase::database(name, false));
        // The table name is unqualified because the connection opens in Schema. This reads through
        // the administrator, past the bridge.
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM items")) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

void TestMySqlBridge::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("refusal"); // null: logged in

    const QString demo = QStringLiteral("demo");
    const QString right = QStringLiteral("mysql-demo");
    // A null refusal marks rows where the login must succeed.
    QTest::newRow("the demo login") << demo << right << "127.0.0.1"
                                    << "utf8mb4" << QString();
    // The same login through "localhost" and with latin1 must also succeed.
    QTest::newRow("localhost, latin1") << demo << right << "localhost"
                                       << "latin1" << QString();
    // An empty character set still logs in.
    QTest::newRow("no character set") << demo << right << "127.0.0.1"
                                      << "" << QString();
    // The refusals are MariaDB's texts word for word, so a change in the server's wording fails
    // these rows.
    QTest::newRow("a wrong password")
        << demo << "mysql-dem0"
        << "127.0.0.1"
        << "utf8mb4"
        << "Access denied for user 'demo'@'localhost' (using password: YES)";
    QTest::newRow("no password")
        << demo << ""
        << "127.0.0.1"
        << "utf8mb4"
        << "Access denied for user 'demo'@'localhost' (using password: NO)";
    QTest::newRow("an unknown user")
        << "nobody" << right << "127.0.0.1"
        << "utf8mb4"
        << "Access denied for user 'nobody'@'localhost' (using password: YES)";
    // A host other than the local one is refused by the demo service with its own message, not by
    // MariaDB.
    QTest::newRow("another host") << demo << right << "db.example.com"
                                  << "utf8mb4" << MySqlDemoService::foreignHostMessage();
    // An unknown character set reaches MariaDB, and its refusal comes back unchanged.
    QTest::newRow("an unknown character set") << demo << right << "127.0.0.1"
                                              << "klingon"
                                              << "Unknown character set: 'klingon'";
}

// MariaDB itself checks the login, and its own refusal reaches the user.
void TestMySqlBridge::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(QString, charset);
    QFETCH(QString, refusal);
    const BridgeResponsePtr reply = logInToMySql(user, password, host, charset);
    QVERIFY(reply && reply->singleResponse());
    // The login must succeed exactly when no refusal is expected.
    QCOMPARE(reply->singleResponse()->Success(), refusal.isNull());
    if (refusal.isNull()) {
        // The session recorded for the new token must have serverType 1 and the user asked for;
        // refusedCallers shows that a session of type 2 is turned away.
        const DemoBridge::Session *session = m_demo->session(BridgeCaller::AppToken());
        QVERIFY(session);
        QCOMPARE(session->serverType, 1);
        QCOMPARE(session->user, user);
        QVERIFY(alertTexts().isEmpty());
        // The new login can answer a catalogue call at once.
        const BridgeResponsePtr databases = call("Database", "Databases", {});
        QVERIFY(databases && databases->matrixResponse()->Success());
    } else {
        // The refusal is checked verbatim; the lines after check that no token was replaced and
        // that one localized error alert was raised.
        QCOMPARE(reply->singleResponse()->Message(), refusal);
        // The earlier login's token stays in place.
        QCOMPARE(BridgeCaller::AppToken(), m_appToken);
        QCOMPARE(alertTexts(), QStringList { LocalizedStrings::Error() + ": " + refusal });
    }
}

void TestMySqlBridge::catalogue_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("keys"); // the first column's values
    QTest::addColumn<bool>("exact"); // else the keys are among others
    // The rows come from catalogueCalls, each tagged with its name.
    for (const CatalogueCall &call : catalogueCalls())
        QTest::newRow(call.name) << call.service << call.method << call.parameters << call.columns
                                 << call.keys << call.exact;
}

// Each catalogue call of the MySQL screens answers one table, named after
// the method, with the columns the screens read, on one page when every
// row is asked for.
void TestMySqlBridge::catalogue()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, keys);
    QFETCH(bool, exact);
    // The name is rebuilt from the data tag, which stays valid for the rest of the test function.
    verifyCatalogue(
        { QTest::currentDataTag(), service, method, parameters, columns, keys, exact });
}

void TestMySqlBridge::verifyCatalogue(const CatalogueCall &asked)
{
    // Sent with the default properties, so every row is asked for.
    const BridgeResponsePtr reply = call(asked.service, asked.method, asked.parameters);
    QVERIFY(reply && reply->matrixResponse());
    // The message names the call, so a failure inside the collation test's loop shows which
    // catalogue call broke.
    QVERIFY2(reply->matrixResponse()->Success(),
        qPrintable(QStringLiteral("%1: %2").arg(
            QLatin1String(asked.name), reply->matrixResponse()->Message())));
    // Exactly one table comes back, named after the method, holding every row on page 1 of 1.
    QCOMPARE(reply->matrixResponse()->Tables().size(), 1);
    const ResponseTable &table = reply->matrixResponse()->Tables().first();
    QCOMPARE(table.Name(), asked.method);
    QCOMPARE(table.CurrentPage(), 1u);
    QCOMPARE(table.TotalPages(), 1u);
    QCOMPARE(columnNames(table), asked.columns);
    // The expected keys are read from the first of the expected columns.
    const QStringList found = textsOf(table.GetRowsForColumn(asked.columns.first()));
    if (asked.exact) {
        QCOMPARE(found, asked.keys);
    } else {
        for (const QString &key : asked.keys)
            QVERIFY2(found.contains(key), qPrintable(key));
    }
}

void TestMySqlBridge::paging_data()
{
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<Conditions>("filters");
    QTest::addColumn<Sorting>("sorts");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("currentPage");
    QTest::addColumn<int>("totalPages");

    // No sort, so items come in id order. With page size 2, the five items fill 3 pages, and page
    // 1 holds bolt and nut.
    QTest::newRow("the first page") << qint64(1) << qint64(2) << Conditions() << Sorting()
                                    << QStringList { "bolt", "nut" } << 1 << 3;
    // Page 3 of 3 holds only the fifth item, spring.
    QTest::newRow("the last page") << qint64(3) << qint64(2) << Conditions() << Sorting()
                                   << QStringList { "spring" } << 3 << 3;
    // Page 9 of a 3-page result answers the last page and reports 3 as the current page.
    QTest::newRow("past the last page") << qint64(9) << qint64(2) << Conditions() << Sorting()
                                        << QStringList { "spring" } << 3 << 3;
    QTest::newRow("every row") << qint64(1) << qint64(-1) << Conditions() << Sorting()
                               << QStringList { "bolt", "nut", "washer", "gear", "spring" } << 1
                               << 1;
    // Price falling: gear at 12.50, then bolt at 0.25. spring's NULL price does not reach the
    // first page.
    QTest::newRow("sorted by price, falling")
        << qint64(1) << qint64(2) << Conditions() << Sorting { { "price", false } }
        << QStringList { "gear", "bolt" } << 1 << 3;
    // Price rising puts spring's NULL first, then washer 0.05, nut 0.10, bolt 0.25 and gear 12.50.
    // No two prices are equal, so the falling name sort never breaks a tie.
    QTest::newRow("sorted by two columns")
        << qint64(1) << qint64(-1) << Conditions()
        << Sorting { { "price", true }, { "name", false } }
        << QStringList { "spring", "washer", "nut", "bolt", "gear" } << 1 << 1;
    // Only "nut" holds a "u" among bolt, nut, washer, gear and spring.
    QTest::newRow("contains") << qint64(1) << qint64(10)
                              << Conditions { { "", "name", "Contains", "u" } } << Sorting()
                              << QStringList { "nut" } << 1 << 1;
    // Only bolt holds an "o", so the other four remain, in id order.
    QTest::newRow("not contains") << qint64(1) << qint64(10)
                                  << Conditions { { "", "name", "Not Contains", "o" } }
                                  << Sorting() << QStringList { "nut", "washer", "gear", "spring" }
                                  << 1 << 1;
    // No name holds a percent sign, so the empty result shows "%" is matched as itself rather than
    // as a LIKE wildcard.
    QTest::newRow("a wildcard is a plain character")
        << qint64(1) << qint64(10) << Conditions { { "", "name", "Contains", "%" } } << Sorting()
        << QStringList {} << 1 << 1;
    // Greater than 0.1 leaves bolt and gear. nut at exactly 0.10 is not greater, and spring's NULL
    // matches no comparison.
    QTest::newRow("greater than") << qint64(1) << qint64(10)
                                  << Conditions { { "", "price", "Greater Than", "0.1" } }
                                  << Sorting() << QStringList { "bolt", "gear" } << 1 << 1;
    // At most 0.25 gives bolt, nut and washer; "And not nut" then leaves bolt and washer.
    QTest::newRow("less than or equal, and")
        << qint64(1) << qint64(10)
        << Conditions { { "", "price", "Less Than or Equal To", "0.25" },
               { "And", "name", "Not Equal To", "nut" } }
        << Sorting() << QStringList { "bolt", "washer" } << 1 << 1;
    // Either name matches, and the rows come in id order: nut (2), then gear (4).
    QTest::newRow("or") << qint64(1) << qint64(10)
                        << Conditions { { "", "name", "Equal To", "nut" },
                               { "Or", "name", "Equal To", "gear" } }
                        << Sorting() << QStringList { "nut", "gear" } << 1 << 1;
    // An equality filter with a null value matches the NULL price, so only spring.
    QTest::newRow("no value") << qint64(1) << qint64(10)
                              << Conditions { { "", "price", "Equal To", QString() } } << Sorting()
                              << QStringList { "spring" } << 1 << 1;
    // Under 1 gives bolt, nut and washer (spring's NULL is excluded). Sorted by name with one row
    // per page, that is 3 pages, and page 2 holds nut.
    QTest::newRow("filtered, then paged")
        << qint64(2) << qint64(1) << Conditions { { "", "price", "Less Than", "1" } }
        << Sorting { { "name", true } } << QStringList { "nut" } << 2 << 3;
}

// A browsed table is paged, filtered and sorted as the request asks, and
// the reply says which page of how many it holds.
void TestMySqlBridge::paging()
{
    QFETCH(qint64, page);
    QFETCH(qint64, pageSize);
    QFETCH(Conditions, filters);
    QFETCH(Sorting, sorts);
    QFETCH(QStringList, names);
    QFETCH(int, currentPage);
    QFETCH(int, totalPages);

    // The same request shape, built by pageRequest, carries page, size, filters and sorts.
    const QVariantMap properties = pageRequest(page, pageSize, filters, sorts);
    const BridgeResponsePtr reply
        = call(QStringLiteral("Table"), QStringLiteral("Browse"), { "items", Schema }, properties);
    QVERIFY(reply && reply->matrixResponse());
    QVERIFY2(reply->matrixResponse()->Success(), qPrintable(reply->matrixResponse()->Message()));
    const ResponseTable &table = reply->matrixResponse()->Tables().first();
    // Names are compared in order, so the sort and the page's slice are both checked.
    QCOMPARE(textsOf(table.GetRowsForColumn(QStringLiteral("name"))), names);
    QCOMPARE(table.CurrentPage(), quint64(currentPage));
    QCOMPARE(table.TotalPages(), quint64(totalPages));

    // Another page of the same query keeps its identifier.
    const BridgeResponsePtr nextPage = call(QStringLiteral("Table"), QStringLiteral("Browse"),
        { "items", Schema }, pageRequest(page + 1, pageSize, filters, sorts));
    QVERIFY(nextPage && nextPage->matrixResponse()->Success());
    // Checked as non-empty first, so the equality below cannot pass with two empty identifiers.
    QVERIFY(!reply->matrixResponse()->Id().isEmpty());
    QCOMPARE(nextPage->matrixResponse()->Id(), reply->matrixResponse()->Id());
}

void TestMySqlBridge::everyCallAnswersInEachCollation_data()
{
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QString>("change");
    QStringList collations;
    // Its own connection name, removed once the collations are read.
    const QString name = QStringLiteral("tst_mysqlbridge-collations");
    QString error;
    QVERIFY2(
        m_server->connect(name, m_server->adminUser(), m_server->adminPassword(), Schema, &error),
        qPrintable(error));
    {
        QSqlQuery query(QSqlDatabase::database(name, false));
        // Every utf8mb4 collation the server knows, in name order, gives the rows of this test.
        QVERIFY(
            query.exec(QStringLiteral("SELECT COLLATION_NAME FROM information_schema.COLLATIONS "
                                      "WHERE CHARACTER_SET_NAME = 'utf8mb4' "
                                      "ORDER BY COLLATION_NAME")));
        while (query.next())
            collations << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    // At least two collations, or the test would not show that a change of collation is kept.
    QVERIFY(collations.size() > 1);
    // The session's collation gives literals theirs, character_set_client's
    // gives bound values theirs: each in the collation, and both.
    for (const QString &collation : std::as_const(collations)) {
        // Three rows per collation. For utf8mb4_bin they are "utf8mb4_bin", which sets only
        // collation_connection; "utf8mb4_bin, bound values only", which expects utf8mb4_general_ci
        // back; and "utf8mb4_bin, by SET NAMES".
        QTest::newRow(qPrintable(collation))
            << collation
            << QStringLiteral("SET NAMES utf8mb4; SET collation_connection = '%1'").arg(collation);
        QTest::newRow(qPrintable(collation + QStringLiteral(", bound values only")))
            << QStringLiteral("utf8mb4_general_ci")
            << QStringLiteral("SET NAMES utf8mb4 COLLATE %1; "
                              "SET collation_connection = 'utf8mb4_general_ci'")
                   .arg(collation);
        QTest::newRow(qPrintable(collation + QStringLiteral(", by SET NAMES")))
            << collation << QStringLiteral("SET NAMES utf8mb4 COLLATE %1").arg(collation);
    }
}

// A text may leave the session in any utf8mb4 collation, which the bridge
// keeps: Browse (also in the session's database), the users, and pages
// filtered on values of the bridge's own statements still answer in it, and
// so does every catalogue call in one collation of each kind.
void TestMySqlBridge::everyCallAnswersInEachCollation()
{
    QFETCH(QString, collation);
    QFETCH(QString, change);
    // A login of its own, which no other test finds in another collation.
    if (m_collationToken.isEmpty()) {
        const BridgeResponsePtr login = logInToMySql("demo", "mysql-demo");
        QVERIFY(login && login->singleResponse()->Success());
        m_collationToken = BridgeCaller::AppToken();
    }
    BridgeCaller::setAppToken(m_collationToken);
    // The change runs as statements ("S") in Schema and, having no rows to change, reports "0 rows
    // affected.".
    const BridgeResponsePtr changed
        = call(QStringLiteral("Script"), QStringLiteral("Execute"), { change, "S", Schema });
    QVERIFY(changed && changed->matrixResponse());
    QVERIFY2(
        changed->matrixResponse()->Success(), qPrintable(changed->matrixResponse()->Message()));
    QCOMPARE(changed->matrixResponse()->Message(), QStringLiteral("0 rows affected."));

    // The full catalogue runs on the rows whose tag begins with utf8mb4_unicode_ci, when the
    // server lists that collation: its three rows, one per kind of change.
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith("utf8mb4_unicode_ci")) {
        for (const CatalogueCall &asked : catalogueCalls()) {
            verifyCatalogue(asked);
            // Stops at the first failing catalogue call, so one broken collation reports one
            // failure rather than a run of them.
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Returns the reply's message, or "no reply", in place of the values, so a failed QCOMPARE
    // shows why the call failed.
    const auto firstColumn
        = [this](const QString &service, const QString &method, const QVariantList &parameters,
              const Conditions &filters, const QString &column) {
              const BridgeResponsePtr reply
                  = call(service, method, parameters, pageRequest(1, -1, filters, Sorting()));
              if (!reply || !reply->matrixResponse())
                  return QStringList { QStringLiteral("no reply") };
              if (!reply->matrixResponse()->Success())
                  return QStringList { reply->matrixResponse()->Message() };
              return textsOf(reply->matrixResponse()->Tables().first().GetRowsForColumn(column));
          };
    // An empty schema browses in the session's database, the one the Execute above ran in, and
    // must still find lines' ids 1 and 2.
    QCOMPARE(firstColumn("Table", "Browse", { "lines", "" }, {}, "id"), QStringList({ "1", "2" }));
    // The filter values are bound while the bridge's own statement supplies the compared text, so
    // these calls mix both collations in one comparison.
    QCOMPARE(firstColumn("Table", "Columns", { "items", Schema },
                 { { "", "IS_PRIMARYKEY", "Equal To", "Yes" } }, "COLUMN_NAME"),
        QStringList { "id" });
    QCOMPARE(
        firstColumn("User", "GetAllUsers", {}, { { "", "USER", "Equal To", "demo" } }, "USER"),
        QStringList { "demo" });
    QCOMPARE(firstColumn("Table", "Browse", { "items", Schema },
                 { { "", "name", "Contains", "u" } }, "name"),
        QStringList { "nut" });
    // The session is in the collation the text set.
    const BridgeResponsePtr kept = call(QStringLiteral("Script"), QStringLiteral("Execute"),
        { "SELECT @@collation_connection AS c", "N", Schema });
    QVERIFY(kept && kept->matrixResponse()->Success());
    QCOMPARE(textsOf(kept->matrixResponse()->Tables().first().GetRowsForColumn("c")),
        QStringList { collation });
}

void TestMySqlBridge::script_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("statement"); // what the script holds
    QTest::addColumn<QString>("refusal"); // null: scripted

    // `statement` is a piece the SHOW CREATE text must contain, not the whole of it.
    QTest::newRow("a table") << "items"
                             << "TABLE"
                             << "Table"
                             << "CREATE TABLE `items` (" << QString();
    // The backtick inside the name is doubled in the quoted identifier.
    QTest::newRow("a table named with a backtick") << OddTable << "TABLE"
                                                   << "Table"
                                                   << "CREATE TABLE `odd``name;--` (" << QString();
    // The view's statement is schema-qualified, with the select keyword in lower case as MariaDB
    // writes it.
    QTest::newRow("a view") << "cheap_items"
                            << "VIEW"
                            << "View"
                            << "VIEW `mysqlbridge`.`cheap_items` AS select" << QString();
    QTest::newRow("a procedure") << "add_item"
                                 << "PROCEDURE"
                                 << "Procedure"
                                 << "PROCEDURE `add_item`(IN p_name VARCHAR(40)" << QString();
    QTest::newRow("a function") << "item_price"
                                << "FUNCTION"
                                << "Function"
                                << "FUNCTION `item_price`(p_id INT) RETURNS decimal(8,2)"
                                << QString();
    QTest::newRow("a trigger") << "items_trim"
                               << "TRIGGER"
                               << "Trigger"
                               << "items_trim BEFORE INSERT ON mysqlbridge.items" << QString();
    // Indexes are outside the kinds the demo bridge scripts, so the nameColumn and statement
    // columns stay empty and only the refusal is checked.
    QTest::newRow("an index") << "ux_items_name"
                              << "INDEX"
                              << ""
                              << ""
                              << "Script: the demo bridge scripts tables, views, procedures, "
                                 "functions and triggers, not \"INDEX\".";
    // A missing table gets MariaDB's own message, naming schema and table.
    QTest::newRow("a missing table") << "nothing"
                                     << "TABLE"
                                     << ""
                                     << ""
                                     << "Table 'mysqlbridge.nothing' doesn't exist";
}

// Script answers SHOW CREATE's statement in the column "CREATE <entity>".
void TestMySqlBridge::script()
{
    QFETCH(QString, name);
    QFETCH(QString, entity);
    QFETCH(QString, nameColumn);
    QFETCH(QString, statement);
    QFETCH(QString, refusal);

    const BridgeResponsePtr reply
        = call(QStringLiteral("Database"), QStringLiteral("Script"), { name, Schema, entity });
    QVERIFY(reply && reply->matrixResponse());
    QCOMPARE(reply->matrixResponse()->Success(), refusal.isNull());
    if (!refusal.isNull()) {
        QCOMPARE(reply->matrixResponse()->Message(), refusal);
        return;
    }
    const ResponseTable &table = reply->matrixResponse()->Tables().first();
    // Two columns: the name column named after the entity, then "CREATE " plus the entity.
    QCOMPARE(columnNames(table), QStringList({ nameColumn, "CREATE " + entity }));
    QCOMPARE(table.rowCount(), 1);
    // Exactly one row, which echoes the name asked for.
    QCOMPARE(table.value(0, nameColumn).toString(), name);
    const QString script = table.value(0, "CREATE " + entity).toString();
    // Only the start and one piece are matched, so clauses MariaDB writes between CREATE and the
    // piece, such as a definer, do not matter.
    QVERIFY2(script.startsWith("CREATE "), qPrintable(script));
    QVERIFY2(script.contains(statement), qPrintable(script));
}

void TestMySqlBridge::serversOwnViewsAreScripted_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("name");

    QTest::newRow("mysql.user") << "mysql"
                                << "user";
    QTest::newRow("sys.version") << "sys"
                                 << "version";
}

// The Views screen lists the views of MariaDB's own databases, and their
// Script shows how each is made, as a read-only right of the demo's login.
void TestMySqlBridge::serversOwnViewsAreScripted()
{
    QFETCH(QString, schema);
    QFETCH(QString, name);
    // The server's own databases' views must be listed for the demo login.
    const BridgeResponsePtr views
        = call(QStringLiteral("View"), QStringLiteral("Views"), { schema });
    QVERIFY(views && views->matrixResponse()->Success());
    // The values are a QVariantList, so the QString name is compared as a QVariant.
    QVERIFY(
        views->matrixResponse()->Tables().first().GetRowsForColumn("TABLE_NAME").contains(name));
    const BridgeResponsePtr reply = call(QStringLiteral("Database"), QStringLiteral("Script"),
        { name, schema, QStringLiteral("VIEW") });
    QVERIFY(reply && reply->matrixResponse());
    QVERIFY2(reply->matrixResponse()->Success(), qPrintable(reply->matrixResponse()->Message()));
    const QString script = reply->matrixResponse()
                               ->Tables()
                               .first()
                               .value(0, QStringLiteral("CREATE VIEW"))
                               .toString();
    // The statement names the view with its schema, both in backticks.
    QVERIFY2(script.contains(QStringLiteral("VIEW `%1`.`%2` AS select").arg(schema, name)),
        qPrintable(script));
}

void TestMySqlBridge::execute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("tables"); // "name: column, column: rows"
    QTest::addColumn<bool>("success");

    // Each entry reads "name: columns: rows". Here the five item names come back in one table
    // named "Table".
    QTest::newRow("rows") << "SELECT name FROM items ORDER BY id"
                          << "N" << Schema << "5 rows returned."
                          << QStringList { "Table: name: 5" } << true;
    // Without a context the names are qualified. The second result set is named Table1, and the
    // message counts rows across both sets: 1 + 2 = 3.
    QTest::newRow("two result sets")
        << "SELECT 1 AS a; SELECT 'x' AS b, 2 AS c FROM mysqlbridge.items WHERE id < 3"
        << "N"
        << ""
        << "3 rows returned." << QStringList { "Table: a: 1", "Table1: b, c: 2" } << true;
    // The temporary table adds nothing, the insert adds 3 and the update changes the 2 rows where
    // n > 1, so 0 + 3 + 2 = 5 rows affected.
    QTest::newRow("statements")
        << "CREATE TEMPORARY TABLE t (n INT); INSERT INTO t VALUES (1), (2), (3); "
           "UPDATE t SET n = n * 10 WHERE n > 1"
        << "S" << Schema << "5 rows affected." << QStringList() << true;
    // A statement sent with "N" answers no tables and reports rows affected, here 0 because no
    // item has id 0.
    QTest::newRow("a statement run as a query")
        << "UPDATE items SET price = price + 0 WHERE id = 0"
        << "N" << Schema << "0 rows affected." << QStringList() << true;
    // A query sent with "S" answers no tables and reports 0 rows affected.
    QTest::newRow("a query run as a statement")
        << "SELECT * FROM items"
        << "S" << Schema << "0 rows affected." << QStringList() << true;
    // The wide query's ten columns come back in one table of 1000 rows.
    QTest::newRow("the wide query") << MySqlDemoDatabase::wideQuery(1000) << "N"
                                    << ""
                                    << "1000 rows returned."
                                    << QStringList { "Table: id, quantity, amount, name, city, "
                                                     "day, even, bucket, digit, code: 1000" }
                                    << true;
    // Past the first piece of the reply, rows go out while they are read.
    QTest::newRow("a result sent while it is read")
        << MySqlDemoDatabase::wideQuery(20000) << "N"
        << ""
        << "20000 rows returned."
        << QStringList { "Table: id, quantity, amount, name, city, day, even, bucket, digit, "
                         "code: 20000" }
        << true;
    // The subquery only returns two rows once seq passes 20000, so the failure comes after rows
    // were already sent. The reply must still fail with MariaDB's message and no tables.
    QTest::newRow("a failure after rows went out")
        << "SELECT seq, REPEAT('x', 100) AS pad, "
           "(SELECT 1 UNION ALL SELECT 2 FROM DUAL WHERE seq > 20000) AS late "
           "FROM seq_1_to_30000"
        << "N" << MySqlDemoDatabase::name() << "Subquery returns more than 1 row" << QStringList()
        << false;
    // A fresh login's session has no database, so an unqualified table is refused.
    QTest::newRow("no database") << "SELECT name FROM items"
                                 << "N"
                                 << ""
                                 << "No database selected" << QStringList() << false;
    // An unknown context database is refused with MariaDB's message.
    QTest::newRow("an unknown database") << "SELECT 1"
                                         << "N"
                                         << "nowhere"
                                         << "Unknown database 'nowhere'" << QStringList() << false;
    // MariaDB's syntax error text is compared word for word.
    QTest::newRow("a syntax error") << "SELEC 1"
                                    << "N" << Schema
                                    << "You have an error in your SQL syntax; check the manual "
                                       "that corresponds to your MariaDB server version for the "
                                       "right syntax to use near 'SELEC 1' at line 1"
                                    << QStringList() << false;
}

// Execute runs the text: "N" answers its result tables, "S" the rows it
// changed, and a failing statement MariaDB's message.
void TestMySqlBridge::execute()
{
    QFETCH(QString, text);
    QFETCH(QString, flag);
    QFETCH(QString, context);
    QFETCH(QString, message);
    QFETCH(QStringList, tables);
    QFETCH(bool, success);

    // A text in no database runs on a login whose session is in none, as a
    // new login's is; the shared login's is in the test's database.
    if (context.isEmpty()) {
        // The fresh login replaces the app token for this row only; the next init restores the
        // shared one.
        const BridgeResponsePtr login = logInToMySql("demo", "mysql-demo");
        QVERIFY(login && login->singleResponse()->Success());
    }
    const BridgeResponsePtr reply
        = call(QStringLiteral("Script"), QStringLiteral("Execute"), { text, flag, context });
    QVERIFY(reply && reply->matrixResponse());
    // Success, message and the tables' summaries are all checked, so a failing row must also
    // answer no tables.
    QCOMPARE(reply->matrixResponse()->Success(), success);
    QCOMPARE(reply->matrixResponse()->Message(), message);
    QStringList found;
    for (const ResponseTable &table : reply->matrixResponse()->Tables())
        found << QStringLiteral("%1: %2: %3")
                     .arg(table.Name(), columnNames(table).join(", "))
                     .arg(table.rowCount());
    QCOMPARE(found, tables);
    // Only the "statements" row matches this condition.
    if (flag == QLatin1String("S") && context == Schema && text.contains("TEMPORARY")) {
        // The statements ran, in this login's session.
        const BridgeResponsePtr check = call(QStringLiteral("Script"), QStringLiteral("Execute"),
            { "SELECT n FROM t ORDER BY n", "N", Schema });
        QCOMPARE(check->matrixResponse()->Tables().first().GetRowsForColumn("n"),
            QVariantList({ 1, 20, 30 }));
    }
}

// Values reach the app as what they are: exact whole numbers and decimals,
// numbers a JSON reader would round as text, dates and times as MariaDB
// writes them, bytes in hexadecimal, NULL as nothing.
void TestMySqlBridge::valuesKeepTheirKind()
{
    // The temporary table is made in the shared login's session, and the SELECT below reads b from
    // it, so both calls must run in that same login.
    const BridgeResponsePtr made = call(QStringLiteral("Script"), QStringLiteral("Execute"),
        { "CREATE TEMPORARY TABLE bits (b BIT(3)); INSERT INTO bits VALUES (b'101')", "S",
            Schema });
    QVERIFY(made && made->matrixResponse()->Success());
    const BridgeResponsePtr reply = call(QStringLiteral("Script"), QStringLiteral("Execute"),
        { "SELECT 123456789012 AS big, 1.50 AS money, 12345678901234567890.5 AS long_decimal, "
          "1e300 AS huge, NULL AS nothing, DATE '2024-02-29' AS day, "
          "TIMESTAMP '2024-02-29 13:14:15' AS moment, TIME '01:02:03' AS clock, "
          "x'00ff' AS bytes, b AS bits, 'é \"q\" \\\\ \\n' AS text, "
          "_utf8mb4 'ü' COLLATE utf8mb4_bin AS binary_text, "
          "TIMESTAMP '2024-02-29 13:14:15.123456' AS precise, "
          "CONCAT('\xF0\x9F\x98\x80', CHAR(1 USING utf8mb4)) AS rare, "
          "18446744073709551615 AS unsigned_max FROM bits",
            "N", Schema });
    QVERIFY(reply && reply->matrixResponse()->Success());
    const ResponseTable &table = reply->matrixResponse()->Tables().first();
    // A whole number that does not fit in 32 bits stays an exact qint64.
    QCOMPARE(table.value(0, "big"), QVariant(qint64(123456789012)));
    QCOMPARE(table.value(0, "money").toDouble(), 1.5);
    // Too precise for a double, so the value arrives as its exact text.
    QCOMPARE(table.value(0, "long_decimal"), QVariant("12345678901234567890.5"));
    QCOMPARE(table.value(0, "huge").toDouble(), 1e300);
    // NULL arrives as an invalid QVariant, not as an empty string.
    QVERIFY(!table.value(0, "nothing").isValid());
    // Dates and times arrive as text in MariaDB's own form, with no conversion to the local time
    // zone.
    QCOMPARE(table.value(0, "day"), QVariant("2024-02-29"));
    QCOMPARE(table.value(0, "moment"), QVariant("2024-02-29 13:14:15"));
    QCOMPARE(table.value(0, "clock"), QVariant("01:02:03"));
    // Bytes arrive as "0x" followed by lower-case hexadecimal.
    QCOMPARE(table.value(0, "bytes"), QVariant("0x00ff"));
    // b'101' is 4 + 1 = 5.
    QCOMPARE(table.value(0, "bits").toInt(), 5);
    // In SQL the literal holds one escaped backslash and an escaped newline, so the value is é,
    // space, "q", space, a single backslash, space and a newline.
    QCOMPARE(table.value(0, "text"), QVariant("é \"q\" \\ \n"));
    QCOMPARE(table.value(0, "binary_text"), QVariant("ü"));
    // Fractional seconds are kept to six digits.
    QCOMPARE(table.value(0, "precise"), QVariant("2024-02-29 13:14:15.123456"));
    // The largest unsigned 64-bit value does not fit a qint64, so it arrives as text.
    QCOMPARE(table.value(0, "unsigned_max"), QVariant("18446744073709551615"));
    QCOMPARE(table.value(0, "rare"), QVariant(QStringLiteral("\U0001F600\x01")));

    // The same characters read through Qt's driver (a catalogue call).
    const BridgeResponsePtr tables
        = call(QStringLiteral("Table"), QStringLiteral("Tables"), { Schema });
    QVERIFY(tables && tables->matrixResponse()->Success());
    const ResponseTable &catalogue = tables->matrixResponse()->Tables().first();
    // Row 1 is lines, the second table by name, and its comment must keep the escaped quotes and
    // raw bytes written in initTestCase.
    QCOMPARE(catalogue.value(1, "TABLE_NAME"), QVariant("lines"));
    QCOMPARE(catalogue.value(1, "TABLE_COMMENT"),
        QVariant(QStringLiteral("Lines \"quoted\" \x01 \u20AC")));
    // Browsing the oddly named table returns its one row, with note as written by the fixture.
    const BridgeResponsePtr browsed
        = call(QStringLiteral("Table"), QStringLiteral("Browse"), { OddTable, Schema });
    QVERIFY(browsed && browsed->matrixResponse()->Success());
    QCOMPARE(browsed->matrixResponse()->Tables().first().value(0, "note"),
        QVariant(QStringLiteral("\U0001F600\x01")));
    // One type per selected column, 15 in all, in select order.
    QStringList types;
    for (const ResponseColumn &column : table.Columns())
        types << column.Type();
    // The TIMESTAMP literals are typed DATETIME, NULL has a type of its own, and unsigned_max is
    // BIGINT although its value came as text.
    QCOMPARE(types,
        QStringList({ "BIGINT", "DECIMAL", "DECIMAL", "DOUBLE", "NULL", "DATE", "DATETIME", "TIME",
            "VARBINARY", "BIT", "VARCHAR", "VARCHAR", "DATETIME", "VARCHAR", "BIGINT" }));
}

void TestMySqlBridge::hostileInput_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<Conditions>("filters");
    QTest::addColumn<Sorting>("sorts");
    QTest::addColumn<QString>("refusal"); // null: answered
    QTest::addColumn<int>("rows");

    // A backtick that would close a quoted identifier, then a statement and a comment start,
    // appended to names below.
    const QString drop = QStringLiteral("`; DROP TABLE mysqlbridge.items; --");
    // A bound schema holding a quote names no schema, so zero tables come back rather than all of
    // them.
    QTest::newRow("a quoted schema") << "Table"
                                     << "Tables" << QVariantList { "mysqlbridge' OR '1'='1" }
                                     << Conditions() << Sorting() << QString() << 0;
    // A Columns call on such a table name answers zero rows, not an error.
    QTest::newRow("a table name with a statement")
        << "Table"
        << "Columns" << QVariantList { "items" + drop, Schema } << Conditions() << Sorting()
        << QString() << 0;
    // The oddly named table is found and browsed: one row.
    QTest::newRow("browsing a table named with a backtick")
        << "Table"
        << "Browse" << QVariantList { OddTable, Schema } << Conditions() << Sorting() << QString()
        << 1;
    // The whole text, payload included, is reported as a single table name that does not exist.
    QTest::newRow("browsing a table name with a statement")
        << "Table"
        << "Browse" << QVariantList { "items" + drop, Schema } << Conditions() << Sorting()
        << "Table 'mysqlbridge.items`; DROP TABLE mysqlbridge.items; --' doesn't exist" << 0;
    // A quoted filter value is bound, so it matches no name and no row.
    QTest::newRow("a filter value with a quote")
        << "Table"
        << "Browse" << QVariantList { "items", Schema }
        << Conditions { { "", "name", "Equal To", "x' OR '1'='1" } } << Sorting() << QString()
        << 0;
    // The column name with the payload is quoted whole, so MariaDB reports it as one unknown
    // column in the WHERE clause.
    QTest::newRow("a filter column with a statement")
        << "Table"
        << "Browse" << QVariantList { "items", Schema }
        << Conditions { { "", "name" + drop, "Equal To", "bolt" } } << Sorting()
        << "Unknown column 'name" + drop + "' in 'WHERE'" << 0;
    // The same holds for a sort column, reported in the ORDER BY clause.
    QTest::newRow("a sort column with a statement")
        << "Table"
        << "Browse" << QVariantList { "items", Schema } << Conditions()
        << Sorting { { "id" + drop, true } } << "Unknown column 'id" + drop + "' in 'ORDER BY'"
        << 0;
    // The context becomes one database name, and MariaDB reports it as unknown.
    QTest::newRow("an execute context with a statement")
        << "Script"
        << "Execute" << QVariantList { "SELECT 1", "N", Schema + drop } << Conditions()
        << Sorting() << "Unknown database 'mysqlbridge" + drop + "'" << 0;
    // A script name with the payload is a missing table.
    QTest::newRow("a script of a name with a statement")
        << "Database"
        << "Script" << QVariantList { "items" + drop, Schema, "TABLE" } << Conditions()
        << Sorting()
        << "Table 'mysqlbridge.items`; DROP TABLE mysqlbridge.items; --' doesn't exist" << 0;
    // An entity outside the kinds the demo bridge scripts is refused before anything runs.
    QTest::newRow("a script entity with a statement")
        << "Database"
        << "Script" << QVariantList { "items", Schema, "TABLE items; DROP TABLE" } << Conditions()
        << Sorting()
        << "Script: the demo bridge scripts tables, views, procedures, functions and triggers, "
           "not \"TABLE items; DROP TABLE\"."
        << 0;
}

// Parameters are bound and names quoted: whatever they hold, they only ever
// name something, and nothing else runs.
void TestMySqlBridge::hostileInput()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(Conditions, filters);
    QFETCH(Sorting, sorts);
    QFETCH(QString, refusal);
    QFETCH(int, rows);

    // Every row is asked for, with the row's filters and sorts.
    const BridgeResponsePtr reply
        = call(service, method, parameters, pageRequest(1, -1, filters, sorts));
    QVERIFY(reply && reply->matrixResponse());
    QCOMPARE(reply->matrixResponse()->Success(), refusal.isNull());
    if (refusal.isNull())
        QCOMPARE(reply->matrixResponse()->Tables().first().rowCount(), rows);
    else
        QCOMPARE(reply->matrixResponse()->Message(), refusal);
    // Whatever a row answered, the items table must still hold its five rows, read through the
    // administrator's own connection.
    QCOMPARE(itemCount(), 5);
}

void TestMySqlBridge::refusedCallers_data()
{
    QTest::addColumn<QString>("caller"); // "bridge", "sql server" or a made-up token
    QTest::addColumn<QString>("message");

    // The bridge token with no app token gets the MySQL service's not-logged-in message.
    QTest::newRow("the bridge login alone") << "bridge" << MySqlDemoService::notLoggedInMessage();
    // A session of another server type also gets the MySQL service's message.
    QTest::newRow("another kind of server")
        << "sql server" << MySqlDemoService::notLoggedInMessage();
    // A bridge token the bridge does not know gets the bridge's own message instead.
    QTest::newRow("an unknown token")
        << "0123456789abcdef0123456789abcdef" << DemoBridge::notLoggedInMessage();
}

// Only a MySQL login opens the MySQL calls.
void TestMySqlBridge::refusedCallers()
{
    QFETCH(QString, caller);
    QFETCH(QString, message);
    // Cleared for every row. The "bridge" row then calls with the bridge token alone.
    BridgeCaller::setAppToken(QString());
    if (caller == QLatin1String("sql server")) {
        // A session opened directly on the bridge with serverType 2, which gets a valid app token
        // that is not a MySQL login.
        DemoBridge::Session session;
        session.serverType = 2;
        BridgeCaller::setAppToken(m_demo->openSession(session));
    } else if (caller != QLatin1String("bridge")) {
        // A made-up bridge token; the next init restores the real one.
        BridgeCaller::setToken(caller);
    }
    // Tables of the fixture schema is a call the shared MySQL login can make, so only the caller
    // decides the refusal.
    const BridgeResponsePtr reply
        = call(QStringLiteral("Table"), QStringLiteral("Tables"), { Schema });
    QVERIFY(reply && reply->matrixResponse());
    QVERIFY(!reply->matrixResponse()->Success());
    QCOMPARE(reply->matrixResponse()->Message(), message);
}

// `make run`'s bridge starts a server of its own with the demo database,
// the demo-server import's MySQL server logs in to it, and the server stops
// and its folder goes when the bridge is told to stop.
void TestMySqlBridge::demoBridgeRunsItsOwnServer()
{
    // Holds the port file the child bridge is told to write.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // MariaDbServer::StateVariable is taken out of the child's environment, so whatever value this
    // process carries does not reach the started bridge.
    environment.remove(MariaDbServer::StateVariable);
    QProcess bridge;
    bridge.setProcessEnvironment(environment);
    // The child writes the port it listens on to the port file, which is read below.
    // --exit-with-parent is passed as well.
    bridge.start(OSTRADA_DEMO_BRIDGE,
        { "--port", "0", "--port-file", dir.filePath("port"), "--exit-with-parent" });
    QVERIFY(bridge.waitForStarted());
    // QTRY_VERIFY polls with events running until the file appears or QTest's timeout ends.
    QTRY_VERIFY(QFile::exists(dir.filePath("port")));
    QFile portFile(dir.filePath("port"));
    QVERIFY(portFile.open(QIODevice::ReadOnly));
    const quint16 port = quint16(portFile.readAll().trimmed().toUInt());
    QString said;
    // Standard output is gathered across polls until the "Demo bridge on" line appears; the MySQL
    // line is searched in all of it.
    QTRY_VERIFY((said += QString::fromLocal8Bit(bridge.readAllStandardOutput()))
                    .contains("Demo bridge on"));
    // The captured path's folder must exist while the bridge runs and be gone after it stops.
    const QRegularExpression socketLine(QStringLiteral("MySQL: MariaDB on (\\S+) with"));
    const QRegularExpressionMatch match = socketLine.match(said);
    QVERIFY2(match.hasMatch(), qPrintable(said));
    const QString folder = QFileInfo(match.captured(1)).path();
    QVERIFY(QDir(folder).exists());

    // The demo server of the import, as it comes from the vendor site.
    Bridge demoBridge;
    // A separate Bridge object, logged in to the child's port with the same standard demo
    // credentials.
    QVERIFY(logInToBridge(demoBridge, port));
    const DemoData data = DemoData::standard();
    // The stored demo server supplies user, password, host and the field that logInToMySql puts in
    // the Server's database.
    const DemoData::Server *demo = data.findServer(1, "127.0.0.1", "demo");
    QVERIFY(demo);
    const BridgeResponsePtr login
        = logInToMySql(demo->user, demo->password, demo->server, demo->database);
    QVERIFY(login && login->singleResponse()->Success());
    const BridgeResponsePtr tables
        = call(QStringLiteral("Table"), QStringLiteral("Tables"), { MySqlDemoDatabase::name() });
    QVERIFY(tables && tables->matrixResponse()->Success());
    // The demo database must hold exactly these three tables, in name order.
    QCOMPARE(textsOf(tables->matrixResponse()->Tables().first().GetRowsForColumn("TABLE_NAME")),
        QStringList({ "customers", "orders", "products" }));

    // Stopping must end in a normal exit with code 0 within testTimeout, and the server's folder
    // must be gone.
    bridge.terminate();
    QVERIFY(bridge.waitForFinished(testTimeout()));
    QCOMPARE(bridge.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bridge.exitCode(), 0);
    QVERIFY(!QDir(folder).exists());
}

// Creates the application object that the event loops and waits above need, then runs every
// private slot in declaration order.
QTEST_MAIN(TestMySqlBridge)
#include "tst_mysqlbridge.moc"
