/*
 * Backs the Windows module's table screens. It turns toolbar button codes into the verbs or states
 * the machine expects, asks for confirmation, then sends the change for services, sites,
 * application pools, directory computers and virtual machines, and refreshes the table only when
 * the reply reports success. It also supplies event-log parameters from a date picker and manages
 * directory users: create, remove, enable or disable, unlock, password change and group
 * membership. Confirmation answers come back through confirmed(), which routes by tag or code
 * first and by the shown screen's id second, while password prompts come back through
 * alertViewDidDismissWithButtonIndex. A first password entry is held in m_password only until the
 * retype is compared, and it is wiped on every outcome and in the destructor.
 */
#include "modules/windows/WindowsBridgeDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/StringEncryption.h"
#include "core/ViewTag.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "modules/windows/WindowsScreenIdentifiers.h"
#include "platform/AlertCenter.h"
#include "platform/Clock.h"
#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"
#include "views/forms/QuickDetailViewController.h"

namespace {

// Dates for the event-log call are formatted in this pattern after conversion to local time.
const QString DateFormat = QStringLiteral("yyyy/MM/dd HH:mm");
const QString Directory = QStringLiteral("Windows.ActiveDirectory");
// Literal flag values: compared with the directory's active and locked columns, and sent as flags
// in the membership and user-state calls.
const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");

QString text(const QVariant &value)
{
    return Strings::getString(value);
}

// Whether a reply came back and says Success.
bool succeeded(const BridgeResponsePtr &response)
{
    // A null response, or one without a single response, counts as failure, so success callbacks
    // never run for it.
    const SingleResponse *reply = response ? response->singleResponse() : nullptr;
    return reply && reply->Success();
}

} // namespace

WindowsBridgeDataController::WindowsBridgeDataController(QObject *parent)
    : TableDataController(parent)
{
}

WindowsBridgeDataController::~WindowsBridgeDataController()
{
    // Overwrites any held first password entry before the controller goes away.
    forgetPassword();
}

void WindowsBridgeDataController::tapOnItem(qint64) { }

// --- machine actions

QString WindowsBridgeDataController::getServiceAction(quint32 code)
{
    // These verbs serve services, sites and directory computers. Any other code gives an empty
    // string, which confirmAction and changeState both treat as no action.
    switch (code) {
    case BUTTON_START:
        return QStringLiteral("Start");
    case BUTTON_STOP:
        return QStringLiteral("Stop");
    case BUTTON_PAUSE:
        return QStringLiteral("Pause");
    case BUTTON_RESTART:
        return QStringLiteral("Restart");
    case BUTTON_SUSPEND:
        return QStringLiteral("Suspend");
    default:
        return QString();
    }
}

QString WindowsBridgeDataController::getApplicationPoolAction(quint32 code)
{
    // Application pools have no pause or suspend, and restart maps to Recycle, which localizedVerb
    // translates on its own.
    switch (code) {
    case BUTTON_START:
        return QStringLiteral("Start");
    case BUTTON_STOP:
        return QStringLiteral("Stop");
    case BUTTON_RESTART:
        return QStringLiteral("Recycle");
    default:
        return QString();
    }
}

QString WindowsBridgeDataController::hyperVisorState(quint32 code)
{
    // Returns target states rather than verbs; for example, BUTTON_STOP gives ShutDown. Restart
    // has no state here, so showComputerAction asks nothing for it on the hypervisor screen.
    switch (code) {
    case BUTTON_START:
        return QStringLiteral("Enabled");
    case BUTTON_STOP:
        return QStringLiteral("ShutDown");
    case BUTTON_PAUSE:
        return QStringLiteral("Paused");
    case BUTTON_SUSPEND:
        return QStringLiteral("Suspended");
    default:
        return QString();
    }
}

QString WindowsBridgeDataController::esxState(quint32 code)
{
    // The ESX screen takes only start, stop and suspend; pause and restart give an empty state.
    switch (code) {
    case BUTTON_START:
        return QStringLiteral("Enabled");
    case BUTTON_STOP:
        return QStringLiteral("Disabled");
    case BUTTON_SUSPEND:
        return QStringLiteral("Suspended");
    default:
        return QString();
    }
}

