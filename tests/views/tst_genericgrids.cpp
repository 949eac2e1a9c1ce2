// A bridge-backed grid and the generic lists and forms it opens, driven as a
// user drives them: toolbar buttons, menu items, typed text, form controls
// and alerts answered; the bridge double records what reaches the bridge.
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/BridgeCaller.h"
#include "core/BButton.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "platform/MailComposer.h"
#include "platform/Timing.h"
#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/forms/ResponseRowDetailViewController.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/overlays/VyxPopoverController.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Factory key that initTestCase registers testScreen under, and the application each record from
// testScreen names, so the screen registry finds its way back to this class.
const QString TestTag = QStringLiteral("APP_GENERICGRIDTEST");
// Identifier that openTable gives the table screen it builds; it differs from the filter and sort
// list identifiers checked later.
const QString TableScreen = QStringLiteral("SCREEN_GENERICGRID_TABLES");
// Service type and method together form the key the bridge double answers in scriptCatalog and
// lastRequestedTable reads requests back by; a record naming any other pair would reach no
// scripted reply.
const QString ServiceType = QStringLiteral("Velmora.Bridge.Test.Catalog, Velmora.Bridge.Test");
const QString TablesMethod = QStringLiteral("GetTables");

// One catalog row as the double serves it; only name and owner can be filtered or sorted, since
// the field lambda maps "Owner" to owner and every other column to name.
struct CatalogRow
{
    QString name;
    QString owner;
    int size;
};

// Four rows in this order, which the tests rely on: row 3 is "invoices" of "billing", and "dbo"
// owns exactly "order_lines" and "orders", so an Owner filter on "db" leaves those two.
const QList<CatalogRow> Catalog { { "order_lines", "dbo", 40 }, { "customers", "sales", 3 },
    { "orders", "dbo", 12 }, { "invoices", "billing", 7 } };

} // namespace

// Drives each grid the way a user would, then checks both what is shown and what the bridge double
// recorded; each test runs on a fresh app root and a fresh double.
class TestGenericGrids : public QObject
{
    Q_OBJECT

    // A table screen of the catalog on the plain table data controller.
    static ScreenData *testScreen(const QString &id, Parent *)
    {
        auto *record = new BridgeScreenData;
        record->setId(id);
        record->setTitle(QStringLiteral("Tables"));
        record->setApplication(TestTag);
        record->setBrigeType(ServiceType);
        record->setBridgeMethod(TablesMethod);
        // The plain table data controller pages through bridge rows; the filter and sort lists
        // opened from this screen show their rows through their own controllers.
        record->setDataController(&TableDataController::staticMetaObject);
        record->setRowView(&ColumnsRowViewController::staticMetaObject);
        // Name is the key field, and the read-only detail screen takes its title from it, which is
        // why row 3 shows the title "invoices".
        record->setKeyFields({ QStringLiteral("Name") });
        // Only these four buttons exist on the table, so clickButton can find search, detail, mail
        // and refresh here; add, edit and delete belong to the lists opened from it.
        record->setButtonBits(BitManager::createButtonVector(
            { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_MAIL, BUTTON_REFRESH }));
        record->setToSegue(SEGUE_MENUS1);
        return record;
    }

