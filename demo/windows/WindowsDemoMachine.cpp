/*
 * Simulates the demo Windows machine's live state: services and their processes, web sites and
 * application pools, two lists of virtual machines, and two directory domains. Each is reported as
 * a WindowsDemoListing and changed through verbs that return a WindowsDemoOutcome. The constructor
 * seeds every list from the injected clock and hands nextProcessId numbers to running services
 * that have an image and to started pools; processes() then lists those ids after a fixed base
 * list. Service changes go through serviceEntered, which keeps processId in step with status and
 * writes a System log entry. Names are matched in any letter case; ESX guests are matched by exact
 * path.
 */
#include "demo/windows/WindowsDemoMachine.h"

namespace {

// Status strings are compared with ==, so every stored status must be one of these constants in
// exactly this case. Running and Paused are shared by services and m_hyperV.
const QString Running = QStringLiteral("Running");
const QString Stopped = QStringLiteral("Stopped");
const QString Paused = QStringLiteral("Paused");
// Started and Stopped are the states shown for sites and pools, which store only a bool.
const QString Started = QStringLiteral("Started");
// The Hyper-V host's states of a machine, and the ESX host's.
const QString Off = QStringLiteral("Off");
// Off and Saved appear only in m_hyperV.
const QString Saved = QStringLiteral("Saved");
// The m_esx states, stored and reported in this lower camel case.
const QString PoweredOn = QStringLiteral("poweredOn");
const QString PoweredOff = QStringLiteral("poweredOff");
const QString Suspended = QStringLiteral("suspended");

// Name comparison in any letter case for services, sites, pools and m_hyperV machines.
bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Formats as days.hh:mm:ss. For example, 200000 seconds gives 2 days, then 7 hours, 33 minutes and
// 20 seconds: "2.07:33:20". An invalid start gives an empty string, and a start later than now
// counts as 0 seconds.
QString uptime(const QDateTime &since, const QDateTime &now)
{
    if (!since.isValid())
        return QString();
    const qint64 seconds = std::max<qint64>(0, since.secsTo(now));
    return QStringLiteral("%1.%2:%3:%4")
        .arg(seconds / 86400)
        .arg(seconds % 86400 / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

struct BaseProcess
{
    const char *name;
    qint64 id;
    qint64 workingSetKb;
    int threads;
};

// The processes the machine always runs.
const QList<BaseProcess> &baseProcesses()
{
    // Built once on first use. These rows always appear at the top of processes(), whatever the
    // services and pools are doing.
    static const QList<BaseProcess> list {
        { "System", 4, 152, 164 },
        { "smss.exe", 388, 1204, 2 },
        { "csrss.exe", 512, 5320, 12 },
        { "wininit.exe", 596, 6872, 1 },
        { "services.exe", 664, 10240, 7 },
        { "lsass.exe", 676, 24576, 9 },
        { "svchost.exe", 812, 31744, 18 },
        { "svchost.exe", 868, 18432, 11 },
        { "svchost.exe", 1024, 52224, 40 },
        { "explorer.exe", 3312, 98304, 64 },
    };
    return list;
}

} // namespace

WindowsDemoMachine::WindowsDemoMachine(Clock clock)
    : m_clock(std::move(clock))
    , m_eventLog(m_clock())
{
    // Read once, so every seeded startedAt and both directories share the same instant. m_eventLog
    // took its own reading of the clock when it was initialised.
    const QDateTime now = m_clock();
    // Positional fields: name, display name, start type, whether it can pause, status, image. An
    // empty image means the service never gets a process row.
    m_services = {
        { QStringLiteral("Spooler"), QStringLiteral("Print Spooler"), QStringLiteral("Automatic"),
            false, Running, QStringLiteral("spoolsv.exe") },
        { QStringLiteral("W3SVC"), QStringLiteral("World Wide Web Publishing Service"),
            QStringLiteral("Automatic"), true, Running, {} },
        { QStringLiteral("MSSQLSERVER"), QStringLiteral("SQL Server (MSSQLSERVER)"),
            QStringLiteral("Automatic"), true, Running, QStringLiteral("sqlservr.exe") },
        { QStringLiteral("wuauserv"), QStringLiteral("Windows Update"), QStringLiteral("Manual"),
            false, Stopped, {} },
        { QStringLiteral("BITS"), QStringLiteral("Background Intelligent Transfer Service"),
            QStringLiteral("Manual"), true, Running, {} },
        { QStringLiteral("Dhcp"), QStringLiteral("DHCP Client"), QStringLiteral("Automatic"),
            false, Running, {} },
        { QStringLiteral("RemoteRegistry"), QStringLiteral("Remote Registry"),
            QStringLiteral("Disabled"), false, Stopped, {} },
        { QStringLiteral("TermService"), QStringLiteral("Remote Desktop Services"),
            QStringLiteral("Manual"), false, Running, {} },
        { QStringLiteral("vmms"), QStringLiteral("Hyper-V Virtual Machine Management"),
            QStringLiteral("Automatic"), false, Running, QStringLiteral("vmms.exe") },
    };
    // Only services that have an image and are not stopped get an id. Here that is Spooler,
    // MSSQLSERVER and vmms, numbered in list order.
    for (Service &service : m_services) {
        if (!service.image.isEmpty() && service.status != Stopped)
            service.processId = nextProcessId();
    }

    // Positional fields: name, started, runtime version, pipeline mode.
    m_pools = {
        { QStringLiteral("DefaultAppPool"), true, QStringLiteral("v4.0"),
            QStringLiteral("Integrated") },
        { QStringLiteral("IntranetPool"), true, QStringLiteral("v4.0"),
            QStringLiteral("Integrated") },
        { QStringLiteral("StagingPool"), false, QStringLiteral("v4.0"),
            QStringLiteral("Integrated") },
        { QStringLiteral("ClassicPool"), true, QStringLiteral("v2.0"), QStringLiteral("Classic") },
    };
    // Started pools get a worker id here; StagingPool stays stopped, so it gets none.
    for (Pool &pool : m_pools) {
        if (pool.started)
            pool.workerId = nextProcessId();
    }
    // Each site names its pool by text, and each application row is [path, pool, physical path] to
    // match the columns of applications(). Nothing ties a site's state to its pool's state.
    m_sites = {
        { QStringLiteral("Default Web Site"), 1, true, QStringLiteral("http *:80:"),
            QStringLiteral("%SystemDrive%\\inetpub\\wwwroot"), QStringLiteral("DefaultAppPool"),
            {
                { QStringLiteral("/"), QStringLiteral("DefaultAppPool"),
                    QStringLiteral("%SystemDrive%\\inetpub\\wwwroot") },
                { QStringLiteral("/api"), QStringLiteral("DefaultAppPool"),
                    QStringLiteral("D:\\Apps\\Api") },
                { QStringLiteral("/reports"), QStringLiteral("ClassicPool"),
                    QStringLiteral("D:\\Apps\\Reports") },
            } },
        { QStringLiteral("Intranet"), 2, true, QStringLiteral("http *:8080:intranet"),
            QStringLiteral("D:\\Sites\\Intranet"), QStringLiteral("IntranetPool"),
            {
                { QStringLiteral("/"), QStringLiteral("IntranetPool"),
                    QStringLiteral("D:\\Sites\\Intranet") },
                { QStringLiteral("/wiki"), QStringLiteral("IntranetPool"),
                    QStringLiteral("D:\\Sites\\Wiki") },
            } },
        { QStringLiteral("Staging"), 3, false, QStringLiteral("https *:8443:"),
            QStringLiteral("D:\\Sites\\Staging"), QStringLiteral("StagingPool"),
            {
                { QStringLiteral("/"), QStringLiteral("StagingPool"),
                    QStringLiteral("D:\\Sites\\Staging") },
            } },
    };

    // Positional fields: name, path, state, guest OS, processors, memory in MB, start time.
    // Machines that are Off or Saved start with 0 memory and no start time.
    m_hyperV = {
        { QStringLiteral("web01"), {}, Running, {}, 2, 4096, now.addDays(-6) },
        { QStringLiteral("db01"), {}, Running, {}, 4, 8192, now.addDays(-6) },
        { QStringLiteral("build01"), {}, Off, {}, 8, 0, {} },
        { QStringLiteral("test01"), {}, Saved, {}, 2, 0, {} },
    };
    // The path, not the name, is how changeGuestState finds each guest.
    m_esx = {
        { QStringLiteral("mail01"), QStringLiteral("[datastore1] mail01/mail01.vmx"), PoweredOn,
            QStringLiteral("Microsoft Windows Server 2019 (64-bit)"), 4, 8192, now.addDays(-30) },
        { QStringLiteral("files01"), QStringLiteral("[datastore1] files01/files01.vmx"), PoweredOn,
            QStringLiteral("Microsoft Windows Server 2022 (64-bit)"), 2, 4096, now.addDays(-9) },
        { QStringLiteral("legacy01"), QStringLiteral("[datastore2] legacy01/legacy01.vmx"),
            PoweredOff, QStringLiteral("Microsoft Windows Server 2008 R2 (64-bit)"), 1, 2048, {} },
        { QStringLiteral("kiosk01"), QStringLiteral("[datastore2] kiosk01/kiosk01.vmx"), Suspended,
            QStringLiteral("Microsoft Windows 10 (64-bit)"), 2, 4096, {} },
    };

    // directory() searches these in this order and returns the first match.
    m_directories = { WindowsDemoDirectory::demo(now), WindowsDemoDirectory::lab(now) };
}

QString WindowsDemoMachine::machineName()
{
    return QStringLiteral("DEMO-PC");
}

// --- services and processes

WindowsDemoMachine::Service *WindowsDemoMachine::service(const QString &name)
{
    // Returns the first match as a pointer into m_services, or nullptr when there is none.
    for (Service &candidate : m_services) {
        if (same(candidate.name, name))
            return &candidate;
    }
    return nullptr;
}

WindowsDemoListing WindowsDemoMachine::services() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Services");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("DisplayName") },
        { QStringLiteral("Status") }, { QStringLiteral("StartType") },
        { QStringLiteral("CanPauseAndContinue") } };
    for (const Service &service : m_services) {
        // CanPauseAndContinue is sent as the text "Yes" or "No", not as a bool.
        listing.rows.append(QJsonArray { service.name, service.displayName, service.status,
            service.startType, service.canPause ? QStringLiteral("Yes") : QStringLiteral("No") });
    }
    return listing;
}

