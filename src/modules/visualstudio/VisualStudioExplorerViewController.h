#pragma once

#include "screens/FileInfo.h"
#include "views/grids/MainCollectionViewController.h"

#include <QPointer>

#include <optional>

class VisualStudioExplorerDataController;
class VisualStudioViewController;

// One level of the solution explorer: the solution's projects and solution
// folders at the root, a node's children deeper down. The levels of one
// explorer stand on a navigation stack of their own, which the workspace
// lays over its content. The root level knows the solution; every level
// knows its host workspace, which supplies the add menu, the chosen
// templates and the opening of files.
//
// Owned by the explorer's navigation stack; the host is a weak link. Main
// thread only.
class VisualStudioExplorerViewController : public MainCollectionViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioExplorerViewController(QObject *parent = nullptr);
    ~VisualStudioExplorerViewController() override;

    // A new root level for the solution.
    static VisualStudioExplorerViewController *initWithSolution(const FileInfo &solution);

    std::optional<FileInfo> solution() const { return m_solution; }
    VisualStudioViewController *delegate() const { return m_delegate; }
    void setDelegate(VisualStudioViewController *host) { m_delegate = host; }
    VisualStudioExplorerDataController *explorerDataController() const;
    bool isRootLevel() const;

    // A column of the selected node; of the node this level was opened from
    // when none is selected; nil at the root with nothing selected.
    QVariant selectedValue(const QString &column) const;
    // A column of the node this level was opened from; nil at the root.
    QVariant openedValue(const QString &column) const;
    QString getSelectedId() const;
    // The selected node (or the node this level was opened from) is a
    // project, or lies inside one.
    bool isProjectSelected() const;

    // The name forms of the adds: each asks only where the add makes sense.
    void addSolutionFolder();
    void addFolder();
    void addNewProject();
    void addNewItem();

    // A deeper level for the selected node, pushed on the explorer's stack.
    void openLevel();

    void afterLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::optional<FileInfo> m_solution;
    QPointer<VisualStudioViewController> m_delegate;
};
