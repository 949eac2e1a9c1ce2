/*
 * Drives the query studio end to end through the module window against a bridge double. Each test
 * opens the studio from the databases screen with "shop" selected, types into a tab, and runs it
 * in the foreground or the background. It then checks the requests the double recorded, the
 * overlay count, the alerts and the tab contents. The double answers every Execute call through
 * one handler installed in init: the query text picks a canned reply from m_replies and, through
 * m_held, whether the reply waits for release(). The random source for background result keys is
 * reset before and after every test.
 */
#include "support/Waits.h"

#include "bridge/BridgeCaller.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/Paths.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/TestSupport.h"
#include "tools/querystudio/QueryDataController.h"
#include "tools/querystudio/QueryStudioKeeper.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationViewController.h"
#include "views/widgets/UIImageButton.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Bridge class and method that every studio run calls; runs() filters the double's recorded
// requests by this pair.
const QString kScript = QStringLiteral("Velmora.Bridge.MySql.Script, Velmora.Bridge.MySql");
const QString kExecute = QStringLiteral("Execute");
// Application token set in init; the expected parameter arrays show it as the first parameter of
// each Execute request.
const QString kAppToken = QStringLiteral("app-token");

// Text of the question shown when a background run finishes; tests find and answer that alert by
// this text, so it must match the studio's own string exactly.
QString completed()
{
    return LocalizedStrings::QueryExecutionCompleted();
}

// A reply with one result table (a big number in it) and a message.
QJsonObject resultReply(const QString &message)
{
    // One table named "Result" with one column "N" and one row. The value 123456789012 lies above
    // the 32-bit integer range of 2147483647.
    QJsonObject body = BridgeDouble::matrixSuccess(QStringLiteral("Result"),
        { { QStringLiteral("N"), QStringLiteral("N") } }, { QJsonArray { 123456789012.0 } });
    // The Message field is what a successful run writes into the tab's result text, e.g. "ran
    // select n from numbers".
    body.insert(QStringLiteral("Message"), message);
    return body;
}

} // namespace

