#pragma once

#include <QString>

class ModuleScreenTable;
class Parent;
class VisualStudioBridgeScreenData;

// The screens of the Visual Studio module: the workspace, the levels of the
// solution explorer, the reference, configuration and error pickers, the
// unit-test screens and the object browser. Every call goes to the one
// service "Velmora.Bridge.VisualStudio.Service". No state beyond the table,
// which is built once. Main thread for the records; the table may be read
// from any thread.
class VisualStudioScreenFactory
{
public:
    VisualStudioScreenFactory() = delete;

    // A new record for the identifier opened from `parent`; never null.
    static VisualStudioBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
