#pragma once

#include <QString>

class ModuleScreenTable;
class MySqlBridgeScreenData;
class Parent;

// The screens of the MySQL module, from the server's home menu down to a
// table's columns, constraints, indexes, triggers and rows, the server's
// users, and the query screens: its screen table and the records made from
// it. No state beyond the table, which is built once. Main thread for the
// records; the table may be read from any thread.
class MySqlScreenFactory
{
public:
    MySqlScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static MySqlBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