// Any verb not listed, including the state names, comes back unchanged.
QString WindowsBridgeDataController::localizedVerb(const QString &verb)
{
    if (verb == QLatin1String("Start"))
        return LocalizedStrings::Start();
    if (verb == QLatin1String("Stop"))
        return LocalizedStrings::Stop();
    if (verb == QLatin1String("Pause"))
        return LocalizedStrings::Pause();
    if (verb == QLatin1String("Restart"))
        return LocalizedStrings::Restart();
    if (verb == QLatin1String("Suspend"))
        return LocalizedStrings::Suspend();
    if (verb == QLatin1String("Recycle"))
        return LocalizedStrings::Recycle();
    return verb;
}

quint32 WindowsBridgeDataController::buttonCode(QObject *sender) const
{
    // A positive view tag on the sender is the button code. With no sender, or a tag of 0 or
    // below, the last clicked button is used instead.
    const int tag = sender ? ViewTag::tag(sender) : 0;
    return tag > 0 ? quint32(tag) : quint32(lastClickedButton());
}

void WindowsBridgeDataController::confirmAction(
    QObject *sender, const QString &verb, QString (*format)(const QString &verb))
{
    // Nothing is asked when the button has no verb or no row is selected.
    if (verb.isEmpty() || !isRowSelected())
        return;
    // The button code doubles as the confirmation code, so confirmed() receives it back and maps
    // it through the same tables for the shown screen.
    askConfirmation(format(localizedVerb(verb)), buttonCode(sender));
}

void WindowsBridgeDataController::showServiceAction(QObject *sender)
{
    confirmAction(sender, getServiceAction(buttonCode(sender)), &LocalizedStrings::ServiceAction);
}

void WindowsBridgeDataController::showSiteAction(QObject *sender)
{
    confirmAction(sender, getServiceAction(buttonCode(sender)), &LocalizedStrings::SiteAction);
}

void WindowsBridgeDataController::showApplicationPoolAction(QObject *sender)
{
    confirmAction(sender, getApplicationPoolAction(buttonCode(sender)),
        &LocalizedStrings::ApplicationPoolAction);
}

void WindowsBridgeDataController::showComputerAction(QObject *sender)
{
    const quint32 code = buttonCode(sender);
    // A virtual machine is asked about only for a change its host makes.
    const ScreenData *screen = shownScreen();
    const QString id = screen ? screen->id() : QString();
    // On the hypervisor and ESX screens, a button without a target state stops here. The question
    // still uses the service verb: Suspend on ESX asks with Suspend, and confirmed() later sends
    // Suspended.
    if ((id == SCREEN_WIN_HYPERVISOR_ID && hyperVisorState(code).isEmpty())
        || (id == SCREEN_WIN_ESX_ID && esxState(code).isEmpty()))
        return;
    confirmAction(sender, getServiceAction(code), &LocalizedStrings::ComputerAction);
}

void WindowsBridgeDataController::changeState(const QString &shortType, const QString &method,
    const QString &screenId, const QString &column, const QString &state,
    const QString &successMessage)
{
    // Requires a grid and a non-empty state. The first parameter is the column's value read from
    // screenId under the grid's parent node, and the second is the verb or state.
    GridScreen *owner = grid();
    if (!owner || state.isEmpty())
        return;
    QVariantList parameters { text(getColumnValueInScreen(screenId, column, owner->parentNode())),
        state };
    // The view controller is the call's delegate if it implements BridgeCallerProtocol; otherwise
    // null is passed.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // The short type is turned into the service type through the module's screen table.
    BridgeCaller::InvokeAppSingle(WindowsScreenFactory::screenTable().serviceType(shortType),
        method, parameters, delegate, this,
        [this, successMessage](const BridgeResponsePtr &response) {
            // The message and refresh happen only on a successful reply; a failed or missing reply
            // leaves the table as it was.
            if (!succeeded(response))
                return;
            MessageHelper::ShowMessage(successMessage, false);
            refreshView();
        });
}

void WindowsBridgeDataController::changeServiceStatus(quint32 code)
{
    changeState(QStringLiteral("Windows.Services"), QStringLiteral("ChangeServiceStatus"),
        SCREEN_WIN_SERVICE_ID, WIN_COLUMN_NAME, getServiceAction(code),
        LocalizedStrings::OperationSuccessful());
}

