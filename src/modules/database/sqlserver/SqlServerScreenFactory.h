#pragma once

#include <QString>

class ModuleScreenTable;
class SqlServerBridgeScreenData;
class Parent;

// The screens of the SQL Server module: the server's home menu, its
// databases and their objects, security, server objects, management and
// the agent, the table designer and the query screens. Its screen table
// and the records made from it. No state beyond the table, which is built
// once. Main thread for the records; the table may be read from any thread.
class SqlServerScreenFactory
{
public:
    SqlServerScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static SqlServerBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
