// How long the GUI thread is kept from its events while the table
// designer's column form opens for the first time, its data types answered
// by the bridge only after 2 s. A 1 ms timer ticks on the GUI thread from
// the press on Add until the form is on show; the longest gap between two
// ticks is the longest the window would freeze. The goal is a gap under
// 10 ms while the types are on their way: they are fetched before the form
// is built, never waited for on the GUI thread. Building and showing the
// form once they are there is told apart, and so is what the machine's own
// scheduling adds to any gap: the idle run, and each gap also given with the
// thread's wait for a processor taken out. The bridge double answers from
// its own thread.
#include "BenchSupport.h"
#include "TickGaps.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/database/framework/TableDesignerDataController.h"
#include "modules/database/framework/TableDesignerViewController.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerScreenFactory.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "views/forms/FormTableView.h"
#include "views/forms/QuickDetailViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString TableService = QStringLiteral("Velmora.Bridge.Sql.Table, Velmora.Bridge.Sql");
const QString SchemaService = QStringLiteral("Velmora.Bridge.Sql.Schema, Velmora.Bridge.Sql");
constexpr int TypesDelayMs = 2000;

// The bridge double on a thread of its own: the designer's columns (none,
// a new table), the schemas, and the data types after the delay.
class DoubleOnItsThread
{
public:
    DoubleOnItsThread()
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_double = new BridgeDouble;
                QList<QPair<QString, QString>> cells;
                for (const char *cell : { "Name", "Type", "Length", "Precision", "Scale",
                         "IsNullable", "IsPrimaryKey", "IsIdentity", "Default" })
                    cells.append({ QString::fromLatin1(cell), QString::fromLatin1(cell) });
                m_double->reply(TableService, QStringLiteral("GetColumns"),
                    BridgeDouble::matrixSuccess(QStringLiteral("GetColumns"), cells, {}));
                m_double->reply(SchemaService, QStringLiteral("GetSecuritySchemas"),
                    BridgeDouble::matrixSuccess(QStringLiteral("GetSecuritySchemas"),
                        { { "Name", "Name" } }, { { "dbo" }, { "sales" } }));
                m_double->reply(TableService, QStringLiteral("GetSqlDataTypes"),
                    BridgeDouble::success({ "int", "nvarchar", "float" }));
                m_double->fault(TableService, QStringLiteral("GetSqlDataTypes"),
                    BridgeDouble::Fault::Delay, TypesDelayMs);
                m_record.reset(makeBridge(*m_double, 60));
            },
            Qt::BlockingQueuedConnection);
    }
    ~DoubleOnItsThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_double; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    const Bridge *record() const { return m_record.get(); }

private:
    QThread m_thread;
    QObject m_anchor;
    BridgeDouble *m_double = nullptr;
    std::unique_ptr<Bridge> m_record;
};

// The screens above a designer opened to add a table to the database Sales.
class TablesAbove
{
public:
    TablesAbove()
    {
        auto *databases = new TableDataController;
        m_databases = std::make_unique<FakeGridScreen>(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_DATABASES, nullptr), databases);
        showTable(databases, tableOf({ { "Database", "Database" } }, { { "Sales" } }));
        m_databases->selected = 0;
        auto *tables = new TableDataController;
        tables->setLastClickedButton(BUTTON_ADD);
        m_tables = std::make_unique<FakeGridScreen>(
            SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_DATABASE_TABLE, nullptr), tables,
            m_databases->createParent());
    }
    std::unique_ptr<Parent> node() { return m_tables->createParent(); }

private:
    std::unique_ptr<FakeGridScreen> m_databases;
    std::unique_ptr<FakeGridScreen> m_tables;
};

struct Setting
{
    FreshAppRoot appRoot;
    ModuleWindow app;
    std::unique_ptr<DoubleOnItsThread> bridge;
    TablesAbove above;
};
Setting *setting = nullptr;

