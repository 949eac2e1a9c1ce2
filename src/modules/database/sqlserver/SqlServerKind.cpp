/*
 * Describes SQL Server as a saved-server kind in a single ServerKind value. It covers the list and
 * home screens, the controllers that back the kind, the list columns, the connection form, the
 * validation rules and how a login call is built. The form, columns and rules use the same field
 * keys (name, server, user, password, winauth) that the login reads back from the Server.
 * Everything here is data and lambdas; nothing runs until the framework calls it.
 */
#include "modules/database/sqlserver/SqlServerKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind SqlServerKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // Every text field has a required rule, password included, so a server with Windows
    // authentication still needs a user and password to be saved. The name additionally has a
    // uniqueName rule that reports DuplicateServer.
    return {
        .type = Server::SqlServer,
        .application = APP_SQLSERVER,
        .listScreen = SCREEN_SQLSERVER,
        .title = QStringLiteral("Sql Server"),
        .image = QStringLiteral("sqlserver"),
        .childScreen = SCREEN_SQLSERVER_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "SqlServerDataController",
        .detailViewController = "SqlServerDetailViewController",
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::DataSource, QStringLiteral("server"), 100 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title = [] { return QStringLiteral("Sql Server"); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::DataSource, QStringLiteral("server") } } },
                // The switch hides nothing: user and password are asked for
                // with Windows authentication too.
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::WindowsAuthentication, QStringLiteral("winauth"),
                          Field::Switch },
                        { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
            .popupSize = { 600, 450 },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateServer),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::DataSourceInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The login goes to the bridge's Connection service, named by type and assembly in one
            // string, with method GetToken. It passes five values in a fixed order: data source,
            // user, password, the winauth flag turned into yes/no text by values.yesNo, and the
            // bridge token.
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.yesNo(server.winauth()), values.bridgeToken() } };
        },
    };
}
