// How long a query of 100,000 rows x 10 columns takes in the app, from the
// query studio's Execute to the first paint of the result grid that its
// Table button opens, through the demo bridge and its MariaDB server; against
// the same query read whole with Qt's MySQL driver straight from the same
// server (every value of every row taken).
//
// The demo bridge runs on a thread of its own, as a real bridge runs in a
// process of its own: the app's GUI thread does none of the bridge's work,
// and what is timed is the app's.
//
// Each iteration times both, in turn first, and the column x_qmysql is the
// median of the app's time over the driver's: other work on the machine slows
// both of a pair alike, so the ratio holds where the times themselves wander.
#include "BenchSupport.h"
#include "BridgeOnItsThread.h"

#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "demo/bridge/DemoData.h"
#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoDatabase.h"
#include "demo/mysql/MySqlDemoService.h"
#include "screens/BaseDataController.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

constexpr int RowCount = 100000;
constexpr int ColumnCount = 10;
const QString Driver = QStringLiteral("bench_mysqlquery");

// The app logged in to the demo bridge and its MySQL server, the studio
// open over the demo database with the query typed in; Qt's driver
// connected to the same server as the same user.
class Setting
{
public:
    bool start()
    {
        if (!m_appRoot.setUp())
            return fail("no application root");
        ModuleWindow::registerEverything();
        QString error;
        if (!m_app.open(true))
            return fail("the app did not start");
        if (!m_demo.start(&error))
            return fail(error);

        const DemoData::Server demo = DemoData::standard().servers.first();
        Server server;
        server.setServer(demo.server);
        server.setPort(demo.port);
        server.setUser(demo.user);
        server.setPassword(CryptoHelper::encrypt(demo.password));
        server.setDatabase(demo.database);
        bool done = false;
        BridgeCaller::GetMySqlToken(
            &server, &m_delegate, &m_delegate, [&done](const BridgeResponsePtr &reply) {
                if (reply->singleResponse() && reply->singleResponse()->Success())
                    BridgeCaller::setAppToken(reply->singleResponse()->Rows().value(0).toString());
                done = true;
            });
        if (!QTest::qWaitFor([&done] { return done; }, 30000)
            || BridgeCaller::AppToken().isEmpty())
            return fail("no MySQL login");

        MainCollectionViewController *databases
            = m_app.push(QStringLiteral("SCREEN_MYSQL_DATABASES"));
        if (!QTest::qWaitFor(
                [databases] {
                    return databases->grid() && databases->grid()->model()->rowCount() > 0;
                },
                30000))
            return fail("no databases");
        const int row = int(ModuleWindow::captions(databases).indexOf(MySqlDemoDatabase::name()));
        if (row < 0)
            return fail("no demo database");
        ModuleWindow::clickRow(databases, row);
        databases->ViewController::performSegue(SEGUE_QUERY_STUDIO, databases);
        m_studio = m_app.studio();
        if (!m_studio || !ModuleWindow::shown(m_studio, 0))
            return fail("no studio");
        m_content = ModuleWindow::tab(m_studio, 0);
        m_content->query()->setPlainText(MySqlDemoDatabase::wideQuery(RowCount));

        if (!m_demo.server()->connect(
                Driver, demo.user, demo.password, MySqlDemoDatabase::name(), &error))
            return fail(error);
        return true;
    }

    void stop()
    {
        QSqlDatabase::removeDatabase(Driver);
        m_app.close();
        m_demo.stop();
    }

    // Execute, the reply, the Table button, the grid painted; then back to
    // the studio, untimed. False when something did not come.
    bool runInTheApp(double *seconds)
    {
        MainCollectionViewController *result = nullptr;
        bool shown = false;
        *seconds = timed([&] {
            ModuleWindow::execute(m_content);
            if (!QTest::qWaitFor([this] { return m_content->isTableButtonShown(); }, 600000))
                return;
            QTest::mouseClick(m_content->tableButton(), Qt::LeftButton);
            result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
            if (!result
                || !QTest::qWaitFor(
                    [result] {
                        return result->grid() && result->grid()->isVisible()
                            && result->grid()->model()->rowCount() == RowCount
                            && result->grid()->model()->columnCount() >= ColumnCount;
                    },
                    600000))
                return;
            result->grid()->viewport()->repaint();
            shown = true;
        });
        if (result) {
            m_app.navigation()->pop(false);
            shown = QTest::qWaitFor([this] { return m_app.top() == m_studio; }) && shown;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return shown;
    }

    // The same query read whole with Qt's driver.
    bool runThroughQMySql(double *seconds)
    {
        qint64 rows = 0;
        bool ran = false;
        *seconds = timed([&] {
            QSqlQuery query(QSqlDatabase::database(Driver));
            query.setForwardOnly(true);
            if (!query.exec(MySqlDemoDatabase::wideQuery(RowCount)))
                return;
            while (query.next()) {
                for (int column = 0; column < ColumnCount; ++column)
                    benchmark::DoNotOptimize(query.value(column));
                ++rows;
            }
            ran = true;
        });
        return ran && rows == RowCount;
    }

    QString error() const { return m_error; }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    BridgeOnItsThread<MySqlDemoService, MariaDbServer> m_demo;
    SilentDelegate m_delegate;
    QueryStudioViewController *m_studio = nullptr;
    QueryStudioContentViewController *m_content = nullptr;
    QString m_error;
};

Setting *setting = nullptr;

void BM_ExecuteToPaintedGrid(benchmark::State &state)
{
    std::vector<double> ratios;
    double driverTotal = 0;
    bool appFirst = true;
    for (auto _ : state) {
        double app = 0;
        double driver = 0;
        bool ok = true;
        if (appFirst)
            ok = setting->runInTheApp(&app) && setting->runThroughQMySql(&driver);
        else
            ok = setting->runThroughQMySql(&driver) && setting->runInTheApp(&app);
        appFirst = !appFirst;
        if (!ok) {
            state.SkipWithError("a run did not complete");
            return;
        }
        state.SetIterationTime(app);
        driverTotal += driver;
        ratios.push_back(app / driver);
    }
    state.counters["qmysql_ms"]
        = benchmark::Counter(driverTotal * 1000.0 / double(state.iterations()));
    state.counters["x_qmysql"] = medianOf(ratios);
}
BENCHMARK(BM_ExecuteToPaintedGrid)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_mysqlquery"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Setting prepared;
    if (!prepared.start()) {
        std::fprintf(stderr, "bench_mysqlquery: %s\n", qPrintable(prepared.error()));
        prepared.stop();
        return 1;
    }
    setting = &prepared;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    prepared.stop();
    return 0;
}
