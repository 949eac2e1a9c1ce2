/*
 * Starts every module's demo service on one bridge, in the order that all() lists them, and keeps
 * only the services that start. Each start's note becomes either a terminal line or a problem. The
 * destructor pops services from the back, so they stop in the reverse of their start order.
 */
#include "demo/DemoServices.h"

#include "demo/access/AccessDemoService.h"
#include "demo/db2/DB2DemoService.h"
#include "demo/mysql/MySqlDemoService.h"
#include "demo/oracle/OracleDemoService.h"
#include "demo/postgresql/PostgreSqlDemoService.h"
#include "demo/sqlserver/SqlServerDemoService.h"
#include "demo/tfs/TfsDemoService.h"
#include "demo/visualstudio/VisualStudioDemoService.h"
#include "demo/windows/WindowsDemoService.h"

// A module's demo service adds its start function here, and nowhere else:
// its folder demo/<module>/ is built with the rest (demo/CMakeLists.txt).
const QList<DemoService::Start> &DemoServices::all()
{
    static const QList<DemoService::Start> services {
        &MySqlDemoService::start,
        &PostgreSqlDemoService::start,
        &OracleDemoService::start,
        &DB2DemoService::start,
        &AccessDemoService::start,
        &TfsDemoService::start,
        &WindowsDemoService::start,
        &VisualStudioDemoService::start,
        &SqlServerDemoService::start,
    };
    return services;
}

DemoServices::DemoServices(DemoBridge &bridge)
{
    for (const DemoService::Start start : all()) {
        QString note;
        // Every start fills the note. A service that starts gives the line saying where it answers
        // from, and a null result gives the reason it could not start.
        std::unique_ptr<DemoService> service = start(bridge, &note);
        (service ? m_notes : m_problems) << note;
        if (service)
            m_services.push_back(std::move(service));
    }
}

DemoServices::~DemoServices()
{
    while (!m_services.empty())
        m_services.pop_back();
}
