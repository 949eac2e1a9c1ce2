#pragma once

#include "platform/AlertCenter.h"
#include "screens/FileInfo.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MultiTabProtocol.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/TabPage.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QueryDataController;
class QueryStudioContentViewController;

// The query studio: a strip of query tabs over the screen, each run handed
// as a Query to the screen's query data controller (the module's), and the
// reply shown in the tab that sent it, at once under the progress overlay
// or, for a background run, after a question that comes when it arrives.
// Saves and opens ".sql" files in the Documents folder through the file
// dialog and opens a reply's first table as a grid.
//
// A run's tag is its tab's content controller: it outlives the tab page, so
// a tab closed while its run is on the way still receives the reply and can
// be shown again in a new tab.
//
// Lifetime: owned by its navigation stack while on it. Popped while a run
// of it is on its way, a background question of it waits for an answer, or
// the application delegate holds it as asyncQueryViewController, it goes to
// the QueryStudioKeeper, which owns it until none of these holds any more
// and then deletes it (or until it is pushed again). So a second studio
// taking the delegate's place does not lose the first one's replies, and a
// reply never reaches a deleted studio (the module binds the call to the
// studio). Main thread only.
class QueryStudioViewController : public BaseViewController,
                                  public MultiTabProtocol,
                                  public FileBrowserProtocol,
                                  public AlertViewDelegate
{
    Q_OBJECT
public:
    // The tag of the overwrite question; never a background key.
    static constexpr int OverwriteTag = 1000;

    Q_INVOKABLE explicit QueryStudioViewController(QObject *parent = nullptr);
    ~QueryStudioViewController() override;

    MultiTabView *multiTab() const { return m_multiTab; }
    QueryDataController *queryDataController() const;
    // The keys of the background replies waiting for an answer.
    QStringList asyncResultKeys() const { return m_asyncResults.keys(); }
    FileInfo saveFileInfo() const { return m_saveFileInfo; }
    // Runs sent and not answered yet.
    int pendingRuns() const { return int(m_runs.size()); }

    // --- tabs
    QueryStudioContentViewController *addQueryPage(const QString &title);
    // The current tab's content controller, and its page.
    QueryStudioContentViewController *contentController() const;
    TabPage *fromTab() const;
    // The page that shows the content controller, or null when its tab is closed.
    TabPage *pageOf(const QueryStudioContentViewController *content) const;
    void newTab() override;
    void deleteTab(TabPage *page) override;
    void tabClosed(TabPage *page) override;
    void setScrollViewSize();
    void orientationChanged() override;

    // --- running
    void executeQuery();
    void requestStarted(const std::shared_ptr<BridgeRequest> &request) override;
    void requestCompleted(const std::shared_ptr<BridgeResponse> &response) override;
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    void displayAsyncResults(TabPage *page);
    void displayAsyncResultsForInvalidQueryWindow(
        QueryStudioContentViewController *closed, TabPage *target);
    void showTable();
    // Ends editing in the current tab.
    void ViewTouch();

    // --- files
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;
    void saveQuery(const FileInfo &file);
    void localSaveFile();
    void openQuery(const FileInfo &file);

    // --- screen life
    void customViewWillAppear() override;
    void viewWillDisappear(bool animated) override;
    void leftStack() override;

    // Where the background keys come from (a 32-bit random source); tests
    // put their own. An empty function restores the system's.
    static void setRandomSource(const std::function<quint32()> &source);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    struct Run
    {
        QPointer<QueryStudioContentViewController> tab;
        bool overlay = false;
    };

    QueryStudioContentViewController *contentOf(const TabPage *page) const;
    QueryStudioContentViewController *tabOfRequest(const BridgeRequest *request) const;
    QString drawKey() const;
    void setNavigationBarHidden(bool hidden);
    bool isWanted() const;
    bool isWaitedFor(const QueryStudioContentViewController *content) const;
    // Deletes closed tabs nothing waits for, and the studio itself once it
    // has left its stack and nothing needs it.
    void releaseUnused();

    QPointer<MultiTabView> m_multiTab;
    QHash<QString, QPointer<QueryStudioContentViewController>> m_asyncResults;
    QHash<const BridgeRequest *, Run> m_runs;
    QList<QPointer<QueryStudioContentViewController>> m_closedTabs;
    QList<QPointer<QueryStudioContentViewController>> m_recovering;
    FileInfo m_saveFileInfo;
    QPointer<QueryStudioContentViewController> m_saveTab;
};
