/*
 * Exercises the Oracle table designer the way a user reaches it, against a demo bridge and a demo
 * Oracle service that are started once for the whole run. initTestCase starts both and points
 * m_bridge at the demo bridge's port. init renews the app root, opens the window and logs in
 * through useTheBridge, which fetches a token once and reuses it in later tests. openTables stores
 * the demo Oracle server and taps down through the server list, the users, HR and Tables.
 * openDesigner then clears the recorded requests and presses Add or Edit. The tests check the
 * column forms, the script opened in the studio and the JSON the demo bridge recorded.
 */
#include "support/Waits.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/oracle/OracleDemoService.h"
#include "modules/database/framework/TableDesignerViewController.h"
#include "modules/database/oracle/OracleTableColumnDetailViewController.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QSettings>

namespace {

// Service name that recorded requests are filtered by in requestsFor, together with a method name
// such as "Columns" or "AlterTable".
const QString TableService = QStringLiteral("Velmora.Bridge.Oracle.Table, Velmora.Bridge.Oracle");

// Parameters of a recorded request with the first one removed, so comparisons see only the call's
// own arguments; for example [first, "EMPLOYEES", "HR"] gives ["EMPLOYEES", "HR"].
QJsonArray afterToken(const BridgeDouble::Request &request)
{
    QJsonArray parameters = request.parameters();
    parameters.removeFirst();
    return parameters;
}

// Null when the form has no control for the key or that control is not a FormSwitch; alterATable
// relies on the null to show there is no identity switch.
FormSwitch *switchOf(QuickDetailViewController *form, const char *key)
{
    return qobject_cast<FormSwitch *>(form->tableView()->controlForKey(key));
}

} // namespace

