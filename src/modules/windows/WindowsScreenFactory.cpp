/*
 * Builds, once, the table of the Windows module's screens and answers screen requests from it.
 * rows() gives each screen its identifier, bridge type and method, key fields, toolbar and child
 * screens. Small helpers cover the repeated toolbars, the three event logs and the tile-only
 * operations. screenTable() pairs those rows with the module's default controllers and row views,
 * and GetScreen builds a WindowsBridgeScreenData for an identifier from that table. The method
 * names given as strings (toolbar, select and parameter methods) must match invokable methods of
 * the data controller that serves the screen.
 */
#include "modules/windows/WindowsScreenFactory.h"

#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsBridgeScreenData.h"
#include "modules/windows/WindowsScreenIdentifiers.h"
#include "modules/windows/WindowsUserDetailViewController.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// A short alias bound to WIN_COLUMN_NAME. It is the key field of most lists and the parameter
// column of the site applications.
const QString &Name = WIN_COLUMN_NAME;

// The toolbars the table repeats.
const QList<quint32> MenuButtons = { BUTTON_HOME };
// The same sequence that withActions({}) gives: the plain list toolbar.
const QList<quint32> ListButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_HOME,
    BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
// The event logs end with the calendar button instead of expand/collapse.
const QList<quint32> EventLogButtons
    = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_HOME, BUTTON_REFRESH, BUTTON_CALENDAR };
// For the user list and the memberships: the add and delete buttons come right before
// expand/collapse.
const QList<quint32> AddDeleteButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_HOME,
    BUTTON_REFRESH, BUTTON_ADD, BUTTON_DELETE, BUTTON_EXPANDCOLLAPSE };

// A list with start/stop buttons: the list's buttons with the state
// changes before expand/collapse, in the order the screen names them.
QList<quint32> withActions(const QList<quint32> &actions)
{
    // The common head, identical to ListButtons up to refresh.
    QList<quint32> buttons
        = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_HOME, BUTTON_REFRESH };
    // For the services, { START, STOP, PAUSE, RESTART } gives search, detail, share, home,
    // refresh, start, stop, pause, restart and expand/collapse. That makes ten buttons, with the
    // actions in the caller's order.
    buttons += actions;
    // Expand/collapse always comes last.
    buttons += BUTTON_EXPANDCOLLAPSE;
    return buttons;
}

// One of the three event logs: its name is its title; the parameters are
// the data controller's.
ScreenRow eventLog(const QString &id, const QString &title)
{
    // Each log screen calls GetEventLogs on Windows.EventLogs without fixed parameters.
    // determinBridgeParameters names the data controller method eventlogParameters, whose list
    // carries the log name and the date. alternateRowView is given as an empty reference, unlike
    // the rows that leave it out.
    return { .id = id,
        .title = title,
        .type = QStringLiteral("Windows.EventLogs"),
        .method = QStringLiteral("GetEventLogs"),
        .buttons = EventLogButtons,
        .alternateRowView = ClassReference(),
        .image = QStringLiteral("eventlogs"),
        .determinBridgeParameters = QStringLiteral("eventlogParameters") };
}

// A record that stands for an operation on the screen it is reached from:
// only a title, an image and the operation.
ScreenRow action(
    const QString &id, const QString &title, const QString &image, const QString &selectMethod)
{
    // The data controller and both row-view references are given empty, and disclosure is false.
    // selectMethod names a data controller method that takes no argument, so unlike the toolbar
    // methods it has no trailing colon.
    return { .id = id,
        .title = title,
        .dataController = ClassReference(),
        .rowView = ClassReference(),
        .alternateRowView = ClassReference(),
        .image = image,
        .selectMethod = selectMethod,
        .disclosure = false };
}

