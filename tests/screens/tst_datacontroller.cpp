/*
 * Tests BaseDataController and TableDataController behind a FakeGridScreen. Each toolbar action in
 * ToolBarAction's table records its button code and then calls the matching hook when the
 * controller declares one. Exceptions thrown from hooks become an Error alert instead of escaping.
 * DataControllerPtotocol's by-name calls find only declared members. Rows switch to the search
 * rows while a search is active, and getColumnValueInScreen walks the chain of parent nodes built
 * by createParent.
 */
#include <QtTest>

#include "bridge/MatrixResponse.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GMGridData.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "screens/ToolBarAction.h"
#include "support/FakeGridScreen.h"

#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"

// Declares every toolbar hook and records the calls.
class HookedController : public BaseDataController
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the meta-object system construct it as well; tests build it with new
    // because FakeGridScreen takes ownership.
    Q_INVOKABLE explicit HookedController(QObject *parent = nullptr)
        : BaseDataController(parent)
    {
    }
    // Hook names in call order, as invoked by the toolbar actions.
    QStringList calls;
    QList<QObject *> senders;
    // lastClickedButton as read inside the hook, so a test can tell whether the action stored the
    // code before calling it.
    quint64 codeSeenByHook = 0;
    // When set, every hook clears the rows and throws, for the exception test.
    bool throwFromHooks = false;

    // One Q_INVOKABLE per hook name, so the by-name lookup in DataControllerPtotocol finds each of
    // them; each only records through hit.
    Q_INVOKABLE void addTouched(QObject *s) { hit("addTouched", s); }
    Q_INVOKABLE void editTouched(QObject *s) { hit("editTouched", s); }
    Q_INVOKABLE void removeTouched(QObject *s) { hit("removeTouched", s); }
    Q_INVOKABLE void searchTouched(QObject *s) { hit("searchTouched", s); }
    Q_INVOKABLE void scriptTouched(QObject *s) { hit("scriptTouched", s); }
    Q_INVOKABLE void mailTouched(QObject *s) { hit("mailTouched", s); }
    Q_INVOKABLE void dependentTouched(QObject *s) { hit("dependentTouched", s); }
    Q_INVOKABLE void referenceTouched(QObject *s) { hit("referenceTouched", s); }
    Q_INVOKABLE void homeTouched(QObject *s) { hit("homeTouched", s); }
    Q_INVOKABLE void sizeTouched(QObject *s) { hit("sizeTouched", s); }
    Q_INVOKABLE void startTouched(QObject *s) { hit("startTouched", s); }
    Q_INVOKABLE void stopTouched(QObject *s) { hit("stopTouched", s); }
    Q_INVOKABLE void noteTouched(QObject *s) { hit("noteTouched", s); }
    Q_INVOKABLE void historyTouched(QObject *s) { hit("historyTouched", s); }
    Q_INVOKABLE void unlockTouched(QObject *s) { hit("unlockTouched", s); }
    Q_INVOKABLE void undoTouched(QObject *s) { hit("undoTouched", s); }
    Q_INVOKABLE void checkoutTouched(QObject *s) { hit("checkoutTouched", s); }
    Q_INVOKABLE void pauseTouched(QObject *s) { hit("pauseTouched", s); }
    Q_INVOKABLE void restartTouched(QObject *s) { hit("restartTouched", s); }
    Q_INVOKABLE void suspendTouched(QObject *s) { hit("suspendTouched", s); }
    Q_INVOKABLE void helpTouched(QObject *s) { hit("helpTouched", s); }
    Q_INVOKABLE void calendarTouched(QObject *s) { hit("calendarTouched", s); }
    Q_INVOKABLE void detailTouched(QObject *s) { hit("detailTouched", s); }
    Q_INVOKABLE void settingsTouched(QObject *s) { hit("settingsTouched", s); }
    Q_INVOKABLE void addeditdeleteTouched(QObject *s) { hit("addeditdeleteTouched", s); }
    Q_INVOKABLE void saveTouched(QObject *s) { hit("saveTouched", s); }
    Q_INVOKABLE void openTouched(QObject *s) { hit("openTouched", s); }
    Q_INVOKABLE void videoTouched(QObject *s) { hit("videoTouched", s); }
    Q_INVOKABLE void quickstartTouched(QObject *s) { hit("quickstartTouched", s); }
    Q_INVOKABLE void expandcollapseTouched(QObject *s) { hit("expandcollapseTouched", s); }
    Q_INVOKABLE void sortTouched(QObject *s) { hit("sortTouched", s); }
    Q_INVOKABLE void columnsTouched(QObject *s) { hit("columnsTouched", s); }
    Q_INVOKABLE void orderTouched(QObject *s) { hit("orderTouched", s); }
    Q_INVOKABLE void chartTouched(QObject *s) { hit("chartTouched", s); }
    Q_INVOKABLE void shareTouched(QObject *s) { hit("shareTouched", s); }
    Q_INVOKABLE void filterTouched(QObject *s) { hit("filterTouched", s); }
    Q_INVOKABLE void applyTouched(QObject *s) { hit("applyTouched", s); }
    Q_INVOKABLE void sendicloudTouched(QObject *s) { hit("sendicloudTouched", s); }
    Q_INVOKABLE void databaseTouched(QObject *s) { hit("databaseTouched", s); }

