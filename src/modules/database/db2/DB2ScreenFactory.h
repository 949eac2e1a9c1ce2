#pragma once

#include <QString>

class DB2BridgeScreenData;
class ModuleScreenTable;
class Parent;

// The screens of the DB2 module, from the database's schemas (its first
// screen) to a schema's tables, views, aliases, nicknames, triggers,
// indexes, table spaces, application objects and security, and the query
// screens: its screen table and the records made from it. No state beyond
// the table, which is built once. Main thread for the records; the table
// may be read from any thread.
class DB2ScreenFactory
{
public:
    DB2ScreenFactory() = delete;

    static DB2BridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
