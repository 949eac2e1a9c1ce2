/*
 * Describes the saved Windows machine kind as one ServerKind value: where its list lives and what
 * a row opens, the columns and form of a machine record, the checks a save must pass, and how a
 * login request is built from the entered values. Each call builds and returns a fresh value;
 * nothing is kept between calls.
 */
#include "modules/windows/WindowsKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind WindowsKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // The rules follow the form's entries in the form's order, with the uniqueness check placed
    // right after the name it concerns. Every entry of the form is required, and the password is
    // the only secure entry. A list row names SCREEN_WIN_HOME_ID as its child screen, reached by
    // SEGUE_MENUS1.
    return {
        .type = Server::Windows,
        .application = APP_WINDOWS,
        .listScreen = SCREEN_WINOWS_SERVER,
        .title = QStringLiteral("Windows"),
        .image = QStringLiteral("windows"),
        .childScreen = SCREEN_WIN_HOME_ID,
        .segue = SEGUE_MENUS1,
        .dataController = "WindowsDataController",
        .detailViewController = "WindowsDetailViewController",
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Machine, QStringLiteral("server"), 100 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
            { &LocalizedStrings::Domain, QStringLiteral("domain"), 100 },
        },
        .form = {
            .title = &LocalizedStrings::Machine,
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Machine, QStringLiteral("server") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry },
                        { &LocalizedStrings::Domain, QStringLiteral("domain") } } },
            },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateEntry),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::MachineInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
            Rule::required(QStringLiteral("domain"), &LocalizedStrings::DomainInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The login parameters go in a fixed order: machine, user, password, domain, bridge
            // token. The machine, user and domain come from the record through values.text, while
            // the password is taken from values.password() on its own.
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.text(server.domain()), values.bridgeToken() } };
        },
    };
}