void WindowsDemoMachine::serviceEntered(Service &service, const QString &state)
{
    // A stop clears the process id. Running or Paused assigns a new id only when there is none, so
    // pause and resume keep the id, while stop and start get a fresh one. Services without an
    // image never get an id.
    if (!service.image.isEmpty()) {
        if (state == Stopped)
            service.processId = 0;
        else if (service.processId == 0)
            service.processId = nextProcessId();
    }
    service.status = state;
    // Every transition is logged as event 7036. Any state other than Running or Paused is
    // described as "stopped".
    m_eventLog.write(QStringLiteral("System"), m_clock(), QStringLiteral("Information"),
        QStringLiteral("Service Control Manager"), 7036,
        QStringLiteral("The %1 service entered the %2 state.")
            .arg(service.displayName,
                state == Running      ? QStringLiteral("running")
                    : state == Paused ? QStringLiteral("paused")
                                      : QStringLiteral("stopped")));
}

WindowsDemoOutcome WindowsDemoMachine::changeServiceStatus(
    const QString &name, const QString &verb)
{
    Service *found = service(name);
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("Cannot find any service with service name '%1'.").arg(name));
    // Messages name the service by display name, not by the name used to find it.
    const QString shown = found->displayName;
    // Verbs are matched exactly, with case. Start is accepted from Stopped or Paused; from Paused
    // the process id is kept.
    if (verb == QLatin1String("Start")) {
        if (found->status == Running)
            return WindowsDemoOutcome::refused(
                QStringLiteral("An instance of the service '%1' is already running.").arg(shown));
        if (found->startType == QLatin1String("Disabled"))
            return WindowsDemoOutcome::refused(
                QStringLiteral("The service '%1' cannot be started because it is disabled.")
                    .arg(shown));
        serviceEntered(*found, Running);
        return WindowsDemoOutcome::done(QStringLiteral("Service '%1' started.").arg(shown));
    }
    if (verb == QLatin1String("Stop")) {
        // Stop is accepted from Running or Paused.
        if (found->status == Stopped)
            return WindowsDemoOutcome::refused(
                QStringLiteral("The service '%1' has not been started.").arg(shown));
        serviceEntered(*found, Stopped);
        return WindowsDemoOutcome::done(QStringLiteral("Service '%1' stopped.").arg(shown));
    }
    // Pause needs a running service whose canPause is set. Paused is not Running, so pausing twice
    // is refused.
    if (verb == QLatin1String("Pause")) {
        if (found->status != Running)
            return WindowsDemoOutcome::refused(
                QStringLiteral("The service '%1' is not running.").arg(shown));
        if (!found->canPause)
            return WindowsDemoOutcome::refused(
                QStringLiteral("The service '%1' cannot be paused.").arg(shown));
        serviceEntered(*found, Paused);
        return WindowsDemoOutcome::done(QStringLiteral("Service '%1' paused.").arg(shown));
    }
    if (verb == QLatin1String("Restart")) {
        if (found->startType == QLatin1String("Disabled"))
            return WindowsDemoOutcome::refused(
                QStringLiteral("The service '%1' cannot be started because it is disabled.")
                    .arg(shown));
        // A running or paused service is stopped first. This writes two log entries and gives it a
        // new process id; a stopped service writes only the running entry.
        if (found->status != Stopped)
            serviceEntered(*found, Stopped);
        serviceEntered(*found, Running);
        return WindowsDemoOutcome::done(QStringLiteral("Service '%1' restarted.").arg(shown));
    }
    // Reached for any verb other than the four matched above, including a known verb in a
    // different letter case.
    return WindowsDemoOutcome::refused(
        QStringLiteral("A service can be started, stopped, paused or restarted, not \"%1\".")
            .arg(verb));
}

