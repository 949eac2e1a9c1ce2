/*
 * Describes the saved MySQL servers as a single ServerKind value: the list screen and its columns,
 * the connection form, the values for a new server, the checks and the way a login request is
 * built from a server's fields. The form, the columns, the checks and the login all refer to
 * fields by the same key names, so "database" means the character set in each of them, and
 * renaming a key means changing it everywhere it appears here.
 */
#include "modules/database/mysql/MySqlKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

// Builds a new value on each call and keeps no state.
ServerKind MySqlKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // The defaults here (port 3306, "latin1") repeat those set in MySqlDataController and
    // MySqlDetailViewController, so a change belongs in all three places. Port is the only Number
    // field and the password the only secure entry. List column widths are 100 for name, server
    // and user and 40 for the port. Seven checks cover name, a unique name, server, user,
    // password, character set and a non-zero port.
    return {
        .type = Server::MySql,
        .application = APP_MYSQL,
        .listScreen = SCREEN_MYSQL_SERVER,
        .title = QStringLiteral("MySql"),
        .image = QStringLiteral("mysql"),
        .childScreen = SCREEN_MYSQL_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "MySqlDataController",
        .detailViewController = "MySqlDetailViewController",
        .defaults = { { QStringLiteral("port"), 3306 },
            { QStringLiteral("database"), QStringLiteral("latin1") } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Server, QStringLiteral("server"), 100 },
            { &LocalizedStrings::Port, QStringLiteral("port"), 40 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title = [] { return QStringLiteral("MySql %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Server, QStringLiteral("server") },
                        { &LocalizedStrings::Port, QStringLiteral("port"), Field::Number },
                        { [] { return QStringLiteral("Charset"); },
                            QStringLiteral("database") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
            .popupSize = { 600, 480 },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateServer),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::ServerInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
            Rule::required(QStringLiteral("database"), &LocalizedStrings::CharSetInvalid),
            Rule::nonZero(QStringLiteral("port"), &LocalizedStrings::PortInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The server being logged in is read from the values passed to the login.
            const Server &server = values.server();
            // The argument order is fixed by the named GetToken call: host, port, user, character
            // set, password, then the bridge token, so the character set travels in the slot after
            // the user.
            return { QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.number(server.port()),
                    values.text(server.user()), values.text(server.database()),
                    values.password(), values.bridgeToken() } };
        },
    };
}
