/*
 * Lists, searches, validates, saves and logs in to the stored servers of one database kind. Rows
 * are Server objects wrapped in QVariants, and every reader unwraps them through serverOf, which
 * yields null for anything else, so the grid data, columns, search and save pass over such rows.
 * addRow creates a record and shows it in the form; saveRow stamps the kind, gathers
 * validationMessages and saves only when none come back; getToken runs the kind's login and keeps
 * the returned token.
 */
#include "modules/database/framework/DatabaseServerDataController.h"

#include "bridge/BridgeCallerProtocol.h"
#include "bridge/Server.h"
#include "screens/GridScreen.h"
#include "screens/Numbers.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"
#include "utilities/Util.h"

#include <cmath>
#include <iterator>

namespace {

Server *serverOf(const QVariant &row)
{
    // value<QObject *>() is read only when the variant holds a QObject pointer; qobject_cast then
    // refuses any class other than Server.
    if (!row.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<Server *>(row.value<QObject *>());
}

} // namespace

DatabaseServerDataController::DatabaseServerDataController(
    int type, QString image, Login login, QObject *parent)
    : ServerDataController(parent)
    , m_type(type)
    , m_image(std::move(image))
    , m_login(login)
{
}

DatabaseServerDataController::~DatabaseServerDataController() = default;

void DatabaseServerDataController::loadData(Parent *)
{
    QVariantList rows;
    // Only the stored servers of this kind's type become rows.
    for (Server *server : Server::GetServer(m_type))
        rows.append(QVariant::fromValue(server));
    setRows(rows);
}

std::optional<GMGridData> DatabaseServerDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    const Server *server = serverOf(row);
    if (!server)
        return std::nullopt;
    GMGridData data(row);
    data.setMenu(server->name());
    // The tile shows the server's name and the kind's image.
    data.setImage(m_image);
    return data;
}

QStringList DatabaseServerDataController::columnHeaders()
{
    return { LocalizedStrings::Name(), LocalizedStrings::Server(), LocalizedStrings::Port(),
        LocalizedStrings::User() };
}

QVariantList DatabaseServerDataController::columnWidths()
{
    // One width per header, in the same order as columnHeaders and columnValues.
    static const qint32 widths[] = { 100, 100, 40, 100 };
    return Numbers::createNSNumberArray(widths, std::size(widths));
}

QVariantList DatabaseServerDataController::columnValues(qint64 index)
{
    const Server *server = serverOf(getRowData(index));
    if (!server)
        return {};
    return { server->name(), server->server(), server->port(), server->user() };
}

void DatabaseServerDataController::searchData(const QString &text)
{
    const auto matches = Server::searchBlock(text);
    // matches is captured by value, so the predicate stays usable after this call returns; a row
    // that is not a server never matches.
    filterRows(text, [matches](const QVariant &row) {
        const Server *server = serverOf(row);
        return server && matches(server);
    });
}

void DatabaseServerDataController::addRow()
{
    Server *server = Server::Add();
    if (!server)
        return;
    // Texts start empty before initNewServer adds the kind's own defaults, so an override sets
    // only what differs.
    Util::initObjectWithEmptyString(server);
    initNewServer(server);
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(server));
}

void DatabaseServerDataController::initNewServer(Server *) const { }

bool DatabaseServerDataController::isDuplicate(const Server *server) const
{
    // The record itself, not a row index, is left out: an index may point
    // into the search rows, and a new record is in no row.
    for (const QVariant &row : rows()) {
        const Server *other = serverOf(row);
        if (other && other != server && other->name() == server->name())
            return true;
    }
    return false;
}

bool DatabaseServerDataController::isValidPort(const Server *server)
{
    const QVariant port = server->port();
    // A nil or non-numeric port fails before any conversion.
    if (RunTime::isNil(port) || !RunTime::isNumber(port))
        return false;
    const double number = port.toDouble();
    // Any finite number whose whole part is not zero passes: 3306 passes, 0.5 truncates to 0 and
    // fails, and NaN or infinity fails.
    return std::isfinite(number) && std::trunc(number) != 0;
}

QStringList DatabaseServerDataController::kindMessages(const Server *server) const
{
    return isValidPort(server) ? QStringList() : QStringList { LocalizedStrings::PortInvalid() };
}

QString DatabaseServerDataController::serverMessage() const
{
    return LocalizedStrings::ServerInvalid();
}

QStringList DatabaseServerDataController::validationMessages(const Server *server) const
{
    QStringList problems;
    // The duplicate check runs only for a non-empty name, so an empty name yields one message, not
    // two.
    if (server->name().isEmpty())
        problems.append(LocalizedStrings::NameInvalid());
    else if (isDuplicate(server))
        problems.append(LocalizedStrings::DuplicateServer());
    if (server->server().isEmpty())
        problems.append(serverMessage());
    if (server->user().isEmpty())
        problems.append(LocalizedStrings::UserInvalid());
    if (server->password().isEmpty())
        problems.append(LocalizedStrings::PasswordInvalid());
    // The kind's own messages come last, after the common ones.
    problems.append(kindMessages(server));
    return problems;
}

bool DatabaseServerDataController::saveRow(const QVariant &record)
{
    Server *server = serverOf(record);
    if (!server)
        return false;
    // The type is set before validating and saving, so a saved record is always one of this kind.
    server->setType(m_type);
    const QStringList problems = validationMessages(server);
    if (!problems.isEmpty()) {
        // Every problem appears in a single alert, and nothing is saved.
        MessageHelper::ShowMultipleMessage(problems, false);
        return false;
    }
    return server->Save();
}

void DatabaseServerDataController::getToken(const QVariant &record)
{
    const Server *server = serverOf(record);
    if (!server)
        return;
    // The first function starts the kind's login with the delegate and handler it is given; the
    // second takes the reply and keeps its first row as the application token.
    logIn([&](BridgeCallerProtocol *delegate,
              const BridgeResponseHandler &handler) { m_login(server, delegate, this, handler); },
        [](const SingleResponse &reply) {
            BridgeCaller::setAppToken(reply.Rows().value(0).toString());
        });
}