// Rows come in a fixed order: base processes, then services with an id, then pool workers. Service
// and worker rows carry fixed working-set and thread figures.
WindowsDemoListing WindowsDemoMachine::processes() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Processes");
    listing.columns
        = { { QStringLiteral("Name") }, { QStringLiteral("Id"), QStringLiteral("Int32") },
              { QStringLiteral("WorkingSetKB"), QStringLiteral("Int64") },
              { QStringLiteral("Threads"), QStringLiteral("Int32") } };
    for (const BaseProcess &process : baseProcesses()) {
        listing.rows.append(QJsonArray { QString::fromLatin1(process.name), process.id,
            process.workingSetKb, process.threads });
    }
    for (const Service &service : m_services) {
        if (service.processId != 0)
            listing.rows.append(QJsonArray { service.image, service.processId, 20480, 14 });
    }
    for (const Pool &pool : m_pools) {
        if (pool.workerId != 0)
            listing.rows.append(
                QJsonArray { QStringLiteral("w3wp.exe"), pool.workerId, 65536, 28 });
    }
    return listing;
}

// --- the web server

WindowsDemoListing WindowsDemoMachine::sites() const
{
    // The Id column is typed Int32; site.started is reported as the Started or Stopped text.
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Sites");
    listing.columns
        = { { QStringLiteral("Name") }, { QStringLiteral("Id"), QStringLiteral("Int32") },
              { QStringLiteral("State") }, { QStringLiteral("Bindings") },
              { QStringLiteral("PhysicalPath") }, { QStringLiteral("ApplicationPool") } };
    for (const Site &site : m_sites) {
        listing.rows.append(QJsonArray { site.name, site.id, site.started ? Started : Stopped,
            site.bindings, site.physicalPath, site.pool });
    }
    return listing;
}

