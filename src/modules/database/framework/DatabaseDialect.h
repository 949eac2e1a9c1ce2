#pragma once

#include "screens/ServiceNaming.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

// What a database module's object actions and query execution need to know
// of its engine, as data and small hooks (DatabaseBridgeDataController,
// DatabaseQueryDataController): how its calls are named, where the context
// of a call (the schema, database or user chosen further up) is selected,
// the tables screen with its designer and drop statement, and how a script
// is asked for and read. Every module writes one; a module whose Part
// differs further overrides the action itself. Plain value; any thread.
struct DatabaseDialect
{
    // The object of a script: the screen's entity, the selected row's first
    // key field, the values of all its key fields (each from the screen
    // that supplies it when the screen's parameter map names that column,
    // else from the row; an invalid value where there is none) and the
    // context.
    struct ScriptTarget
    {
        QString entity;
        QVariant key;
        QVariantList keys;
        QVariant context;
    };

    // Short service types are `module` + "." + service, named by `naming`
    // ("MySql" and "Database" -> "Velmora.Bridge.MySql.Database,
    // Velmora.Bridge.MySql").
    QString module;
    ServiceNaming naming = ServiceNaming::withAssembly();

    // The context of the module's calls: the column of the row selected on
    // that screen up the path. No screen: the calls carry none.
    QString contextScreen;
    QString contextColumn;

    // The tables screen and its column of a table's name; the designer
    // screen and the segue that opens it from there (none: no designer).
    QString tablesScreen;
    QString tableColumn;
    QString designerScreen;
    QString designerSegue;
    // The drop statement of a table, filled with the quoted context and the
    // quoted table name (none: no drop).
    QString dropTableFormat;
    std::function<QString(const QString &name)> quoteIdentifier;

    // The script call: paged on the service with all rows in one page, its
    // text read from `scriptColumn(entity)` of the first row of the first
    // table; a single call, its text the reply's first row, when there is no
    // column function. `scriptParameters` orders what follows the token
    // (default: key, context, entity); it may refuse by throwing.
    QString scriptService = QStringLiteral("Database");
    QString scriptMethod = QStringLiteral("Script");
    std::function<QString(const QString &entity)> scriptColumn;
    std::function<QVariantList(const ScriptTarget &target)> scriptParameters;

    // The query studio's call: paged on the service, [text, "S" or "N",
    // context] (no context without a context screen).
    QString executeService = QStringLiteral("Script");
    QString executeMethod = QStringLiteral("Execute");

    // The bridge's name of one of the module's services.
    QString serviceType(const QString &service) const
    {
        return naming.name(module + QLatin1Char('.') + service);
    }
    QString quoted(const QString &name) const
    {
        return quoteIdentifier ? quoteIdentifier(name) : name;
    }
};
