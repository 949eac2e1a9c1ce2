#pragma once

#include "bridge/BridgeCaller.h"
#include "screens/ServerDataController.h"

#include <QStringList>
#include <QVariantList>

class Server;

// The saved-server list of one database kind: its rows are the stored
// servers of that kind (`type`), shown as tiles or as the columns Name,
// Server, Port and User; searched by name; added with the kind's defaults,
// validated and saved for the connection form; opened by the kind's login,
// whose token the module's later calls send.
//
// A kind gives its type, image, defaults, login and any checks of its own;
// the messages common to every kind come first, in the form's order.
//
// Owned by its grid view controller; main thread only.
class DatabaseServerDataController : public ServerDataController
{
    Q_OBJECT
public:
    using Login = void (*)(const Server *server, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);

    ~DatabaseServerDataController() override;

    // --- the list
    void loadData(Parent *node) override;
    std::optional<GMGridData> getGMGridData(qint64 index) override;
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Servers whose name contains the text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString &text) override;

    // --- editing, called by the table actions and the connection form
    // A new server of the kind with its defaults, shown in the form.
    Q_INVOKABLE void addRow();
    // Validates the server and saves it as one of the kind; false, after one
    // alert listing every problem, when it is not valid.
    Q_INVOKABLE bool saveRow(const QVariant &record);
    // The problems of a server, in the order the form reports them. A
    // duplicate is another server of the list with exactly the same name.
    QStringList validationMessages(const Server *server) const;

    // --- login
    // The kind's login; a successful one keeps the application token and
    // opens the module.
    void getToken(const QVariant &record) override;

protected:
    DatabaseServerDataController(int type, QString image, Login login, QObject *parent);

    // The kind's own defaults on a new record (the texts are already empty).
    virtual void initNewServer(Server *server) const;
    // The kind's own checks, after the common ones (name, duplicate,
    // server, user, password); the base checks the port.
    virtual QStringList kindMessages(const Server *server) const;
    // What an empty server field is called ("Server is invalid." unless the
    // kind names the field otherwise).
    virtual QString serverMessage() const;
    static bool isValidPort(const Server *server);

private:
    bool isDuplicate(const Server *server) const;

    int m_type;
    QString m_image;
    Login m_login;
};
