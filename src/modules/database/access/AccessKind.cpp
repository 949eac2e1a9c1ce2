/*
 * Describes the Access kind of saved server as one ServerKind value: its list screen and columns,
 * its connection form, the checks run on save and how a login request is built. The form's
 * "server" field holds the database file path and "database" holds the database password, and both
 * passwords are listed in secrets.
 */
#include "modules/database/access/AccessKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind AccessKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // Built anew on each call; the screen identifiers and class names tie this kind to
    // AccessDataController, AccessDetailViewController and the Access home screen. The checks run
    // in the listed order: name present, name unique, file present, user present; no password is
    // checked.
    return {
        .type = Server::Access,
        .application = APP_ACCESS,
        .listScreen = SCREEN_ACCESS_SERVER,
        .title = QStringLiteral("Access"),
        .image = QStringLiteral("access"),
        .childScreen = SCREEN_ACCESS_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "AccessDataController",
        .detailViewController = "AccessDetailViewController",
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Database, QStringLiteral("server"), 100 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title
            = [] { return QStringLiteral("Access %1").arg(LocalizedStrings::Database()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Database, QStringLiteral("server") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry },
                        { [] {
                             // Labels the field with the localized words for database and
                             // password, joined by a space.
                             return QStringLiteral("%1 %2").arg(
                                 LocalizedStrings::Database(), LocalizedStrings::Password());
                         },
                            QStringLiteral("database"), Field::SecureEntry } } },
            },
            .popupSize = { 600, 430 },
            .secrets = { QStringLiteral("password"), QStringLiteral("database") },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateEntry),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::DatabaseInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The request's arguments, in order: the file path, the user, the password, the
            // database password read through values.secret, and the bridge token.
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"),
                QStringLiteral("GetToken"),
                // The database password is stored encrypted like the password.
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.secret(server.database()), values.bridgeToken() } };
        },
    };
}