// The Oracle module's table designer as a user meets it, against the demo
// bridge's Oracle catalogue: opened by Add and Edit on the HR user's
// tables, columns read and written in Oracle's words, the statement the
// bridge writes opened in the studio.
class TestOracleModule : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    // Reset in cleanupTestCase after m_service, which was started on it.
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<DemoService> m_service;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    // Kept across tests so the token is asked for only once per run.
    QString m_token;

    bool useTheBridge()
    {
        // Set on every call because init reopens the app before each test.
        BridgeCaller::setBridgeUrl(&m_bridge);
        if (m_token.isEmpty()) {
            bool answered = false;
            BridgeCaller::GetToken(&m_bridge, &m_delegate, &m_delegate,
                [&answered](const BridgeResponsePtr &) { answered = true; });
            // Gives up when no answer comes within waitUntil's wait, so init's QVERIFY fails
            // instead of hanging.
            if (!waitUntil([&answered] { return answered; }))
                return false;
            m_token = BridgeCaller::Token();
        }
        BridgeCaller::setToken(m_token);
        // An empty token also counts as failure.
        return !m_token.isEmpty();
    }

    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        // Works only from the screen on top, which must be a collection screen.
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        // indexOf gives -1 for a caption that is not listed; the warning prints the captions that
        // are there.
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        MainCollectionViewController *screen = m_app.waitForScreen(id);
        if (!screen
            || !waitUntil(
                [screen] {
                    // Ready only once the grid has at least one row and no HUD is left showing.
                    return screen->grid() && screen->grid()->model()->rowCount() > 0
                        && screen->hudCount() == 0;
                }))
            return nullptr;
        return screen;
    }

    // Logged in to the demo Oracle from the server list, the HR user's
    // tables on show.
    MainCollectionViewController *openTables()
    {
        const DemoData data = DemoData::standard();
        const DemoData::Server *demo = nullptr;
        // No break, so if several servers have type 3 the last one wins.
        for (const DemoData::Server &server : data.servers) {
            if (server.type == 3)
                demo = &server;
        }
        if (!demo)
            return nullptr;
        Server *server = Server::Add();
        server->setName(demo->name);
        server->setType(3);
        server->setServer(demo->server);
        server->setUser(demo->user);
        // Stored encrypted, as registerAndOpen in the PostgreSQL tests shows the app does for a
        // typed password.
        server->setPassword(CryptoHelper::encrypt(demo->password));
        if (!server->Save())
            return nullptr;
        MainCollectionViewController *list = m_app.pushList(SCREEN_ORACLE_SERVER);
        if (!ModuleWindow::loaded(list, 1))
            return nullptr;
        ModuleWindow::tapDisclosure(list, 0);
        MainCollectionViewController *users = m_app.waitForScreen(SCREEN_ORACLE_USERS);
        // The chain stops at the first step that fails: the users screen loaded with 2 rows, then
        // HR's home.
        if (!users || !ModuleWindow::loaded(users, 2)
            || !open(QStringLiteral("HR"), SCREEN_ORACLE_USER_HOME))
            return nullptr;
        return open(QStringLiteral("Tables"), QStringLiteral("SCREEN_ORACLE_TABLE"));
    }

    TableDesignerViewController *openDesigner(quint64 button, const QString &table = QString())
    {
        MainCollectionViewController *tables = openTables();
        if (!tables)
            return nullptr;
        // An empty name leaves the selection alone, which is the Add path.
        if (!table.isEmpty()) {
            const int row = int(ModuleWindow::captions(tables).indexOf(table));
            ModuleWindow::clickRow(tables, row);
            // Edit acts on the selected row, so the button is pressed only after the click has
            // been taken.
            if (!waitUntil([&] { return tables->selectedRow() == row; }))
                return nullptr;
        }
        // Clearing here means requestsFor in the tests sees only calls made by the designer, not
        // those made while walking to it.
        m_demo->http().clearRequests();
        if (!ModuleWindow::press(tables, int(button)))
            return nullptr;
        return qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID")));
    }

    static OracleTableColumnDetailViewController *shownForm(MainCollectionViewController *designer)
    {
        OracleTableColumnDetailViewController *form = nullptr;
        // Polls until the last detail controller is an Oracle column form whose table view is
        // visible.
        const bool shown = waitUntil([&] {
            form = qobject_cast<OracleTableColumnDetailViewController *>(
                designer->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    static OracleTableColumnDetailViewController *pressForForm(
        MainCollectionViewController *designer, int button)
    {
        // Cleared first so shownForm cannot return a form left over from an earlier press.
        designer->dataController()->setLastDetailViewController(nullptr);
        // Add stays disabled while the table's columns load.
        if (!waitUntil([designer, button] { return ModuleWindow::press(designer, button); }))
            return nullptr;
        return shownForm(designer);
    }

    QString studioText()
    {
        // Returns a plain marker instead of a null, so a failing QCOMPARE prints it rather than
        // crashing.
        if (!waitUntil([this] { return m_app.studio() != nullptr; })
            || !ModuleWindow::shown(m_app.studio(), 0))
            return QStringLiteral("no studio");
        return ModuleWindow::tab(m_app.studio(), 0)->queryText();
    }

private slots:
    void initTestCase()
    {
        // Organization and application names give the test its own QSettings, apart from the
        // app's.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_oraclemodule"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
        m_demo = std::make_unique<DemoBridge>();
        QVERIFY(m_demo->isListening());
        QString note;
        // Null on failure, with the reason written into note for QVERIFY2.
        m_service = OracleDemoService::start(*m_demo, &note);
        QVERIFY2(m_service, qPrintable(note));
        const DemoData data = DemoData::standard();
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(m_demo->port()));
        m_bridge.setTimeout(60);
        m_bridge.setUserid(data.user);
        // The bridge is given the MD5 of the demo password, not the password itself.
        m_bridge.setPassword(MD5(data.password));
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        // Written before m_app.open so the app picks up the demo bridge's address when it opens.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo->baseUrl());
        QVERIFY(m_app.open(true));
        QVERIFY(useTheBridge());
    }

    void cleanup() { m_app.close(); }

    void cleanupTestCase()
    {
        m_service.reset();
        m_demo.reset();
    }

    // Editing a table: the name shown and fixed, the columns of the table
    // and its owner, flags read from "Y" and "N", no identity switch; a
    // column changed and one added give the ALTER statements of the table
    // and its owner, opened in the studio.
    void alterATable()
    {
        TableDesignerViewController *designer = openDesigner(BUTTON_EDIT, "EMPLOYEES");
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::EditTable());
        QCOMPARE(designer->tableName(), QStringLiteral("EMPLOYEES"));
        QVERIFY(!designer->tableField()->isEnabled());
        QVERIFY(!designer->schemaPicker() && !designer->schemaField());
        // Five rows are the EMPLOYEES columns the demo catalogue holds.
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 5);
        BridgeDouble &http = m_demo->http();
        // Columns is asked for with the table first and its owner second.
        QCOMPARE(afterToken(http.requestsFor(TableService, "Columns").first()),
            (QJsonArray { "EMPLOYEES", "HR" }));

        // EMPLOYEE_ID: the key, required; eight elements, no identity.
        ModuleWindow::clickRow(designer, 0);
        QTRY_COMPARE(designer->selectedRow(), qint64(0));
        OracleTableColumnDetailViewController *form = pressForForm(designer, BUTTON_EDIT);
        QVERIFY(form);
        QCOMPARE(form->root()->title(), LocalizedStrings::EditColumn());
        // Eight elements, which is the identity row's absence counted.
        QCOMPARE(form->root()->sections().first()->elements().size(), 8);
        QVERIFY(!switchOf(form, "identity"));
        QVERIFY(switchOf(form, "primarykey")->isChecked());
        QVERIFY(!switchOf(form, "nullable")->isChecked());
        clickFormSave(form);
        // The form counts as closed once its table view is gone or hidden.
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());

        // SALARY becomes required.
        ModuleWindow::clickRow(designer, 2);
        QTRY_COMPARE(designer->selectedRow(), qint64(2));
        form = pressForForm(designer, BUTTON_EDIT);
        QVERIFY(form);
        QCOMPARE(formList(form, QStringLiteral("type"))->currentText(), QStringLiteral("NUMBER"));
        QVERIFY(switchOf(form, "nullable")->isChecked());
        // Turning nullable off is what makes SALARY NOT NULL in the script below.
        QTest::mouseClick(switchOf(form, "nullable"), Qt::LeftButton);
        clickFormSave(form);
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());

        // A new column; its row has the eight cells and no identity cell.
        form = pressForForm(designer, BUTTON_ADD);
        QVERIFY(form);
        QCOMPARE(form->root()->title(), LocalizedStrings::AddColumn());
        typeIntoField(form, QStringLiteral("name"), QStringLiteral("EMAIL"));
        QComboBox *types = formList(form, QStringLiteral("type"));
        // The type list starts with a "None" entry before the Oracle types.
        QCOMPARE(types->itemText(0), QStringLiteral("None"));
        types->setCurrentIndex(types->findText(QStringLiteral("VARCHAR2")));
        typeIntoField(form, QStringLiteral("length"), QStringLiteral("25"));
        QTest::mouseClick(switchOf(form, "nullable"), Qt::LeftButton);
        clickFormSave(form);
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        QVERIFY(ModuleWindow::messages().isEmpty());
        // Five columns plus EMAIL.
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 6);

        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        // Only the two changes give statements; EMPLOYEE_ID was saved unchanged and gives none.
        QCOMPARE(studioText(),
            QStringLiteral(
                "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (\"SALARY\" NUMBER(8,2) NOT "
                "NULL);\n"
                "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD (\"EMAIL\" VARCHAR2(25) NULL);\n"));
        // One AlterTable call carries the table name, the owner and the table as a JSON object.
        const auto altered = http.requestsFor(TableService, "AlterTable");
        QCOMPARE(altered.size(), 1);
        const QJsonArray sent = afterToken(altered.first());
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("EMPLOYEES"));
        QCOMPARE(sent.at(1).toString(), QStringLiteral("HR"));
        const QJsonObject table = sent.at(2).toObject();
        QStringList cells;
        for (const QJsonValue &column : table.value("Columns").toArray())
            cells << column.toObject().value("Name").toString();
        // The column names sent include neither EXTRA nor IsIdentity.
        QVERIFY(!cells.contains("EXTRA") && !cells.contains("IsIdentity"));
        const QJsonObject added = table.value("Rows").toArray().last().toObject();
        QCOMPARE(added.value("Columns").toArray().size(), 8);
        // The added column is the last row, with Order 6, after the five columns that were read.
        QCOMPARE(added.value("Order").toInt(), 6);
    }

    // Adding a table: nothing to read but the columns' names; the CREATE
    // of the name typed in the owner's schema; a name of any spelling is
    // quoted so that it stays one name.
    void createATable()
    {
        TableDesignerViewController *designer = openDesigner(BUTTON_ADD);
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::AddTable());
        QVERIFY(designer->tableField()->isEnabled());
        BridgeDouble &http = m_demo->http();
        // Even for a new table the Columns call is made, with an empty table name and owner, to
        // get the columns' names.
        QTRY_COMPARE(http.requestsFor(TableService, "Columns").size(), 1);
        QCOMPARE(afterToken(http.requestsFor(TableService, "Columns").first()),
            (QJsonArray { "", "" }));

        // Script before anything is typed or added, once the columns are in.
        QVERIFY(
            waitUntil([designer] { return ModuleWindow::press(designer, BUTTON_SCRIPT); }));
        QCOMPARE(ModuleWindow::messages(),
            QStringList { "Information: " + LocalizedStrings::InvalidTable() });
        // Answering with button 0 dismisses the message so the next one can be checked on its own.
        QVERIFY(ModuleWindow::answer(LocalizedStrings::InvalidTable(), 0));
        // A name with a space and quotes, to show it stays one quoted name.
        QTest::keyClicks(designer->tableField(), QStringLiteral("Job \"History\""));
        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        QCOMPARE(ModuleWindow::messages(),
            QStringList { "Information: " + LocalizedStrings::NoColumns() });
        QVERIFY(ModuleWindow::answer(LocalizedStrings::NoColumns(), 0));
        // Neither refusal reached the bridge.
        QVERIFY(http.requestsFor(TableService, "CreateTable").isEmpty());

        OracleTableColumnDetailViewController *form = pressForForm(designer, BUTTON_ADD);
        QVERIFY(form);
        typeIntoField(form, QStringLiteral("name"), QStringLiteral("JOB_ID"));
        formList(form, QStringLiteral("type"))
            ->setCurrentIndex(
                formList(form, QStringLiteral("type"))->findText(QStringLiteral("NUMBER")));
        // Precision 6 with no scale gives NUMBER(6,0) in the script.
        typeIntoField(form, QStringLiteral("precision"), QStringLiteral("6"));
        QTest::mouseClick(switchOf(form, "primarykey"), Qt::LeftButton);
        clickFormSave(form);
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        QVERIFY(ModuleWindow::messages().isEmpty());

        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        // The quotes inside the name are doubled: Job "History" becomes "Job ""History""". The
        // key's constraint is named after the table with _PK added.
        QCOMPARE(studioText(),
            QStringLiteral("CREATE TABLE \"HR\".\"Job \"\"History\"\"\" (\n"
                           "  \"JOB_ID\" NUMBER(6,0) NOT NULL,\n"
                           "  CONSTRAINT \"Job \"\"History\"\"_PK\" PRIMARY KEY (\"JOB_ID\")\n"
                           ");\n"));
        const auto created = http.requestsFor(TableService, "CreateTable");
        QCOMPARE(created.size(), 1);
        // The owner HR is sent as the second argument, although no owner was typed.
        QCOMPARE(afterToken(created.first()).at(1).toString(), QStringLiteral("HR"));
        // A new table gives a CREATE and no ALTER.
        QVERIFY(http.requestsFor(TableService, "AlterTable").isEmpty());
    }
};

QTEST_MAIN(TestOracleModule)
#include "tst_oraclemodule.moc"
