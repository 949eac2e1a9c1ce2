#pragma once

#include <QString>

class ModuleScreenTable;
class Parent;
class WindowsBridgeScreenData;

// The screens of the Windows module, from the machine's home menu to its
// services, processes, event logs, web server, directory and virtual
// machines, and the records that stand for the directory-user operations
// ("ACTION_" identifiers): its screen table and the records made from it.
// No state beyond the table, which is built once. Main thread for the
// records; the table may be read from any thread.
class WindowsScreenFactory
{
public:
    WindowsScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static WindowsBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
