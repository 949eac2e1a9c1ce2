#pragma once

#include "bridge/BridgeCaller.h"
#include "screens/TableDataController.h"

#include <QVariant>

#include <functional>

class ManagedObject;

// The base of every saved-server list (the Bridges list and the lists of the
// nine server kinds): its rows are stored records, a tap on a row's
// disclosure logs in to that row's record (getToken, which each list
// implements for its kind) and a successful login opens the screen's child
// through its segue, under a node of the chosen row.
//
// Owned by its grid view controller; main thread only.
class ServerDataController : public TableDataController
{
    Q_OBJECT
    Q_PROPERTY(bool isTokenAcquired READ isTokenAcquired WRITE setIsTokenAcquired)
public:
    Q_INVOKABLE explicit ServerDataController(QObject *parent = nullptr);
    ~ServerDataController() override;

    bool isTokenAcquired() const { return m_isTokenAcquired; }
    void setIsTokenAcquired(bool acquired) { m_isTokenAcquired = acquired; }

    // Logs in to the record of the row (of the search rows while a search
    // is active) instead of opening the child at once.
    void tapOnDisclosure(qint64 index) override;
    // The login of a list's kind, for one of its records; the base has none.
    Q_INVOKABLE virtual void getToken(const QVariant &record);
    // Follows the screen's segue from the grid, the grid being the sender.
    Q_INVOKABLE virtual void gotoNextScreen();
    // Deletes the record of the selected row (the row itself, also while a
    // search is active) and saves the store; false when no row is selected
    // or nothing was saved.
    Q_INVOKABLE virtual bool deleteRow();

protected:
    using LoginCall = std::function<void(
        BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)>;
    // Sends a login through `call`, the grid being its delegate. A reply of
    // Success is handed to `accepted`, and the child screen opens unless it
    // answers false; a login that could not be sent leaves isTokenAcquired
    // off.
    void logIn(const LoginCall &call,
        const std::function<bool(const SingleResponse &reply)> &accepted = {});

    // The stored record a row holds, or null.
    static ManagedObject *recordOf(const QVariant &row);
    // The record of the grid's selected row, or null.
    ManagedObject *selectedRecord() const;

private:
    bool m_isTokenAcquired = false;
};