private:
    void hit(const char *hook, QObject *sender)
    {
        calls.append(QString::fromLatin1(hook));
        senders.append(sender);
        // Read at hook time: if the action stored the code after the hook, this would still hold
        // the previous value.
        codeSeenByHook = lastClickedButton();
        if (throwFromHooks) {
            setRows({});
            // The message names the hook, which is what the alert must show, e.g. "hook failed:
            // mailTouched" for the mail action.
            throw Exception(QStringLiteral("NSInternalInconsistencyException"),
                QStringLiteral("hook failed: %1").arg(QString::fromLatin1(hook)));
        }
    }
};

class TestDataController : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    void cleanup() { AlertCenter::instance()->dismissAll(); }

    // One row per entry in the action table that has a hook; entries without one are left out
    // here.
    void toolbarActions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("hook");
        QTest::addColumn<quint32>("code");
        for (const ToolBarAction::Entry &entry : ToolBarAction::actions()) {
            if (entry.hook) {
                QTest::newRow(entry.action)
                    << QByteArray(entry.action) << QString::fromLatin1(entry.hook) << entry.code;
            }
        }
    }
    // Each action runs on a controller with the hook and on a plain one without it; both calls are
    // direct, so every effect is in place before the checks.
    void toolbarActions()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, hook);
        QFETCH(quint32, code);
        QObject button;

        // With the hook: the code is recorded before the hook runs, and the
        // hook gets the button.
        auto *hooked = new HookedController;
        // The grid takes ownership of the record and the controller made with new.
        FakeGridScreen hookedGrid(new ScreenData, hooked);
        QVERIFY(QMetaObject::invokeMethod(
            hooked, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, &button)));
        QCOMPARE(hooked->lastClickedButton(), quint64(code));
        QCOMPARE(hooked->codeSeenByHook, quint64(code));
        QCOMPARE(hooked->calls, QStringList { hook });
        QCOMPARE(hooked->senders, QList<QObject *> { &button });
        QCOMPARE(hookedGrid.rootPops, 0);

        // Without it: only the code; the home button pops to the first screen.
        auto *plain = new BaseDataController;
        FakeGridScreen plainGrid(new ScreenData, plain);
        QVERIFY(QMetaObject::invokeMethod(
            plain, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, &button)));
        QCOMPARE(plain->lastClickedButton(), quint64(code));
        // With the hook, the hook takes the place of that pop, as the zero count for hookedGrid
        // above shows.
        QCOMPARE(plainGrid.rootPops, code == BUTTON_HOME ? 1 : 0);
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    void actionsOwnedByTheControllers()
    {
        // Refresh, query, next and check-in belong to the controllers that
        // show them; the base does not answer them.
        BaseDataController plain;
        // These four codes have action names in the table, but the base class has no member of
        // that name to call.
        for (const quint32 code : { BUTTON_REFRESH, BUTTON_QUERY, BUTTON_NEXT, BUTTON_CHECKIN }) {
            const QByteArray action = ToolBarAction::actionForCode(code);
            QVERIFY(!action.isEmpty());
            QVERIFY(
                !DataControllerPtotocol::respondsToName<QObject *>(&plain, action.constData()));
        }
        QCOMPARE(ToolBarAction::actionForCode(BUTTON_MAIL), QByteArray("mail"));
        QCOMPARE(ToolBarAction::actionForCode(BUTTON_SHARE), QByteArray("share"));
        // A code without a table entry gives an empty name.
        QVERIFY(ToolBarAction::actionForCode(29).isEmpty());
    }

    void hookExceptionIsShownAndTheScreenLivesOn_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("mail") << QByteArray("mail");
        QTest::newRow("home") << QByteArray("home");
    }
    // invokeMethod still returns true, so the hook's exception was caught: it becomes one alert
    // titled Error with the exception's message, and for home no pop to the root follows.
    void hookExceptionIsShownAndTheScreenLivesOn()
    {
        QFETCH(QByteArray, action);
        auto *hooked = new HookedController;
        FakeGridScreen grid(new ScreenData, hooked);
        hooked->throwFromHooks = true;
        QVERIFY(QMetaObject::invokeMethod(
            hooked, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, nullptr)));
        const auto alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Error"));
        QCOMPARE(alerts.first()->message,
            QStringLiteral("hook failed: %1Touched").arg(QString::fromLatin1(action)));
        QCOMPARE(grid.rootPops, 0);
    }

    // respondsTo takes a signature and ignores the space before '*'. invoke returns false when the
    // member is missing and true once it has been called. The typed form returns an empty optional
    // for an unknown member and the value otherwise. On a controller with no grid,
    // determineSelectedRow gives -1.
    void respondsToIsTrue()
    {
        HookedController hooked;
        BaseDataController plain;
        QVERIFY(DataControllerPtotocol::respondsTo(&hooked, "mailTouched(QObject*)"));
        QVERIFY(DataControllerPtotocol::respondsTo(&hooked, "mailTouched(QObject *)"));
        QVERIFY(!DataControllerPtotocol::respondsTo(&plain, "mailTouched(QObject*)"));
        QVERIFY(!DataControllerPtotocol::respondsTo(&hooked, "loadData(Parent*)"));
        QVERIFY(!DataControllerPtotocol::invoke(
            &plain, "mailTouched", static_cast<QObject *>(nullptr)));
        QVERIFY(DataControllerPtotocol::invoke(
            &hooked, "mailTouched", static_cast<QObject *>(nullptr)));
        QCOMPARE(
            DataControllerPtotocol::invoke<bool>(&plain, "isAsyncLoad"), std::optional(false));
        QCOMPARE(DataControllerPtotocol::invoke<qint64>(&plain, "determineSelectedRow"),
            std::optional<qint64>(-1));
        QVERIFY(!DataControllerPtotocol::invoke<qint64>(&plain, "noSuchMember"));
    }

    // With the screen marked content-is-menu, the table controller answers loadData, tapOnItem,
    // getGMGridData, navigatePage and loadPageData by name, with the argument types of their
    // declarations; itemsReorderd is not declared.
    void protocolMembersOfTheTableControllerAreFound()
    {
        // What the grid screens call by name, with the argument types of the
        // declarations.
        auto *table = new TableDataController;
        auto *record = new ScreenData;
        record->setContentismenu(true);
        FakeGridScreen grid(record, table);
        table->setRows({ QVariant::fromValue(GMGridData(QStringLiteral("tile"), QString())) });
        QVERIFY(DataControllerPtotocol::invoke(table, "loadData", static_cast<Parent *>(nullptr)));
        QVERIFY(DataControllerPtotocol::invoke(table, "tapOnItem", qint64(0)));
        QCOMPARE(table->detailRowInAction().value<GMGridData>().Menu(), QStringLiteral("tile"));
        // The outer optional says the call was made, the inner one whether a tile exists at row 0;
        // both must be set.
        const auto tile = DataControllerPtotocol::invoke<std::optional<GMGridData>>(
            table, "getGMGridData", qint64(0));
        QVERIFY(tile && *tile);
        QCOMPARE((*tile)->Menu(), QStringLiteral("tile"));
        QCOMPARE(DataControllerPtotocol::invoke<bool>(table, "navigatePage", PAGE_FIRST),
            std::optional(true));
        QVERIFY(DataControllerPtotocol::invoke(table, "loadPageData", QVariantMap()));
        QVERIFY(DataControllerPtotocol::respondsTo(table, "tapOnDisclosure(qint64)"));
        QVERIFY(DataControllerPtotocol::respondsTo(table, "getTitle()"));
        QVERIFY(DataControllerPtotocol::respondsTo(table, "searchData(QString)"));
        QVERIFY(!DataControllerPtotocol::respondsTo(table, "itemsReorderd()"));
    }

    // While a search is active every row read goes to the search rows, which start empty: count is
    // 0 and row 0 is invalid until setSearchRows. Leaving the search brings back the full rows,
    // where indexes 3 and -1 fall outside. tapOnItem(1) then takes full-list row 1, the value 2.
    void activeRowsFollowTheSearch()
    {
        BaseDataController controller;
        controller.setRows({ 1, 2, 3 });
        QCOMPARE(controller.count(), quint64(3));
        QVERIFY(controller.doesRowExist());
        controller.setIsSearchActive(true);
        QCOMPARE(controller.count(), quint64(0));
        QVERIFY(!controller.doesRowExist());
        QVERIFY(!controller.getRowData(0).isValid());
        controller.setSearchRows({ 3 });
        QCOMPARE(controller.getRowData(0), QVariant(3));
        controller.setIsSearchActive(false);
        QCOMPARE(controller.getRowData(2), QVariant(3));
        QVERIFY(!controller.getRowData(3).isValid());
        QVERIFY(!controller.getRowData(-1).isValid());
        controller.tapOnItem(1);
        QCOMPARE(controller.detailRowInAction(), QVariant(2));
    }

    void columnValueInScreen()
    {
        // SCREEN_A (databases) -> SCREEN_B (schemas) -> SCREEN_A again -> SCREEN_C (own grid).
        auto *ctlA = new BaseDataController;
        showTable(ctlA, tableOf({ { "DATABASE", "Database" } }, { { "far" }, { "farther" } }));
        auto *recA = new ScreenData;
        recA->setId(QStringLiteral("SCREEN_A"));
        FakeGridScreen gridA(recA, ctlA);
        gridA.selected = 0;

        auto *ctlB = new BaseDataController;
        showTable(ctlB, tableOf({ { "SCHEMA", "Schema" } }, { { "dbo" } }));
        auto *recB = new ScreenData;
        recB->setId(QStringLiteral("SCREEN_B"));
        // createParent gives each child a node that holds the parent's selected row and links to
        // the parent's own node, so the chain runs C, A2, B, A.
        FakeGridScreen gridB(recB, ctlB, gridA.createParent());
        gridB.selected = 0;

        auto *ctlA2 = new BaseDataController;
        showTable(ctlA2, tableOf({ { "DATABASE", "Database" } }, { { "near" } }));
        auto *recA2 = new ScreenData;
        recA2->setId(QStringLiteral("SCREEN_A"));
        FakeGridScreen gridA2(recA2, ctlA2, gridB.createParent());
        gridA2.selected = 0;

        auto *ctlC = new BaseDataController;
        showTable(ctlC, tableOf({ { "TABLE_NAME", "Table" } }, { { "t1" }, { "t2" } }));
        auto *recC = new ScreenData;
        recC->setId(QStringLiteral("SCREEN_C"));
        FakeGridScreen gridC(recC, ctlC, gridA2.createParent());
        // This is A2's node: it carries A2's screen and selected row "near", and links up through
        // B to A, so lookups start at the nearest ancestor.
        Parent *node = gridC.parentNode();

        // The nearer of two ancestors with one identifier answers.
        QCOMPARE(ctlC->getColumnValueInScreen(
                     QStringLiteral("SCREEN_A"), QStringLiteral("DATABASE"), node),
            QVariant(QStringLiteral("near")));
        QCOMPARE(ctlC->getColumnValueInScreen(
                     QStringLiteral("SCREEN_B"), QStringLiteral("SCHEMA"), node),
            QVariant(QStringLiteral("dbo")));
        // A column the table lacks, or a screen not on the chain: nil.
        QVERIFY(!ctlC->getColumnValueInScreen(
                         QStringLiteral("SCREEN_B"), QStringLiteral("OWNER"), node)
                     .isValid());
        QVERIFY(!ctlC->getColumnValueInScreen(
                         QStringLiteral("SCREEN_Z"), QStringLiteral("SCHEMA"), node)
                     .isValid());
        // The grid's own screen: its own selection, never the node above.
        QVERIFY(!ctlC->getColumnValueInScreen(
                         QStringLiteral("SCREEN_C"), QStringLiteral("TABLE_NAME"), node)
                     .isValid());
        // Row 1 of C's own rows is "t2".
        gridC.selected = 1;
        QCOMPARE(ctlC->getColumnValueInScreen(
                     QStringLiteral("SCREEN_C"), QStringLiteral("TABLE_NAME"), node),
            QVariant(QStringLiteral("t2")));
        // A selection left over from rows that have since gone: no value.
        gridC.selected = 5;
        QVERIFY(!ctlC->getColumnValueInScreen(
                         QStringLiteral("SCREEN_C"), QStringLiteral("TABLE_NAME"), node)
                     .isValid());
        // With a search active and no search rows, row 1 is not found, since the lookup goes
        // through the active rows.
        ctlC->setIsSearchActive(true);
        gridC.selected = 1;
        QVERIFY(!ctlC->getColumnValueInScreen(
                         QStringLiteral("SCREEN_C"), QStringLiteral("TABLE_NAME"), node)
                     .isValid());
    }
};

// No GUI application object is needed, because the grid screen is headless.
QTEST_GUILESS_MAIN(TestDataController)
#include "tst_datacontroller.moc"