std::optional<WindowsDemoListing> WindowsDemoMachine::applications(
    const QString &siteName, QString *error) const
{
    // Uses the first site whose name matches in any letter case, and turns each application's
    // string list into one row.
    for (const Site &site : m_sites) {
        if (!same(site.name, siteName))
            continue;
        WindowsDemoListing listing;
        listing.table = QStringLiteral("Applications");
        listing.columns = { { QStringLiteral("Path") }, { QStringLiteral("ApplicationPool") },
            { QStringLiteral("PhysicalPath") } };
        for (const QStringList &application : site.applications)
            listing.rows.append(QJsonArray::fromStringList(application));
        return listing;
    }
    *error = QStringLiteral("No site is named \"%1\".").arg(siteName);
    return std::nullopt;
}

WindowsDemoOutcome WindowsDemoMachine::changeSiteStatus(const QString &name, const QString &verb)
{
    // Sites carry no process, so their changes touch neither processes() nor the event log.
    for (Site &site : m_sites) {
        if (!same(site.name, name))
            continue;
        if (verb == QLatin1String("Start")) {
            if (site.started)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("The site '%1' is already started.").arg(site.name));
            site.started = true;
            return WindowsDemoOutcome::done(QStringLiteral("Site '%1' started.").arg(site.name));
        }
        if (verb == QLatin1String("Stop")) {
            if (!site.started)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("The site '%1' is already stopped.").arg(site.name));
            site.started = false;
            return WindowsDemoOutcome::done(QStringLiteral("Site '%1' stopped.").arg(site.name));
        }
        // Restart is never refused: a stopped site simply ends up started.
        if (verb == QLatin1String("Restart")) {
            site.started = true;
            return WindowsDemoOutcome::done(QStringLiteral("Site '%1' restarted.").arg(site.name));
        }
        return WindowsDemoOutcome::refused(
            QStringLiteral("A site can be started, stopped or restarted, not \"%1\".").arg(verb));
    }
    return WindowsDemoOutcome::refused(QStringLiteral("No site is named \"%1\".").arg(name));
}

