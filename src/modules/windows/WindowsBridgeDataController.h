#pragma once

#include "modules/windows/WindowsUser.h"
#include "screens/TableDataController.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

class Alert;
class BridgeCallerProtocol;

// The data controller of every list of the Windows module: the framework
// loads, pages and searches the rows; this adds what the machine offers.
//
// Machine actions: the start, stop, pause, restart and suspend buttons ask
// "<Verb> the Service?" (Site, Application Pool, Computer), and "Ok" sends
// the state change of the selected row (services, sites and pools by
// verb, directory computers by verb, Hyper-V and ESX machines by their
// host's state names); a change made is reported and the list reloads.
// The verb is always sent as written here, whatever the language shown.
//
// Event logs: the log's fixed name ("Application", "System", "Security")
// and a date, one day before the first load unless the calendar picked
// another, as "yyyy/MM/dd HH:mm" in the device's time zone.
//
// Directory users: the new-user form, removal (after the delete
// confirmation), group memberships, the password (asked twice, sent
// encrypted with the application token, never kept longer than the
// comparison), enabling, disabling and unlocking.
//
// Owned by its grid view controller; main thread only.
class WindowsBridgeDataController : public TableDataController
{
    Q_OBJECT
public:
    // Alert tags of the directory-user prompts.
    enum Tag : int {
        TagPassword = 61,
        TagUserState = 62,
        TagUnlock = 63,
        TagPasswordRetyped = 64,
    };

    Q_INVOKABLE explicit WindowsBridgeDataController(QObject *parent = nullptr);
    ~WindowsBridgeDataController() override;

    // A tap only selects; the disclosure navigates.
    Q_INVOKABLE void tapOnItem(qint64 index) override;

    // --- machine actions (toolbar operations of the screen table)
    Q_INVOKABLE void showServiceAction(QObject *sender);
    Q_INVOKABLE void showSiteAction(QObject *sender);
    Q_INVOKABLE void showApplicationPoolAction(QObject *sender);
    Q_INVOKABLE void showComputerAction(QObject *sender);
    void changeServiceStatus(quint32 code);
    void changeSiteStatus(quint32 code);
    void changeApplicationPoolStatus(quint32 code);
    void changeComputerState(quint32 code);
    void changeHyperVisorVirtualMachineState(quint32 code);
    void changeESXVirtualMachineState(quint32 code);
    // The verb of a button code for services, sites and computers, and for
    // application pools; empty for a code without one.
    static QString getServiceAction(quint32 code);
    static QString getApplicationPoolAction(quint32 code);
    // The states a Hyper-V and an ESX host take for a button code.
    static QString hyperVisorState(quint32 code);
    static QString esxState(quint32 code);
    // The verb as the user reads it.
    static QString localizedVerb(const QString &verb);

    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    // "Ok" on a machine action (by the screen shown), on the user state or
    // unlock question, or on the delete confirmation.
    void confirmed(int code) override;

    // --- event logs
    Q_INVOKABLE QVariantList eventlogParameters();
    QString getDate();
    QDateTime calendarDate() const { return m_calendarDate; }
    Q_INVOKABLE void calendarTouched(QObject *sender);
    void dateWasSelected(const QDateTime &selectedDate, QObject *element);
    // The date picker while it is open.
    QObject *datePicker() const { return m_datePicker; }
    // The fixed name of an event-log screen's log; empty for another screen.
    static QString eventLogName(const QString &screenId);

    // --- directory users
    // On the user list the new-user form; on the memberships the groups to
    // choose from.
    Q_INVOKABLE void addRow();
    void saveUser(const WindowsUser &user, QObject *sender);
    // The messages of a new user's missing entries, in the form's order.
    static QStringList userValidationMessages(const WindowsUser &user);
    // After the delete confirmation: removes the user, or the membership.
    // Answers false: this controller reloads the list itself on success.
    Q_INVOKABLE bool deleteRow();
    void removeUser();
    void removeGroup();
    Q_INVOKABLE void saveGroup();
    Q_INVOKABLE void setUserPassword();
    void promptPassword(bool retype);
    void changeUserPassword(const Alert *alert, int buttonIndex);
    Q_INVOKABLE void showEanbleDisableUser();
    void changeUserState();
    Q_INVOKABLE void showUnlockUser();
    void unlockUser();
    // The first password entry while the second is awaited.
    bool isPasswordPending() const { return !m_password.isNull(); }

private:
    // A state change of the selected row on `screenId`: `column`'s value
    // and the verb or state, then the message on success and a reload.
    void changeState(const QString &shortType, const QString &method, const QString &screenId,
        const QString &column, const QString &state, const QString &successMessage);
    // Asks "<verb> the ...?" for the button, tagged with its code.
    void confirmAction(
        QObject *sender, const QString &verb, QString (*format)(const QString &verb));
    quint32 buttonCode(QObject *sender) const;
    // A directory call with the application token first; on success
    // `done` runs (after the bridge's reply was checked).
    void directoryCall(const QString &method, const QVariantList &parameters,
        BridgeCallerProtocol *delegate, const std::function<void()> &done);
    QVariant userColumn(const QString &column) const;
    // The data controller of the screen this one was opened from.
    TableDataController *callerList() const;
    void forgetPassword();
    static QString encryptForWire(const QString &password);

    QDateTime m_calendarDate;
    QPointer<QObject> m_datePicker;
    QString m_password;
};
