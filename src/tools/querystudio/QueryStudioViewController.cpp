/*
 * Runs the query studio screen. loadView builds a MultiTabView of QueryStudioContentViewController
 * tabs and seeds the first with the caller's string extra data. executeQuery packs the current
 * tab's text and Non Query switch into an async Query tagged with that tab and passes it to the
 * data controller. requestStarted records a Run for each request in m_runs, holding its tab and
 * whether the base overlay is used. requestCompleted takes that Run back, stores the reply in the
 * tab and its page, and for Async runs asks through an alert keyed in m_asyncResults. Closed tabs
 * still waited for stay in m_closedTabs, and releaseUnused deletes them, and hands the studio to
 * QueryStudioKeeper's release once it is off every stack and unwanted.
 */
#include "tools/querystudio/QueryStudioViewController.h"

#include "bridge/BridgeRequest.h"
#include "bridge/BridgeResponse.h"
#include "bridge/Query.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/Timing.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileManager.h"
#include "tools/querystudio/QueryDataController.h"
#include "tools/querystudio/QueryStudioContentViewController.h"
#include "tools/querystudio/QueryStudioKeeper.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/TabPage.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>

namespace {

// The random source can be replaced: setRandomSource installs one, and while it is empty
// nextRandom uses the global QRandomGenerator.
std::function<quint32()> &randomSource()
{
    static std::function<quint32()> source;
    return source;
}

quint32 nextRandom()
{
    if (const std::function<quint32()> &source = randomSource())
        return source();
    return QRandomGenerator::global()->generate();
}

// Yields the reply only when the page data holds a MatrixResponse; an empty QVariant or any other
// type gives nullopt.
std::optional<MatrixResponse> replyOf(const QVariant &tabData)
{
    if (tabData.metaType() == QMetaType::fromType<MatrixResponse>())
        return tabData.value<MatrixResponse>();
    return std::nullopt;
}

} // namespace

QueryStudioViewController::QueryStudioViewController(QObject *parent)
    : BaseViewController(parent)
{
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        // When the delegate's async-query controller changes away from this studio, that hold on
        // it ends, so releaseUnused rechecks whether the studio and its closed tabs are still
        // needed.
        connect(delegate, &TrelkAppDelegate::asyncQueryViewControllerChanged, this,
            [this](QObject *previous) {
                if (previous == this)
                    releaseUnused();
            });
    }
}

QueryStudioViewController::~QueryStudioViewController()
{
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // Clears the delegate's link only when it still names this studio, so the delegate is not left
    // pointing at a deleted object.
    if (delegate && delegate->asyncQueryViewController() == this)
        delegate->setAsyncQueryViewController(nullptr);
}

QueryDataController *QueryStudioViewController::queryDataController() const
{
    return qobject_cast<QueryDataController *>(dataController());
}

void QueryStudioViewController::setRandomSource(const std::function<quint32()> &source)
{
    randomSource() = source;
}

// --- screen life ----------------------------------------------------------

void QueryStudioViewController::loadView()
{
    BaseViewController::loadView();
    guarded([&] {
        m_multiTab = new MultiTabView(this);
        // The caller's data controller fills the first tab only when its extra data is a QString;
        // any other type leaves the tab empty.
        QueryStudioContentViewController *first = addQueryPage(LocalizedStrings::Query());
        const Parent *node = parentNode();
        const BaseDataController *caller = node ? node->dataController() : nullptr;
        if (caller && caller->extraData().metaType() == QMetaType::fromType<QString>())
            first->setQueryText(caller->extraData().toString());
        if (const ScreenData *record = screen())
            setTitle(record->title());
        // A freshly built screen has no result alerts pending.
        m_asyncResults.clear();
    });
}

void QueryStudioViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    guarded([&] {
        // Uses the screen's style, or else the global theme. The view's Window colour changes only
        // on notch devices, and not at all when there is no theme.
        const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
        if (DeviceHelper::isIPHONENOTCH() && theme) {
            QPalette palette = view()->palette();
            palette.setColor(QPalette::Window, theme->toolbarColor());
            view()->setPalette(palette);
        }
    });
}

void QueryStudioViewController::customViewWillAppear()
{
    BaseViewController::customViewWillAppear();
    // The studio's own Back button stands in for the navigation bar while it shows;
    // viewWillDisappear restores the bar.
    setNavigationBarHidden(true);
}

void QueryStudioViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    setNavigationBarHidden(false);
}

