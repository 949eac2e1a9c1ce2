#pragma once

#include "demo/sqlserver/SqlServerDemoInstance.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The T-SQL texts the demo SQL Server service answers: an object's script,
// a table's CREATE TABLE and ALTER TABLE from the designer's column table,
// and DROP TABLE. Every identifier is written in brackets with a "]"
// inside it doubled, so that no name, whatever it holds, changes what the
// statement does. Class functions only; any thread.
class SqlServerScripts
{
public:
    using Column = SqlServerDemoInstance::Column;

    SqlServerScripts() = delete;

    // "[schema].[name]".
    static QString qualified(const QString &schema, const QString &name);
    // "nvarchar(100)", "decimal(10,2)", "nvarchar(max)", "int".
    static QString typeText(const Column &column);
    // "[Name] nvarchar(100) NOT NULL", with IDENTITY(1,1) and the default.
    static QString columnDefinition(const Column &column);

    // The columns of the designer's table (its dictionary form: "Columns"
    // with Name and Order, "Rows" whose cells name their column's Order).
    // Empty, with *error saying why, when a column lacks a name or a type.
    static QList<Column> postedColumns(const QJsonObject &table, QString *error);

    static QString createTable(
        const QString &schema, const QString &table, const QList<Column> &columns);
    // The statements that take the table from `current` to `wanted`
    // (columns matched by name); a comment when nothing changes.
    static QString alterTable(const QString &schema, const QString &table,
        const QList<Column> &current, const QList<Column> &wanted);
    static QString dropTable(const QString &schema, const QString &table);

    // A table's script with its keys, as the instance holds it.
    static QString tableScript(const SqlServerDemoInstance &instance, const QString &database,
        const QString &schema, const QString &table);
    static QString indexScript(
        const QString &schema, const QString &table, const SqlServerDemoInstance::Index &index);
    static QString foreignKeyScript(
        const QString &schema, const QString &table, const SqlServerDemoInstance::ForeignKey &key);
    static QString defaultScript(
        const QString &schema, const QString &table, const Column &column);
    // The name of a column's default constraint.
    static QString defaultName(const QString &table, const QString &column);
};
