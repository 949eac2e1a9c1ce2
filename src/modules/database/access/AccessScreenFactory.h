#pragma once

#include <QString>

class AccessBridgeScreenData;
class ModuleScreenTable;
class Parent;

// The screens of the Access module, from the database's home menu to its
// tables (columns, indexes and their columns, rows), queries, relations,
// forms, reports, modules and macros, and the query studio: its screen
// table and the records made from it. No call carries a context: the
// application token names the database. No state beyond the table, which
// is built once. Main thread for the records; the table may be read from
// any thread.
class AccessScreenFactory
{
public:
    AccessScreenFactory() = delete;

    static AccessBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
