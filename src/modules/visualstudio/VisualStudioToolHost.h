#pragma once

#include "modules/visualstudio/SourceDocument.h"

#include <QPointer>
#include <QString>

#include <functional>

class BaseViewController;
class MultiTabView;

// What the Visual Studio workspace lends to its tools (references, build
// configuration and errors; unit tests; the object browser): the screen that
// shows their popups, file dialogs and alerts and receives their bridge
// replies, its document tab strip, and the parts of the explorer and of the
// source documents the tools need, as callbacks. A callback left empty acts
// as "nothing there": no solution, no project selected, no page found, and
// nothing is opened.
//
// Filled by the workspace when it makes a tool; the screen and the strip are
// weak links. Main thread only.
struct VisualStudioToolHost
{
    QPointer<BaseViewController> workspace;
    QPointer<MultiTabView> tabs;

    // A solution is open.
    std::function<bool()> isSolutionOpen;
    // The explorer's current level: a project (or something inside one) is
    // selected; the "Id" of the selected row (or of the level); load again.
    std::function<bool()> isProjectSelected;
    std::function<QString()> selectedId;
    std::function<void()> refreshExplorer;
    // Hides the explorer pane, and the workspace's own toolbar.
    std::function<void()> hideExplorer;
    std::function<void()> hideToolbar;
    // Selects the open source page whose file (or item id) is the one given;
    // false, and nothing changes, when there is none.
    std::function<bool(const QString &file)> selectSourceFile;
    std::function<bool(const QString &id)> selectSourceId;
    // Adds a source page for the document and shows it.
    std::function<void(const SourceDocument &document)> openSource;

    bool solutionOpen() const { return isSolutionOpen && isSolutionOpen(); }
    bool projectSelected() const { return isProjectSelected && isProjectSelected(); }
    QString explorerSelectedId() const { return selectedId ? selectedId() : QString(); }
};