void WindowsBridgeDataController::changeSiteStatus(quint32 code)
{
    changeState(QStringLiteral("Windows.Sites"), QStringLiteral("ChangeStatus"),
        SCREEN_WIN_IIS_SITE_ID, WIN_COLUMN_NAME, getServiceAction(code),
        LocalizedStrings::OperationSuccessful());
}

void WindowsBridgeDataController::changeApplicationPoolStatus(quint32 code)
{
    changeState(QStringLiteral("Windows.ApplicationPools"), QStringLiteral("ChangeStatus"),
        SCREEN_WIN_IIS_APPLICATION_POOL_ID, WIN_COLUMN_NAME, getApplicationPoolAction(code),
        LocalizedStrings::OperationSuccessful());
}

void WindowsBridgeDataController::changeComputerState(quint32 code)
{
    changeState(QStringLiteral("Windows.Computer"), QStringLiteral("ChangeMachineState"),
        SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID, WIN_COLUMN_NAME, getServiceAction(code),
        LocalizedStrings::MachineStateChanged());
}

void WindowsBridgeDataController::changeHyperVisorVirtualMachineState(quint32 code)
{
    changeState(QStringLiteral("Windows.HyperVisor"), QStringLiteral("ChangeVirtualMachineState"),
        SCREEN_WIN_HYPERVISOR_ID, WIN_COLUMN_NAME, hyperVisorState(code),
        LocalizedStrings::MachineStateChanged());
}

void WindowsBridgeDataController::changeESXVirtualMachineState(quint32 code)
{
    // ESX guests are identified by their path column, not by name.
    changeState(QStringLiteral("Windows.VmxHost"), QStringLiteral("ChangeGuestState"),
        SCREEN_WIN_ESX_ID, WIN_COLUMN_PATH, esxState(code),
        LocalizedStrings::MachineStateChanged());
}

void WindowsBridgeDataController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    if (!alert)
        return;
    const int tag = alert->tag;
    // Both password prompt tags are handled here and never reach the base class.
    if (tag == TagPassword || tag == TagPasswordRetyped) {
        // Cancel on a password prompt matters too: the first entry goes.
        guarded([&] { changeUserPassword(alert, buttonIndex); });
        return;
    }
    // Every other alert is left to the base class.
    TableDataController::alertViewDidDismissWithButtonIndex(alert, buttonIndex);
}

void WindowsBridgeDataController::confirmed(int code)
{
    // The screen tells which state change was asked for, then the code.
    const ScreenData *screen = shownScreen();
    const QString id = screen ? screen->id() : QString();
    // The user-state and unlock tags and the delete button are checked before the screen, so those
    // codes take precedence on any screen. Any remaining code on a screen not listed below is
    // dropped.
    if (code == TagUserState)
        changeUserState();
    else if (code == TagUnlock)
        unlockUser();
    else if (code == int(BUTTON_DELETE))
        TableDataController::confirmed(code);
    else if (id == SCREEN_WIN_SERVICE_ID)
        changeServiceStatus(quint32(code));
    else if (id == SCREEN_WIN_IIS_SITE_ID)
        changeSiteStatus(quint32(code));
    else if (id == SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID)
        changeComputerState(quint32(code));
    else if (id == SCREEN_WIN_IIS_APPLICATION_POOL_ID)
        changeApplicationPoolStatus(quint32(code));
    else if (id == SCREEN_WIN_HYPERVISOR_ID)
        changeHyperVisorVirtualMachineState(quint32(code));
    else if (id == SCREEN_WIN_ESX_ID)
        changeESXVirtualMachineState(quint32(code));
}

// --- event logs

QString WindowsBridgeDataController::eventLogName(const QString &screenId)
{
    // An unknown screen gives an empty log name.
    if (screenId == SCREEN_WIN_EVENTLOG_APPLICATION_ID)
        return QStringLiteral("Application");
    if (screenId == SCREEN_WIN_EVENTLOG_SYSTEM_ID)
        return QStringLiteral("System");
    if (screenId == SCREEN_WIN_EVENTLOG_SECURITY_ID)
        return QStringLiteral("Security");
    return QString();
}