// Rows come in three shapes. Menus have childScreens and the home toolbar; bridge lists have a
// type, a method and key fields; operations are made by action(). A list whose toolbar has state
// buttons also names a toolbarMethod with a trailing colon, matching the show…Action(QObject
// *sender) methods. Hyper-V and ESX share showComputerAction: with the directory computers.
QList<ScreenRow> rows()
{
    // The tile row view, given only to the user's menu.
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    // The site applications pass the Name column tied to SCREEN_WIN_IIS_SITE_ID, and the
    // memberships pass the DN column tied to SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID. The user's menu
    // sets WindowsBridgeDataController explicitly, since the select methods of its operation tiles
    // are methods of that controller. Key fields other than the name are Path for applications,
    // Group for memberships and Guest for ESX. Services, sites, pools, computers and both
    // hypervisors each list their own set of state buttons.
    return {
        { .id = SCREEN_WIN_HOME_ID,
            .title = QStringLiteral("Management"),
            .titleField = QStringLiteral("name"),
            .childScreens = { SCREEN_WIN_SERVICE_ID, SCREEN_WIN_PROCESS_ID, SCREEN_WIN_EVENTLOG_ID,
                SCREEN_WIN_IIS_ID, SCREEN_WIN_ACTIVE_DIRECTORY_ID, SCREEN_WIN_HYPERVISOR_ID,
                SCREEN_WIN_ESX_ID },
            .buttons = MenuButtons },
        { .id = SCREEN_WIN_SERVICE_ID,
            .title = QStringLiteral("Services"),
            .type = QStringLiteral("Windows.Services"),
            .method = QStringLiteral("GetServices"),
            .keyFields = { Name },
            .buttons = withActions({ BUTTON_START, BUTTON_STOP, BUTTON_PAUSE, BUTTON_RESTART }),
            .image = QStringLiteral("services"),
            .toolbarMethod = QStringLiteral("showServiceAction:") },
        { .id = SCREEN_WIN_PROCESS_ID,
            .title = QStringLiteral("Processes"),
            .type = QStringLiteral("Windows.Processes"),
            .method = QStringLiteral("GetAllProcesses"),
            .keyFields = { Name },
            .buttons = ListButtons,
            .image = QStringLiteral("services") },
        { .id = SCREEN_WIN_EVENTLOG_ID,
            .title = QStringLiteral("EventLogs"),
            .childScreens = { SCREEN_WIN_EVENTLOG_APPLICATION_ID, SCREEN_WIN_EVENTLOG_SYSTEM_ID,
                SCREEN_WIN_EVENTLOG_SECURITY_ID },
            .buttons = MenuButtons,
            .image = QStringLiteral("eventlogs") },
        eventLog(SCREEN_WIN_EVENTLOG_APPLICATION_ID, QStringLiteral("Application")),
        eventLog(SCREEN_WIN_EVENTLOG_SYSTEM_ID, QStringLiteral("System")),
        eventLog(SCREEN_WIN_EVENTLOG_SECURITY_ID, QStringLiteral("Security")),
        { .id = SCREEN_WIN_IIS_ID,
            .title = QStringLiteral("IIS"),
            .childScreens = { SCREEN_WIN_IIS_APPLICATION_POOL_ID, SCREEN_WIN_IIS_SITE_ID },
            .buttons = MenuButtons,
            .image = QStringLiteral("iis") },
        { .id = SCREEN_WIN_IIS_APPLICATION_POOL_ID,
            .title = QStringLiteral("Application Pools"),
            .type = QStringLiteral("Windows.ApplicationPools"),
            .method = QStringLiteral("GetApplicationPools"),
            .keyFields = { Name },
            .buttons = withActions({ BUTTON_START, BUTTON_STOP, BUTTON_RESTART }),
            .image = QStringLiteral("iisapplicationpool"),
            .toolbarMethod = QStringLiteral("showApplicationPoolAction:") },
        { .id = SCREEN_WIN_IIS_SITE_ID,
            .title = QStringLiteral("Sites"),
            .type = QStringLiteral("Windows.Sites"),
            .method = QStringLiteral("GetSites"),
            .keyFields = { Name },
            .childscreen = SCREEN_WIN_SITE_APPLICATION_ID,
            .buttons = withActions({ BUTTON_START, BUTTON_STOP, BUTTON_RESTART }),
            .image = QStringLiteral("iissite"),
            .toolbarMethod = QStringLiteral("showSiteAction:") },
        { .id = SCREEN_WIN_SITE_APPLICATION_ID,
            .title = QStringLiteral("Applications"),
            .type = QStringLiteral("Windows.Sites"),
            .method = QStringLiteral("GetApplications"),
            .parameters = { { Name, SCREEN_WIN_IIS_SITE_ID } },
            .keyFields = { WIN_COLUMN_PATH },
            .buttons = ListButtons,
            .image = QStringLiteral("iisapplications") },
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_ID,
            .title = QStringLiteral("Active Directory"),
            .childScreens
            = { SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID, SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID,
                SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID, SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID },
            .buttons = MenuButtons,
            .image = QStringLiteral("activedirectory") },
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID,
            .title = QStringLiteral("BuiltIn"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetBuiltIn"),
            .keyFields = { Name },
            .buttons = ListButtons,
            .image = QStringLiteral("adbuiltin") },
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID,
            .title = QStringLiteral("Groups"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetGroups"),
            .keyFields = { Name },
            .buttons = ListButtons,
            .image = QStringLiteral("groups") },
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID,
            .title = QStringLiteral("Computer"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetComputers"),
            .keyFields = { Name },
            .buttons = withActions({ BUTTON_STOP, BUTTON_RESTART }),
            .image = QStringLiteral("adcomputer"),
            .toolbarMethod = QStringLiteral("showComputerAction:") },
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID,
            .title = QStringLiteral("Users"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetUsers"),
            .keyFields = { Name },
            .childscreen = SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID,
            .buttons = AddDeleteButtons,
            .detailViewController
            = ClassReference(&WindowsUserDetailViewController::staticMetaObject),
            .image = QStringLiteral("users") },
        // The user's menu: its tiles are a screen and three operations on
        // the user, performed by this screen's own data controller.
        { .id = SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID,
            .title = QStringLiteral("Active Directory"),
            .titleField = Name,
            .childScreens = { SCREEN_WIN_USER_MEMBEROF_ID, ACTION_WIN_USER_SET_PASSWORD_ID,
                ACTION_WIN_USER_CHANGE_STATE_ID, ACTION_WIN_USER_UNLOCK_ID },
            .buttons = MenuButtons,
            .dataController = ClassReference(&WindowsBridgeDataController::staticMetaObject),
            .rowView = tiles },
        { .id = SCREEN_WIN_USER_MEMBEROF_ID,
            .title = QStringLiteral("MemberOf"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetUserMemberof"),
            .parameters = { { WIN_COLUMN_DN, SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID } },
            .keyFields = { QStringLiteral("Group") },
            .buttons = AddDeleteButtons,
            .image = QStringLiteral("groups") },
        action(ACTION_WIN_USER_SET_PASSWORD_ID, QStringLiteral("Set Password"),
            QStringLiteral("usersetpassword"), QStringLiteral("setUserPassword")),
        action(ACTION_WIN_USER_CHANGE_STATE_ID, QStringLiteral("Enable/Disable"),
            QStringLiteral("userenabledisable"), QStringLiteral("showEanbleDisableUser")),
        action(ACTION_WIN_USER_UNLOCK_ID, QStringLiteral("Unlock"), QStringLiteral("userunlock"),
            QStringLiteral("showUnlockUser")),
        // The groups to choose from: a tapped group's disclosure adds the
        // user to it (the child's select operation) instead of opening a screen.
        { .id = SCREEN_WIN_USER_GROUP_SELECTION_ID,
            .title = QStringLiteral("Select Group"),
            .type = QStringLiteral("Windows.ActiveDirectory"),
            .method = QStringLiteral("GetGroups"),
            .keyFields = { Name },
            .childscreen = ACTION_WIN_USER_SAVE_GROUP_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("groups") },
        action(ACTION_WIN_USER_SAVE_GROUP_ID, QString(), QString(), QStringLiteral("saveGroup")),
        { .id = SCREEN_WIN_HYPERVISOR_ID,
            .title = QStringLiteral("HyperVisor"),
            .type = QStringLiteral("Windows.HyperVisor"),
            .method = QStringLiteral("GetVirtualMachines"),
            .keyFields = { Name },
            .buttons = withActions({ BUTTON_STOP, BUTTON_START, BUTTON_PAUSE, BUTTON_SUSPEND }),
            .image = QStringLiteral("hypervisor"),
            .toolbarMethod = QStringLiteral("showComputerAction:") },
        { .id = SCREEN_WIN_ESX_ID,
            .title = QStringLiteral("ESX"),
            .type = QStringLiteral("Windows.VmxHost"),
            .method = QStringLiteral("GetVirtualMachines"),
            .keyFields = { QStringLiteral("Guest") },
            .buttons = withActions({ BUTTON_STOP, BUTTON_START, BUTTON_SUSPEND }),
            .image = QStringLiteral("esx"),
            .toolbarMethod = QStringLiteral("showComputerAction:") },
    };
}

} // namespace

// The table is a function-local static, so it is built on the first call and shared afterwards.
// The language guarantees that the build runs only once, even if two threads make the first call
// together.
const ModuleScreenTable &WindowsScreenFactory::screenTable()
{
    // The module's defaults: WindowsBridgeDataController with ColumnsRowViewController rows and
    // GenericRowViewController alternates, and for menus MetroDataController with
    // GenericRowViewController rows.
    static const ModuleScreenTable table(
        {
            .dataController = &WindowsBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

// Builds the screen for id from the shared table as a WindowsBridgeScreenData, so it carries the
// Windows application tag; parent is passed straight through.
WindowsBridgeScreenData *WindowsScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    return screenTable().GetScreen<WindowsBridgeScreenData>(id, parent);
}