void QueryStudioViewController::setNavigationBarHidden(bool hidden)
{
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setVisible(!hidden);
}

void QueryStudioViewController::orientationChanged()
{
    BaseViewController::orientationChanged();
    guarded([&] {
        if (!m_multiTab)
            return;
        // After the strip is relaid out, two timers run in delay order: first the current tab is
        // reselected, then setScrollViewSize resizes the pages.
        m_multiTab->reloadData();
        // Both timers have this studio as their context, so Qt drops them if the studio is deleted
        // first.
        QPointer<QueryStudioViewController> self(this);
        QTimer::singleShot(Timing::msecs(0.01), this, [self] {
            if (self && self->m_multiTab)
                guarded([&] { self->m_multiTab->selectTab(self->m_multiTab->currentIndex()); });
        });
        QTimer::singleShot(
            Timing::msecs(0.02), this, [this] { guarded([&] { setScrollViewSize(); }); });
    });
}

// --- tabs -------------------------------------------------------------------

QueryStudioContentViewController *QueryStudioViewController::addQueryPage(const QString &title)
{
    // The tab gets only a weak link back to this studio.
    auto *content = new QueryStudioContentViewController(this);
    m_multiTab->addPage(content, title);
    // Each new page triggers a delayed setScrollViewSize. That call sizes every page whose view is
    // loaded, the new one included.
    QTimer::singleShot(
        Timing::msecs(0.03), this, [this] { guarded([&] { setScrollViewSize(); }); });
    return content;
}

QueryStudioContentViewController *QueryStudioViewController::contentOf(const TabPage *page) const
{
    // Only pages whose controller is a QueryStudioContentViewController count; any other page, or
    // null, gives null.
    return page ? qobject_cast<QueryStudioContentViewController *>(page->tabpageController())
                : nullptr;
}

QueryStudioContentViewController *QueryStudioViewController::contentController() const
{
    return contentOf(fromTab());
}

TabPage *QueryStudioViewController::fromTab() const
{
    // The strip's current page, which is null before loadView has built the strip.
    return m_multiTab ? m_multiTab->tabPage() : nullptr;
}

TabPage *QueryStudioViewController::pageOf(const QueryStudioContentViewController *content) const
{
    // A linear search by controller identity. It gives null once a tab's page is closed, which is
    // how a closed tab is told apart from an open one.
    if (!m_multiTab || !content)
        return nullptr;
    for (TabPage *page : m_multiTab->tabPages()) {
        if (page->tabpageController() == content)
            return page;
    }
    return nullptr;
}

void QueryStudioViewController::newTab()
{
    guarded([&] { addQueryPage(LocalizedStrings::Query()); });
}

void QueryStudioViewController::deleteTab(TabPage *page)
{
    guarded([&] {
        if (m_multiTab && page)
            m_multiTab->deletePage(page->index());
    });
}

void QueryStudioViewController::tabClosed(TabPage *page)
{
    // A tab with nothing pending is left to the strip. A tab still waited for is reparented here,
    // hidden and listed, so its reply and alert can still reach it.
    QueryStudioContentViewController *content = contentOf(page);
    if (!content || !isWaitedFor(content))
        return;
    // A run of this tab is on its way, or its answer waits: the tab's
    // controller stays with the studio, out of sight, until it is handled.
    content->setParent(this);
    if (content->isViewLoaded())
        content->view()->hide();
    m_closedTabs.append(content);
}

void QueryStudioViewController::setScrollViewSize()
{
    if (!m_multiTab)
        return;
    m_multiTab->resetContentFrame();
    NavigationController *navigation = navigationController();
    // The width comes from the navigation controller when there is one, otherwise from the
    // studio's view, less the safe area's x inset.
    QWidget *frame = navigation ? static_cast<QWidget *>(navigation) : view();
    const int width = int(frame->width() - DeviceHelper::safeArea().x());
    const int height = frame->height();
    for (TabPage *page : m_multiTab->tabPages()) {
        QueryStudioContentViewController *content = contentOf(page);
        // A page as tall as the screen's longer side: the editor keeps its
        // room in landscape, and the page scrolls.
        if (content && content->isViewLoaded() && content->scrollView()->widget())
            content->scrollView()->widget()->setMinimumHeight(
                qMax(width, height) - 2 * MultiTabView::StripHeight);
    }
}

// --- running ----------------------------------------------------------------