QString WindowsBridgeDataController::getDate()
{
    // With no date picked yet, the date defaults to one day before now; after that the chosen date
    // stays for later refreshes.
    if (!m_calendarDate.isValid())
        m_calendarDate = Clock::now().addDays(-1);
    return m_calendarDate.toLocalTime().toString(DateFormat);
}

QVariantList WindowsBridgeDataController::eventlogParameters()
{
    // The log's own name, not the title shown, which may be translated.
    const ScreenData *screen = shownScreen();
    return { eventLogName(screen ? screen->id() : QString()), getDate() };
}

void WindowsBridgeDataController::calendarTouched(QObject *)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    // Called only for its side effect: it makes sure m_calendarDate is set before it seeds the
    // picker.
    getDate();
    const QDateTime now = Clock::now();
    // The picker's callback may outlive this controller, so it goes through a QPointer and does
    // nothing once the controller is gone.
    QPointer<WindowsBridgeDataController> self(this);
    m_datePicker = owner->showDatePicker(QString(), m_calendarDate,
        { { LocalizedStrings::Today(), now }, { LocalizedStrings::Yesterday(), now.addDays(-1) } },
        BUTTON_CALENDAR, [self](const QDateTime &date, QObject *element) {
            if (self)
                self->dateWasSelected(date, element);
        });
}

void WindowsBridgeDataController::dateWasSelected(const QDateTime &selectedDate, QObject *)
{
    // An invalid date leaves the old date and the picker reference as they were.
    if (!selectedDate.isValid())
        return;
    m_calendarDate = selectedDate;
    // The picker reference is dropped, then the view reloads with the new date.
    m_datePicker.clear();
    refreshView();
}

// --- directory users

QVariant WindowsBridgeDataController::userColumn(const QString &column) const
{
    GridScreen *owner = grid();
    // Reads the column from the directory user screen under the grid's parent node; without a
    // grid, a null parent is passed.
    return getColumnValueInScreen(
        SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID, column, owner ? owner->parentNode() : nullptr);
}

TableDataController *WindowsBridgeDataController::callerList() const
{
    GridScreen *owner = grid();
    Parent *node = owner ? owner->parentNode() : nullptr;
    // The list screen this one was opened from, found through the parent node's data controller.
    // Null when any link is missing or that controller is not a TableDataController.
    return node ? qobject_cast<TableDataController *>(node->dataController()) : nullptr;
}

QString WindowsBridgeDataController::encryptForWire(const QString &password)
{
    // Keyed with the token that goes first in the same call.
    const QString token
        = BridgeCaller::AppToken().isEmpty() ? BridgeCaller::Token() : BridgeCaller::AppToken();
    return StringEncryption::EncryptString(password, token);
}

void WindowsBridgeDataController::directoryCall(const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate,
    const std::function<void()> &done)
{
    QVariantList sent = parameters;
    // Every directory call goes to the directory service type. done runs only on success, so a
    // failure leaves screens and forms as they were.
    BridgeCaller::InvokeAppSingle(WindowsScreenFactory::screenTable().serviceType(Directory),
        method, sent, delegate, this, [done](const BridgeResponsePtr &response) {
            if (succeeded(response))
                done();
        });
}

void WindowsBridgeDataController::addRow()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen)
        return;
    // A user made of four empty strings opens the detail form for a new user.
    if (screen->id() == SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID) {
        owner->ShowDetail(QVariant::fromValue(WindowsUser {
            QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("") }));
        return;
    }
    // From a user's memberships, adding means choosing a group on the group selection screen.
    if (screen->id() == SCREEN_WIN_USER_MEMBEROF_ID) {
        owner->performSegueToScreen(
            screen->toSegue(), SCREEN_WIN_USER_GROUP_SELECTION_ID, viewController());
    }
}

