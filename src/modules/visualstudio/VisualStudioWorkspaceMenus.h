#pragma once

#include "screens/FileInfo.h"

#include <QHash>

#include <functional>

class FileBrowserViewController;
class VisualStudioViewController;

// What the workspace's menus open beside the explorer, the documents and
// the builds: the reference, configuration and error pickers, the unit
// tests and the object browser. Each entry is a function that the app
// installs at start-up; the workspace's menu items and file dialogs run
// them with the workspace (and, for those that follow a file dialog, the
// chosen file and the dialog). An entry nobody installed does nothing.
//
// Class-level state; main thread only.
class VisualStudioWorkspaceMenus
{
public:
    VisualStudioWorkspaceMenus() = delete;

    enum class Entry {
        AddReference, // Project > Add Reference
        AddDllReference, // the "DLL" file dialog's choice (the dialog stays open)
        BuildConfiguration, // Build > Configuration
        ErrorList, // View > Errors
        UnitTest, // the "Unit Test" file dialog's choice
        ObjectBrowser, // View > Object Browser
        OpenAssembly, // the "Object Browser" file dialog's choice
    };

    using Handler = std::function<void(VisualStudioViewController *workspace, const FileInfo &file,
        FileBrowserViewController *dialog)>;

    static void install(Entry entry, Handler handler);
    static bool isInstalled(Entry entry);
    // Runs the entry's function; false when none is installed.
    static bool run(Entry entry, VisualStudioViewController *workspace,
        const FileInfo &file = FileInfo(), FileBrowserViewController *dialog = nullptr);
    // Forgets every function (tests).
    static void clear();

private:
    static QHash<int, Handler> &handlers();
};
