#pragma once

#include <QString>

class ModuleScreenTable;
class Parent;
class PostgreSqlScreenData;

// The screens of the PostgreSQL module, from the server's home menu to its
// databases and users, a database's schemas, a schema's domains, functions,
// sequences, tables, triggers, views and indexes, a table's columns,
// indexes, constraints, triggers, rules and rows, and the query screens: its
// screen table and the records made from it. The database chosen on the
// databases screen comes first in nearly every call. No state beyond the
// table, which is built once. Main thread for the records; the table may be
// read from any thread.
class PostgreSqlScreenFactory
{
public:
    PostgreSqlScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static PostgreSqlScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
