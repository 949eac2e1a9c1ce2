/*
 * Carries the shared behaviour of the saved-server lists. A disclosure tap unwraps the row to a
 * stored record and runs the kind's getToken inside guarded. A subclass's getToken sends its login
 * through logIn, whose response handler sets isTokenAcquired and follows the screen's segue.
 * recordOf is where each row QVariant is turned back into a record.
 */
#include "screens/ServerDataController.h"

#include "bridge/BridgeCallerProtocol.h"
#include "bridge/ManagedObject.h"
#include "screens/GridScreen.h"
#include "screens/ScreenData.h"
#include "utilities/ExceptionGuard.h"

ServerDataController::ServerDataController(QObject *parent)
    : TableDataController(parent)
{
}

ServerDataController::~ServerDataController() = default;

void ServerDataController::tapOnDisclosure(qint64 index)
{
    const QVariant row = getRowData(index);
    // A row without a stored record does nothing and starts no login.
    if (!recordOf(row))
        return;
    guarded([&] { getToken(row); });
}

// The base list has no login, so a tap on its disclosure opens nothing.
void ServerDataController::getToken(const QVariant &) { }

void ServerDataController::gotoNextScreen()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (owner && screen)
        owner->performSegue(screen->toSegue(), viewController());
}

bool ServerDataController::deleteRow()
{
    ManagedObject *record = selectedRecord();
    return record && ManagedObject::Delete(record);
}

void ServerDataController::logIn(
    const LoginCall &call, const std::function<bool(const SingleResponse &reply)> &accepted)
{
    // When guarded answers false, the flag is cleared. Otherwise it keeps its value until a
    // successful reply sets it.
    const bool started = guarded([&] {
        auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
        call(delegate, [this, accepted](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A missing or failed reply returns quietly, leaving the flag unchanged and staying on
            // this screen.
            if (!reply || !reply->Success())
                return;
            if (accepted && !accepted(*reply))
                return;
            setIsTokenAcquired(true);
            gotoNextScreen();
        });
    });
    if (!started)
        setIsTokenAcquired(false);
}

ManagedObject *ServerDataController::recordOf(const QVariant &row)
{
    // Checks the stored type first, so value<QObject *> is read only from a QObject-pointer
    // variant; any other variant gives null.
    if (!row.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<ManagedObject *>(row.value<QObject *>());
}

ManagedObject *ServerDataController::selectedRecord() const
{
    GridScreen *owner = grid();
    // Without a grid there is no selected row, so the result is null.
    return owner ? recordOf(getRowData(owner->selectedRow())) : nullptr;
}