// One designer, its columns and schemas loaded; the press on Add; ticks
// until the column form shows. The longest gap in milliseconds while the
// types were awaited (in *ownMs with the wait for a processor taken out),
// the time the form took in *waitedMs and the longest gap while it was then
// built and shown in *showingMs; negative when the form did not come.
double longestGapOpeningTheForm(double *ownMs, double *waitedMs, double *showingMs)
{
    auto *designer = new TableDesignerViewController;
    std::unique_ptr<Parent> node = setting->above.node();
    designer->setScreen(
        SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID, node.get()));
    designer->setParentNode(std::move(node));
    setting->app.navigation()->push(designer, false);
    if (!QTest::qWaitFor(
            [designer] {
                return designer->dataController()->hasTable() && designer->schemaPicker();
            },
            10000))
        return -1;

    QEventLoop loop;
    QElapsedTimer clock;
    auto *controller = qobject_cast<TableDesignerDataController *>(designer->dataController());
    // The longest gap while the types are on their way, and while the form
    // is then built and shown.
    double waitingGapMs = -1;
    std::unique_ptr<TickGaps> gaps;
    gaps = std::make_unique<TickGaps>([&] {
        if (waitingGapMs < 0 && controller && controller->dataTypesFetched()) {
            waitingGapMs = gaps->longestMs();
            *ownMs = gaps->longestOwnMs();
            gaps->resetLongest();
        }
        auto *form = qobject_cast<QuickDetailViewController *>(
            designer->dataController()->lastDetailViewController());
        if (form && form->tableView() && form->tableView()->isVisible())
            loop.quit();
    });
    QTimer::singleShot(TypesDelayMs * 5, &loop, &QEventLoop::quit);
    clock.start();
    if (!ModuleWindow::press(designer, BUTTON_ADD))
        return -1;
    loop.exec();
    gaps->stop();
    *waitedMs = double(clock.nsecsElapsed()) / 1e6;
    *showingMs = gaps->longestMs();
    const bool shown = designer->dataController()->lastDetailViewController() != nullptr;
    setting->app.navigation()->popToRoot(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown ? waitingGapMs : -1;
}

void BM_GuiGapWhileTheColumnFormWaitsForTypes(benchmark::State &state)
{
    double longest = 0;
    double longestOwn = 0;
    double waited = 0;
    double showing = 0;
    for (auto _ : state) {
        double ownMs = 0;
        double waitedMs = 0;
        double showingMs = 0;
        const double gap = longestGapOpeningTheForm(&ownMs, &waitedMs, &showingMs);
        if (gap < 0) {
            state.SkipWithError("the column form did not show");
            break;
        }
        longest = std::max(longest, gap);
        longestOwn = std::max(longestOwn, ownMs);
        showing = std::max(showing, showingMs);
        waited = std::max(waited, waitedMs);
    }
    state.counters["longest_gui_gap_ms"] = longest;
    state.counters["longest_own_gap_ms"] = longestOwn;
    state.counters["form_shown_after_ms"] = waited;
    state.counters["longest_gap_building_form_ms"] = showing;
}
BENCHMARK(BM_GuiGapWhileTheColumnFormWaitsForTypes)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same ticks with nothing else to do: what the machine's own scheduling
// adds to every gap above.
void BM_GuiGapIdle(benchmark::State &state)
{
    reportIdleGaps(state, TypesDelayMs);
}
BENCHMARK(BM_GuiGapIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_designerform"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    auto prepared = std::make_unique<Setting>();
    if (!prepared->appRoot.setUp()) {
        std::fprintf(stderr, "bench_designerform: no application root\n");
        return 1;
    }
    ModuleWindow::registerEverything();
    if (!prepared->app.open(true)) {
        std::fprintf(stderr, "bench_designerform: the app did not start\n");
        return 1;
    }
    prepared->bridge = std::make_unique<DoubleOnItsThread>();
    BridgeCaller::setBridgeUrl(prepared->bridge->record());
    BridgeCaller::setAppToken(QStringLiteral("bench"));
    setting = prepared.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    prepared->app.close();
    prepared->bridge.reset();
    return 0;
}
