#pragma once

#include <QString>

class ModuleScreenTable;
class Parent;
class TFSBridgeScreenData;

// The screens of the TFS module, from a server's collections down to work
// items, builds, changesets, pending changes, labels, branches, source
// control, workspaces, users, groups and shelvesets, and the file viewer:
// its screen table and the records made from it. No state beyond the
// table, which is built once. Main thread for the records; the table may be
// read from any thread.
class TFSScreenFactory
{
public:
    TFSScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static TFSBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
