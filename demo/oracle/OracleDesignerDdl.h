#pragma once

#include "demo/bridge/DesignedTable.h"

// The Oracle statements the demo bridge answers to the table designer: a
// CREATE TABLE, or the ALTER TABLE statements, from the designer's columns.
// Every identifier is written in double quotes with a double quote inside
// doubled, so that no name changes what a statement does. The default is
// the expression the user typed. Class functions only; any thread.
class OracleDesignerDdl
{
public:
    OracleDesignerDdl() = delete;

    // The cells of the Oracle designer's column table (no identity cell).
    static DesignedTable::Cells cells();
    // The type names "DataTypes" answers.
    static QStringList dataTypes();

    static QString quote(const QString &name);
    // "VARCHAR2(30)", "NUMBER(8,2)", "DATE".
    static QString typeText(const DesignedColumn &column);
    // "\"NAME\" VARCHAR2(30) DEFAULT 'x' NOT NULL"; `nullability` false
    // leaves NULL / NOT NULL out (a MODIFY that keeps it).
    static QString definition(const DesignedColumn &column, bool nullability = true);

    static QString createTable(
        const QString &owner, const QString &table, const QList<DesignedColumn> &columns);
    // The statements taking `current` to `wanted`, one per line; a comment
    // when nothing changes.
    static QString alterTable(const QString &owner, const QString &table,
        const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted);
};