WindowsDemoListing WindowsDemoMachine::applicationPools() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("ApplicationPools");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("State") },
        { QStringLiteral("ManagedRuntimeVersion") }, { QStringLiteral("ManagedPipelineMode") },
        { QStringLiteral("WorkerProcessId"), QStringLiteral("Int32") } };
    for (const Pool &pool : m_pools) {
        // A stopped pool reports a JSON null worker id rather than 0.
        listing.rows.append(QJsonArray { pool.name, pool.started ? Started : Stopped, pool.runtime,
            pool.pipeline, pool.workerId != 0 ? QJsonValue(pool.workerId) : QJsonValue() });
    }
    return listing;
}

WindowsDemoOutcome WindowsDemoMachine::changeApplicationPoolStatus(
    const QString &name, const QString &verb)
{
    for (Pool &pool : m_pools) {
        if (!same(pool.name, name))
            continue;
        if (verb == QLatin1String("Start")) {
            if (pool.started)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("The application pool '%1' is already started.")
                        .arg(pool.name));
            pool.started = true;
            // Each start takes a new id, so a stop and start never restores the old worker id.
            pool.workerId = nextProcessId();
            return WindowsDemoOutcome::done(
                QStringLiteral("Application pool '%1' started.").arg(pool.name));
        }
        if (verb == QLatin1String("Stop")) {
            if (!pool.started)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("The application pool '%1' is already stopped.")
                        .arg(pool.name));
            pool.started = false;
            pool.workerId = 0;
            return WindowsDemoOutcome::done(
                QStringLiteral("Application pool '%1' stopped.").arg(pool.name));
        }
        if (verb == QLatin1String("Recycle")) {
            if (!pool.started)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("The application pool '%1' is stopped: start it first.")
                        .arg(pool.name));
            // A recycle replaces the worker process.
            pool.workerId = nextProcessId();
            return WindowsDemoOutcome::done(
                QStringLiteral("Application pool '%1' recycled.").arg(pool.name));
        }
        return WindowsDemoOutcome::refused(
            QStringLiteral("An application pool can be started, stopped or recycled, not "
                           "\"%1\".")
                .arg(verb));
    }
    return WindowsDemoOutcome::refused(
        QStringLiteral("No application pool is named \"%1\".").arg(name));
}

