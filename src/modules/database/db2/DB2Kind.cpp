/*
 * Describes DB2 servers as one ServerKind value: the screens that list and open saved servers, the
 * list columns, the connection form and its checks, and the function that turns the form's values
 * into a bridge login call.
 */
#include "modules/database/db2/DB2Kind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

// Builds a new value on every call; nothing is kept between calls.
ServerKind DB2Kind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // Designated initializers must follow ServerKind's declared member order, so these fields
    // cannot be reordered freely; members left out take their defaults.
    return {
        .type = Server::DB2,
        .application = APP_DB2,
        .listScreen = SCREEN_DB2_SERVER,
        .title = QStringLiteral("DB2"),
        .image = QStringLiteral("db2"),
        .childScreen = SCREEN_DB2_SCREEN_DB2_SCHEMA,
        .segue = SEGUE_MENUS1,
        .dataController = "DB2DataController",
        .detailViewController = "DB2DetailViewController",
        .defaults = { { QStringLiteral("port"), 50000 } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Server, QStringLiteral("server"), 100 },
            { &LocalizedStrings::Port, QStringLiteral("port"), 60 },
            { &LocalizedStrings::Database, QStringLiteral("database"), 100 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title = [] { return QStringLiteral("DB2 %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Server, QStringLiteral("server") },
                        { &LocalizedStrings::Port, QStringLiteral("port"), Field::Number },
                        { &LocalizedStrings::Database, QStringLiteral("database") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
            .popupSize = { 600, 500 },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateEntry),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::ServerInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
            Rule::required(QStringLiteral("database"), &LocalizedStrings::DatabaseInvalid),
            Rule::nonZero(QStringLiteral("port"), &LocalizedStrings::PortInvalid),
        },
        // No value goes as the empty text: a login without one is refused
        // before it is sent.
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            // Only the password is tested here; the other four values are tested as the argument
            // list below is built.
            if (server.password().isEmpty())
                ModuleLoginValues::refuse(LocalizedStrings::PasswordInvalid());
            // The first two strings are the bridge type and method. Braced-list items are
            // evaluated left to right, so several missing values are met in the order server,
            // port, database, user. The password sent is values.password(), not the saved
            // server's, and the bridge token always comes last.
            return { QStringLiteral("Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2"),
                QStringLiteral("GetToken"),
                { ModuleLoginValues::required(server.server(), LocalizedStrings::ServerInvalid()),
                    ModuleLoginValues::requiredNumber(
                        server.port(), LocalizedStrings::PortInvalid()),
                    ModuleLoginValues::required(
                        server.database(), LocalizedStrings::DatabaseInvalid()),
                    ModuleLoginValues::required(server.user(), LocalizedStrings::UserInvalid()),
                    values.password(), values.bridgeToken() } };
        },
    };
}
