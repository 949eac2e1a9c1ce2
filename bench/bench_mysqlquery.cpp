// How long a query of 100,000 rows x 10 columns takes in the app, from the
// query studio's Execute to the first paint of the result grid, through the
// demo bridge and its MariaDB server, against the same query read whole with
// Qt's MySQL driver (x_qmysql).
//
// The demo bridge runs on a thread of its own, as a real bridge runs in a
// process of its own: the app's GUI thread does none of the bridge's work,
// and what is timed is the app's.
#include "BridgeOnItsThread.h"
#include "QueryToGrid.h"

#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoDatabase.h"
#include "demo/mysql/MySqlDemoService.h"

namespace {

class MySqlQuery : public QueryToGrid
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
        if (!logIn(Server::MySql,
                [](auto... arguments) { BridgeCaller::GetMySqlToken(arguments...); }))
            return false;
        if (!openStudio(m_app.push(QStringLiteral("SCREEN_MYSQL_DATABASES")),
                MySqlDemoDatabase::name(), MySqlDemoDatabase::wideQuery(RowCount)))
            return false;
        if (!m_demo.server()->connect(driverConnection(), m_login.user, m_login.password,
                MySqlDemoDatabase::name(), &error))
            return fail(error);
        return true;
    }

    void stop() override
    {
        QSqlDatabase::removeDatabase(driverConnection());
        m_app.close();
        m_demo.stop();
    }

private:
    BridgeOnItsThread<MySqlDemoService, MariaDbServer> m_demo;
};

void BM_ExecuteToPaintedGrid(benchmark::State &state)
{
    QueryToGrid::measure(state, QueryToGrid::current(), "qmysql");
}
BENCHMARK(BM_ExecuteToPaintedGrid)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QueryToGrid::main(
        argc, argv, "bench_mysqlquery", [] { return std::make_unique<MySqlQuery>(); });
}
