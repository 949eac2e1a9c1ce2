// How long a query of 100,000 rows x 10 columns takes in the app, from the
// query studio's Execute to the first paint of the result grid, through the
// demo bridge and its PostgreSQL server, against the same query read whole
// with Qt's PostgreSQL driver (x_qpsql).
//
// The demo bridge runs on a thread of its own, as a real bridge runs in a
// process of its own: the app's GUI thread does none of the bridge's work,
// and what is timed is the app's.
#include "BridgeOnItsThread.h"
#include "QueryToGrid.h"

#include "demo/postgresql/PostgreSqlDemoDatabase.h"
#include "demo/postgresql/PostgreSqlDemoService.h"
#include "demo/postgresql/PostgreSqlServer.h"
#include "modules/database/postgresql/PostgreSqlScreenData.h"
#include "modules/database/postgresql/PostgreSqlScreenFactory.h"

#include <QSqlError>

namespace {

class PostgreSqlQuery : public QueryToGrid
{
public:
    bool start() override
    {
        if (!m_appRoot.setUp())
            return fail("no application root");
        ModuleWindow::registerEverything();
        QString error;
        if (!m_app.open(true))
            return fail("the app did not start");
        if (!m_demo.start(&error))
            return fail(error);
        if (!logIn(Server::PostgreSql,
                [](auto... arguments) { BridgeCaller::GetPostgreSqlToken(arguments...); }))
            return false;
        auto *databases = new MainCollectionViewController;
        databases->setScreen(PostgreSqlScreenFactory::GetScreen(
            QStringLiteral("SCREEN_POSTGRESQL_DATABASES"), nullptr));
        databases->setCallingViewController(m_app.top());
        m_app.navigation()->push(databases, true);
        if (!openStudio(databases, PostgreSqlDemoDatabase::name(),
                PostgreSqlDemoDatabase::wideQuery(RowCount)))
            return false;

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), driverConnection());
        db.setHostName(m_demo.server()->host());
        db.setPort(m_demo.server()->port());
        db.setUserName(m_login.user);
        db.setPassword(m_login.password);
        db.setDatabaseName(PostgreSqlDemoDatabase::name());
        if (!db.open())
            return fail(db.lastError().text());
        return true;
    }

    void stop() override
    {
        QSqlDatabase::removeDatabase(driverConnection());
        m_app.close();
        m_demo.stop();
    }

private:
    BridgeOnItsThread<PostgreSqlDemoService, PostgreSqlServer> m_demo;
};

void BM_ExecuteToPaintedGrid(benchmark::State &state)
{
    QueryToGrid::measure(state, QueryToGrid::current(), "qpsql");
}
BENCHMARK(BM_ExecuteToPaintedGrid)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QueryToGrid::main(
        argc, argv, "bench_postgresqlquery", [] { return std::make_unique<PostgreSqlQuery>(); });
}
