#pragma once

#include "screens/ServerDataController.h"
#include "screens/ServerKindRegistry.h"

#include <QStringList>
#include <QVariantList>

class Server;

// The saved-server list of one kind, as its registered ServerKind describes
// it: the stored servers of the kind's type, shown as tiles (name and the
// kind's image) or as the kind's columns; searched by name; added with the
// kind's defaults, validated by the kind's rules and saved for the
// connection form; opened by the kind's module login, whose token the
// module's later calls send.
//
// A module's list is a subclass that names its kind (and is registered by
// class name, as the list screen names it); it overrides a hook only where
// its Part differs (an add that starts elsewhere, a login in two steps).
//
// Owned by its grid view controller; main thread only.
class ServerListDataController : public ServerDataController
{
    Q_OBJECT
public:
    ~ServerListDataController() override;

    // The kind; an empty one (no columns, no rules) while none is registered.
    const ServerKind &kind() const;
    int serverType() const { return m_type; }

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
    Q_INVOKABLE virtual void addRow();
    // Validates the server and saves it as one of the kind; false, after one
    // alert listing every problem, when it is not valid.
    Q_INVOKABLE bool saveRow(const QVariant &record);
    // The problems of a server by the kind's rules, in their order.
    QStringList validationMessages(const Server *server) const;

    // --- login
    // The kind's module login; a successful one keeps the application token
    // and opens the module.
    void getToken(const QVariant &record) override;

    // The stored server a row holds, or null.
    static Server *serverOf(const QVariant &row);

protected:
    ServerListDataController(int type, QObject *parent);

    // A new server with the kind's defaults; the base adds nothing more.
    virtual void initNewServer(Server *server) const;
    // Sends the login of the server (the kind's by default: what the
    // bridge client's GetXToken of the kind sends).
    virtual void sendLogin(const Server &server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);

private:
    bool isDuplicate(const Server *server) const;
    bool fails(const ServerKind::Rule &rule, const Server *server) const;

    int m_type;
    ServerKindRegistry::KindPtr m_kind;
};
