/*
 * Declares the PostgreSQL server kind as one ServerKind value: the saved-server list columns, the
 * connection form's two sections, the validation rules, the new-server defaults and the login
 * call. The data and detail controllers are named as text, spelled as those classes are declared,
 * PostegreSqlDataController included.
 */
#include "modules/database/postgresql/PostgreSqlKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind PostgreSqlKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // Built afresh with designated initialisers on each call, so fields left out keep ServerKind's
    // defaults. The column widths are 100, 100, 60 and 100 for name, server, port and user. The
    // first form section has no heading (nullptr) and the second is the login block.
    return {
        .type = Server::PostgreSql,
        .application = APP_POSTGRESQL,
        .listScreen = SCREEN_POSTGRESQL_SERVER,
        .title = QStringLiteral("PostgreSQL"),
        .image = QStringLiteral("postgresql"),
        .childScreen = SCREEN_POSTGRESQL_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "PostegreSqlDataController",
        .detailViewController = "PostgreSqlDetailViewController",
        .defaults = { { QStringLiteral("port"), 5432 } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Server, QStringLiteral("server"), 100 },
            { &LocalizedStrings::Port, QStringLiteral("port"), 60 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title
            = [] { return QStringLiteral("PostgreSql %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Server, QStringLiteral("server") },
                        { &LocalizedStrings::Port, QStringLiteral("port"), Field::Number } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateServer),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::ServerInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
            Rule::nonZero(QStringLiteral("port"), &LocalizedStrings::PortInvalid),
        },
        // No value goes as the empty text: a login without one is refused
        // before it is sent.
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            // The password is checked here, ahead of the required checks built into the parameter
            // list below.
            if (server.password().isEmpty())
                ModuleLoginValues::refuse(LocalizedStrings::PasswordInvalid());
            // GetToken is called on the PostgreSql connection type. Server and user pass through
            // required checks carrying their own messages, and the port goes through the numeric
            // variant. The password and bridge token are taken from values as they are.
            return { QStringLiteral(
                         "Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql"),
                QStringLiteral("GetToken"),
                { ModuleLoginValues::required(server.server(), LocalizedStrings::ServerInvalid()),
                    ModuleLoginValues::requiredNumber(
                        server.port(), LocalizedStrings::PortInvalid()),
                    ModuleLoginValues::required(server.user(), LocalizedStrings::UserInvalid()),
                    values.password(), values.bridgeToken() } };
        },
    };
}