    // Answers the catalog as a bridge would: the rows whose column contains
    // the value of each "Contains" filter, sorted by the first sort.
    void scriptCatalog()
    {
        // Installed again in every init, because each test starts on a new bridge double that has
        // no replies yet.
        m_bridge->reply(ServiceType, TablesMethod, [](const BridgeDouble::Request &request) {
            QList<CatalogRow> rows = Catalog;
            // Reads only the first entry of the request's "Tables" array, which is also the one
            // lastRequestedTable reports.
            const QJsonObject table
                = request.json.value(QStringLiteral("Tables")).toArray().first().toObject();
            auto field = [](const CatalogRow &row, const QString &column) {
                return column == QLatin1String("Owner") ? row.owner : row.name;
            };
            // Each filter removes the rows whose column lacks its value, so all filters act as an
            // AND and AndOr and Operator are ignored; "Owner" with "db" keeps order_lines and
            // orders.
            for (const QJsonValue &filter : table.value(QStringLiteral("Filters")).toArray()) {
                const QString column = filter[QStringLiteral("Column")].toString();
                const QString value = filter[QStringLiteral("Value")].toString();
                // QString::contains is case-sensitive here, so "DB" would keep no row; this
                // matching is the double's own, separate from the grid's local search.
                rows.removeIf(
                    [&](const CatalogRow &row) { return !field(row, column).contains(value); });
            }
            // Only the first sort counts; stable_sort keeps the catalog order among equal keys.
            const QJsonArray sorts = table.value(QStringLiteral("Sorts")).toArray();
            if (!sorts.isEmpty()) {
                const QString column = sorts.first()[QStringLiteral("Column")].toString();
                const bool ascending = sorts.first()[QStringLiteral("Ascending")].toBool();
                // Descending by Name swaps the operands: "orders" sorts above "order_lines"
                // because 's' comes after '_', and this is the order the sort test expects.
                std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
                    return ascending ? field(a, column) < field(b, column)
                                     : field(b, column) < field(a, column);
                });
            }
            // Cells follow the column order declared below (Name, Owner, Size), and shownRows
            // looks up Name by that column list.
            QList<QJsonArray> cells;
            for (const CatalogRow &row : rows)
                cells.append(QJsonArray { row.name, row.owner, row.size });
            // "Size (MB)" is the caption of the Size column, and it reappears as the third heading
            // in the mailed CSV.
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(QStringLiteral("Catalog"),
                { { QStringLiteral("Name"), QStringLiteral("Name") },
                    { QStringLiteral("Owner"), QStringLiteral("Owner") },
                    { QStringLiteral("Size"), QStringLiteral("Size (MB)") } },
                cells, 1, 1, QStringLiteral("q1")));
        });
    }

    // The table screen opened over the first screen, its rows shown.
    MainCollectionViewController *openTable(bool tablet)
    {
        // The first screen must be a MainCollectionViewController, since its createParent supplies
        // the parent node for the new screen.
        showMainWindow(m_window, tablet);
        NavigationController *navigation = m_window->navigationController();
        auto *from = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        auto *screen = new MainCollectionViewController;
        // node.get() is handed to testScreen before the unique_ptr is moved into the screen; after
        // the move node would be null.
        std::unique_ptr<Parent> node = from->createParent();
        screen->setScreen(testScreen(TableScreen, node.get()));
        screen->setParentNode(std::move(node));
        screen->setCallingViewController(from);
        navigation->push(screen, true);
        // Waits until all four catalog rows show and the screen is idle; a timeout only logs a
        // warning and still returns the screen, so the test's own comparisons report what went
        // wrong.
        if (!waitUntil([screen] { return shownRows(screen).size() == 4 && idle(screen); }))
            qWarning("rows not shown");
        return screen;
    }

    // Idle means no HUD is counted and no refresh is under way; tests wait for this before
    // clicking again so that no request is still in flight.
    static bool idle(BaseViewController *screen)
    {
        return screen->hudCount() == 0 && !screen->refresh();
    }

    // The rows a grid shows, by their first column.
    static QStringList shownRows(MainCollectionViewController *screen)
    {
        // Filter and sort lists put a condition's text ("And Owner Contains db") in their grid
        // tile's Menu, so that text wins; table rows fall back to the Name cell.
        QStringList names;
        BaseDataController *controller = screen->dataController();
        // A screen without a data controller yields an empty list rather than a crash.
        for (quint64 i = 0; controller && i < controller->count(); ++i) {
            const QVariant row = controller->getRowData(qint64(i));
            if (const auto tile = screen->getGMGridData(qint64(i));
                tile && !tile->Menu().isEmpty())
                names.append(tile->Menu());
            else
                names.append(
                    row.value<ResponseRow>()
                        .GetColumnValue(QStringLiteral("Name"), controller->table().Columns())
                        .toString());
        }
        return names;
    }

    static void clickButton(MainCollectionViewController *screen, quint32 code)
    {
        QWidget *button = screen->viewForButton(code);
        // A missing button fails the test at this QVERIFY2, which returns from this helper only;
        // the click below is then skipped.
        QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(code)));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The filter or sort list the pager menu opens: in a popup on a tablet,
    // pushed on a phone.
    MainCollectionViewController *openList(
        MainCollectionViewController *table, const QString &item)
    {
        // The search button opens the pager menu, and item picks Filter or Sort from it.
        clickButton(table, BUTTON_SEARCH);
        chooseMenuItem(table, item);
        MainCollectionViewController *list = nullptr;
        // A tablet shows the list as the root of a navigation stack inside a simple popup; a phone
        // pushes it onto the table's own navigation.
        if (SimplePopupViewController *popup = table->simplepopupController()) {
            auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
            list = stack
                ? qobject_cast<MainCollectionViewController *>(stack->rootViewController())
                : nullptr;
        } else {
            list = qobject_cast<MainCollectionViewController *>(
                table->navigationController()->topViewController());
        }
        // Returns null when no new list appeared (the top is still the table) or it never became
        // idle; callers check for that with QVERIFY.
        if (!list || list == table || !waitUntil([list] { return idle(list); }))
            return nullptr;
        return list;
    }

    // The form a list's add or edit button opened, once it shows.
    static QuickDetailViewController *openedForm(MainCollectionViewController *list)
    {
        QuickDetailViewController *form = nullptr;
        // Polls the list controller's last detail view controller until that form is loaded and
        // visible, since it opens asynchronously; a timeout gives null.
        const bool shown = waitUntil([&] {
            form = qobject_cast<QuickDetailViewController *>(
                list->dataController()->lastDetailViewController());
            return form && form->isViewLoaded() && form->view()->isVisible();
        });
        return shown ? form : nullptr;
    }

    static void choose(QuickDetailViewController *form, const QString &key, const QString &item)
    {
        auto *list = qobject_cast<QComboBox *>(form->tableView()->controlForKey(key));
        QVERIFY(list);
        QVERIFY2(list->findText(item) >= 0, qPrintable(item));
        // The index is set directly rather than through a click, so the combo's change signal is
        // what the form reacts to.
        list->setCurrentIndex(list->findText(item));
    }

    static void typeInto(QuickDetailViewController *form, const QString &key, const QString &text)
    {
        // Clears the field with select-all and Delete, then types key by key, so the field gets
        // real key events as with a user, and the old value does not stay in front of the new
        // text.
        auto *field = qobject_cast<QLineEdit *>(form->tableView()->controlForKey(key));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    static void clickSave(QuickDetailViewController *form)
    {
        for (QPushButton *button : form->view()->findChildren<QPushButton *>()) {
            // The Save button is matched by its accessible name against the localized string, so a
            // change in language still finds it; the first match is clicked.
            if (button->accessibleName() == LocalizedStrings::Save()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no Save button");
    }

    // Leaves a form without saving: its popover's Close button on a tablet,
    // the back button on a phone.
    static void leaveForm(MainCollectionViewController *list, QuickDetailViewController *form)
    {
        // A tablet shows the form in the list's popover, so closing that popover leaves the form;
        // otherwise the form was pushed and Back pops it.
        if (VyxPopoverController *popover = list->popupController()) {
            QTest::mouseClick(popover->closeButton(), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(form->navigationController()->backButton(), Qt::LeftButton);
    }

    static Alert *alertTitled(const QString &title)
    {
        Alert *found = nullptr;
        const bool shown = waitUntil([&] {
            // Scans every visible alert on each poll, so when several share a title the last one
            // listed is returned.
            for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
                if (alert->title == title)
                    found = alert;
            }
            return found != nullptr;
        });
        return shown ? found : nullptr;
    }

    // The "Tables" member of the last page request.
    QJsonObject lastRequestedTable() const
    {
        const QList<BridgeDouble::Request> calls
            = m_bridge->requestsFor(ServiceType, TablesMethod);
        // With no recorded page request the result is an empty object, so any later comparison
        // fails rather than crashes.
        return calls.isEmpty()
            ? QJsonObject()
            : calls.last().json.value(QStringLiteral("Tables")).toArray().first().toObject();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_genericgrids")));
        // Timings are scaled to zero for the whole run.
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
        // Registered once for the run and removed in cleanupTestCase.
        ScreenFactoryRegistry::registerFactory(TestTag, &TestGenericGrids::testScreen);
        // Mail is written into the app root's outbox, the opener reports success without opening
        // anything, and sending is forced on, so the mail button produces a message that
        // lastComposedMessage can read.
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        MailComposer::setOpener([](const QUrl &) { return true; });
        MailComposer::setCanSendMailOverride(true);
    }

    void init()
    {
        // Each test gets a renewed app root and a new bridge double, so requests recorded by one
        // test never leak into the next.
        QVERIFY(m_appRoot.renew());
        QVERIFY(startOnBridgeDouble(m_delegate, m_bridge));
        scriptCatalog();
    }

    void cleanup() { stopOnBridgeDouble(m_window, m_delegate, m_bridge); }

    void cleanupTestCase() { ScreenFactoryRegistry::unregisterFactory(TestTag); }

    void searchFilterAndSortReachTheRequest_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void searchFilterAndSortReachTheRequest()
    {
        QFETCH(bool, tablet);
        MainCollectionViewController *table = openTable(tablet);
        NavigationController *navigation = table->navigationController();
        // The first page request carries no "Id".
        const QString firstCall = m_bridge->requests().last().json.value("Id").toString();
        QVERIFY(firstCall.isEmpty());

        // The local search narrows the rows and asks the bridge nothing.
        const qsizetype calls = m_bridge->requests().size();
        QLineEdit *search = table->searchBar()->field();
        QTest::mouseClick(search, Qt::LeftButton);
        // Upper-case "ORD" matches the lower-case names, so the grid's local search ignores case,
        // unlike the double's filter.
        QTest::keyClicks(search, QStringLiteral("ORD"));
        QCOMPARE(shownRows(table), (QStringList { "order_lines", "orders" }));
        QTest::mouseClick(table->searchBar()->cancelButton(), Qt::LeftButton);
        QCOMPARE(shownRows(table).size(), 4);
        QCOMPARE(m_bridge->requests().size(), calls);

        // A filter: added in its form, applied from the list.
        MainCollectionViewController *filters = openList(table, QStringLiteral("Filter"));
        QVERIFY(filters);
        QCOMPARE(filters->screen()->id(), SCREEN_INQUERY_GENERAL);
        clickButton(filters, BUTTON_ADD);
        QuickDetailViewController *form = openedForm(filters);
        QVERIFY(form);
        QCOMPARE(form->isShownInPopover(), tablet);
        choose(form, QStringLiteral("AndOr"), QStringLiteral("And"));
        choose(form, QStringLiteral("Header"), QStringLiteral("Owner"));
        choose(form, QStringLiteral("Operator"), QStringLiteral("Contains"));
        typeInto(form, QStringLiteral("Value"), QStringLiteral("db"));
        clickSave(form);
        // The saved condition appears in the list as its text, built from AndOr, Header, Operator
        // and Value.
        QTRY_COMPARE(shownRows(filters), QStringList { "And Owner Contains db" });
        QTRY_VERIFY(idle(filters));
        // Search on the list applies its conditions to the table, which requests page 1 again and
        // closes the list.
        clickButton(filters, BUTTON_SEARCH);
        QTRY_COMPARE(shownRows(table), (QStringList { "order_lines", "orders" }));
        QTRY_VERIFY(idle(table));
        QVERIFY(!table->simplepopupController());
        QCOMPARE(navigation->topViewController(), table);
        QJsonObject sent = lastRequestedTable();
        QCOMPARE(sent.value("Page").toInt(), 1);
        // The filter arrives with its parts and its combined "SQL" text; the double reads only
        // Column and Value, leaving order_lines and orders.
        QCOMPARE(sent.value("Filters").toArray(),
            (QJsonArray { QJsonObject { { "AndOr", "And" }, { "Column", "Owner" },
                { "Operator", "Contains" }, { "Value", "db" },
                { "SQL", "And Owner Contains db" } } }));
        QVERIFY(!m_bridge->requests().last().json.contains(QStringLiteral("Id")));

        // A sort, descending by name.
        MainCollectionViewController *sorts = openList(table, QStringLiteral("Sort"));
        QVERIFY(sorts);
        QCOMPARE(sorts->screen()->id(), SCREEN_SORT_GENERA);
        clickButton(sorts, BUTTON_ADD);
        form = openedForm(sorts);
        QVERIFY(form);
        choose(form, QStringLiteral("Header"), QStringLiteral("Name"));
        auto *ascending = qobject_cast<FormSwitch *>(
            form->tableView()->controlForKey(QStringLiteral("Ascending")));
        // Ascending starts checked, so one click makes the sort descending and the list reads
        // "Name Descending".
        QVERIFY(ascending && ascending->isChecked());
        QTest::mouseClick(ascending, Qt::LeftButton);
        clickSave(form);
        QTRY_COMPARE(shownRows(sorts), QStringList { "Name Descending" });
        QTRY_VERIFY(idle(sorts));
        clickButton(sorts, BUTTON_SEARCH);
        QTRY_COMPARE(shownRows(table), (QStringList { "orders", "order_lines" }));
        sent = lastRequestedTable();
        QCOMPARE(sent.value("Sorts").toArray(),
            (QJsonArray { QJsonObject { { "Column", "Name" }, { "Ascending", false } } }));
        // Adding a sort keeps the earlier filter, so the request carries both.
        QCOMPARE(sent.value("Filters").toArray().size(), 1);
    }

    void editAndDeleteWithConfirmation_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void editAndDeleteWithConfirmation()
    {
        QFETCH(bool, tablet);
        MainCollectionViewController *table = openTable(tablet);
        // Two conditions set straight on the controller: the list shows them in this order, with
        // row 1 being the Name condition.
        const Filter owner = containsCondition(QStringLiteral("Owner"), QStringLiteral("db"));
        const Filter name = containsCondition(QStringLiteral("Name"), QStringLiteral("order"));
        table->dataController()->setFilters({ owner, name });

        MainCollectionViewController *list = openList(table, QStringLiteral("Filter"));
        QVERIFY(list);
        QCOMPARE(shownRows(list), (QStringList { owner.SQL(), name.SQL() }));

        // The row's detail form: in a popover on a tablet, pushed on a phone,
        // showing the condition chosen.
        clickRow(list, 1);
        QCOMPARE(list->selectedRow(), qint64(1));
        clickButton(list, BUTTON_EDIT);
        QuickDetailViewController *form = openedForm(list);
        QVERIFY(form);
        if (tablet) {
            VyxPopoverController *popover = list->popupController();
            QVERIFY(popover && popover->contentViewController() == form);
            // Popover size, arrow direction and close button are checked as the values the popover
            // reports.
            QCOMPARE(popover->contentSize(), QSizeF(600, 350));
            QCOMPARE(popover->arrowDirection(), 16);
            QVERIFY(popover->closeButton());
        } else {
            QCOMPARE(list->navigationController()->topViewController(), form);
        }
        auto *header = qobject_cast<QComboBox *>(form->tableView()->controlForKey("Header"));
        // The form opens on the selected row's condition, so its Header shows Name rather than
        // Owner.
        QCOMPARE(header->currentText(), QStringLiteral("Name"));

        // A refused edit: the message, and nothing of it anywhere once left.
        choose(form, QStringLiteral("Operator"), LocalizedStrings::None());
        typeInto(form, QStringLiteral("Value"), QStringLiteral("zzz"));
        clickSave(form);
        Alert *refused = alertTitled(LocalizedStrings::Information());
        QVERIFY(refused);
        QCOMPARE(refused->message, LocalizedStrings::InvalidData());
        // Button 0 dismisses the message; the refused form stays open until it is left.
        AlertCenter::instance()->answer(refused, 0);
        // QPointer turns null once the form is destroyed, which shows that leaving it tears it
        // down.
        QPointer<QuickDetailViewController> left = form;
        leaveForm(list, form);
        QTRY_VERIFY(!left);
        // The refused edit changed neither condition, and their order is kept.
        QCOMPARE(table->dataController()->filters(), (QList<Filter> { owner, name }));

        // An accepted edit changes the chosen condition in place.
        QTRY_VERIFY(idle(list));
        clickRow(list, 1);
        QCOMPARE(list->selectedRow(), qint64(1));
        clickButton(list, BUTTON_EDIT);
        form = openedForm(list);
        QVERIFY(form);
        typeInto(form, QStringLiteral("Value"), QStringLiteral("lines"));
        clickSave(form);
        // Editing keeps the row's place, AndOr and operator and replaces only the value, so only
        // the second condition changes.
        QTRY_COMPARE(shownRows(list), (QStringList { owner.SQL(), "And Name Contains lines" }));
        QCOMPARE(table->dataController()->filters().size(), 2);

        // Delete asks first: Cancel keeps the condition, Ok removes the one
        // chosen, here while a search shows only the "Owner" one.
        QTRY_VERIFY(idle(list));
        QLineEdit *search = list->searchBar()->field();
        QTest::mouseClick(search, Qt::LeftButton);
        // "own" matches only the Owner condition's text, so row 0 of the filtered list is that
        // condition.
        QTest::keyClicks(search, QStringLiteral("own"));
        QCOMPARE(shownRows(list), QStringList { owner.SQL() });
        clickRow(list, 0);
        QCOMPARE(list->selectedRow(), qint64(0));
        clickButton(list, BUTTON_DELETE);
        Alert *confirm = alertTitled(LocalizedStrings::Confirmation());
        QVERIFY(confirm);
        QCOMPARE(confirm->message, LocalizedStrings::DeleteRecord());
        // Buttons are answered by index: 0 is Cancel and keeps the condition, 1 is Ok and deletes
        // it.
        QCOMPARE(confirm->buttons, (QStringList { "Cancel", "Ok" }));
        AlertCenter::instance()->answer(confirm, 0);
        QCOMPARE(table->dataController()->filters().size(), 2);
        clickRow(list, 0);
        clickButton(list, BUTTON_DELETE);
        confirm = alertTitled(LocalizedStrings::Confirmation());
        QVERIFY(confirm);
        AlertCenter::instance()->answer(confirm, 1);
        // The search still reads "own" and nothing that matches it remains, so the list empties.
        QTRY_VERIFY(shownRows(list).isEmpty());
        QCOMPARE(table->dataController()->filters().size(), 1);
        QCOMPARE(table->dataController()->filters().first().Value(), QStringLiteral("lines"));

        // Applied, the request carries what is left, the refused edit nowhere.
        QTest::mouseClick(list->searchBar()->cancelButton(), Qt::LeftButton);
        QCOMPARE(shownRows(list), QStringList { "And Name Contains lines" });
        clickButton(list, BUTTON_SEARCH);
        // Name contains "lines" matches only order_lines in the catalog.
        QTRY_COMPARE(shownRows(table), QStringList { "order_lines" });
        const QJsonArray sent = lastRequestedTable().value("Filters").toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first()["Value"].toString(), QStringLiteral("lines"));
        QCOMPARE(sent.first()["Operator"].toString(), QStringLiteral("Contains"));
    }

    void rowDetailIsPushedAndMailCarriesTheRows()
    {
        MainCollectionViewController *table = openTable(true);
        NavigationController *navigation = table->navigationController();

        // The read-only detail of a bridge row is pushed, titled by its key.
        clickRow(table, 3);
        QCOMPARE(table->selectedRow(), qint64(3));
        clickButton(table, BUTTON_DETAIL);
        auto *detail
            = qobject_cast<ResponseRowDetailViewController *>(navigation->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("invoices"));
        QStringList labels;
        for (QLabel *label : detail->view()->findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains(QStringLiteral("billing")));
        // Popped without animation so the table is back on top before the mail button is clicked.
        navigation->pop(false);

        // Mail sends the shown page as the CSV attachment of a new mail.
        const QString before = MailComposer::lastComposedMessagePath();
        clickButton(table, BUTTON_MAIL);
        QTRY_VERIFY(MailComposer::lastComposedMessagePath() != before);
        // The HUD shown while the mail is built must clear before the message is read.
        QTRY_COMPARE(table->hudCount(), quint64(0));
        const QByteArray message = MailComposer::lastComposedMessage();
        QVERIFY(message.contains("Subject: Result"));
        QVERIFY(message.contains("data.csv"));
        // The attachment is base64, so the CSV header line is matched in encoded form: 20 base64
        // characters encode exactly 15 bytes, a multiple of 3, so they do not depend on the bytes
        // that follow.
        QVERIFY(message.contains(
            QByteArray("\"Name\",\"Owner\",\"Size (MB)\"\r\n").toBase64().left(20)));
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("file");
        QTest::newRow("tablet") << true << "tablet-filter-form.png";
        QTest::newRow("phone") << false << "phone-filter-form.png";
    }
    void pictures()
    {
        // Runs only when a picture folder is configured; otherwise the row is skipped, not failed.
        if (pictureFolder().isEmpty())
            QSKIP("pictures are taken when OSTRADA_GRAB_DIR is set");
        QFETCH(bool, tablet);
        QFETCH(QString, file);
        MainCollectionViewController *table = openTable(tablet);
        MainCollectionViewController *list = openList(table, QStringLiteral("Filter"));
        QVERIFY(list);
        clickButton(list, BUTTON_ADD);
        QuickDetailViewController *form = openedForm(list);
        QVERIFY(form);
        choose(form, QStringLiteral("Header"), QStringLiteral("Owner"));
        // Lets pending paint and layout events run so the saved picture shows the chosen Header.
        QCoreApplication::processEvents();
        QVERIFY(savePicture(m_window.get(), file));
    }

private:
    // Gives each test a renewed folder tree; its outbox holds the composed mail.
    FreshAppRoot m_appRoot;
    // Delegate, bridge double and window are created by startOnBridgeDouble and showMainWindow,
    // and released by stopOnBridgeDouble after every test.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestGenericGrids)
#include "tst_genericgrids.moc"
