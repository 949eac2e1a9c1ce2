#pragma once

#include "demo/bridge/DesignedTable.h"

// The MySQL statements the demo bridge answers to the table designer: a
// CREATE TABLE or an ALTER TABLE from the designer's columns, every
// identifier in back-quotes with a back-quote inside doubled, so that no
// name changes what the statement does. The default is the expression the
// user typed. Class functions only; any thread.
class MySqlDesignerDdl
{
public:
    MySqlDesignerDdl() = delete;

    // The cells of the MySQL designer's column table.
    static DesignedTable::Cells cells();
    // The type names "DataTypes" answers.
    static QStringList dataTypes();

    static QString quote(const QString &name);
    // "varchar(50)", "decimal(10,2)", "int".
    static QString typeText(const DesignedColumn &column);
    // "`name` varchar(50) NOT NULL DEFAULT 'x' AUTO_INCREMENT".
    static QString definition(const DesignedColumn &column);

    static QString createTable(
        const QString &schema, const QString &table, const QList<DesignedColumn> &columns);
    // One ALTER TABLE taking `current` to `wanted`; a comment when nothing
    // changes.
    static QString alterTable(const QString &schema, const QString &table,
        const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted);
};