// Each private slot is one test case; init and cleanup bracket every case, so each starts from a
// renewed app root, a freshly opened window and a new bridge double.
class TestQueryStudio : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and renewed before every test.
    FreshAppRoot m_appRoot;
    // Opened in init and closed in cleanup.
    ModuleWindow m_app;
    // Recreated in every init and reset in cleanup, after the window has closed.
    std::unique_ptr<BridgeDouble> m_bridge;
    // What the next Execute answers, and which answers wait for the test to
    // release them; by query text.
    QHash<QString, QJsonObject> m_replies;
    // A reply to a query in this set is marked held; it stays with the double until the test calls
    // release(), so the state in the middle of a run can be checked.
    QSet<QString> m_held;

    // Every Execute request recorded since init, in the order sent; tests count them and read
    // their parameters.
    QList<BridgeDouble::Request> runs() const { return m_bridge->requestsFor(kScript, kExecute); }

    // The databases of the server, "shop" chosen, and the studio opened from
    // there with what the screen holds for it.
    QueryStudioViewController *openStudio(const QVariant &extra = QVariant())
    {
        // The databases screen must list exactly the two schemas that init's Databases reply
        // returns, "shop" and "test".
        MainCollectionViewController *databases
            = m_app.push(QStringLiteral("SCREEN_MYSQL_DATABASES"));
        if (!ModuleWindow::loaded(databases, 2))
            return nullptr;
        // Row 0 is "shop", which the expected arrays show as the fourth Execute parameter.
        ModuleWindow::clickRow(databases, 0);
        // The studio reads this as its first tab's text. The default is an invalid QVariant, and
        // opensWithTheTextHandedIn shows that only a string reaches the tab.
        databases->dataController()->setExtraData(extra);
        // The explicit ViewController:: qualification calls that base class's performSegue rather
        // than any override of it.
        databases->ViewController::performSegue(SEGUE_QUERY_STUDIO, databases);
        QueryStudioViewController *studio = m_app.studio();
        // Null when no studio came up or its first tab is not shown, so each caller's
        // QVERIFY(studio) fails there instead of later.
        return studio && ModuleWindow::shown(studio, 0) ? studio : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The name given here is the one this test binary uses for its app root.
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_querystudio")));
        ModuleWindow::registerEverything();
    }

    void init()
    {
        // Renewed for every test, so files saved by one test (Query.sql) do not reach the next.
        QVERIFY(m_appRoot.renew());
        QVERIFY(m_app.open(true));
        m_bridge = std::make_unique<BridgeDouble>();
        // Both tokens are set before any request; kAppToken is what the Execute parameter checks
        // expect first.
        BridgeCaller::setToken(QStringLiteral("bridge-token"));
        BridgeCaller::setAppToken(kAppToken);
        // Both bridge URLs of the delegate point at the double, so the studio's calls and the
        // databases list reach it.
        m_app.delegate->setUrlBridge(m_bridge->urlBridge());
        m_app.delegate->setUrlBridgeMatrix(m_bridge->urlBridgeMatrix());
        // Two schema rows, "shop" then "test"; openStudio waits for exactly two rows and picks the
        // first.
        m_bridge->reply(QStringLiteral("Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql"),
            QStringLiteral("Databases"),
            BridgeDouble::matrixSuccess(QStringLiteral("Databases"),
                { { QStringLiteral("SCHEMA_NAME"), QStringLiteral("Schema") } },
                { { QStringLiteral("shop") }, { QStringLiteral("test") } }));
        // The reply table and the held set are emptied here because the handler below reads them
        // on every call.
        m_replies.clear();
        m_held.clear();
        // The handler runs once per Execute request; it looks up the reply by query text and sets
        // the held flag each time, so a test can change either map before a run.
        m_bridge->reply(kScript, kExecute, [this](const BridgeDouble::Request &request) {
            // Index 1 holds the query text, as the expected array [app token, query, flag,
            // database] shows.
            const QString sql = request.parameters().at(1).toString();
            BridgeDouble::Reply reply = BridgeDouble::Reply::json(
                m_replies.value(sql, resultReply(QStringLiteral("ran ") + sql)));
            reply.held = m_held.contains(sql);
            return reply;
        });
        // Clears any random source a previous test installed. backgroundAnswersFindTheirTabs
        // installs one that captures a local list by reference, which would dangle once that test
        // returned; cleanup clears it again for the same reason.
        QueryStudioViewController::setRandomSource({});
    }

    void cleanup()
    {
        // The window closes first, then the double it was talking to is dropped.
        m_app.close();
        m_bridge.reset();
        QueryStudioViewController::setRandomSource({});
    }

    // What the screen below hands in opens in the first tab; only a text.
    void opensWithTheTextHandedIn_data()
    {
        // extra is what openStudio hands in; shown is the first tab's expected text: a string
        // passes through, while the int 42 and an invalid QVariant both leave it empty.
        QTest::addColumn<QVariant>("extra");
        QTest::addColumn<QString>("shown");
        QTest::newRow("script") << QVariant(QStringLiteral("select * from orders"))
                                << QStringLiteral("select * from orders");
        QTest::newRow("no text") << QVariant(42) << QString();
        QTest::newRow("nothing") << QVariant() << QString();
    }
    void opensWithTheTextHandedIn()
    {
        QFETCH(QVariant, extra);
        QFETCH(QString, shown);
        QueryStudioViewController *studio = openStudio(extra);
        QVERIFY(studio);
        // With no file behind it, both the studio and its only tab are titled "Query".
        QCOMPARE(studio->title(), QStringLiteral("Query"));
        QCOMPARE(studio->multiTab()->tabPages().size(), 1);
        QCOMPARE(studio->multiTab()->tabPages().first()->title(), QStringLiteral("Query"));
        QCOMPARE(ModuleWindow::tab(studio, 0)->queryText(), shown);
        // The navigation bar is hidden while the studio is on top; the back-button tests check
        // that it comes back.
        QVERIFY(!m_app.navigation()->navigationBar()->isVisible());
        QVERIFY(savePicture(m_app.window.get(), QStringLiteral("querystudio-opened.png")));
    }

    // A run in the foreground: the overlay while it runs, then the message
    // and the Table button; the database chosen below goes with it.
    void runsInTheForeground_data()
    {
        // nonQuery clicks the tab's non-query switch; flag is the third Execute parameter expected
        // for each case, "N" without the click and "S" with it.
        QTest::addColumn<bool>("nonQuery");
        QTest::addColumn<QString>("flag");
        QTest::newRow("rows") << false << QStringLiteral("N");
        QTest::newRow("statement") << true << QStringLiteral("S");
    }
    void runsInTheForeground()
    {
        QFETCH(bool, nonQuery);
        QFETCH(QString, flag);
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content, QStringLiteral("select n from numbers"));
        if (nonQuery)
            QTest::mouseClick(content->nonQuery(), Qt::LeftButton);
        // Held so that the overlay can be seen while the request is still with the double.
        m_held.insert(QStringLiteral("select n from numbers"));
        ModuleWindow::execute(content);
        // The overlay is counted at once on execute, before the request has reached the double.
        QCOMPARE(studio->hudCount(), quint64(1));
        QTRY_COMPARE(m_bridge->heldCount(), 1);
        // Still one while the reply is held, so the overlay lasts for the whole round trip.
        QCOMPARE(studio->hudCount(), quint64(1));
        m_bridge->release();
        QTRY_COMPARE(content->resultText(), QStringLiteral("ran select n from numbers"));
        // The overlay is gone once the reply has been shown.
        QCOMPARE(studio->hudCount(), quint64(0));
        QVERIFY(content->isTableButtonShown());
        QCOMPARE(runs().size(), 1);
        QCOMPARE(runs().first().parameters(),
            (QJsonArray { kAppToken, "select n from numbers", flag, "shop" }));
        // PageSize -1 is sent with every studio run checked here.
        QCOMPARE(runs().first().json.value(QStringLiteral("PageSize")).toInt(), -1);
        // The application delegate keeps the studio that ran.
        QCOMPARE(m_app.delegate->asyncQueryViewController(), studio);
        // A successful foreground run raises no alert at all, unlike a background run, which asks.
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    // A run in the background: no overlay; the question when it is done;
    // Cancel keeps the reply, Ok shows it.
    void runsInTheBackground()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content, QStringLiteral("select n from numbers"));
        // The async switch makes this a background run: no overlay, and a question once the reply
        // arrives.
        QTest::mouseClick(content->async(), Qt::LeftButton);
        // Preset text shows whether answering the question writes the reply into the tab.
        content->setResultText(QStringLiteral("before"));
        ModuleWindow::execute(content);
        QCOMPARE(studio->hudCount(), quint64(0));
        QTRY_VERIFY(ModuleWindow::showing(completed()));
        // Button 0 declines: the result text keeps "before", yet the Table button appears and the
        // key is dropped, so the reply cannot be shown later.
        QVERIFY(ModuleWindow::answer(completed(), 0));
        QCOMPARE(content->resultText(), QStringLiteral("before"));
        QVERIFY(content->isTableButtonShown());
        QVERIFY(studio->asyncResultKeys().isEmpty());

        // Second run of the same text; button 1 this time writes the reply into the tab.
        ModuleWindow::execute(content);
        QTRY_VERIFY(ModuleWindow::showing(completed()));
        QVERIFY(ModuleWindow::answer(completed(), 1));
        QCOMPARE(content->resultText(), QStringLiteral("ran select n from numbers"));
        QCOMPARE(runs().size(), 2);
        // The flag stays "N" because only the async switch was clicked, not the non-query one.
        QCOMPARE(runs().last().parameters().at(2), QJsonValue(QStringLiteral("N")));
    }

    void nothingToRunIsNotSent()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        // An empty tab raises the QueryInvalid alert instead of sending anything, so no run is
        // pending.
        ModuleWindow::execute(ModuleWindow::tab(studio, 0));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::QueryInvalid(), 0));
        QCOMPARE(studio->pendingRuns(), 0);
    }

    // The bridge's refusal and a failed transport, in both modes.
    void failuresAreReported_data()
    {
        // background clicks async; transport makes the double fail with HTTP 500 rather than
        // return a refusal; error is the refusal text; asked says whether the completed question
        // still appears afterwards.
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("asked");
        QTest::newRow("refused") << false << false << QStringLiteral("Table 'x' doesn't exist")
                                 << false;
        QTest::newRow("refused in the background")
            << true << false << QStringLiteral("Table 'x' doesn't exist") << true;
        QTest::newRow("transport") << false << true << QString() << false;
        QTest::newRow("transport in the background") << true << true << QString() << false;
    }
    void failuresAreReported()
    {
        QFETCH(bool, background);
        QFETCH(bool, transport);
        QFETCH(QString, error);
        QFETCH(bool, asked);
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content, QStringLiteral("select * from x"));
        if (background)
            QTest::mouseClick(content->async(), Qt::LeftButton);
        // Preset text shows which failure cases overwrite the result text and which leave it.
        content->setResultText(QStringLiteral("earlier"));
        if (transport)
            m_bridge->fault(kScript, kExecute, BridgeDouble::Fault::HttpStatus, 500);
        else
            m_replies.insert(QStringLiteral("select * from x"), BridgeDouble::failure(error));
        ModuleWindow::execute(content);

        // Each case raises an error alert first; the later checks depend on it being answered.
        QTRY_VERIFY(!errorAlerts().isEmpty());
        Alert *shown = errorAlerts().first();
        // A refusal shows the bridge's own text. A background transport failure shows a fixed
        // prefix followed by details; the foreground transport message is not checked.
        if (!transport)
            QCOMPARE(shown->message, error);
        else if (background)
            QVERIFY2(shown->message.startsWith(QStringLiteral("The query could not be run: ")),
                qPrintable(shown->message));
        AlertCenter::instance()->answer(shown, 0);
        // Only a refusal in the background asks; Ok then writes the error text into the result.
        if (asked) {
            QTRY_VERIFY(ModuleWindow::showing(completed()));
            QVERIFY(ModuleWindow::answer(completed(), 1));
            QCOMPARE(content->resultText(), error);
        } else if (!background) {
            QCOMPARE(content->resultText(), transport ? QString() : error);
        }
        // Whatever the mode, the run is no longer pending once the error has been handled.
        QTRY_COMPARE(studio->pendingRuns(), 0);
        // A failed transport never says the query completed.
        QCOMPARE(studio->asyncResultKeys().isEmpty(), true);
        QVERIFY(!ModuleWindow::messages().contains(
            LocalizedStrings::Confirmation() + QStringLiteral(": ") + completed()));
        // No Table button after a failure, since there is no result table to open.
        QVERIFY(!content->isTableButtonShown());
        QCOMPARE(studio->hudCount(), quint64(0));
    }

    // Two background runs, two questions with their own keys (never 1000,
    // never twice the same); each answer shows its own tab's result.
    void backgroundAnswersFindTheirTabs()
    {
        // Draws that the key source returns in order. Keys are drawn as replies arrive: the second
        // tab's unheld reply draws 1000 (refused) and then 5. The first tab's reply, once
        // released, draws 5 again (in use, refused) and then 7. So tab one is keyed 7 and tab two
        // 5. takeFirst needs a draw left each time, so four draws cover exactly this sequence.
        QList<quint32> draws { 1000, 5, 5, 7 };
        QueryStudioViewController::setRandomSource([&draws] { return draws.takeFirst(); });
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *first = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(first, QStringLiteral("select 1"));
        QTest::mouseClick(first->async(), Qt::LeftButton);
        // Held so that the second tab's run answers first.
        m_held.insert(QStringLiteral("select 1"));
        ModuleWindow::execute(first);

        // The add button opens a second tab, which becomes index 1.
        QTest::mouseClick(studio->multiTab()->addButton(), Qt::LeftButton);
        QVERIFY(ModuleWindow::shown(studio, 1));
        QueryStudioContentViewController *second = ModuleWindow::tab(studio, 1);
        ModuleWindow::type(second, QStringLiteral("select 2"));
        QTest::mouseClick(second->async(), Qt::LeftButton);
        ModuleWindow::execute(second);

        // The second tab's run comes back first.
        QTRY_COMPARE(studio->asyncResultKeys().size(), 1);
        // release() returns how many held replies it let go; only the first tab's was held.
        QCOMPARE(m_bridge->release(), 1);
        QTRY_COMPARE(studio->asyncResultKeys().size(), 2);
        QStringList keys = studio->asyncResultKeys();
        keys.sort();
        // Sorted because the order of the key list is not checked, only its contents.
        QCOMPARE(keys, (QStringList { QStringLiteral("5"), QStringLiteral("7") }));
        // The second tab's run came back first and drew 5.
        const auto question = [](int tag) -> Alert * {
            for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
                if (alert->tag == tag && alert->message == completed())
                    return alert;
            }
            return nullptr;
        };
        QVERIFY(question(5) && question(7));
        // Key 7 belongs to the first tab: its result is filled and the current tab stays 0, while
        // the second tab is still empty.
        AlertCenter::instance()->answer(question(7), 1);
        QCOMPARE(first->resultText(), QStringLiteral("ran select 1"));
        QCOMPARE(studio->multiTab()->currentIndex(), 0);
        QVERIFY(second->resultText().isEmpty());
        // Answering key 5 fills the second tab and switches to it, so answering a question also
        // brings its tab forward.
        AlertCenter::instance()->answer(question(5), 1);
        QCOMPARE(second->resultText(), QStringLiteral("ran select 2"));
        QCOMPARE(studio->multiTab()->currentIndex(), 1);
        QVERIFY(studio->asyncResultKeys().isEmpty());
    }

    // The tab closed while its run was on the way: Ok brings the text and
    // the result back in a new tab.
    void backgroundReplyOfAClosedTab()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        // The run goes in a second tab so that it can be closed while the studio stays open.
        QTest::mouseClick(studio->multiTab()->addButton(), Qt::LeftButton);
        QVERIFY(ModuleWindow::shown(studio, 1));
        QueryStudioContentViewController *closing = ModuleWindow::tab(studio, 1);
        ModuleWindow::type(closing, QStringLiteral("select slowly"));
        QTest::mouseClick(closing->async(), Qt::LeftButton);
        m_held.insert(QStringLiteral("select slowly"));
        ModuleWindow::execute(closing);
        QTRY_COMPARE(m_bridge->heldCount(), 1);

        // Closed while its reply is still held by the double.
        QVERIFY(ModuleWindow::closeTab(studio, 1));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 1);
        // No question before the reply arrives, even though the tab is gone.
        QVERIFY(!ModuleWindow::showing(completed()));
        QCOMPARE(m_bridge->release(), 1);

        QTRY_VERIFY(ModuleWindow::showing(completed()));
        QVERIFY(ModuleWindow::answer(completed(), 1));
        // After Ok, the studio reports that the query window is no longer there, and this alert
        // must be answered before the tab is rebuilt.
        QVERIFY(ModuleWindow::answer(LocalizedStrings::QueryWindowNotAvaialble(), 0));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 2);
        QTRY_COMPARE(
            ModuleWindow::tab(studio, 1)->resultText(), QStringLiteral("ran select slowly"));
        // The rebuilt tab carries the query text as well as the result, under the plain "Query"
        // title, with the Table button and focus.
        QCOMPARE(ModuleWindow::tab(studio, 1)->queryText(), QStringLiteral("select slowly"));
        QCOMPARE(studio->multiTab()->tabPages().at(1)->title(), QStringLiteral("Query"));
        QVERIFY(ModuleWindow::tab(studio, 1)->isTableButtonShown());
        QTRY_COMPARE(studio->multiTab()->currentIndex(), 1);
        QVERIFY(savePicture(m_app.window.get(), QStringLiteral("querystudio-recovered.png")));
    }

    // Left before its background reply came: Ok brings the studio back.
    // A second studio held by the application delegate in its place does
    // not take the first one's reply away.
    void backgroundReplyAfterLeavingTheStudio_data()
    {
        QTest::addColumn<bool>("secondStudio");
        QTest::newRow("studio left") << false;
        QTest::newRow("another studio ran since") << true;
    }
    void backgroundReplyAfterLeavingTheStudio()
    {
        QFETCH(bool, secondStudio);
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        // QPointer becomes null if the first studio is deleted, which the flush below would
        // reveal.
        QPointer<QueryStudioViewController> first(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content, QStringLiteral("select later"));
        QTest::mouseClick(content->async(), Qt::LeftButton);
        m_held.insert(QStringLiteral("select later"));
        ModuleWindow::execute(content);
        QTRY_COMPARE(m_bridge->heldCount(), 1);
        // The back button pops the studio; the navigation bar comes back with the screen below.
        QTest::mouseClick(content->backButton(), Qt::LeftButton);
        QVERIFY(m_app.top() != studio);
        QVERIFY(m_app.navigation()->navigationBar()->isVisible());

        if (secondStudio) {
            // The screen now on top is the databases screen, from which a second studio opens.
            auto *databases = qobject_cast<MainCollectionViewController *>(m_app.top());
            databases->ViewController::performSegue(SEGUE_QUERY_STUDIO, databases);
            QueryStudioViewController *other = m_app.studio();
            QVERIFY(other && other != studio);
            QVERIFY(ModuleWindow::shown(other, 0));
            ModuleWindow::type(ModuleWindow::tab(other, 0), QStringLiteral("select now"));
            // A foreground run in the other studio makes the delegate hold it in place of the
            // first.
            ModuleWindow::execute(ModuleWindow::tab(other, 0));
            QTRY_COMPARE(
                ModuleWindow::tab(other, 0)->resultText(), QStringLiteral("ran select now"));
            QCOMPARE(m_app.delegate->asyncQueryViewController(), other);
            QTest::mouseClick(ModuleWindow::tab(other, 0)->backButton(), Qt::LeftButton);
        }
        // Runs every pending deleteLater now, so the check below sees whether the first studio
        // survived leaving.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QVERIFY(!ModuleWindow::showing(completed()));
        QCOMPARE(m_bridge->release(), 1);

        // The reply of the first studio is still delivered; Ok pushes that studio back on top with
        // its result and hides the bar.
        QTRY_VERIFY(ModuleWindow::showing(completed()));
        QVERIFY(ModuleWindow::answer(completed(), 1));
        QCOMPARE(m_app.top(), studio);
        QCOMPARE(content->resultText(), QStringLiteral("ran select later"));
        QVERIFY(!m_app.navigation()->navigationBar()->isVisible());
        // After the first studio shows its reply, the delegate no longer holds a studio when no
        // other studio ran in between.
        if (!secondStudio)
            QVERIFY(!m_app.delegate->asyncQueryViewController());
    }

    // A background run whose reply comes after its tab and its screen were
    // closed still finds the studio, which is kept for it; once nothing
    // waits for it any more, it goes when it leaves.
    void aStudioIsKeptUntilItsRunsEnd_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("the reply shown") << true;
        QTest::newRow("the reply left, another studio ran") << false;
    }
    void aStudioIsKeptUntilItsRunsEnd()
    {
        QFETCH(bool, shown);
        // Hold makes the double keep every Execute reply, whatever m_held says, until release().
        m_bridge->fault(kScript, kExecute, BridgeDouble::Fault::Hold);
        QPointer<QueryStudioViewController> studio = openStudio();
        QVERIFY(studio);
        QTest::mouseClick(studio->multiTab()->addButton(), Qt::LeftButton);
        QVERIFY(ModuleWindow::shown(studio, 1));
        QueryStudioContentViewController *closing = ModuleWindow::tab(studio, 1);
        ModuleWindow::type(closing, QStringLiteral("select held"));
        QTest::mouseClick(closing->async(), Qt::LeftButton);
        ModuleWindow::execute(closing);
        QTRY_COMPARE(m_bridge->heldCount(), 1);

        // Both the tab and then the studio itself are left while the run is held.
        QVERIFY(ModuleWindow::closeTab(studio, 1));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 1);
        QTest::mouseClick(ModuleWindow::tab(studio, 0)->backButton(), Qt::LeftButton);
        QVERIFY(m_app.top() != studio);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(studio);
        // The keeper holds the left studio while a run of it is pending, so the flush did not
        // delete it.
        QVERIFY(QueryStudioKeeper::keeps(studio));
        QCOMPARE(studio->pendingRuns(), 1);

        QCOMPARE(m_bridge->release(), 1);
        QTRY_VERIFY(ModuleWindow::showing(completed()));
        // The run is no longer pending once its reply has arrived, even before the question is
        // answered.
        QCOMPARE(studio->pendingRuns(), 0);
        if (shown) {
            QVERIFY(ModuleWindow::answer(completed(), 1));
            QVERIFY(ModuleWindow::answer(LocalizedStrings::QueryWindowNotAvaialble(), 0));
            // Ok brings the kept studio back on top, and the keeper lets go of it because it is
            // shown again.
            QTRY_COMPARE(m_app.top(), studio.data());
            QVERIFY(!QueryStudioKeeper::keeps(studio));
            QTRY_COMPARE(
                ModuleWindow::tab(studio, 1)->resultText(), QStringLiteral("ran select held"));
            // Leaving again with nothing pending lets the studio go at the final flush.
            QTest::mouseClick(ModuleWindow::tab(studio, 1)->backButton(), Qt::LeftButton);
        } else {
            // Button 0 leaves the reply unshown.
            QVERIFY(ModuleWindow::answer(completed(), 0));
            // The application delegate still holds it, until a studio that
            // ran since takes its place.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(studio);
            auto *databases = qobject_cast<MainCollectionViewController *>(m_app.top());
            QVERIFY(databases);
            // Back to normal replies, so that the next studio's run answers at once.
            m_bridge->fault(kScript, kExecute, BridgeDouble::Fault::None);
            databases->ViewController::performSegue(SEGUE_QUERY_STUDIO, databases);
            QueryStudioViewController *other = m_app.studio();
            QVERIFY(other && other != studio);
            QVERIFY(ModuleWindow::shown(other, 0));
            ModuleWindow::type(ModuleWindow::tab(other, 0), QStringLiteral("select now"));
            ModuleWindow::execute(ModuleWindow::tab(other, 0));
            QTRY_COMPARE(
                ModuleWindow::tab(other, 0)->resultText(), QStringLiteral("ran select now"));
            // The other studio has replaced the kept one at the delegate, which is what lets the
            // first one go at the final flush.
            QCOMPARE(m_app.delegate->asyncQueryViewController(), other);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both cases end with the first studio deleted and the keeper empty.
        QVERIFY(!studio);
        QCOMPARE(QueryStudioKeeper::count(), 0);
    }

    // A studio that nothing waits for any more goes when it leaves.
    void aStudioLeftWithNothingPendingGoes()
    {
        QPointer<QueryStudioViewController> studio = openStudio();
        QVERIFY(studio);
        // Leaving with no run pending: the next flush deletes the studio.
        QTest::mouseClick(ModuleWindow::tab(studio, 0)->backButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!studio);
    }

    // Save into the Documents folder through the save dialog, ask before
    // overwriting, open the file into a new tab.
    void savesAndOpensQueryFiles()
    {
        // The first tab starts with this text, which is what gets saved.
        QueryStudioViewController *studio = openStudio(QStringLiteral("select * from orders"));
        QVERIFY(studio);
        // The save dialog writes into the documents directory under the suggested name.
        const QString path
            = QDir(Paths::documentsDirectory()).filePath(QStringLiteral("Query.sql"));

        QVERIFY(ModuleWindow::press(studio, BUTTON_SAVE));
        FileBrowserViewController *dialog = ModuleWindow::dialogOf(studio);
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Save Query"));
        // The name suggested from the tab title "Query" is "Query.sql".
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("Query.sql"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        QVERIFY(ModuleWindow::answer(LocalizedStrings::SaveSuccess(), 0));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds exactly the tab's text, with no trailing newline added.
        QCOMPARE(saved.readAll(), QByteArray("select * from orders"));
        saved.close();
        // After saving, the tab takes the file name as its title.
        QCOMPARE(studio->multiTab()->tabPages().first()->title(), QStringLiteral("Query.sql"));

        // Saving onto it again asks first; Cancel writes nothing.
        ModuleWindow::type(ModuleWindow::tab(studio, 0), QStringLiteral("select 2"));
        // Button 0 declines the overwrite and the file keeps its old text; button 1 writes "select
        // 2".
        for (int button : { 0, 1 }) {
            QVERIFY(ModuleWindow::press(studio, BUTTON_SAVE));
            dialog = ModuleWindow::dialogOf(studio);
            // The title is now "Query.sql", which already has an extension, so it is suggested
            // unchanged.
            QCOMPARE(dialog->fileName()->text(), QStringLiteral("Query.sql"));
            QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
            QVERIFY(ModuleWindow::answer(LocalizedStrings::FileAlreadyExistsOverwrite(), button));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(
                saved.readAll(), QByteArray(button == 0 ? "select * from orders" : "select 2"));
            saved.close();
        }
        // The success alert of the overwriting pass is answered only after the file has been read
        // back.
        QVERIFY(ModuleWindow::answer(LocalizedStrings::SaveSuccess(), 0));

        // Open: a new tab named after the file; the current one stays.
        ModuleWindow::type(ModuleWindow::tab(studio, 0), QStringLiteral("unsaved"));
        QVERIFY(ModuleWindow::press(studio, BUTTON_OPEN));
        dialog = ModuleWindow::dialogOf(studio);
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Open Query"));
        // Waits until the dialog's listing contains the saved file.
        QTRY_VERIFY(FileDialogHost::namesOf(dialog).contains(QStringLiteral("Query.sql")));
        FileDialogHost::openRow(dialog, QStringLiteral("Query.sql"));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 2);
        QCOMPARE(studio->multiTab()->tabPages().at(1)->title(), QStringLiteral("Query.sql"));
        QCOMPARE(ModuleWindow::tab(studio, 1)->queryText(), QStringLiteral("select 2"));
        QCOMPARE(ModuleWindow::tab(studio, 0)->queryText(), QStringLiteral("unsaved"));
    }

    void nothingToSaveOrMail_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        // An empty tab shows the button's own message instead of opening anything, and no popup
        // controller is left behind.
        QTest::newRow("save") << int(BUTTON_SAVE) << LocalizedStrings::NoQuerySave();
        QTest::newRow("mail") << int(BUTTON_MAIL) << LocalizedStrings::NoQueryEmail();
    }
    void nothingToSaveOrMail()
    {
        QFETCH(int, button);
        QFETCH(QString, message);
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QVERIFY(ModuleWindow::press(studio, button));
        QVERIFY(ModuleWindow::answer(message, 0));
        QVERIFY(!studio->simplepopupController());
    }

    void suggestedFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // ".sql" is appended only to a title without an extension; any other extension is kept as
        // it is.
        QTest::newRow("plain title") << QStringLiteral("Query") << QStringLiteral("Query.sql");
        QTest::newRow("any extension stays")
            << QStringLiteral("report.txt") << QStringLiteral("report.txt");
        QTest::newRow("saved before") << QStringLiteral("a.sql") << QStringLiteral("a.sql");
    }
    void suggestedFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(QueryDataController::defaultFileName(title), name);
    }

    // The Table button opens the reply's first table as the result grid.
    void tableButtonOpensTheResult()
    {
        // Opened with text, so a foreground run can start without typing.
        QueryStudioViewController *studio = openStudio(QStringLiteral("select n from numbers"));
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::execute(content);
        QTRY_VERIFY(content->isTableButtonShown());
        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        auto *result = qobject_cast<MainCollectionViewController *>(m_app.top());
        QVERIFY(result);
        // The result opens as the query-result screen of APP_MYSQL, and its parent node is the
        // studio's screen.
        QCOMPARE(result->screen()->id(), SCREEN_QUERY_RESULT);
        QCOMPARE(result->screen()->application(), APP_MYSQL);
        QCOMPARE(result->parentNode()->screen()->id(), SCREEN_QUERY_STUDIO);
        // The grid reads the reply that the studio's data controller holds; the one row is the row
        // of resultReply.
        const MatrixResponse *shown = result->parentNode()->dataController()->matrixResponse();
        QVERIFY(shown);
        QCOMPARE(shown->Tables().first().Rows().size(), 1);
    }
};

// Generates main() for this test class; the .moc include below supplies the Q_OBJECT code of a
// class declared in a .cpp file.
QTEST_MAIN(TestQueryStudio)
#include "tst_querystudio.moc"
