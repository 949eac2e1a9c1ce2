/*
 * Lists the stored servers of one type and edits them as the kind registered for that type
 * describes. loadData fills the rows with Server objects, and the tiles, columns and search read
 * each row back through serverOf. addRow creates a server, fills in the kind's defaults and opens
 * the detail form. The form's save comes back to saveRow, which stamps the type, runs every rule
 * of the kind and stores only a server that breaks none. getToken sends the kind's login through
 * sendLogin and keeps the token of the reply; the kind itself is looked up once, at construction.
 */
#include "modules/framework/ServerListDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/ModuleLogin.h"
#include "bridge/Server.h"
#include "screens/GridScreen.h"
#include "screens/Numbers.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"
#include "utilities/Util.h"

#include <cmath>

namespace {

// An unset text callback gives the null string, so a column or rule without one contributes an
// empty header or message instead of failing.
QString textOf(ServerKind::Text text)
{
    return text ? text() : QString();
}

} // namespace

ServerListDataController::ServerListDataController(int type, QObject *parent)
    : ServerDataController(parent)
    , m_type(type)
    , m_kind(ServerKindRegistry::kind(type))
{
}

ServerListDataController::~ServerListDataController() = default;

const ServerKind &ServerListDataController::kind() const
{
    // The static fallback lets kind() always return a reference; with no registered kind there are
    // no columns and no rules, so the list shows no columns and every server passes validation.
    static const ServerKind none;
    return m_kind ? *m_kind : none;
}

Server *ServerListDataController::serverOf(const QVariant &row)
{
    // Only a QObject pointer can hold a Server, so a row of any other type, such as an int or a
    // string, yields null rather than a bad cast.
    if (!row.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<Server *>(row.value<QObject *>());
}

void ServerListDataController::loadData(Parent *)
{
    QVariantList rows;
    for (Server *server : Server::GetServer(m_type))
        rows.append(QVariant::fromValue(server));
    setRows(rows);
}

std::optional<GMGridData> ServerListDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    const Server *server = serverOf(row);
    // A row that holds no server gets no tile at all.
    if (!server)
        return std::nullopt;
    GMGridData data(row);
    data.setMenu(server->name());
    data.setImage(kind().image);
    return data;
}

QStringList ServerListDataController::columnHeaders()
{
    QStringList headers;
    for (const ServerKind::Column &column : kind().columns)
        headers.append(textOf(column.header));
    return headers;
}

QVariantList ServerListDataController::columnWidths()
{
    QList<qint32> widths;
    for (const ServerKind::Column &column : kind().columns)
        widths.append(column.width);
    // Widths follow the column order, so width i and header i always describe the same column.
    return Numbers::createNSNumberArray(widths.constData(), quint32(widths.size()));
}

QVariantList ServerListDataController::columnValues(qint64 index)
{
    const Server *server = serverOf(getRowData(index));
    if (!server)
        return {};
    QVariantList values;
    for (const ServerKind::Column &column : kind().columns) {
        // A column with a value callback computes its cell; otherwise the field name is read as a
        // Qt property, and an unknown name gives an invalid QVariant rather than an error.
        values.append(column.value ? column.value(*server)
                                   : server->property(column.field.toLatin1().constData()));
    }
    return values;
}

void ServerListDataController::searchData(const QString &text)
{
    // The match predicate is built once per search and copied into the filter, which then reuses
    // it for every row.
    const auto matches = Server::searchBlock(text);
    filterRows(text, [matches](const QVariant &row) {
        const Server *server = serverOf(row);
        return server && matches(server);
    });
}

void ServerListDataController::addRow()
{
    Server *server = Server::Add();
    if (!server)
        return;
    // Blank strings are set first and the kind's defaults second, so a default overrides the blank
    // value.
    Util::initObjectWithEmptyString(server);
    initNewServer(server);
    // Without an owning grid the new server is created and initialised but never opened.
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(server));
}

void ServerListDataController::initNewServer(Server *server) const
{
    const QVariantMap &defaults = kind().defaults;
    // Each key is used as a property name; setProperty with a name the class does not declare adds
    // a dynamic property instead.
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        server->setProperty(it.key().toLatin1().constData(), it.value());
}

bool ServerListDataController::isDuplicate(const Server *server) const
{
    // The record itself, not a row index, is left out: an index may point
    // into the search rows, and a new record is in no row.
    for (const QVariant &row : rows()) {
        const Server *other = serverOf(row);
        // The QString comparison is case-sensitive, so "Build" and "build" are not duplicates.
        if (other && other != server && other->name() == server->name())
            return true;
    }
    return false;
}

bool ServerListDataController::fails(const ServerKind::Rule &rule, const Server *server) const
{
    // A rule with no field reads an invalid QVariant, whose text is empty, so a Required rule
    // without a field always fails.
    const QVariant value
        = rule.field.isEmpty() ? QVariant() : server->property(rule.field.toLatin1().constData());
    switch (rule.check) {
    case ServerKind::Rule::Required:
        return RunTime::isNil(value) || value.toString().isEmpty();
    case ServerKind::Rule::NonZero: {
        if (RunTime::isNil(value) || !RunTime::isNumber(value))
            return true;
        const double number = value.toDouble();
        // Only the integer part counts: 0.7 truncates to 0 and fails, 1.2 passes, and NaN or an
        // infinity fails.
        return !std::isfinite(number) || std::trunc(number) == 0;
    }
    case ServerKind::Rule::UniqueName:
        // An empty name is left to a Required rule, so two unnamed servers are not also reported
        // as duplicates.
        return !server->name().isEmpty() && isDuplicate(server);
    case ServerKind::Rule::Custom:
        return rule.fails && rule.fails(*server);
    }
    // Reached only for a check outside the enumeration; such a rule never fails.
    return false;
}

QStringList ServerListDataController::validationMessages(const Server *server) const
{
    QStringList problems;
    // Every rule is checked, not just up to the first failure, so the alert lists all problems in
    // the kind's rule order.
    for (const ServerKind::Rule &rule : kind().rules) {
        if (fails(rule, server))
            problems.append(textOf(rule.message));
    }
    return problems;
}

bool ServerListDataController::saveRow(const QVariant &record)
{
    Server *server = serverOf(record);
    if (!server)
        return false;
    // The type is set before the rules run and before storing.
    server->setType(m_type);
    const QStringList problems = validationMessages(server);
    if (!problems.isEmpty()) {
        // One alert lists every problem, and nothing is stored.
        MessageHelper::ShowMultipleMessage(problems, false);
        return false;
    }
    return server->Save();
}

void ServerListDataController::getToken(const QVariant &record)
{
    const Server *server = serverOf(record);
    if (!server)
        return;
    // The first callback sends the request; the second judges the reply, keeping a non-empty token
    // and returning true, or alerting and returning false.
    logIn([&](BridgeCallerProtocol *delegate,
              const BridgeResponseHandler &handler) { sendLogin(*server, delegate, handler); },
        [](const SingleResponse &reply) {
            // Whatever way the login went, no empty token is kept.
            const std::optional<QString> token = ModuleLogin::tokenOf(reply);
            if (!token) {
                MessageHelper::ShowMessage(LocalizedStrings::LoginWithoutToken(), true);
                return false;
            }
            BridgeCaller::setAppToken(*token);
            return true;
        });
}

void ServerListDataController::sendLogin(
    const Server &server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    // The login is chosen by the list's type; a subclass overrides this to send a different one.
    ModuleLogin::send(m_type, &server, delegate, this, handler);
}
