#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/windows/WindowsDemoMachine.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

// The Windows module's calls of the demo bridge, answered by one demo
// machine (WindowsDemoMachine) that keeps its state for the bridge's run:
// a service stopped is shown stopped at the next load.
//
// Every service type is "Velmora.Bridge.Windows.<Service>,
// Velmora.Bridge.Windows" (serviceType()).
//
// Login, single call, Token "GetToken":
//   [machine, user, password encrypted with the bridge token, domain,
//   bridge token] -> Rows [application token]. The machine and user are
//   those of the demo data's Windows server; the domain is DEMO or LAB (or
//   their DNS names), whose directory the session then manages, or the
//   machine's own name, a local login without a directory.
//
// Lists, paged (POST api/BridgeMatrix), parameters after the application
// token; one table named as shown; the app reads the first columns:
//   Services "GetServices"            []     Name, DisplayName, Status, StartType,
//                                            CanPauseAndContinue
//   Processes "GetAllProcesses"       []     Name, Id, WorkingSetKB, Threads
//   EventLogs "GetEventLogs"  [log, "yyyy/MM/dd HH:mm"]
//                                            Index, EntryType, TimeGenerated, Source,
//                                            EventID, Message: the entries of the log
//                                            ("Application", "System", "Security") written
//                                            at or after that local time, newest first
//   ApplicationPools "GetApplicationPools" []
//                                            Name, State, ManagedRuntimeVersion,
//                                            ManagedPipelineMode, WorkerProcessId
//   Sites "GetSites"                  []     Name, Id, State, Bindings, PhysicalPath,
//                                            ApplicationPool
//   Sites "GetApplications"           [site] Path, ApplicationPool, PhysicalPath
//   ActiveDirectory "GetBuiltIn"      []     Name, DN, Description
//   ActiveDirectory "GetGroups"       []     Name, DN, Description, Members
//   ActiveDirectory "GetComputers"    []     Name, DN, OperatingSystem, State, LastBoot
//   ActiveDirectory "GetUsers"        []     Name, DN, LogonName, FirstName, LastName,
//                                            IsActive ("Yes"/"No"), IsLocked ("Yes"/"No"),
//                                            PasswordLastSet
//   ActiveDirectory "GetUserMemberof" [user DN]
//                                            Group, DN, Description
//   HyperVisor "GetVirtualMachines"   []     Name, State, ProcessorCount,
//                                            MemoryAssignedMB, Uptime
//   VmxHost "GetVirtualMachines"      []     Guest, Path, State, GuestOS, NumCPU, MemoryMB,
//                                            Uptime
// Paging as the wire model has it (Tables[0].Page and PageSize, else the
// call's PageSize; -1 or 0: every row on one page); a list is neither
// filtered nor sorted, and a request that asks for either is refused.
//
// State changes, single calls (POST api/Bridge) -> Rows [what was done]:
//   Services "ChangeServiceStatus"          [name, Start|Stop|Pause|Restart]
//   Sites "ChangeStatus"                    [name, Start|Stop|Restart]
//   ApplicationPools "ChangeStatus"         [name, Start|Stop|Recycle]
//   Computer "ChangeMachineState"           [computer name, Start|Stop|Restart]
//   HyperVisor "ChangeVirtualMachineState"  [name, Enabled|ShutDown|Paused|Suspended]
//   VmxHost "ChangeGuestState"              [path, Enabled|Disabled|Suspended]
//   ActiveDirectory "CreateUser"            [logon name, first name, last name, password]
//   ActiveDirectory "RemoveUser"            [user DN]
//   ActiveDirectory "AddRemoveUserToGroup"  [user DN, group DN, "No" adds | "Yes" removes]
//   ActiveDirectory "ChangeUserPassword"    [user DN, password]
//   ActiveDirectory "ChangeUserState"       [user DN, "Yes" enables | "No" disables]
//   ActiveDirectory "UnlockUser"            [user DN]
// A change the machine refuses (a stopped service stopped again, a member
// added twice) answers Success false with the reason. A directory password
// travels encrypted with the first 16 characters of the application token;
// it is decrypted to be checked (not empty), then forgotten: only the time
// it was set is kept, and it is never logged.
//
// Calls with the token of another kind of server are refused. Runs on the
// demo bridge's thread, whose handlers it registers at construction (the
// Windows login replacing the demo data's); lives no longer than the bridge.
class WindowsDemoService : public DemoService
{
public:
    explicit WindowsDemoService(
        DemoBridge &bridge, WindowsDemoMachine::Clock clock = &QDateTime::currentDateTime);
    ~WindowsDemoService() override;

    // The service on the bridge, with the machine's clock at the real time.
    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
    WindowsDemoService(const WindowsDemoService &) = delete;
    WindowsDemoService &operator=(const WindowsDemoService &) = delete;

    // "Velmora.Bridge.Windows.<service>, Velmora.Bridge.Windows".
    static QString serviceType(const QString &service);
    static QString notWindowsMessage();
    static QString unreadablePasswordMessage();

    WindowsDemoMachine &machine() { return m_machine; }

private:
    using Texts = std::optional<QStringList>;

    void addLogin();
    void addLists();
    void addStateChanges();
    void addDirectoryChanges();

    void list(const QString &service, const QString &method, const QStringList &names,
        const std::function<std::optional<WindowsDemoListing>(const QStringList &, QString *)>
            &answer);
    void change(const QString &service, const QString &method, const QStringList &names,
        const std::function<WindowsDemoOutcome(const DemoBridge::Call &, const QStringList &)>
            &answer,
        const QList<int> &secrets = {});

    // The caller's directory; null, with the reason, for a local login.
    WindowsDemoDirectory *directoryOf(const DemoBridge::Call &call, QString *error);

    DemoBridge &m_bridge;
    WindowsDemoMachine m_machine;
};