void QueryStudioViewController::executeQuery()
{
    QueryStudioContentViewController *content = contentController();
    if (!content)
        return;
    const QString text = content->queryText();
    if (text.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::QueryInvalid(), false);
        return;
    }
    Query query;
    query.setQuery(text);
    query.setNonQueryFlag(content->isNonQuery());
    // Every query is sent async. The Async switch only decides, in requestStarted, whether the
    // overlay or the completion alert is used.
    query.setIsAsync(true);
    // Tagging the query with its tab lets tabOfRequest find the tab even when no Run was recorded.
    query.setTag(content);
    // Table is hidden until this run's reply shows it again.
    content->setTableButtonShown(false);

    BaseDataController *controller = dataController();
    // With no data controller, or when invoke returns false, a message names the screen id, the
    // controller's class and the method.
    if (!controller || !DataControllerPtotocol::invoke(controller, "executeQuery", query)) {
        const ScreenData *record = screen();
        MessageHelper::ShowMessage(
            LocalizedStrings::RequestNotBuilt(record ? record->id() : QString(),
                controller ? QString::fromLatin1(controller->metaObject()->className())
                           : QString(),
                QStringLiteral("executeQuery")),
            true);
    }
}

QueryStudioContentViewController *QueryStudioViewController::tabOfRequest(
    const BridgeRequest *request) const
{
    // Lookup order: the recorded Run first, then the request's tag if it is one of this studio's
    // tabs, then the current tab.
    const auto run = m_runs.constFind(request);
    if (run != m_runs.constEnd())
        return run->tab;
    QObject *tag = request ? request->tag().value<QObject *>() : nullptr;
    auto *content = qobject_cast<QueryStudioContentViewController *>(tag);
    if (content && content->queryStudioViewController() == this)
        return content;
    return contentController();
}

void QueryStudioViewController::requestStarted(const std::shared_ptr<BridgeRequest> &request)
{
    QueryStudioContentViewController *content = tabOfRequest(request.get());
    // Whether the overlay shows is decided once, when the run starts: the
    // switch may change before the reply comes, and the overlay must go.
    Run run { content, !(content && content->isAsync()) };
    // A null request records no Run, but the overlay decision still applies.
    if (request)
        m_runs.insert(request.get(), run);
    if (run.overlay)
        BaseViewController::requestStarted(request);
}

void QueryStudioViewController::requestCompleted(const std::shared_ptr<BridgeResponse> &response)
{
    const BridgeRequest *request = response ? response->bridgeRequest().get() : nullptr;
    QueryStudioContentViewController *content = tabOfRequest(request);
    const auto found = m_runs.constFind(request);
    const bool overlay
        = found != m_runs.constEnd() ? found->overlay : !(content && content->isAsync());
    // The Run is removed before the handling, and the scope guard calls releaseUnused on every
    // exit, including early returns, so isWaitedFor no longer counts this run by then.
    m_runs.remove(request);
    auto release = qScopeGuard([this] { releaseUnused(); });

    guarded([&] {
        ViewTouch();
        const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
        // The copy goes into the tab and, while the tab is still open, into its page data, where
        // displayAsyncResults and showTable read it.
        const std::optional<MatrixResponse> kept
            = reply ? std::optional<MatrixResponse>(*reply) : std::nullopt;
        if (content) {
            content->setResponse(kept);
            if (TabPage *page = pageOf(content))
                page->setTabData(kept ? QVariant::fromValue(*kept) : QVariant());
        }
        if (BaseDataController *controller = dataController()) {
            // The data controller gets the reply too, or has its response cleared when none came.
            if (kept)
                controller->setResponse(*kept);
            else
                controller->clearResponse();
        }

        // Foreground runs: the base ends the overlay, and the reply's message goes straight into
        // the tab's result pane, which is scrolled into view.
        if (overlay) {
            BaseViewController::requestCompleted(response);
            if (content) {
                content->setResultText(reply ? reply->Message() : QStringLiteral(""));
                content->scrollView()->ensureWidgetVisible(content->result());
            }
        }
        // Table shows for either kind of run when the reply succeeded and carries at least one
        // table.
        if (content && reply && reply->Success() && !reply->Tables().isEmpty())
            content->setTableButtonShown(true);
        // Only async runs with a known tab go on to the alert.
        if (overlay || !content)
            return;

        // A run that never reached the bridge did not complete.
        if (response && response->error().isValid()) {
            // A failed run shows its error unless it was already shown, and no alert follows.
            if (!response->errorShown()) {
                MessageHelper::ShowMessage(LocalizedStrings::QueryExecutionFailed(
                                               response->error().localizedDescription()),
                    true);
            }
            return;
        }
        const QString key = drawKey();
        // The key is registered before the alert shows, so its dismissal finds the tab.
        // key.toInt() round-trips: a value of −5 becomes "−5" and then −5 again.
        m_asyncResults.insert(key, content);
        AlertCenter::instance()->show(LocalizedStrings::Confirmation(),
            LocalizedStrings::QueryExecutionCompleted(),
            { LocalizedStrings::Cancel(), LocalizedStrings::OK() }, key.toInt(), this, this);
    });
}

