/*
 * Logs in to a saved Visual Studio machine: sendLogin switches the bridge client's global
 * addresses to the machine's, calls InitBridgeServer with the logged-in bridge and, on success,
 * asks for the module token. LoginWatch sits between the bridge client and the grid for the whole
 * sequence. It forwards callbacks and restores the earlier addresses when a response carries an
 * error, when the init step does not succeed, when the token is missing, or when starting the call
 * throws. The bridge comes from the Parent node two levels above the grid.
 */
#include "modules/visualstudio/VisualStudioDataController.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeResponse.h"
#include "bridge/ModuleLogin.h"
#include "bridge/SingleResponse.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "platform/Exception.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"

#include <QPointer>

namespace {

// Stands between the bridge client and the list's grid during the login:
// passes everything on, and puts the addresses back when a step ends
// without an answer (the handler never runs then) or is refused. Deletes
// itself once the login has ended.
class LoginWatch : public QObject, public BridgeCallerProtocol
{
public:
    // The grid is held raw and, when it is a QObject, through a QPointer as well; m_isObject
    // records which of the two applies.
    LoginWatch(
        BridgeCallerProtocol *grid, const BridgeCaller::Configuration &previous, QObject *parent)
        : QObject(parent)
        , m_gridObject(dynamic_cast<QObject *>(grid))
        , m_isObject(m_gridObject != nullptr)
        , m_grid(grid)
        , m_previous(previous)
    {
    }

    void requestStarted(const std::shared_ptr<BridgeRequest> &request) override
    {
        if (BridgeCallerProtocol *grid = delegate())
            grid->requestStarted(request);
    }
    void requestCompleted(const std::shared_ptr<BridgeResponse> &response) override
    {
        if (BridgeCallerProtocol *grid = delegate())
            grid->requestCompleted(response);
        // Any response carrying an error restores the addresses at once; fail() guards against
        // running twice.
        if (response && response->error())
            fail();
    }

    // The login went wrong: the addresses go back to those before it.
    void fail()
    {
        // Once the watch has ended, later failures leave the configuration alone, so a restore
        // cannot undo a login that already succeeded.
        if (m_ended)
            return;
        m_ended = true;
        // Only the two addresses go back; every other setting keeps its current value, not the
        // value it had before the login.
        BridgeCaller::Configuration configuration = BridgeCaller::configuration();
        configuration.urlBridge = m_previous.urlBridge;
        configuration.urlBridgeMatrix = m_previous.urlBridgeMatrix;
        BridgeCaller::setConfiguration(configuration);
        // Deferred, since fail can run inside this object's own callbacks.
        deleteLater();
    }
    void done()
    {
        // Success leaves the machine's addresses in place.
        m_ended = true;
        deleteLater();
    }

private:
    BridgeCallerProtocol *delegate() const
    {
        // A QObject grid that has been destroyed yields null; a non-QObject grid is forwarded to
        // without any check.
        if (m_isObject && !m_gridObject)
            return nullptr;
        return m_grid;
    }

    QPointer<QObject> m_gridObject;
    bool m_isObject;
    BridgeCallerProtocol *m_grid;
    BridgeCaller::Configuration m_previous;
    bool m_ended = false;
};

} // namespace

VisualStudioDataController::VisualStudioDataController(QObject *parent)
    : ServerListDataController(Server::VisualStudio, parent)
{
}

void VisualStudioDataController::beforeEdit(const QVariant &row)
{
    if (Server *server = serverOf(row); server && RunTime::isNil(server->ssl()))
        server->setSsl(false);
}

Bridge *VisualStudioDataController::loggedInBridge() const
{
    const GridScreen *owner = grid();
    // Grid, then its parent node (the menu), then that node's parent (the Bridges record).
    const Parent *menu = owner ? owner->parentNode() : nullptr;
    const Parent *bridges = menu ? menu->parentNode() : nullptr;
    if (!bridges)
        return nullptr;
    const QVariant data = bridges->data();
    // Only data of a QObject-pointer type is read; anything else gives null.
    if (!data.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<Bridge *>(data.value<QObject *>());
}

void VisualStudioDataController::sendLogin(
    const Server &server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    const Bridge *bridge = loggedInBridge();
    // Thrown before any address changes, so the configuration is left untouched.
    if (!bridge)
        throw Exception(QStringLiteral("KVXException"),
            tr("The bridge you are logged in to is not known here: log in to it again."));
    // Built first, so that a password that cannot be sent any more stops the
    // login before the addresses change.
    const ModuleLogin::Request login = ModuleLogin::build(Server::VisualStudio, server);

    // The configuration captured here is the one LoginWatch restores.
    const BridgeCaller::Configuration previous = BridgeCaller::configuration();
    const QPair<QString, QString> urls = VisualStudioKind::machineUrls(server);
    BridgeCaller::Configuration machine = previous;
    machine.urlBridge = urls.first;
    machine.urlBridgeMatrix = urls.second;
    BridgeCaller::setConfiguration(machine);

    // Parented to this controller, so it also goes away if the controller is destroyed first.
    auto *watch = new LoginWatch(delegate, previous, this);
    QPointer<VisualStudioDataController> self(this);
    try {
        VisualStudioKind::initBridgeServer(
            bridge, watch, this, [self, watch, login, handler](const BridgeResponsePtr &response) {
                // A destroyed controller, no response or a refused init ends the login and
                // restores the addresses; the caller's handler is not called in this branch.
                if (!self || !response || !response->success()) {
                    watch->fail();
                    return;
                }
                // Runs on the machine's addresses set above, with the watch as delegate, so its
                // errors restore them too.
                BridgeCaller::InvokeSingle(
                    login.type, login.method, login.parameters, watch, self,
                    [watch, handler](const BridgeResponsePtr &reply) {
                        const SingleResponse *single = reply ? reply->singleResponse() : nullptr;
                        // Success needs a successful reply that yields a token; the handler sees
                        // the reply either way, after the watch has settled the addresses.
                        if (!single || !single->Success() || !ModuleLogin::tokenOf(*single))
                            watch->fail();
                        else
                            watch->done();
                        if (handler)
                            handler(reply);
                    },
                    QVariant(), false);
            });
    } catch (...) {
        // A throw from starting the init restores the addresses before the exception goes on to
        // the caller.
        watch->fail();
        throw;
    }
}