QStringList WindowsBridgeDataController::userValidationMessages(const WindowsUser &user)
{
    QStringList problems;
    // Each empty field adds its own message, so all problems show at once. For example, a missing
    // first name and password give two messages and no call.
    if (user.firstName.isEmpty())
        problems << LocalizedStrings::FirstNameIsInvalid();
    if (user.lastName.isEmpty())
        problems << LocalizedStrings::LastNameIsInvalid();
    if (user.logonName.isEmpty())
        problems << LocalizedStrings::LogonNameIsInvalid();
    if (user.password.isEmpty())
        problems << LocalizedStrings::PasswordInvalid();
    return problems;
}

void WindowsBridgeDataController::saveUser(const WindowsUser &user, QObject *sender)
{
    const QStringList problems = userValidationMessages(user);
    if (!problems.isEmpty()) {
        MessageHelper::ShowMultipleMessage(problems, false);
        return;
    }
    // The form may close before the reply comes, so it is held weakly. The sender is also the
    // call's delegate if it implements BridgeCallerProtocol.
    QPointer<QuickDetailViewController> form(qobject_cast<QuickDetailViewController *>(sender));
    // Parameters go in this order: logon name, first name, last name, then the encrypted password.
    directoryCall(QStringLiteral("CreateUser"),
        { user.logonName, user.firstName, user.lastName, encryptForWire(user.password) },
        dynamic_cast<BridgeCallerProtocol *>(sender), [form] {
            MessageHelper::ShowMessage(LocalizedStrings::UserCreated(), false);
            // The form closes and the user list reloads.
            if (form)
                form->afterSave();
        });
}

bool WindowsBridgeDataController::deleteRow()
{
    const ScreenData *screen = shownScreen();
    const QString id = screen ? screen->id() : QString();
    // Only the two directory screens send anything here, and false is returned on every screen.
    if (id == SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID)
        removeUser();
    else if (id == SCREEN_WIN_USER_MEMBEROF_ID)
        removeGroup();
    return false;
}

void WindowsBridgeDataController::removeUser()
{
    // The user is identified by the WIN_COLUMN_DN value of the directory user screen.
    directoryCall(QStringLiteral("RemoveUser"), { text(userColumn(WIN_COLUMN_DN)) },
        dynamic_cast<BridgeCallerProtocol *>(viewController()), [this] {
            MessageHelper::ShowMessage(LocalizedStrings::UserRemoved(), false);
            refreshView();
        });
}

void WindowsBridgeDataController::removeGroup()
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    const QVariant group
        = getColumnValueInScreen(SCREEN_WIN_USER_MEMBEROF_ID, WIN_COLUMN_DN, owner->parentNode());
    // Yes here and No in saveGroup are the only difference between the two AddRemoveUserToGroup
    // calls; the message shown on success is removal here and addition there.
    directoryCall(QStringLiteral("AddRemoveUserToGroup"),
        { text(userColumn(WIN_COLUMN_DN)), text(group), Yes },
        dynamic_cast<BridgeCallerProtocol *>(viewController()), [this] {
            MessageHelper::ShowMessage(LocalizedStrings::UserRemovedFromGroup(), false);
            // The selection is cleared before the reload so no row stays selected after the
            // removed one goes.
            if (GridScreen *owner = grid())
                owner->setSelectedRow(-1);
            refreshView();
        });
}

void WindowsBridgeDataController::saveGroup()
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    const QVariant group = getColumnValueInScreen(
        SCREEN_WIN_USER_GROUP_SELECTION_ID, WIN_COLUMN_DN, owner->parentNode());
    // The memberships list under this selection screen is held weakly and reloaded, not this
    // screen.
    QPointer<TableDataController> memberships(callerList());
    directoryCall(QStringLiteral("AddRemoveUserToGroup"),
        { text(userColumn(WIN_COLUMN_DN)), text(group), No },
        dynamic_cast<BridgeCallerProtocol *>(viewController()), [memberships] {
            MessageHelper::ShowMessage(LocalizedStrings::UserAddedToGroup(), false);
            // The choice stays open; the memberships below it reload.
            if (memberships)
                memberships->refreshView();
        });
}

void WindowsBridgeDataController::forgetPassword()
{
    // Overwrites the characters before releasing the string, then leaves it null, which
    // changeUserPassword reads as no first entry.
    m_password.fill(QChar(0));
    m_password = QString();
}

void WindowsBridgeDataController::setUserPassword()
{
    promptPassword(false);
}