QString QueryStudioViewController::drawKey() const
{
    for (;;) {
        // Draws until the value differs from OverwriteTag and its key is not already pending.
        const qint32 value = qint32(nextRandom());
        const QString key = QString::number(value);
        if (value != OverwriteTag && !m_asyncResults.contains(key))
            return key;
    }
}

void QueryStudioViewController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    if (!alert)
        return;
    auto release = qScopeGuard([this] { releaseUnused(); });
    guarded([&] {
        // The overwrite question uses its own fixed tag; button 1 saves the file.
        if (alert->tag == OverwriteTag) {
            if (buttonIndex == 1)
                localSaveFile();
            return;
        }
        const QPointer<QueryStudioContentViewController> content
            = m_asyncResults.take(QString::number(alert->tag));
        if (buttonIndex != 1 || !content)
            return;
        // The tab is still open: its stored reply is shown, and that tab becomes current.
        if (TabPage *page = pageOf(content)) {
            displayAsyncResults(page);
            if (page != fromTab())
                m_multiTab->selectTab(page->index());
            return;
        }
        // The tab was closed while its run was on the way: a new tab takes
        // its text and its reply.
        MessageHelper::ShowMessage(LocalizedStrings::QueryWindowNotAvaialble(), false);
        // While listed in m_recovering, the closed tab still counts as waited for, so
        // releaseUnused keeps it until the timer has copied it over.
        m_recovering.append(content);
        QueryStudioContentViewController *replacement = addQueryPage(LocalizedStrings::Query());
        const QPointer<QueryStudioContentViewController> target(replacement);
        // Both pointers are QPointers, so either may read null when the timer fires, and the copy
        // is then skipped.
        QTimer::singleShot(Timing::msecs(0.1), this, [this, content, target] {
            guarded([&] {
                m_recovering.removeAll(content);
                if (content && target)
                    displayAsyncResultsForInvalidQueryWindow(content, pageOf(target));
            });
            releaseUnused();
        });
        // The longer delay selects the last tab after the copy has run.
        QTimer::singleShot(Timing::msecs(0.5), this, [this] {
            guarded([&] {
                if (m_multiTab)
                    m_multiTab->selectLastTab();
            });
        });
    });
}

void QueryStudioViewController::displayAsyncResults(TabPage *page)
{
    QueryStudioContentViewController *content = contentOf(page);
    if (!content)
        return;
    // The reply is read from the page data set by requestCompleted, not from the tab.
    const std::optional<MatrixResponse> reply = replyOf(page->tabData());
    content->setResultText(reply ? reply->Message() : QStringLiteral(""));
    if (reply && !reply->Tables().isEmpty())
        content->setTableButtonShown(true);

    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // Stops here when there is no delegate or this studio is already current.
    if (!delegate || delegate->currentViewController() == this)
        return;
    auto *current = qobject_cast<ViewController *>(delegate->currentViewController());
    NavigationController *navigation = current ? current->navigationController() : nullptr;
    if (!navigation)
        return;
    // Still on the stack under another screen (the result grid, say): the
    // user goes back to it; otherwise it comes back on top.
    if (navigation->contains(this))
        navigation->popTo(this, true);
    else
        navigation->push(this, true);
    // Once shown, the delegate's async-query link to the studio is dropped.
    if (delegate->asyncQueryViewController() == this)
        delegate->setAsyncQueryViewController(nullptr);
}

void QueryStudioViewController::displayAsyncResultsForInvalidQueryWindow(
    QueryStudioContentViewController *closed, TabPage *target)
{
    if (!target)
        target = fromTab();
    QueryStudioContentViewController *content = contentOf(target);
    if (!closed || !content)
        return;
    // The closed tab's reply moves into both the target tab and its page before display; its query
    // text is copied last.
    const std::optional<MatrixResponse> reply = closed->response();
    content->setResponse(reply);
    target->setTabData(reply ? QVariant::fromValue(*reply) : QVariant());
    displayAsyncResults(target);
    content->setQueryText(closed->queryText());
}

