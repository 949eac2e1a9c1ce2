#pragma once

#include "bridge/ResponseColumn.h"
#include "platform/AlertCenter.h"
#include "screens/FileInfo.h"
#include "screens/MenuItem.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MenuBarView.h"
#include "views/navigation/MultiTabProtocol.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/TabPage.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RequestHandler;
class SourceContentViewController;
class SyntaxHighlight;
class VisualStudioExplorerViewController;

// The Visual Studio workspace: a menu bar (explorer, Solution, View,
// Project, Build), a strip of document tabs below it and the solution
// explorer laid over the content on demand. It opens, creates and closes
// solutions on the machine, sends the project commands, opens source
// documents and the build output as tabs, and hands what the View, Project
// and Build menus open beside those to VisualStudioWorkspaceMenus. Every
// call goes to the module's one service, with the workspace as delegate;
// a refused call leaves the workspace as it was (the bridge client has said
// why).
//
// Work the user typed is never dropped without asking: closing a document
// tab with unsaved edits, opening or creating another solution, closing the
// solution and leaving the workspace while a document has them ask first.
//
// Made by the storyboard for the Visual Studio home screen; owned by the
// navigation stack. Owns the explorer's stack (a child of its view), the
// tab pages and the build page. Main thread only.
class VisualStudioViewController : public BaseViewController,
                                   public FileBrowserProtocol,
                                   public MultiTabProtocol,
                                   public AlertViewDelegate
{
    Q_OBJECT
public:
    // The tags of the questions asked before unsaved edits would be lost.
    static constexpr int DiscardTabTag = 3001;
    static constexpr int DiscardWorkTag = 3002;
    // The path the build output is posted to.
    static QString buildStatusPath() { return QStringLiteral("/buildstatus"); }

    Q_INVOKABLE explicit VisualStudioViewController(QObject *parent = nullptr);
    ~VisualStudioViewController() override;

    // --- state
    std::optional<FileInfo> solution() const { return m_solution; }
    bool isSolutionOpen() const { return m_solution.has_value(); }
    VisualStudioExplorerViewController *explorer() const;
    NavigationController *controller() const { return m_controller; }
    bool explorerVisible() const { return m_explorerVisible; }
    // The level the explorer shows now (the top of its stack), or null.
    VisualStudioExplorerViewController *currentExplorer() const;
    const MenuItems &menuItems() const { return m_menuItems; }
    MenuBarView *menubarView() const { return m_menubarView; }
    MultiTabView *multiTab() const { return m_multiTab; }
    std::shared_ptr<MenuItem> lastClickedMenuItem() const { return m_lastClickedMenuItem; }
    void setLastClickedMenuItem(const std::shared_ptr<MenuItem> &item)
    {
        m_lastClickedMenuItem = item;
    }
    QString lastSelectedTemplate() const { return m_lastSelectedTemplate; }
    void setLastSelectedTemplate(const QString &path) { m_lastSelectedTemplate = path; }
    ViewController *buildViewController() const { return m_buildViewController; }
    QPlainTextEdit *buildStatus() const { return m_buildStatus; }

    // --- menu items, each made anew with its handler
    std::shared_ptr<MenuItem> explorerMenu();
    std::shared_ptr<MenuItem> solutionMenu();
    std::shared_ptr<MenuItem> openSolutionMenu();
    std::shared_ptr<MenuItem> newSolutionMenu();
    std::shared_ptr<MenuItem> closeSolutionMenu();
    std::shared_ptr<MenuItem> addSolutionFolderMenu();
    std::shared_ptr<MenuItem> exitMenu();
    std::shared_ptr<MenuItem> viewMenu();
    std::shared_ptr<MenuItem> solutionExplorerMenu();
    std::shared_ptr<MenuItem> errorsMenu();
    std::shared_ptr<MenuItem> unitTestMenu();
    std::shared_ptr<MenuItem> reflectorMenu();
    std::shared_ptr<MenuItem> projectMenu();
    std::shared_ptr<MenuItem> addFolderMenu();
    std::shared_ptr<MenuItem> newProjectMenu();
    std::shared_ptr<MenuItem> newItemMenu();
    std::shared_ptr<MenuItem> existingProjectMenu();
    std::shared_ptr<MenuItem> existingItemMenu();
    std::shared_ptr<MenuItem> addReferenceMenu();
    std::shared_ptr<MenuItem> buildMenu();
    std::shared_ptr<MenuItem> buildSolutionMenu();
    std::shared_ptr<MenuItem> rebuildSolutionMenu();
    std::shared_ptr<MenuItem> cleanSolutionMenu();
    std::shared_ptr<MenuItem> buildProjectMenu();
    std::shared_ptr<MenuItem> rebuildProjectMenu();
    std::shared_ptr<MenuItem> cleanProjectMenu();
    std::shared_ptr<MenuItem> buildConfigMenu();
    // The explorer's add menu: the seven add items of the menu bar.
    MenuItems explorerAddMenuItems();

    // --- explorer
    void showExplorer(QWidget *anchor);
    void hideExplorer();
    // The view the explorer hangs under: the explorer item's.
    QWidget *explorerAnchor() const;

    // --- solution and project commands
    void openSolution(const FileInfo &file);
    void newSolution(const FileInfo &file);
    void closeSolution();
    void existingProject(const FileInfo &file);
    void existingItem(const FileInfo &file);
    void showTemplate(const QString &kind);
    // The "Id" of the node whose children the explorer shows now; empty at
    // its top level.
    QString currentContainerId() const;

    // --- file dialogs
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;

    // --- documents
    // Opens an explorer row of type "File", or selects its open page.
    void openFile(const QVariant &row, const QList<ResponseColumn> &columns);
    static SyntaxHighlight getSyntax(const QString &keywords, const QString &comments);
    // A new source page selected in the strip; coloured (and moved to the
    // pending line) a moment later.
    SourceContentViewController *addSourcePage(const QString &text, const QString &title,
        const QString &path, const QString &itemId, const SyntaxHighlight &syntax);
    // The open source page of that item id, or of that file path; null.
    SourceContentViewController *sourcePageWithId(const QString &id) const;
    SourceContentViewController *sourcePageWithFile(const QString &path) const;
    // The open page titled so (any kind), or null.
    TabPage *pageTitled(const QString &title) const;
    TabPage *pageOf(const ViewController *controller) const;
    // Selects the page.
    void selectPage(TabPage *page);
    // Adds a page of any kind (unit tests, object browser) and selects it.
    TabPage *addPage(ViewController *controller, const QString &title);
    // The source page on show, or null.
    SourceContentViewController *currentSourcePage() const;
    // Saves the source page on show ("SaveFile"); nothing for another page
    // or a member's source.
    void saveCurrentDocument();
    // Whether a source page holds edits that were not saved.
    bool hasUnsavedEdits() const;

    // --- builds
    void build(bool solution, const QString &action);
    void setupBuildView();
    // The handler of the build output registered by the last build.
    std::shared_ptr<RequestHandler> buildHandler() const { return m_buildHandler; }

    // --- tabs
    void deleteTab(TabPage *page) override;
    void tabSelected(TabPage *page) override;
    void showHideToolbar(ViewController *controller);
    void setScrollViewSize();
    void orientationChanged() override;

    // --- leaving
    // Exit and Home: back to the list, after asking when edits would be lost.
    void exitWorkspace();

    void customViewWillAppear() override;
    void viewWillDisappear(bool animated) override;
    Q_INVOKABLE void dismissPopup() override;
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (VisualStudioViewController::*)(const std::shared_ptr<MenuItem> &);
    std::shared_ptr<MenuItem> leaf(const QString &text, const QString &image, Handler handler);
    void record(const std::shared_ptr<MenuItem> &item);
    void setupMenu();
    void setupMultitab();
    void placeExplorer();
    void resetTabs();
    // Runs `work` at once, or after the user agreed to drop unsaved edits.
    void afterAskingToDiscard(std::function<void()> work);
    QString projectIdForBuild() const;
    void sendSingle(const QString &method, const QVariantList &parameters,
        std::function<void(const QStringList &rows)> done);

    // --- menu handlers
    void explorerMenuHandler(const std::shared_ptr<MenuItem> &item);
    void openSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void newSOlutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void closeSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void addSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void exitMenuHandler(const std::shared_ptr<MenuItem> &item);
    void solutionExplorerMenuHandler(const std::shared_ptr<MenuItem> &item);
    void errorsMenuHandler(const std::shared_ptr<MenuItem> &item);
    void unitTestMenuHandler(const std::shared_ptr<MenuItem> &item);
    void reflectorMenuHandler(const std::shared_ptr<MenuItem> &item);
    void addFolderMenuHandler(const std::shared_ptr<MenuItem> &item);
    void newProjectMenuHandler(const std::shared_ptr<MenuItem> &item);
    void newItemMenuHandler(const std::shared_ptr<MenuItem> &item);
    void existingProjectMenuHandler(const std::shared_ptr<MenuItem> &item);
    void existingItemMenuHandler(const std::shared_ptr<MenuItem> &item);
    void addReferenceMenuHandler(const std::shared_ptr<MenuItem> &item);
    void buildSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void rebuildSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void cleanSolutionMenuHandler(const std::shared_ptr<MenuItem> &item);
    void buildProjectMenuHandler(const std::shared_ptr<MenuItem> &item);
    void rebuildProjectMenuHandler(const std::shared_ptr<MenuItem> &item);
    void cleanProjectMenuHandler(const std::shared_ptr<MenuItem> &item);
    void buildConfigMenuHandler(const std::shared_ptr<MenuItem> &item);

    std::optional<FileInfo> m_solution;
    QPointer<VisualStudioExplorerViewController> m_explorer;
    QPointer<NavigationController> m_controller;
    QPointer<QFrame> m_pane;
    bool m_explorerVisible = false;
    bool m_isToolbarHidden = false;
    MenuItems m_menuItems;
    QPointer<MenuBarView> m_menubarView;
    QPointer<MultiTabView> m_multiTab;
    QPointer<ViewController> m_buildViewController;
    QPointer<QPlainTextEdit> m_buildStatus;
    std::shared_ptr<RequestHandler> m_buildHandler;
    std::shared_ptr<MenuItem> m_lastClickedMenuItem;
    QString m_lastSelectedTemplate;
    std::function<void()> m_pendingDiscard;
    QPointer<TabPage> m_pendingTab;
};
