#include "modules/windows/WindowsDetailViewController.h"

#include "modules/framework/ServerListDataController.h"

namespace {

const QString DomainKey = QStringLiteral("domain");

} // namespace

bool WindowsDetailViewController::Save(const QVariantMap &values)
{
    Server *server = ServerListDataController::serverOf(currentRow());
    if (!server || !server->domain().isNull())
        return ServerDetailViewController::Save(values);
    // A stored machine that never had a domain: its entry showed nothing,
    // and left so, the machine name stands for the domain. The fill comes
    // before the entered values, so a machine name typed anew is not used.
    QVariantMap entered = values;
    if (entered.value(DomainKey).toString().isEmpty())
        entered.remove(DomainKey);
    server->setDomain(server->server());
    const bool saved = ServerDetailViewController::Save(entered);
    // A refused save leaves the record as it was.
    if (!saved)
        server->setDomain(QString());
    return saved;
}