void QueryStudioViewController::showTable()
{
    guarded([&] {
        const TabPage *page = fromTab();
        // The current page's reply, or none, goes into the data controller before the segue shows
        // the table.
        const std::optional<MatrixResponse> reply = page ? replyOf(page->tabData()) : std::nullopt;
        if (BaseDataController *controller = dataController()) {
            if (reply)
                controller->setResponse(*reply);
            else
                controller->clearResponse();
        }
        performSegue(SEGUE_MENU, this);
    });
}

void QueryStudioViewController::ViewTouch()
{
    // Ends editing on the current tab, if any.
    if (QueryStudioContentViewController *content = contentController())
        content->endEditing();
}

// --- files ------------------------------------------------------------------

void QueryStudioViewController::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *sender)
{
    guarded([&] {
        // The sender's saveDialog decides between saving and opening; a null sender opens.
        if (sender && sender->saveDialog())
            saveQuery(file);
        else
            openQuery(file);
    });
}

void QueryStudioViewController::saveQuery(const FileInfo &file)
{
    QueryStudioContentViewController *content = contentController();
    if (!content || content->queryText().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::QueryInvalid(), false);
        return;
    }
    // The file's parent folder is used, or the documents directory when it has none; the name must
    // stay inside that folder.
    const QString folder
        = file.hasParent() ? file.parent().fullName() : FileManager::documentsDirectory();
    if (!FileManager::isNameInside(folder, file.name())) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidFileName(), false);
        return;
    }
    // Stored before the overwrite alert, so localSaveFile, called when the alert is dismissed,
    // writes the same tab to the same file.
    m_saveFileInfo = file;
    m_saveTab = content;
    if (FileManager::isFileExists(file)) {
        AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
            LocalizedStrings::FileAlreadyExistsOverwrite(), this, OverwriteTag);
        return;
    }
    localSaveFile();
}

void QueryStudioViewController::localSaveFile()
{
    // m_saveTab is weak. If that tab has been deleted, the current tab is written instead.
    QueryStudioContentViewController *content = m_saveTab ? m_saveTab.data() : contentController();
    if (!content)
        return;
    FileManager::writeToTextFile(m_saveFileInfo, content->queryText());
    // The page is renamed to the file's name only while the tab is still open.
    if (TabPage *page = pageOf(content)) {
        page->setTitle(m_saveFileInfo.name());
        m_multiTab->reloadData();
    }
    MessageHelper::ShowMessage(LocalizedStrings::SaveSuccess(), false);
}

void QueryStudioViewController::openQuery(const FileInfo &file)
{
    const QString text = FileManager::readtTextFile(file);
    // Each opened file gets a new tab.
    QueryStudioContentViewController *content = addQueryPage(file.name());
    content->setQueryText(text);
}

// --- lifetime ---------------------------------------------------------------

bool QueryStudioViewController::isWaitedFor(const QueryStudioContentViewController *content) const
{
    // A tab is waited for while a Run of it is in flight, while its result alert is pending, or
    // while it is being recovered.
    for (const Run &run : m_runs) {
        if (run.tab == content)
            return true;
    }
    for (const auto &waiting : m_asyncResults) {
        if (waiting == content)
            return true;
    }
    return m_recovering.contains(content);
}

bool QueryStudioViewController::isWanted() const
{
    // The studio is wanted on the same grounds as a tab, and also while the delegate holds it as
    // its async-query controller.
    if (!m_runs.isEmpty() || !m_asyncResults.isEmpty() || !m_recovering.isEmpty())
        return true;
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    return delegate && delegate->asyncQueryViewController() == this;
}

void QueryStudioViewController::releaseUnused()
{
    // Walks backwards, so removeAt does not shift entries that have not been visited yet.
    for (qsizetype i = m_closedTabs.size() - 1; i >= 0; --i) {
        QueryStudioContentViewController *closed = m_closedTabs.at(i);
        if (closed && isWaitedFor(closed))
            continue;
        m_closedTabs.removeAt(i);
        if (closed)
            closed->deleteLater();
    }
    // Off the stack and unwanted: release deletes it later, but only if the keeper holds it.
    if (!navigationController() && !isWanted())
        QueryStudioKeeper::release(this);
}

void QueryStudioViewController::leftStack()
{
    // A wanted studio goes to the keeper. The base leftStack runs when the studio is unwanted or
    // when keep fails.
    if (!isWanted() || !QueryStudioKeeper::keep(this))
        BaseViewController::leftStack();
}
