#pragma once

#include "bridge/ModuleLogin.h"
#include "screens/ClassReference.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class Server;

// One kind of saved server (MySQL, SQL Server, ... Visual Studio) as data:
// what the central screen factory answers for the kind's list screen, what
// the shared server list shows and checks, the connection form's fields and
// the module login's parameter builder. A module writes its kind once and
// registers it (ServerKindRegistry); the shared list
// (ServerListDataController), the shared connection form
// (ServerDetailViewController) and the bridge client's GetXToken read it.
//
// Texts that users see are given as functions (LocalizedStrings, or a
// module's tr()), so that they are translated when shown. Plain value; any
// thread.
struct ServerKind
{
    using Text = QString (*)();

    // A column of the list's grid: its header, the record's field shown and
    // the width in points. `value` answers a cell that is no plain field
    // (a flag shown as "Yes" or "No").
    struct Column
    {
        Text header = nullptr;
        QString field {};
        int width = 100;
        std::function<QVariant(const Server &server)> value {};
    };

    // An element of the connection form, bound to the record's field `key`.
    struct Field
    {
        enum Element { Entry, SecureEntry, Number, Switch };

        Text label = nullptr;
        QString key {};
        Element element = Entry;
    };

    // A group of the form; the first usually has no title, the login's is
    // "Login Info" (LocalizedStrings::LoginInfo). The Save button follows
    // the last group.
    struct Section
    {
        Text title = nullptr;
        QList<Field> fields {};
    };

    struct Form
    {
        Text title = nullptr;
        QList<Section> sections {};
        QSizeF popupSize { 600, 450 };
        // The fields stored encrypted: a value typed anew is encrypted, the
        // stored encrypted text left in its field is kept as it is.
        QStringList secrets { QStringLiteral("password") };
    };

    // One validation rule; a list checks them in order and reports every
    // message of the rules that fail, in one alert.
    struct Rule
    {
        enum Check {
            // The field is missing or empty (a text), or missing (a number).
            Required,
            // The field's integer value is 0, or it is missing.
            NonZero,
            // The name is given and another server of the list has exactly
            // that name (case-sensitive; the edited server itself does not
            // count).
            UniqueName,
            // `fails` answers true.
            Custom,
        };

        Check check = Required;
        QString field {};
        Text message = nullptr;
        std::function<bool(const Server &server)> fails {};

        static Rule required(const QString &field, Text message)
        {
            return { Required, field, message, {} };
        }
        static Rule nonZero(const QString &field, Text message)
        {
            return { NonZero, field, message, {} };
        }
        static Rule uniqueName(Text message) { return { UniqueName, {}, message, {} }; }
        static Rule custom(std::function<bool(const Server &)> fails, Text message)
        {
            return { Custom, {}, message, std::move(fails) };
        }
    };

    // --- the list screen of the central factory
    int type = 0;
    QString application {};
    QString listScreen {};
    QString title {};
    QString image {};
    // The module's first screen, opened through `segue` after a login.
    QString childScreen {};
    QString segue {};
    ClassReference dataController {};
    ClassReference detailViewController {};

    // --- the shared list and form
    // The values a new server gets, and that a save puts in when the form
    // gives none of them.
    QVariantMap defaults {};
    QList<Column> columns {};
    Form form {};
    QList<Rule> rules {};

    // --- the login
    ModuleLogin::Builder login {};
};
