#pragma once

// What the database query benchmarks share: from the query studio's Execute
// to the first paint of the result grid that its Table button opens,
// through the demo bridge, against the same query read whole with Qt's
// driver for the engine (every value of every row taken). Each iteration
// times both, in turn first; the counter x_<driver> is the median of the
// app's time over the driver's: other work on the machine slows both of a
// pair alike, so the ratio holds where the times themselves wander. Main
// thread.
#include "BenchSupport.h"

#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "demo/bridge/DemoData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class QueryToGrid
{
public:
    static constexpr int RowCount = 100000;
    static constexpr int ColumnCount = 10;

    virtual ~QueryToGrid() = default;

    // The app logged in to the demo bridge and the module's server, the
    // studio open with `query()` typed in, Qt's driver connected as
    // `driverConnection()`; false, and why in error(), when not.
    virtual bool start() = 0;
    virtual void stop() = 0;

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
    bool runThroughTheDriver(double *seconds)
    {
        qint64 rows = 0;
        bool ran = false;
        *seconds = timed([&] {
            QSqlQuery query(QSqlDatabase::database(driverConnection()));
            query.setForwardOnly(true);
            if (!query.exec(m_query))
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

    // The paired runs of one benchmark, the driver's figures named after it.
    static void measure(benchmark::State &state, QueryToGrid &setting, const char *driver)
    {
        std::vector<double> ratios;
        double driverTotal = 0;
        bool appFirst = true;
        for (auto _ : state) {
            double app = 0;
            double read = 0;
            bool ok = true;
            if (appFirst)
                ok = setting.runInTheApp(&app) && setting.runThroughTheDriver(&read);
            else
                ok = setting.runThroughTheDriver(&read) && setting.runInTheApp(&app);
            appFirst = !appFirst;
            if (!ok) {
                state.SkipWithError("a run did not complete");
                return;
            }
            state.SetIterationTime(app);
            driverTotal += read;
            ratios.push_back(app / read);
        }
        state.counters[QStringLiteral("%1_ms").arg(QLatin1String(driver)).toStdString()]
            = benchmark::Counter(driverTotal * 1000.0 / double(state.iterations()));
        state.counters[QStringLiteral("x_%1").arg(QLatin1String(driver)).toStdString()]
            = medianOf(ratios);
    }

    // The program: the setting made and started, then every benchmark run.
    static int main(int argc, char **argv, const char *name,
        const std::function<std::unique_ptr<QueryToGrid>()> &make)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        benchmark::Initialize(&argc, argv);
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
        QCoreApplication::setApplicationName(QString::fromLatin1(name));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        std::unique_ptr<QueryToGrid> setting = make();
        if (!setting->start()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(setting->error()));
            setting->stop();
            return 1;
        }
        s_setting = setting.get();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        s_setting = nullptr;
        setting->stop();
        return 0;
    }

    // The setting the program's benchmarks run against.
    static QueryToGrid &current() { return *s_setting; }

protected:
    QString driverConnection() const { return QCoreApplication::applicationName(); }

    // The module's login to the demo server of `type` through `login` (one
    // of the bridge client's GetXToken), its token kept as the app token.
    template <typename Login> bool logIn(int type, Login login)
    {
        DemoData::Server demo;
        for (const DemoData::Server &candidate : DemoData::standard().servers) {
            if (candidate.type == type)
                demo = candidate;
        }
        m_login = demo;
        Server server;
        server.setServer(demo.server);
        server.setPort(demo.port);
        server.setUser(demo.user);
        server.setPassword(CryptoHelper::encrypt(demo.password));
        server.setDatabase(demo.database);
        bool done = false;
        login(&server, &m_delegate, &m_delegate, [&done](const BridgeResponsePtr &reply) {
            if (reply->singleResponse() && reply->singleResponse()->Success())
                BridgeCaller::setAppToken(reply->singleResponse()->Rows().value(0).toString());
            done = true;
        });
        if (!QTest::qWaitFor([&done] { return done; }, 30000)
            || BridgeCaller::AppToken().isEmpty())
            return fail("no module login");
        return true;
    }

    // The studio opened over `database`, chosen on the databases screen, with
    // `query` typed in.
    bool openStudio(
        MainCollectionViewController *databases, const QString &database, const QString &query)
    {
        if (!QTest::qWaitFor(
                [databases] {
                    return databases->grid() && databases->grid()->model()->rowCount() > 0;
                },
                30000))
            return fail("no databases");
        const int row = int(ModuleWindow::captions(databases).indexOf(database));
        if (row < 0)
            return fail("no demo database");
        ModuleWindow::clickRow(databases, row);
        databases->ViewController::performSegue(SEGUE_QUERY_STUDIO, databases);
        m_studio = m_app.studio();
        if (!m_studio || !ModuleWindow::shown(m_studio, 0))
            return fail("no studio");
        m_content = ModuleWindow::tab(m_studio, 0);
        m_query = query;
        m_content->query()->setPlainText(query);
        return true;
    }

    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoData::Server m_login;

private:
    static inline QueryToGrid *s_setting = nullptr;
    SilentDelegate m_delegate;
    QueryStudioViewController *m_studio = nullptr;
    QueryStudioContentViewController *m_content = nullptr;
    QString m_query;
    QString m_error;
};
