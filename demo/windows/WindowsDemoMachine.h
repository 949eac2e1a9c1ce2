#pragma once

#include "demo/windows/WindowsDemoDirectory.h"
#include "demo/windows/WindowsDemoEventLog.h"
#include "demo/windows/WindowsDemoListing.h"
#include "demo/windows/WindowsDemoOutcome.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The demo Windows machine "DEMO-PC" that the demo bridge's Windows calls
// act on, for as long as the bridge runs: its services, its processes (a
// running service or a started application pool has one), its three event
// logs, its web server's sites, applications and application pools, the
// virtual machines of its Hyper-V host and of an ESX host it manages, and
// the two directory domains DEMO and LAB. A state change is checked as the
// real thing would check it (a stopped service cannot be stopped again),
// changes what the lists show, and is written to the event logs where
// Windows writes it (services to System, directory changes to Security).
//
// The clock is given so that tests can fix it; the event logs are seeded
// with the week before the moment the machine is made. A plain object
// owned by the Windows demo service; one thread at a time.
class WindowsDemoMachine
{
public:
    using Clock = std::function<QDateTime()>;

    explicit WindowsDemoMachine(Clock clock = &QDateTime::currentDateTime);

    static QString machineName();
    QDateTime now() const { return m_clock(); }

    // --- services and processes
    WindowsDemoListing services() const;
    // "Start", "Stop", "Pause", "Restart" (a paused service is continued by
    // "Start"); Windows refuses the rest.
    WindowsDemoOutcome changeServiceStatus(const QString &name, const QString &verb);
    WindowsDemoListing processes() const;

    // --- event logs
    WindowsDemoEventLog &eventLog() { return m_eventLog; }
    const WindowsDemoEventLog &eventLog() const { return m_eventLog; }

    // --- the web server
    WindowsDemoListing sites() const;
    std::optional<WindowsDemoListing> applications(const QString &site, QString *error) const;
    // "Start", "Stop", "Restart".
    WindowsDemoOutcome changeSiteStatus(const QString &name, const QString &verb);
    WindowsDemoListing applicationPools() const;
    // "Start", "Stop", "Recycle".
    WindowsDemoOutcome changeApplicationPoolStatus(const QString &name, const QString &verb);

    // --- virtual machines
    WindowsDemoListing hyperVisorMachines() const;
    // The Hyper-V states "Enabled", "ShutDown", "Paused", "Suspended".
    WindowsDemoOutcome changeHyperVisorState(const QString &name, const QString &state);
    WindowsDemoListing esxGuests() const;
    // The ESX states "Enabled", "Disabled", "Suspended", by the guest's path.
    WindowsDemoOutcome changeGuestState(const QString &path, const QString &state);

    // --- the directory
    // The domain a login named (its name or DNS name, any letter case);
    // null for the machine's own name or any other.
    WindowsDemoDirectory *directory(const QString &domain);
    QList<WindowsDemoDirectory> &directories() { return m_directories; }
    // The Security log's entry of a directory change, on its success.
    void auditDirectoryChange(int eventId, const QString &what, const QString &account);

private:
    struct Service
    {
        QString name;
        QString displayName;
        QString startType; // "Automatic", "Manual", "Disabled"
        bool canPause = false;
        QString status; // "Running", "Stopped", "Paused"
        QString image; // its process, if it has one of its own
        qint64 processId = 0;
    };
    struct Site
    {
        QString name;
        int id = 0;
        bool started = true;
        QString bindings;
        QString physicalPath;
        QString pool;
        QList<QStringList> applications; // path, pool, physical path
    };
    struct Pool
    {
        QString name;
        bool started = true;
        QString runtime;
        QString pipeline;
        qint64 workerId = 0;
    };
    struct VirtualMachine
    {
        QString name;
        QString path; // ESX only
        QString state;
        QString guestOs; // ESX only
        int processors = 1;
        int memoryMb = 0;
        QDateTime startedAt; // running only
    };

    Service *service(const QString &name);
    qint64 nextProcessId() { return m_nextProcessId += 4; }
    void serviceEntered(Service &service, const QString &state);

    Clock m_clock;
    WindowsDemoEventLog m_eventLog;
    QList<Service> m_services;
    QList<Site> m_sites;
    QList<Pool> m_pools;
    QList<VirtualMachine> m_hyperV;
    QList<VirtualMachine> m_esx;
    QList<WindowsDemoDirectory> m_directories;
    qint64 m_nextProcessId = 4000;
};