// --- virtual machines

WindowsDemoListing WindowsDemoMachine::hyperVisorMachines() const
{
    // Read once, so every row's uptime is measured against the same instant.
    const QDateTime now = m_clock();
    WindowsDemoListing listing;
    listing.table = QStringLiteral("VirtualMachines");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("State") },
        { QStringLiteral("ProcessorCount"), QStringLiteral("Int32") },
        { QStringLiteral("MemoryAssignedMB"), QStringLiteral("Int32") },
        { QStringLiteral("Uptime") } };
    for (const VirtualMachine &machine : m_hyperV) {
        // Only Running or Paused machines report their memory and uptime; Off and Saved show 0 and
        // an empty uptime.
        const bool on = machine.state == Running || machine.state == Paused;
        listing.rows.append(QJsonArray { machine.name, machine.state, machine.processors,
            on ? machine.memoryMb : 0, on ? uptime(machine.startedAt, now) : QString() });
    }
    return listing;
}

WindowsDemoOutcome WindowsDemoMachine::changeHyperVisorState(
    const QString &name, const QString &state)
{
    for (VirtualMachine &machine : m_hyperV) {
        if (!same(machine.name, name))
            continue;
        // Runs for every machine whose name matches, before the requested state is checked.
        // build01 and test01 therefore start with 2048 MB.
        if (machine.memoryMb == 0)
            machine.memoryMb = 2048;
        if (state == QLatin1String("Enabled")) {
            if (machine.state == Running)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is already running.").arg(machine.name));
            // Resuming from Paused keeps startedAt, so the uptime carries on. Starting from Off or
            // Saved resets it to now.
            if (machine.state != Paused)
                machine.startedAt = m_clock();
            machine.state = Running;
            return WindowsDemoOutcome::done(QStringLiteral("'%1' started.").arg(machine.name));
        }
        if (state == QLatin1String("ShutDown")) {
            if (machine.state != Running)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is not running: only a running machine can be shut "
                                   "down.")
                        .arg(machine.name));
            machine.state = Off;
            machine.startedAt = {};
            return WindowsDemoOutcome::done(QStringLiteral("'%1' shut down.").arg(machine.name));
        }
        if (state == QLatin1String("Paused")) {
            if (machine.state != Running)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is not running: only a running machine can be paused.")
                        .arg(machine.name));
            machine.state = Paused;
            return WindowsDemoOutcome::done(QStringLiteral("'%1' paused.").arg(machine.name));
        }
        if (state == QLatin1String("Suspended")) {
            // Saving is accepted from Running or Paused. Either way it clears startedAt, so the
            // next start counts uptime from zero.
            if (machine.state != Running && machine.state != Paused)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is not running: only a running machine can be saved.")
                        .arg(machine.name));
            machine.state = Saved;
            machine.startedAt = {};
            return WindowsDemoOutcome::done(QStringLiteral("'%1' saved.").arg(machine.name));
        }
        return WindowsDemoOutcome::refused(
            QStringLiteral("The Hyper-V host does not know the state \"%1\".").arg(state));
    }
    return WindowsDemoOutcome::refused(
        QStringLiteral("The Hyper-V host has no virtual machine named \"%1\".").arg(name));
}