void WindowsBridgeDataController::promptPassword(bool retype)
{
    // A two-button prompt in which index 1 is OK, the only answer changeUserPassword acts on. The
    // tag tells the first entry from the retype.
    AlertCenter::instance()->showTextInput(
        retype ? LocalizedStrings::RetypePassword() : LocalizedStrings::NewPassword(),
        QStringLiteral("\n"), { LocalizedStrings::Cancel(), LocalizedStrings::OK() }, true,
        retype ? TagPasswordRetyped : TagPassword, this);
}

void WindowsBridgeDataController::changeUserPassword(const Alert *alert, int buttonIndex)
{
    // Cancel, or any index other than 1, drops the held first entry.
    if (buttonIndex != 1) {
        forgetPassword();
        return;
    }
    if (alert->tag == TagPassword) {
        forgetPassword();
        // The first entry is checked only for emptiness; an empty entry stops here and the retype
        // prompt is not shown.
        if (alert->text.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::PasswordInvalid(), false);
            return;
        }
        m_password = alert->text;
        promptPassword(true);
        return;
    }
    // The second entry: compared, then neither is kept.
    const bool same = !m_password.isNull() && alert->text == m_password;
    // The password is encrypted before the plain copy is wiped. For example, entries "abc" then
    // "abd" wipe both and show the mismatch message, with no call sent.
    const QString password = same ? encryptForWire(m_password) : QString();
    forgetPassword();
    if (!same) {
        MessageHelper::ShowMessage(LocalizedStrings::PasswordNotMatch(), false);
        return;
    }
    directoryCall(QStringLiteral("ChangeUserPassword"),
        { text(userColumn(WIN_COLUMN_DN)), password },
        dynamic_cast<BridgeCallerProtocol *>(viewController()),
        [] { MessageHelper::ShowMessage(LocalizedStrings::PasswordChanged(), false); });
}

void WindowsBridgeDataController::showEanbleDisableUser()
{
    // Only the exact value Yes counts as active: an active user is offered Disable, and any other
    // value gets Enable.
    const bool active = text(userColumn(WIN_COLUMN_IS_ACTIVE)) == Yes;
    AlertViewHelper::showAlertWithTitle(
        active ? LocalizedStrings::Disable() : LocalizedStrings::Enable(),
        LocalizedStrings::UserQuestion(text(userColumn(WIN_COLUMN_NAME))), this, TagUserState);
}

void WindowsBridgeDataController::changeUserState()
{
    // Sends the opposite of the current state: No for an active user, Yes otherwise.
    const bool active = text(userColumn(WIN_COLUMN_IS_ACTIVE)) == Yes;
    QPointer<TableDataController> users(callerList());
    directoryCall(QStringLiteral("ChangeUserState"),
        { text(userColumn(WIN_COLUMN_DN)), active ? No : Yes },
        dynamic_cast<BridgeCallerProtocol *>(viewController()), [this, users] {
            MessageHelper::ShowMessage(LocalizedStrings::UserStateChanged(), false);
            // On success, the list below is reloaded and this screen is popped.
            if (users)
                users->refreshView();
            if (GridScreen *owner = grid())
                owner->popViewController();
        });
}

void WindowsBridgeDataController::showUnlockUser()
{
    // Only the exact value No skips the question; any other value asks about unlocking.
    if (text(userColumn(WIN_COLUMN_IS_LOCKED)) == No) {
        MessageHelper::ShowMessage(LocalizedStrings::UserAlreadyUnlocked(), false);
        return;
    }
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Unlock(),
        LocalizedStrings::UserQuestion(text(userColumn(WIN_COLUMN_NAME))), this, TagUnlock);
}

void WindowsBridgeDataController::unlockUser()
{
    QPointer<TableDataController> users(callerList());
    directoryCall(QStringLiteral("UnlockUser"), { text(userColumn(WIN_COLUMN_DN)) },
        dynamic_cast<BridgeCallerProtocol *>(viewController()), [this, users] {
            MessageHelper::ShowMessage(LocalizedStrings::UserUnlocked(), false);
            if (users)
                users->refreshView();
            if (GridScreen *owner = grid())
                owner->popViewController();
        });
}
