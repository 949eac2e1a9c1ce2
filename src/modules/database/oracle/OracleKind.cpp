/*
 * Describes the saved Oracle server kind as one ServerKind value, built afresh on each call from
 * designated initializers. It covers the list screen and its columns, the connection form's
 * unnamed and login sections, the validation rules, and the bridge login request. The list leads
 * to the users screen through SEGUE_MENUS1.
 */
#include "modules/database/oracle/OracleKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind OracleKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    return {
        .type = Server::Oracle,
        .application = APP_ORACLE,
        .listScreen = SCREEN_ORACLE_SERVER,
        .title = QStringLiteral("Oracle"),
        .image = QStringLiteral("oracle"),
        .childScreen = SCREEN_ORACLE_USERS,
        .segue = SEGUE_MENUS1,
        .dataController = "OracleDataController",
        .detailViewController = "OracleDetailViewController",
        // The form has no port: every save puts 0 in.
        .defaults = { { QStringLiteral("port"), 0 } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::DataSource, QStringLiteral("server"), 100 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title = [] { return QStringLiteral("Oracle %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::DataSource, QStringLiteral("server") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::WindowsAuthentication, QStringLiteral("winauth"),
                          Field::Switch },
                        { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateServer),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::DataSourceInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The data source and user are read from the server record through values.text. The
            // password comes from values.password(), not from a server field, and the
            // Windows-authentication switch is turned into a yes/no value by yesNo.
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.yesNo(server.winauth()), values.bridgeToken() } };
        },
    };
}