WindowsDemoListing WindowsDemoMachine::esxGuests() const
{
    const QDateTime now = m_clock();
    WindowsDemoListing listing;
    listing.table = QStringLiteral("VirtualMachines");
    listing.columns = { { QStringLiteral("Guest") }, { QStringLiteral("Path") },
        { QStringLiteral("State") }, { QStringLiteral("GuestOS") },
        { QStringLiteral("NumCPU"), QStringLiteral("Int32") },
        { QStringLiteral("MemoryMB"), QStringLiteral("Int32") }, { QStringLiteral("Uptime") } };
    for (const VirtualMachine &machine : m_esx) {
        listing.rows.append(QJsonArray { machine.name, machine.path, machine.state,
            machine.guestOs, machine.processors, machine.memoryMb,
            machine.state == PoweredOn ? uptime(machine.startedAt, now) : QString() });
    }
    return listing;
}

WindowsDemoOutcome WindowsDemoMachine::changeGuestState(const QString &path, const QString &state)
{
    for (VirtualMachine &machine : m_esx) {
        // An exact, case-sensitive path match. Guest names play no part in the lookup.
        if (machine.path != path)
            continue;
        if (state == QLatin1String("Enabled")) {
            if (machine.state == PoweredOn)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is already powered on.").arg(machine.name));
            // Power-on is accepted from poweredOff or suspended, and resets startedAt either way.
            // Unlike a resume in m_hyperV, a suspended guest's earlier uptime is lost.
            machine.state = PoweredOn;
            machine.startedAt = m_clock();
            return WindowsDemoOutcome::done(QStringLiteral("'%1' powered on.").arg(machine.name));
        }
        if (state == QLatin1String("Disabled")) {
            // Power-off is accepted from poweredOn or suspended.
            if (machine.state == PoweredOff)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is already powered off.").arg(machine.name));
            machine.state = PoweredOff;
            machine.startedAt = {};
            return WindowsDemoOutcome::done(QStringLiteral("'%1' powered off.").arg(machine.name));
        }
        if (state == QLatin1String("Suspended")) {
            if (machine.state != PoweredOn)
                return WindowsDemoOutcome::refused(
                    QStringLiteral("'%1' is not powered on: only a running guest can be "
                                   "suspended.")
                        .arg(machine.name));
            machine.state = Suspended;
            machine.startedAt = {};
            return WindowsDemoOutcome::done(QStringLiteral("'%1' suspended.").arg(machine.name));
        }
        return WindowsDemoOutcome::refused(
            QStringLiteral("The ESX host does not know the state \"%1\".").arg(state));
    }
    return WindowsDemoOutcome::refused(
        QStringLiteral("The ESX host has no guest at \"%1\".").arg(path));
}

// --- the directory

WindowsDemoDirectory *WindowsDemoMachine::directory(const QString &domain)
{
    // Returns the first domain whose isNamed accepts the text, or nullptr when none does.
    for (WindowsDemoDirectory &candidate : m_directories) {
        if (candidate.isNamed(domain))
            return &candidate;
    }
    return nullptr;
}

void WindowsDemoMachine::auditDirectoryChange(
    int eventId, const QString &what, const QString &account)
{
    // Every directory change is logged as a SuccessAudit under the given event id. The message is
    // `what`, then ". Target Account: ", the account, and a final period.
    m_eventLog.write(QStringLiteral("Security"), m_clock(), QStringLiteral("SuccessAudit"),
        QStringLiteral("Microsoft-Windows-Security-Auditing"), eventId,
        QStringLiteral("%1. Target Account: %2.").arg(what, account));
}
