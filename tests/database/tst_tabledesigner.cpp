/*
 * Tests the SQL Server table designer's data controller, and the MySQL and Oracle dialects that
 * read and write the same TableColumn, against a BridgeDouble whose replies each test sets. Before
 * every test, init makes a new double that answers GetSqlDataTypes with int and nvarchar, builds a
 * Bridge on it with makeBridge and points BridgeCaller at it with the app token "T". The Designer
 * helper chains a databases grid, a tables grid and the add/edit grid through createParent, so the
 * controller sees Sales and Orders/dbo as its parents. Results are read back three ways: through
 * alertTexts, through the controller's table, and through the double's recorded requests.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/database/framework/TableColumn.h"
#include "modules/database/framework/TableDesignerColumnForm.h"
#include "modules/database/mysql/MySqlTableDesigner.h"
#include "modules/database/oracle/OracleTableDesigner.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerScreenFactory.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "modules/database/sqlserver/SqlServerTableDesigner.h"
#include "modules/database/sqlserver/TableAddEditDataController.h"
#include "modules/database/sqlserver/TableViewController.h"
#include "platform/AlertCenter.h"
#include "screens/ButtonCode.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormElement.h"
#include "views/forms/FormRoot.h"
#include "views/forms/FormSection.h"

#include <QComboBox>

namespace {

// Any name other than exactly "MySQL" gives the Oracle dialect.
const TableDesignerDialect &dialectNamed(const QString &name)
{
    return name == QLatin1String("MySQL") ? MySqlTableDesigner::dialect()
                                          : OracleTableDesigner::dialect();
}

// The type name the double matches for the table calls: GetSqlDataTypes, GetColumns and
// CreateTable.
const QString Tables = QStringLiteral("Velmora.Bridge.Sql.Table, Velmora.Bridge.Sql");

// Ways a call ends badly beside the double's faults on the wire: the bridge
// answers Success NO, or a reply that is JSON but no object.
constexpr int SuccessNo = -1;
constexpr int NotAnObject = -2;

// The SQL Server column grid's nine cells, each pair holding the cell's name twice. Their order is
// the value order columnRow and the literal rows below use.
const QList<QPair<QString, QString>> NineCells { { "Name", "Name" }, { "Type", "Type" },
    { "Length", "Length" }, { "Precision", "Precision" }, { "Scale", "Scale" },
    { "IsNullable", "IsNullable" }, { "IsPrimaryKey", "IsPrimaryKey" },
    { "IsIdentity", "IsIdentity" }, { "Default", "Default" } };

// Builds a grid row in NineCells order: length, precision and scale 0, primary key and identity
// "No", an empty default, and nullable "No" unless given.
QJsonArray columnRow(const QString &name, const QString &type, const QString &nullable = "No")
{
    return { name, type, 0, 0, 0, nullable, "No", "No", "" };
}

// Length, precision and scale are set to 0; the flags and default keep TableColumn's own initial
// values.
TableColumn column(const QString &name, const QString &type)
{
    TableColumn c;
    c.name = name;
    c.type = type;
    c.length = 0;
    c.precision = 0;
    c.scale = 0;
    return c;
}

// Gives one "Title: message" string per visible alert, so an alert that joins two messages is told
// apart from two alerts.
QStringList alertTexts()
{
    QStringList shown;
    for (Alert *alert : AlertCenter::instance()->visibleAlerts())
        shown.append(alert->title + QLatin1String(": ") + alert->message);
    return shown;
}

// A designer opened from the tables of the database Sales (the tables
// screen's last button decides add or edit; Orders of dbo is selected
// there), with its column grid as given.
class Designer
{
public:
    // Each FakeGridScreen gets its parent node from the one above. Selecting row 0 on the
    // databases and tables grids is what gives the designer Sales, Orders and dbo.
    Designer(quint64 mode, const QList<QJsonArray> &rows,
        const QList<QPair<QString, QString>> &cells = NineCells)
    {
        auto *databases = new TableDataController;
        m_databases = std::make_unique<FakeGridScreen>(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_DATABASES, nullptr), databases);
        showTable(databases, tableOf({ { "Database", "Database" } }, { { "Sales" } }));
        m_databases->selected = 0;
        auto *tables = new TableDataController;
        // The tables controller's last clicked button is what makes the designer add or edit.
        tables->setLastClickedButton(mode);
        m_tables = std::make_unique<FakeGridScreen>(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_DATABASE_TABLE, nullptr), tables,
            m_databases->createParent());
        showTable(tables,
            tableOf({ { "Table", "Table" }, { "Schema", "Schema" } }, { { "Orders", "dbo" } }));
        m_tables->selected = 0;
        std::unique_ptr<Parent> node = m_tables->createParent();
        controller = new TableAddEditDataController;
        screen = std::make_unique<FakeGridScreen>(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID, node.get()),
            controller, std::move(node));
        // Rows keep the order given, so grid index i is rows[i].
        showTable(controller, tableOf(cells, rows));
    }

    // Reads the Name cell of each row, in grid order.
    QStringList names() const
    {
        QStringList list;
        for (const QVariant &value : controller->table().GetRowsForColumn("Name"))
            list << value.toString();
        return list;
    }
    // Reads each row's Order value; aNewColumnsRow uses it to see where a new row lands.
    QList<quint64> orders() const
    {
        QList<quint64> list;
        for (const ResponseRow &row : controller->table().Rows())
            list << row.Order();
        return list;
    }

    // Held for the Designer's lifetime; theSchemaPicker and aFailedDataTypesCallIsAskedAgain build
    // further screens from m_tables->createParent().
    std::unique_ptr<FakeGridScreen> m_databases;
    std::unique_ptr<FakeGridScreen> m_tables;
    // The add/edit controller handed to screen; the tests call it directly.
    TableAddEditDataController *controller = nullptr;
    std::unique_ptr<FakeGridScreen> screen;
};

} // namespace

// The table designer's data controller in the SQL Server dialect: the
// column checks, where a column is written, the data types, the calls'
// parameters and the refusals.
class TestTableDesigner : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    // The double is remade in every init, so replies and recorded requests never carry from one
    // test into the next.
    std::unique_ptr<BridgeDouble> m_bridge;
    // The Bridge that BridgeCaller is pointed at. The Delay case rebuilds it with 1 in place of
    // init's 10.
    std::unique_ptr<Bridge> m_record;

private slots:
    // Sets up one fresh app root and registers every module once, before any test.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
    }

    void init()
    {
        m_bridge = std::make_unique<BridgeDouble>();
        // This is the default types reply; tests that need another reply set it after init.
        m_bridge->reply(Tables, "GetSqlDataTypes", BridgeDouble::success({ "int", "nvarchar" }));
        m_record.reset(makeBridge(*m_bridge, 10));
        BridgeCaller::setBridgeUrl(m_record.get());
        // Calls carry this token: dataTypes checks that GetSqlDataTypes was sent with ["T"] as its
        // only parameter.
        BridgeCaller::setAppToken(QStringLiteral("T"));
    }

    void cleanup()
    {
        // Dismissing the alerts keeps alertTexts empty at the start of the next test.
        AlertCenter::instance()->dismissAll();
        m_bridge.reset();
    }

    // The column form's checks, in one information alert, in their order.
    void checksOfAColumn_data()
    {
        // messages is the expected body of the single "Information" alert; a null QString means
        // the save is accepted without any alert.
        QTest::addColumn<quint64>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("messages");
        // "None" counts as no type. Both failures come in one alert, joined by "\r\n", name first.
        QTest::newRow("no name, no type") << quint64(BUTTON_ADD) << ""
                                          << "None"
                                          << "Column Name is invalid.\r\nColumn Type is invalid.";
        QTest::newRow("no type at all") << quint64(BUTTON_ADD) << "qty"
                                        << ""
                                        << "Column Type is invalid.";
        QTest::newRow("a name taken") << quint64(BUTTON_ADD) << "id"
                                      << "int"
                                      << "Duplicate Column.";
        // The duplicate check is case-sensitive: "ID" is accepted beside "id".
        QTest::newRow("another case is another name") << quint64(BUTTON_ADD) << "ID"
                                                      << "int" << QString();
        // With row 0 ("id") selected, an edit that keeps its own name is not a duplicate. Renaming
        // it to the other row's "name" is.
        QTest::newRow("the edited column keeps its name") << quint64(BUTTON_EDIT) << "id"
                                                          << "int" << QString();
        QTest::newRow("an edit taking another's name") << quint64(BUTTON_EDIT) << "name"
                                                       << "int"
                                                       << "Duplicate Column.";
    }
    void checksOfAColumn()
    {
        QFETCH(quint64, button);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, messages);
        // The grid holds id (row 0) and name (row 1). The button that decides the check is set on
        // the add/edit controller itself, not on the tables grid.
        Designer designer(BUTTON_EDIT, { columnRow("id", "int"), columnRow("name", "nvarchar") });
        designer.screen->selected = 0;
        designer.controller->setLastClickedButton(button);
        const bool saved = designer.controller->saveRow(QVariant::fromValue(column(name, type)));
        // saveRow returns true exactly when no message is expected.
        QCOMPARE(saved, messages.isNull());
        QCOMPARE(alertTexts(),
            messages.isNull() ? QStringList() : QStringList { "Information: " + messages });
        // Only an accepted add grows the grid, from 2 rows to 3.
        if (saved && button == BUTTON_ADD)
            QCOMPARE(designer.names().size(), 3);
    }

    // A new column's row comes after the last with the largest Order plus
    // one, also after a delete; its cells are written by name, flags as
    // "Yes" and "No".
    void aNewColumnsRow()
    {
        Designer designer(
            BUTTON_ADD, { columnRow("a", "int"), columnRow("b", "int"), columnRow("c", "int") });
        // showTable numbers the three rows 1, 2 and 3.
        QCOMPARE(designer.orders(), (QList<quint64> { 1, 2, 3 }));
        designer.screen->selected = 0;
        // Deleting row 0 ("a") leaves Orders 2 and 3.
        QVERIFY(designer.controller->deleteRow());
        QCOMPARE(designer.names(), (QStringList { "b", "c" }));
        designer.controller->setLastClickedButton(BUTTON_ADD);
        TableColumn qty = column("qty", "int");
        qty.nullable = true;
        QVERIFY(designer.controller->saveRow(QVariant::fromValue(qty)));
        // The new row's Order is the largest (3) plus one, so 4. It is not the row count plus one,
        // which would give 3 again.
        QCOMPARE(designer.orders(), (QList<quint64> { 2, 3, 4 }));
        // Index 2 is the new row, after b and c.
        const QVariantMap cells = designer.controller->table().rowDictionary(2);
        QCOMPARE(cells.value("Name").toString(), QStringLiteral("qty"));
        QCOMPARE(cells.value("IsNullable").toString(), QStringLiteral("Yes"));
        QCOMPARE(cells.value("IsPrimaryKey").toString(), QStringLiteral("No"));
        QCOMPARE(cells.value("IsIdentity").toString(), QStringLiteral("No"));
        QCOMPARE(cells.value("Length").toInt(), 0);
        // The empty default compares equal to a null QString.
        QCOMPARE(cells.value("Default").toString(), QString());
    }

    // A grid without a cell's column refuses the column whole: nothing is
    // written into another column's place.
    void aCellTheGridLacksIsRefused()
    {
        // removeLast drops Default, leaving eight cells; the existing row has only eight values to
        // match.
        QList<QPair<QString, QString>> eight = NineCells;
        eight.removeLast();
        Designer designer(BUTTON_ADD, { { "a", "int", 0, 0, 0, "No", "No", "No" } }, eight);
        designer.controller->setLastClickedButton(BUTTON_ADD);
        TableColumn b = column("b", "int");
        b.defaultvalue = QStringLiteral("7");
        // Column b sets a default, which the grid has no cell for. The whole save is refused with
        // an error naming "Default".
        QVERIFY(!designer.controller->saveRow(QVariant::fromValue(b)));
        QCOMPARE(alertTexts(),
            QStringList {
                "Error: " + LocalizedStrings::CellNotInTable(QStringLiteral("Default")) });
        // The grid is unchanged: still one row, and row 0's Name is still "a", so no value shifted
        // into another cell.
        QCOMPARE(designer.names(), QStringList { "a" });
        QCOMPARE(designer.controller->table().rowDictionary(0).value("Name").toString(),
            QStringLiteral("a"));
    }

    // Flags read as yes only for exactly "Yes".
    void flagsReadOnlyYes_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("YES") << "YES" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("No") << "No" << false;
    }
    void flagsReadOnlyYes()
    {
        QFETCH(QString, cell);
        QFETCH(bool, yes);
        // The same word fills all three flag cells, and length is 5, to show the numeric cells are
        // read alongside.
        const ResponseTable table
            = tableOf(NineCells, { { "a", "int", 5, 0, 0, cell, cell, cell, "" } });
        // columnFromRow is given the row and the table's columns, so it can find each cell by its
        // name.
        const TableColumn read
            = SqlServerTableDesigner::dialect().columnFromRow(table.row(0), table.Columns());
        QCOMPARE(read.nullable, yes);
        QCOMPARE(read.primarykey, yes);
        QCOMPARE(read.identity, yes);
        QCOMPARE(read.length.toInt(), 5);
    }

    // The types are fetched once, before the form; editing a column whose
    // type the list lacks offers it too, the list itself unchanged.
    void dataTypes()
    {
        Designer designer(
            BUTTON_EDIT, { columnRow("id", "int"), columnRow("geo", "hierarchyid") });
        // Row 1 is geo, whose type hierarchyid is not among the fetched types.
        designer.screen->selected = 1;
        designer.controller->setLastClickedButton(BUTTON_EDIT);
        designer.controller->editRow();
        QTRY_COMPARE(designer.screen->forms.size(), 1);
        // In edit mode the list is "None", then the fetched types, then the edited column's own
        // type added at the end.
        QCOMPARE(designer.controller->getDataTypes(),
            (QStringList { "None", "int", "nvarchar", "hierarchyid" }));
        // The form's details carry the edited column, type included.
        QCOMPARE(designer.screen->details.first().value<TableColumn>().type,
            QStringLiteral("hierarchyid"));
        designer.controller->setLastClickedButton(BUTTON_ADD);
        // Back in add mode hierarchyid is gone again, so the extra type was never stored in the
        // list.
        QCOMPARE(designer.controller->getDataTypes(), (QStringList { "None", "int", "nvarchar" }));
        designer.controller->addRow();
        QTRY_COMPARE(designer.screen->forms.size(), 2);
        // A second form opened without a second GetSqlDataTypes request: the types are fetched
        // once.
        QCOMPARE(m_bridge->requestsFor(Tables, "GetSqlDataTypes").size(), 1);
        QCOMPARE(m_bridge->requestsFor(Tables, "GetSqlDataTypes").first().parameters(),
            QJsonArray { "T" });
    }

    // The MySQL and Oracle dialects read a flag as yes only for the first
    // of their own two words, and a length, precision or scale their
    // catalogue leaves out as 0. Flags: nullable, primary key, identity.
    void dialectsReadTheirOwnWords_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QVariantMap>("cells");
        // flags holds three letters for nullable, primary key and identity, each Y or N.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("length");
        // MySQL reads nullable yes only as "YES", primary key only as "Yes", and identity only
        // when EXTRA is exactly "auto_increment". A missing length becomes 0.
        QTest::newRow("MySQL's words")
            << "MySQL"
            << QVariantMap { { "IS_NULLABLE", "YES" }, { "IS_PRIMARYKEY", "Yes" },
                   { "EXTRA", "auto_increment" } }
            << "YYY" << 0;
        // Each word is changed from the row above, so all three read as no;
        // CHARACTER_MAXIMUM_LENGTH 40 becomes the length.
        QTest::newRow("MySQL, other spellings")
            << "MySQL"
            << QVariantMap { { "IS_NULLABLE", "Yes" }, { "IS_PRIMARYKEY", "YES" },
                   { "EXTRA", "auto_increment on update CURRENT_TIMESTAMP" },
                   { "CHARACTER_MAXIMUM_LENGTH", 40 } }
            << "NNN" << 40;
        // Oracle takes "Y" for nullable and primary key. Identity stays N, since this dialect has
        // no identity cell.
        QTest::newRow("Oracle's words")
            << "Oracle"
            << QVariantMap { { "NULLABLE", "Y" }, { "ISPRIMARYKEY", "Y" }, { "DATA_LENGTH", 22 } }
            << "YYN" << 22;
        // Lower-case "y" and "Yes" are not Oracle's word. With no DATA_LENGTH, the length reads as
        // 0.
        QTest::newRow("Oracle, other spellings")
            << "Oracle" << QVariantMap { { "NULLABLE", "y" }, { "ISPRIMARYKEY", "Yes" } } << "NNN"
            << 0;
    }
    void dialectsReadTheirOwnWords()
    {
        QFETCH(QString, dialect);
        QFETCH(QVariantMap, cells);
        QFETCH(QString, flags);
        QFETCH(int, length);
        const TableDesignerDialect &words = dialectNamed(dialect);
        // Name and type go under the dialect's own cell names. QVariantMap iterates in key order,
        // so the columns come out alphabetical: this passes only if columnFromRow finds cells by
        // name rather than position.
        cells.insert(words.cells.name, "a");
        cells.insert(words.cells.type, "int");
        QList<QPair<QString, QString>> columns;
        QJsonArray row;
        for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
            columns.append({ cell.key(), cell.key() });
            row.append(QJsonValue::fromVariant(cell.value()));
        }
        const ResponseTable table = tableOf(columns, { row });
        const TableColumn read = words.columnFromRow(table.row(0), table.Columns());
        QCOMPARE(read.name, QStringLiteral("a"));
        QCOMPARE(QString(QChar(read.nullable ? 'Y' : 'N')) + QChar(read.primarykey ? 'Y' : 'N')
                + QChar(read.identity ? 'Y' : 'N'),
            flags);
        QCOMPARE(read.length.toInt(), length);
        // Precision and scale the row lacks must come back as valid 0 values, not as invalid
        // QVariants.
        QVERIFY(read.precision.isValid() && read.scale.isValid());
        QCOMPARE(read.precision.toInt(), 0);
        QCOMPARE(read.scale.toInt(), 0);
    }

    // A column is written in the dialect's cells and words, in order: MySQL
    // nine (an identity off empties "EXTRA"), Oracle eight, with no
    // identity cell even for a column marked as one; the column forms
    // follow: "Auto Increment" for MySQL, no identity switch for Oracle.
    void dialectsWriteTheirOwnWords_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("captions");
        // The captions both dialects' forms share, before their own.
        const QStringList start { "Name", "Type", "Length", "Precision", "Scale", "Nullable",
            "Primary Key" };
        // Nullable true is written "YES" and primary key false "No", the same words MySQL reads.
        // Identity is off, so EXTRA is written empty.
        QTest::newRow("MySQL") << "MySQL"
                               << QStringList { "COLUMN_NAME=qty", "DATA_TYPE=int",
                                      "CHARACTER_MAXIMUM_LENGTH=0", "NUMERIC_PRECISION=10",
                                      "NUMERIC_SCALE=0", "IS_NULLABLE=YES", "IS_PRIMARYKEY=No",
                                      "EXTRA=", "COLUMN_DEFAULT=1" }
                               << start + QStringList { "Auto Increment", "Default", "Save" };
        // Eight cells and no identity cell, though identity is set for this row; Oracle's flags
        // are written "Y" and "N".
        QTest::newRow("Oracle") << "Oracle"
                                << QStringList { "COLUMN_NAME=qty", "DATA_TYPE=int",
                                       "DATA_LENGTH=0", "DATA_PRECISION=10", "DATA_SCALE=0",
                                       "NULLABLE=Y", "ISPRIMARYKEY=N", "DATA_DEFAULT=1" }
                                << start + QStringList { "Default", "Save" };
    }
    void dialectsWriteTheirOwnWords()
    {
        QFETCH(QString, dialect);
        QFETCH(QStringList, written);
        QFETCH(QStringList, captions);
        const TableDesignerDialect &words = dialectNamed(dialect);
        TableColumn qty = column("qty", "int");
        qty.precision = 10;
        qty.nullable = true;
        // Identity is on only for Oracle, to show that Oracle's output drops it.
        qty.identity = dialect == QLatin1String("Oracle");
        qty.defaultvalue = QStringLiteral("1");
        QStringList cells;
        // cellsOf yields name and value pairs in the dialect's cell order, which the comparison
        // checks.
        for (const auto &[name, value] : words.cellsOf(qty))
            cells << name + QLatin1Char('=') + value.toString();
        QCOMPARE(cells, written);

        // The titles of every element across all sections, in order, must match the captions,
        // ending with Save.
        const auto form = TableDesignerColumnForm::buildForm(words, "Add Column", "X");
        QStringList shown;
        for (FormSection *section : form->sections()) {
            for (FormElement *element : section->elements())
                shown << element->title();
        }
        QCOMPARE(shown, captions);
    }

    // The columns call: the selected table when editing, none when adding.
    void columnsParameters()
    {
        // With no rows, only the parents matter. Edit passes table, schema and database from the
        // tables and databases grids.
        Designer edit(BUTTON_EDIT, {});
        QCOMPARE(edit.controller->tableParameters(), (QVariantList { "Orders", "dbo", "Sales" }));
        Designer add(BUTTON_ADD, {});
        // Add passes empty table and schema but still the database.
        QCOMPARE(add.controller->tableParameters(), (QVariantList { "", "", "Sales" }));
    }

    // A failed columns call leaves nothing to add to, and says so.
    void aFailedColumnsCall()
    {
        // The failing GetColumns reply is set before the Designer exists.
        m_bridge->reply(Tables, "GetColumns", BridgeDouble::failure("Invalid object name 'x'."));
        Designer designer(BUTTON_EDIT, {});
        designer.controller->clearTable();
        // The table is cleared, then loaded again from the screen's parent node, which sends the
        // failing GetColumns.
        designer.controller->loadData(designer.screen->parentNode());
        QTRY_COMPARE(designer.screen->completed, 1);
        QTRY_VERIFY(!alertTexts().isEmpty());
        AlertCenter::instance()->dismissAll();
        // After the failure the controller does not count its columns as loaded.
        QVERIFY(!designer.controller->columnsLoaded());
        // Add then refuses with an information alert and opens no form.
        designer.controller->addRow();
        QCOMPARE(
            alertTexts(), QStringList { "Information: " + LocalizedStrings::ColumnsNotLoaded() });
        QVERIFY(designer.screen->forms.isEmpty());
    }

    // The schema picker when adding: "dbo" chosen when the database has
    // it, else the first; without any schema, Script says why and sends
    // nothing.
    void theSchemaPicker_data()
    {
        QTest::addColumn<QStringList>("schemas");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("dbo among them") << QStringList { "guest", "dbo", "sales" } << "dbo";
        QTest::newRow("no dbo") << QStringList { "guest", "sales" } << "guest";
        QTest::newRow("none") << QStringList {} << QString();
    }
    void theSchemaPicker()
    {
        QFETCH(QStringList, schemas);
        QFETCH(QString, chosen);
        QList<QJsonArray> rows;
        for (const QString &schema : schemas)
            rows.append(QJsonArray { schema });
        // Each schema is a one-cell row under Name; the "none" row gives an empty matrix.
        m_bridge->reply(QStringLiteral("Velmora.Bridge.Sql.Schema, Velmora.Bridge.Sql"),
            "GetSecuritySchemas",
            BridgeDouble::matrixSuccess("GetSecuritySchemas", { { "Name", "Name" } }, rows));
        m_bridge->reply(
            Tables, "GetColumns", BridgeDouble::matrixSuccess("GetColumns", NineCells, {}));
        // Only the parents are used from this Designer. The TableViewController below builds its
        // own add/edit screen under Orders/dbo and Sales.
        Designer above(BUTTON_ADD, {});
        TableViewController designer;
        std::unique_ptr<Parent> node = above.m_tables->createParent();
        designer.setScreen(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID, node.get()));
        designer.setParentNode(std::move(node));
        // The view is created before loadData; the QTRY checks then wait for the table and the
        // schemas to arrive.
        QVERIFY(designer.view());
        designer.loadData();
        QTRY_VERIFY(designer.dataController()->hasTable());
        QTRY_COMPARE(designer.schemas(), schemas);
        QCOMPARE(designer.title(), LocalizedStrings::AddTable());
        QTRY_VERIFY(designer.schemaPicker());
        QCOMPARE(designer.schemaPicker()->accessibleName(), LocalizedStrings::Schema());
        // "dbo" wins wherever it is listed; otherwise the first schema. With no schemas nothing is
        // chosen.
        QCOMPARE(designer.chosenSchema(), chosen);
        if (!chosen.isEmpty())
            return;

        // The no-schema path: give Script one column and a table name, so that only the missing
        // schema can stop it.
        auto *controller = qobject_cast<TableDesignerDataController *>(designer.dataController());
        showTable(controller, tableOf(NineCells, { columnRow("id", "int") }));
        designer.tableField()->setText(QStringLiteral("T"));
        // Clearing requests first means the CreateTable check sees only what Script sent.
        m_bridge->clearRequests();
        controller->scriptTouched(nullptr);
        QCOMPARE(
            alertTexts(), QStringList { "Information: " + LocalizedStrings::NoSchemaToChoose() });
        QVERIFY(m_bridge->requestsFor(Tables, "CreateTable").isEmpty());
    }

    // However the data-types call fails, the designer says why and the
    // next tap on Add asks again; with the types in, the form opens and
    // takes the column.
    void aFailedDataTypesCallIsAskedAgain_data()
    {
        QTest::addColumn<int>("fault");
        // fault holds either a BridgeDouble::Fault as int or SuccessNo / NotAnObject.
        QTest::addColumn<QString>("said"); // the "Error" alert, when known
        QTest::newRow("Success NO") << SuccessNo << "Type list unavailable.";
        QTest::newRow("a failed status")
            << int(BridgeDouble::Fault::HttpStatus) << BridgeCaller::statusCodeFailure(500);
        // An empty "said" means the text is not fixed; then only a non-empty message is required.
        QTest::newRow("a body that is no JSON") << int(BridgeDouble::Fault::Unparsable) << "";
        QTest::newRow("a reply that is no object") << NotAnObject << "";
        QTest::newRow("no answer in time")
            << int(BridgeDouble::Fault::Delay) << BridgeCaller::timeoutFailure();
    }
    void aFailedDataTypesCallIsAskedAgain()
    {
        QFETCH(int, fault);
        QFETCH(QString, said);
        // GetColumns and the schemas succeed, so the data-types call is the only one that fails.
        m_bridge->reply(
            Tables, "GetColumns", BridgeDouble::matrixSuccess("GetColumns", NineCells, {}));
        m_bridge->reply(QStringLiteral("Velmora.Bridge.Sql.Schema, Velmora.Bridge.Sql"),
            "GetSecuritySchemas",
            BridgeDouble::matrixSuccess(
                "GetSecuritySchemas", { { "Name", "Name" } }, { { "dbo" } }));
        if (fault == SuccessNo) {
            m_bridge->reply(Tables, "GetSqlDataTypes", BridgeDouble::failure(said));
        } else if (fault == NotAnObject) {
            // The reply is valid JSON, but an array where an object is expected.
            m_bridge->reply(Tables, "GetSqlDataTypes", [](const BridgeDouble::Request &) {
                return BridgeDouble::Reply::json(QJsonArray { "int", "nvarchar" });
            });
        } else {
            m_bridge->fault(Tables, "GetSqlDataTypes", BridgeDouble::Fault(fault),
                fault == int(BridgeDouble::Fault::Delay) ? 3000 : 500);
        }
        // For Delay the bridge is rebuilt with 1 in place of 10. The test expects BridgeCaller's
        // timeout failure rather than the delayed reply.
        if (fault == int(BridgeDouble::Fault::Delay)) {
            m_record.reset(makeBridge(*m_bridge, 1));
            BridgeCaller::setBridgeUrl(m_record.get());
        }

        Designer above(BUTTON_ADD, {});
        ModuleWindow app;
        QVERIFY(app.open(true));
        // The guard closes the window even when a QVERIFY returns early.
        auto closeApp = qScopeGuard([&app] { app.close(); });
        auto *designer = new TableViewController;
        std::unique_ptr<Parent> node = above.m_tables->createParent();
        designer->setScreen(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID, node.get()));
        designer->setParentNode(std::move(node));
        app.navigation()->push(designer, true);
        // Add is pressed only once the table has loaded and hudCount is 0.
        QTRY_VERIFY(designer->dataController()->hasTable() && designer->hudCount() == 0);

        // waitUntil retries the press until ModuleWindow::press reports success.
        QVERIFY(waitUntil([designer] { return ModuleWindow::press(designer, BUTTON_ADD); }));
        QTRY_VERIFY(!errorAlerts().isEmpty());
        QTRY_COMPARE(designer->hudCount(), quint64(0));
        if (!said.isEmpty())
            QCOMPARE(errorAlerts().first()->message, said);
        QVERIFY(!errorAlerts().first()->message.isEmpty());
        // Exactly one request was sent, and no detail view opened from the failure.
        QCOMPARE(m_bridge->requestsFor(Tables, "GetSqlDataTypes").size(), 1);
        QVERIFY(!designer->dataController()->lastDetailViewController());
        AlertCenter::instance()->dismissAll();

        // Clearing the fault and giving a good reply shows that the next Add asks again: the
        // request count becomes 2, so the failure was not kept.
        m_bridge->fault(Tables, "GetSqlDataTypes", BridgeDouble::Fault::None);
        m_bridge->reply(Tables, "GetSqlDataTypes", BridgeDouble::success({ "int", "nvarchar" }));
        QVERIFY(ModuleWindow::press(designer, BUTTON_ADD));
        QTRY_COMPARE(m_bridge->requestsFor(Tables, "GetSqlDataTypes").size(), 2);
        QuickDetailViewController *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<QuickDetailViewController *>(
                         designer->dataController()->lastDetailViewController()))
            && form->isViewLoaded() && form->view()->isVisible());
        typeIntoField(form, QStringLiteral("name"), QStringLiteral("qty"));
        QComboBox *types = formList(form, QStringLiteral("type"));
        QVERIFY(types);
        // Three entries: "None", int and nvarchar.
        QCOMPARE(types->count(), 3);
        types->setCurrentIndex(types->findText(QStringLiteral("int")));
        clickFormSave(form);
        // Saving the form adds one row to the grid, and raises no alert.
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 1);
        QVERIFY(alertTexts().isEmpty());
    }

    // Script's own refusals: the name first, then the columns.
    void scriptRefusals()
    {
        // In add mode with an empty table name, Script refuses on the name before it looks at the
        // columns, and sends nothing over the bridge.
        Designer designer(BUTTON_ADD, {});
        designer.controller->scriptTouched(nullptr);
        QCOMPARE(alertTexts(), QStringList { "Information: " + LocalizedStrings::InvalidTable() });
        QVERIFY(m_bridge->requests().isEmpty());
    }
};

QTEST_MAIN(TestTableDesigner)
#include "tst_tabledesigner.moc"
