/*
 * Server-list controller for MySQL: it hands the shared base its type number, image name and token
 * call, fills in port and character set for a new server, and checks that the character set is not
 * empty.
 */
#include "modules/database/mysql/MySqlDataController.h"

#include "bridge/Server.h"
#include "utilities/LocalizedStrings.h"

namespace {

constexpr int MySqlType = 1;
constexpr int DefaultPort = 3306;
const QString DefaultCharset = QStringLiteral("latin1");

} // namespace

MySqlDataController::MySqlDataController(QObject *parent)
    : DatabaseServerDataController(
        MySqlType, QStringLiteral("mysql"), &BridgeCaller::GetMySqlToken, parent)
{
}

void MySqlDataController::initNewServer(Server *server) const
{
    // A new server starts on port 3306 with "latin1" in the database field, which this module uses
    // for the character set.
    server->setPort(DefaultPort);
    server->setDatabase(DefaultCharset);
}

QStringList MySqlDataController::kindMessages(const Server *server) const
{
    QStringList problems;
    if (server->database().isEmpty())
        problems.append(LocalizedStrings::CharSetInvalid());
    // The character-set message comes before any message from the base class.
    problems.append(DatabaseServerDataController::kindMessages(server));
    return problems;
}
