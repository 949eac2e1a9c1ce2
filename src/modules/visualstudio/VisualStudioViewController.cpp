/*
 * The workspace screen: a menu bar across the top, a document tab strip below it, and a
 * solution-explorer pane laid over its left side. Menu items are made by leaf(), which binds each
 * item to a member handler through weak links; most handlers open a file dialog whose type string
 * fileBrowseCompleted later dispatches on. Bridge requests go through sendSingle, which turns
 * reply rows into text. The solution, the explorer, its navigation controller and its pane are
 * created together in showExplorer and dropped together when a solution is opened or closed. Build
 * output arrives through a Listener request handler and is written to a reusable build page.
 */
#include "modules/visualstudio/VisualStudioViewController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/ResponseRow.h"
#include "bridge/SingleResponse.h"
#include "core/Theme.h"
#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioWorkspaceMenus.h"
#include "platform/Timing.h"
#include "screens/Parent.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/MenuBarView.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/TabPage.h"

#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The column naming an explorer item; it is sent to the bridge and used to find an open page.
const QString Id = QStringLiteral("Id");

// Turns an absent or null value into an empty string, so an empty column never becomes the text of
// an invalid value.
QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// An index at or past the end gives an empty string, so a reply with too few rows still shows a
// message rather than failing.
QString rowText(const QStringList &rows, int index)
{
    return index < rows.size() ? rows.at(index) : QString();
}

// The build page: a read-only text of the build output.
class BuildOutputViewController : public ViewController
{
public:
    // The editor is created without a parent; loadView hands it to the controller as its view.
    explicit BuildOutputViewController(QObject *parent)
        : ViewController(parent)
        , m_status(new QPlainTextEdit)
    {
        m_status->setObjectName(QStringLiteral("buildStatus"));
        m_status->setAccessibleName(VisualStudioViewController::tr("Build output"));
        m_status->setReadOnly(true);
        m_status->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    // If the view was never loaded, the editor was never handed over by setView and nothing else
    // deletes it.
    ~BuildOutputViewController() override
    {
        if (!isViewLoaded())
            delete m_status;
    }
    QPlainTextEdit *status() const { return m_status; }

protected:
    // The editor is itself the page's whole view; there is no frame around it.
    void loadView() override { setView(m_status); }

private:
    QPlainTextEdit *m_status;
};

} // namespace

VisualStudioViewController::VisualStudioViewController(QObject *parent)
    : BaseViewController(parent)
{
}

VisualStudioViewController::~VisualStudioViewController()
{
    // The output of a build still running is shown nowhere once the
    // workspace is gone.
    if (m_buildHandler)
        m_buildHandler->setDataReceived({});
}

// --- screen life ----------------------------------------------------------

void VisualStudioViewController::loadView()
{
    // The base builds the view first, so view() exists here. The menu must come before the tab
    // strip, because setupMultitab places the strip from the menu bar's geometry. The event filter
    // on the view makes resizes re-place the explorer pane.
    BaseViewController::loadView();
    guarded([&] {
        setupMenu();
        setupMultitab();
        view()->installEventFilter(this);
    });
}

void VisualStudioViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    guarded([&] {
        // The screen's own style is preferred and the current theme is the fallback; with neither,
        // the default palette stays.
        const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
        if (!theme)
            return;
        QPalette palette = view()->palette();
        palette.setBrush(QPalette::Window, theme->BackColor());
        view()->setPalette(palette);
        view()->setAutoFillBackground(true);
    });
}

void VisualStudioViewController::setupMenu()
{
    // The explorer button must stay first, because explorerAnchor takes the first item's view as
    // the pane's anchor.
    m_menuItems = { explorerMenu(), solutionMenu(), viewMenu(), projectMenu(), buildMenu() };
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    m_menubarView = theme ? new MenuBarView(this, m_menuItems, theme->toolbarColor())
                          : new MenuBarView(this, m_menuItems);
}

void VisualStudioViewController::setupMultitab()
{
    // The strip starts at the menu bar's bottom edge minus the top safe area. For example, a bar
    // at y 20 with height 44 and a safe-area y of 20 gives 44.
    const int y = m_menubarView->y() + m_menubarView->height() - int(DeviceHelper::safeArea().y());
    m_multiTab = new MultiTabView(this, QPoint(0, y), false, false);
}

void VisualStudioViewController::customViewWillAppear()
{
    BaseViewController::customViewWillAppear();
    // The workspace draws its own menu bar, so the stack's bar is hidden; the toolbar stays hidden
    // while the explorer pane is showing.
    if (NavigationController *navigation = navigationController()) {
        navigation->navigationBar()->setVisible(false);
        if (m_explorer && m_explorerVisible)
            navigation->setToolbarHidden(true);
    }
}

void VisualStudioViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The stack's bar is given back to whatever screen comes next.
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setVisible(true);
}

bool VisualStudioViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of this screen's own view re-place the pane, and only while it is shown; every
    // event still goes on to the base filter.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize
        && m_explorerVisible)
        placeExplorer();
    return BaseViewController::eventFilter(watched, event);
}

void VisualStudioViewController::orientationChanged()
{
    // The tab strip is reloaded for the new size. Two timers bound to this object then run in
    // order: after 0.01 s the current tab is selected again (only when there are pages), and after
    // 0.02 s the frames are reset, so the selection settles before the frames are laid out.
    BaseViewController::orientationChanged();
    guarded([&] {
        if (!m_multiTab)
            return;
        m_multiTab->reloadData();
        QPointer<VisualStudioViewController> self(this);
        if (!m_multiTab->tabPages().isEmpty()) {
            QTimer::singleShot(Timing::msecs(0.01), this, [self] {
                if (self && self->m_multiTab)
                    guarded(
                        [&] { self->m_multiTab->selectTab(self->m_multiTab->currentIndex()); });
            });
        }
        QTimer::singleShot(
            Timing::msecs(0.02), this, [this] { guarded([&] { setScrollViewSize(); }); });
    });
}

void VisualStudioViewController::setScrollViewSize()
{
    // Each part is reset only if it exists, so this is harmless before the menu, the strip or the
    // pane has been made.
    guarded([&] {
        if (m_menubarView)
            m_menubarView->resetFrame();
        if (m_multiTab)
            m_multiTab->resetContentFrame();
        if (m_explorerVisible)
            placeExplorer();
    });
}

void VisualStudioViewController::dismissPopup()
{
    // On a phone, pickers and dialogs are pushed onto this screen's own stack. Dismissing them
    // means popping back to this screen, which happens only when the screen is in that stack and
    // is not already on top.
    if (DeviceHelper::isIPHONE()) {
        NavigationController *navigation = navigationController();
        if (navigation && navigation->topViewController() != this && navigation->contains(this))
            navigation->popTo(this, true);
        return;
    }
    BaseViewController::dismissPopup();
}

// --- menus ----------------------------------------------------------------

std::shared_ptr<MenuItem> VisualStudioViewController::leaf(
    const QString &text, const QString &image, Handler handler)
{
    // The handler holds the item only weakly, because a shared capture would make the item own
    // itself and never be freed. It also holds the workspace through a QPointer, so a menu that
    // outlives the workspace does nothing when tapped. The member handler receives the item that
    // was chosen.
    auto item = std::make_shared<MenuItem>(text, image);
    const std::weak_ptr<MenuItem> weak = item;
    const QPointer<VisualStudioViewController> self(this);
    item->setMenuItemHandler([self, weak, handler](MenuItem *) {
        const std::shared_ptr<MenuItem> chosen = weak.lock();
        if (self && chosen)
            guarded([&] { (self.data()->*handler)(chosen); });
    });
    return item;
}

void VisualStudioViewController::record(const std::shared_ptr<MenuItem> &item)
{
    // Keeps the last item tapped; most handlers call this first.
    m_lastClickedMenuItem = item;
}

std::shared_ptr<MenuItem> VisualStudioViewController::explorerMenu()
{
    // The explorer button has an image only, no text.
    return leaf(
        QString(), QStringLiteral("explorer"), &VisualStudioViewController::explorerMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::solutionMenu()
{
    auto menu = std::make_shared<MenuItem>(tr("Solution"));
    menu->addChild(openSolutionMenu());
    menu->addChild(newSolutionMenu());
    menu->addChild(closeSolutionMenu());
    menu->addChild(addSolutionFolderMenu());
    menu->addChild(exitMenu());
    return menu;
}

std::shared_ptr<MenuItem> VisualStudioViewController::openSolutionMenu()
{
    return leaf(tr("Open"), QStringLiteral("opensolution"),
        &VisualStudioViewController::openSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::newSolutionMenu()
{
    return leaf(tr("New"), QStringLiteral("newsolution"),
        &VisualStudioViewController::newSOlutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::closeSolutionMenu()
{
    return leaf(tr("Close"), QStringLiteral("closesolution"),
        &VisualStudioViewController::closeSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::addSolutionFolderMenu()
{
    return leaf(tr("Add Solution Folder"), QStringLiteral("addfolder"),
        &VisualStudioViewController::addSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::exitMenu()
{
    return leaf(tr("Exit"), QStringLiteral("exit"), &VisualStudioViewController::exitMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::viewMenu()
{
    auto menu = std::make_shared<MenuItem>(tr("View"));
    menu->setImage(QStringLiteral("windowvs"));
    menu->addChild(solutionExplorerMenu());
    menu->addChild(errorsMenu());
    menu->addChild(unitTestMenu());
    menu->addChild(reflectorMenu());
    return menu;
}

std::shared_ptr<MenuItem> VisualStudioViewController::solutionExplorerMenu()
{
    return leaf(tr("Solution Explorer"), QStringLiteral("explorer"),
        &VisualStudioViewController::solutionExplorerMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::errorsMenu()
{
    return leaf(
        tr("Errors"), QStringLiteral("errorvs"), &VisualStudioViewController::errorsMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::unitTestMenu()
{
    return leaf(tr("Unit Test"), QStringLiteral("unittestvs"),
        &VisualStudioViewController::unitTestMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::reflectorMenu()
{
    return leaf(tr("Object Browser"), QStringLiteral("reflectorvs"),
        &VisualStudioViewController::reflectorMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::projectMenu()
{
    auto menu = std::make_shared<MenuItem>(tr("Project"));
    menu->setImage(QStringLiteral("newproject"));
    menu->addChild(addFolderMenu());
    menu->addChild(newProjectMenu());
    menu->addChild(newItemMenu());
    menu->addChild(existingProjectMenu());
    menu->addChild(existingItemMenu());
    menu->addChild(addReferenceMenu());
    return menu;
}

std::shared_ptr<MenuItem> VisualStudioViewController::addFolderMenu()
{
    return leaf(tr("Add Folder"), QStringLiteral("addfolder"),
        &VisualStudioViewController::addFolderMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::newProjectMenu()
{
    return leaf(tr("New Project"), QStringLiteral("newproject"),
        &VisualStudioViewController::newProjectMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::newItemMenu()
{
    return leaf(tr("New Item"), QStringLiteral("newitem"),
        &VisualStudioViewController::newItemMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::existingProjectMenu()
{
    return leaf(tr("Add Existing Project"), QStringLiteral("newproject"),
        &VisualStudioViewController::existingProjectMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::existingItemMenu()
{
    return leaf(tr("Add Existing Item"), QStringLiteral("newitem"),
        &VisualStudioViewController::existingItemMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::addReferenceMenu()
{
    return leaf(tr("Add Reference"), QStringLiteral("addreference"),
        &VisualStudioViewController::addReferenceMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::buildMenu()
{
    auto menu = std::make_shared<MenuItem>(tr("Build"));
    menu->setImage(QStringLiteral("buildvs"));
    menu->addChild(buildSolutionMenu());
    menu->addChild(rebuildSolutionMenu());
    menu->addChild(cleanSolutionMenu());
    menu->addChild(buildProjectMenu());
    menu->addChild(rebuildProjectMenu());
    menu->addChild(cleanProjectMenu());
    menu->addChild(buildConfigMenu());
    return menu;
}

std::shared_ptr<MenuItem> VisualStudioViewController::buildSolutionMenu()
{
    return leaf(tr("Build Solution"), QStringLiteral("buildvs"),
        &VisualStudioViewController::buildSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::rebuildSolutionMenu()
{
    return leaf(tr("Rebuild Solution"), QStringLiteral("rebuildvs"),
        &VisualStudioViewController::rebuildSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::cleanSolutionMenu()
{
    return leaf(tr("Clean Solution"), QStringLiteral("clean"),
        &VisualStudioViewController::cleanSolutionMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::buildProjectMenu()
{
    return leaf(tr("Build Project"), QStringLiteral("buildvs"),
        &VisualStudioViewController::buildProjectMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::rebuildProjectMenu()
{
    return leaf(tr("Rebuild Project"), QStringLiteral("rebuildvs"),
        &VisualStudioViewController::rebuildProjectMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::cleanProjectMenu()
{
    return leaf(tr("Clean Project"), QStringLiteral("clean"),
        &VisualStudioViewController::cleanProjectMenuHandler);
}

std::shared_ptr<MenuItem> VisualStudioViewController::buildConfigMenu()
{
    return leaf(tr("Configuration"), QStringLiteral("buildconfig"),
        &VisualStudioViewController::buildConfigMenuHandler);
}

MenuItems VisualStudioViewController::explorerAddMenuItems()
{
    // Each call makes fresh items with the same handlers as the Solution and Project menus, so the
    // explorer's Add menu behaves like them.
    return { addSolutionFolderMenu(), addFolderMenu(), newProjectMenu(), newItemMenu(),
        existingProjectMenu(), existingItemMenu(), addReferenceMenu() };
}

// --- menu handlers ----------------------------------------------------------

void VisualStudioViewController::explorerMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    // The item's view is passed as an anchor, but showExplorer does not use it.
    if (m_explorerVisible)
        hideExplorer();
    else
        showExplorer(item->view());
}

void VisualStudioViewController::openSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // The "ROOT" type reaches the last branch of fileBrowseCompleted, which asks about unsaved
    // edits and then opens the solution.
    showFileBrowser(false, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
        LocalizedStrings::OpenSolution(), this);
}

void VisualStudioViewController::newSOlutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // The same type in a save dialog, which fileBrowseCompleted tells apart through saveDialog()
    // and sends to newSolution.
    showFileBrowser(true, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
        LocalizedStrings::NewSolution(), this);
}

void VisualStudioViewController::closeSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    // Unlike the other handlers, this one records the item only when a solution is open.
    if (!isSolutionOpen())
        return;
    record(item);
    // Closing waits for the answer about unsaved documents; a refusal leaves the solution open.
    afterAskingToDiscard([this] { closeSolution(); });
}

void VisualStudioViewController::addSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    if (!isSolutionOpen())
        return;
    if (VisualStudioExplorerViewController *level = currentExplorer())
        level->addSolutionFolder();
}

void VisualStudioViewController::exitMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    exitWorkspace();
}

void VisualStudioViewController::solutionExplorerMenuHandler(const std::shared_ptr<MenuItem> &)
{
    showExplorer(explorerAnchor());
}

void VisualStudioViewController::errorsMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    VisualStudioWorkspaceMenus::run(VisualStudioWorkspaceMenus::Entry::ErrorList, this);
}

void VisualStudioViewController::unitTestMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // This dialog type is handed to the unit-test tool in fileBrowseCompleted.
    showFileBrowser(false, QStringLiteral("*.dll"), QStringLiteral("Unit Test"), QString(),
        LocalizedStrings::OpenTestDll(), this);
}

void VisualStudioViewController::reflectorMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    VisualStudioWorkspaceMenus::run(VisualStudioWorkspaceMenus::Entry::ObjectBrowser, this);
}

void VisualStudioViewController::addFolderMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    if (!isSolutionOpen())
        return;
    if (VisualStudioExplorerViewController *level = currentExplorer())
        level->addFolder();
}

void VisualStudioViewController::newProjectMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // A new project needs a solution, so a message is shown instead of the template dialog.
    if (!isSolutionOpen()) {
        MessageHelper::ShowMessage(LocalizedStrings::CreateBlankSolution(), false);
        return;
    }
    // The chosen template is stored by fileBrowseCompleted, and the current explorer level then
    // adds the project.
    showTemplate(QStringLiteral("ProjectTemplates"));
}

void VisualStudioViewController::newItemMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // Items go into a project or a folder, never at the solution's top level.
    if (!isSolutionOpen() || !m_controller || m_controller->viewControllers().size() <= 1)
        return;
    showTemplate(QStringLiteral("ItemTemplates"));
}

void VisualStudioViewController::existingProjectMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    if (!isSolutionOpen())
        return;
    // The type string is matched word for word in fileBrowseCompleted, so it must stay the same in
    // both places.
    showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Add Existing Project"),
        QString(), LocalizedStrings::AddExistingProject(), this);
}

void VisualStudioViewController::existingItemMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    if (!isSolutionOpen())
        return;
    showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Add Existing Item"), QString(),
        LocalizedStrings::AddExistingitem(), this);
}

void VisualStudioViewController::addReferenceMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    if (!isSolutionOpen())
        return;
    VisualStudioWorkspaceMenus::run(VisualStudioWorkspaceMenus::Entry::AddReference, this);
}

void VisualStudioViewController::buildSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    // The first argument chooses the solution (an empty project id) or the project selected in the
    // explorer; the second is the action sent to "Build".
    build(true, QStringLiteral("Build"));
}

void VisualStudioViewController::rebuildSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    build(true, QStringLiteral("Rebuild"));
}

void VisualStudioViewController::cleanSolutionMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    build(true, QStringLiteral("Clean"));
}

void VisualStudioViewController::buildProjectMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    build(false, QStringLiteral("Build"));
}

void VisualStudioViewController::rebuildProjectMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    build(false, QStringLiteral("Rebuild"));
}

void VisualStudioViewController::cleanProjectMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    build(false, QStringLiteral("Clean"));
}

void VisualStudioViewController::buildConfigMenuHandler(const std::shared_ptr<MenuItem> &item)
{
    record(item);
    VisualStudioWorkspaceMenus::run(VisualStudioWorkspaceMenus::Entry::BuildConfiguration, this);
}

// --- explorer ---------------------------------------------------------------

QWidget *VisualStudioViewController::explorerAnchor() const
{
    // The first menu item is the explorer button; before the menu exists, the menu bar is used
    // instead.
    QWidget *anchor = m_menuItems.isEmpty() ? nullptr : m_menuItems.first()->view();
    return anchor ? anchor : static_cast<QWidget *>(m_menubarView.data());
}

VisualStudioExplorerViewController *VisualStudioViewController::explorer() const
{
    return m_explorer;
}

VisualStudioExplorerViewController *VisualStudioViewController::currentExplorer() const
{
    // Null when there is no explorer stack or when its top screen is not an explorer level.
    return m_controller
        ? qobject_cast<VisualStudioExplorerViewController *>(m_controller->topViewController())
        : nullptr;
}

void VisualStudioViewController::showExplorer(QWidget *)
{
    guarded([&] {
        // With no solution, the explorer has nothing to show, so the open-solution dialog appears
        // instead.
        if (!m_solution) {
            showFileBrowser(false, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
                LocalizedStrings::OpenSolution(), this);
            return;
        }
        if (m_explorerVisible)
            return;
        // The explorer, its stack and its pane are built lazily, once per solution. Tabs from the
        // previous solution are cleared first. The pane is a child of this view, and the stack
        // lives inside it.
        if (!m_explorer) {
            resetTabs();
            m_explorer = VisualStudioExplorerViewController::initWithSolution(*m_solution);
            m_explorer->setScreen(
                VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_EXPLORER, nullptr));
            m_explorer->setDelegate(this);
            m_pane = new QFrame(view());
            m_pane->setObjectName(QStringLiteral("explorerPane"));
            const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
            QPalette palette = m_pane->palette();
            if (theme)
                palette.setColor(QPalette::Window, theme->toolbarColor());
            m_pane->setPalette(palette);
            m_pane->setAutoFillBackground(true);
            auto *layout = new QVBoxLayout(m_pane);
            // A 5-point border in the toolbar's colour around the pane on a
            // tablet; edge to edge on a phone.
            const int border = DeviceHelper::isIPAD() ? 5 : 0;
            layout->setContentsMargins(border, border, border, border);
            m_controller = new NavigationController(m_explorer, m_pane);
            layout->addWidget(m_controller);
        }
        // The toolbar's state before the pane appears is saved, so hideExplorer can restore it
        // exactly. A toolbar that was already hidden stays hidden afterwards.
        if (NavigationController *navigation = navigationController()) {
            m_isToolbarHidden = navigation->isToolbarHidden();
            if (!m_isToolbarHidden)
                navigation->setToolbarHidden(true);
        }
        m_explorerVisible = true;
        placeExplorer();
        m_pane->show();
        m_pane->raise();
    });
}

void VisualStudioViewController::placeExplorer()
{
    // Nothing is placed before the view is loaded or the pane exists.
    if (!m_pane || !isViewLoaded())
        return;
    const QWidget *host = view();
    // The pane starts below the menu bar, and its height is never negative. For example, a 1024 by
    // 768 view with a bar at y 0 and height 50 gives (0, 50, 400, 718) on a tablet and (0, 50,
    // 1024, 718) on a phone.
    const int top = m_menubarView ? m_menubarView->y() + m_menubarView->height() : 0;
    const int height = qMax(0, host->height() - top);
    QRect frame;
    if (DeviceHelper::isIPAD())
        frame = QRect(0, top, qMin(400, host->width()), height);
    else
        frame = QRect(0, top, host->width(), height);
    // Setting the same geometry again is skipped to avoid needless relayouts.
    if (m_pane->geometry() != frame)
        m_pane->setGeometry(frame);
}

void VisualStudioViewController::hideExplorer()
{
    // Does nothing if there is no explorer or it is already hidden.
    if (!m_explorer || !m_explorerVisible)
        return;
    if (m_pane)
        m_pane->hide();
    m_explorerVisible = false;
    // The toolbar comes back as it was when the pane was shown.
    NavigationController *navigation = navigationController();
    if (navigation && !m_isToolbarHidden)
        navigation->setToolbarHidden(false);
    // The strip and menu take back the space the pane covered.
    setScrollViewSize();
}

// --- solution and project commands --------------------------------------------

void VisualStudioViewController::afterAskingToDiscard(std::function<void()> work)
{
    // With no modified source page, the work runs at once. Otherwise it waits for the alert, and a
    // newer request replaces any work already waiting.
    if (!hasUnsavedEdits()) {
        work();
        return;
    }
    m_pendingDiscard = std::move(work);
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
        tr("A document has changes that were not saved. Discard them?"), this, DiscardWorkTag);
}

void VisualStudioViewController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    guarded([&] {
        if (!alert)
            return;
        // Button index 1 confirms. The pending tab is read through a weak pointer and cleared
        // before use, so a page closed in the meantime, or a second dismissal, does nothing. The
        // page's index is looked up at answer time because pages may have moved.
        if (alert->tag == DiscardTabTag) {
            const QPointer<TabPage> page = m_pendingTab;
            m_pendingTab = nullptr;
            if (buttonIndex == 1 && page && m_multiTab)
                m_multiTab->deletePage(page->index());
        } else if (alert->tag == DiscardWorkTag) {
            // The work is moved out and cleared before it runs, so work that asks again can store
            // a new pending job.
            std::function<void()> work = std::move(m_pendingDiscard);
            m_pendingDiscard = nullptr;
            if (buttonIndex == 1 && work)
                work();
        }
    });
}

void VisualStudioViewController::resetTabs()
{
    if (m_multiTab)
        m_multiTab->resetTabs();
}

void VisualStudioViewController::sendSingle(const QString &method, const QVariantList &parameters,
    std::function<void(const QStringList &rows)> done)
{
    // The workspace is both the delegate and the context. Each reply row becomes text, with absent
    // values as empty strings, and the callback runs inside guarded(...).
    QVariantList sent = parameters;
    // Bound to the workspace: a reply after it has gone does nothing.
    BridgeCaller::InvokeAppSingle(
        VisualStudioKind::service(), method, sent, this, this,
        [done](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A refusal has been shown by the bridge client.
            if (!reply || !reply->Success())
                return;
            QStringList rows;
            for (const QVariant &row : reply->Rows())
                rows.append(textOf(row));
            guarded([&] { done(rows); });
        },
        QVariant(0));
}

void VisualStudioViewController::openSolution(const FileInfo &file)
{
    guarded([&] {
        hideExplorer();
        // The solution must be set before showExplorer, which otherwise opens the open-solution
        // dialog. deleteLater defers deleting the old pane to the event loop, so a call that
        // started inside it does not run on a deleted widget. The three links are cleared so that
        // showExplorer builds a fresh explorer.
        m_solution = file;
        // The new solution gets an explorer of its own.
        if (m_pane)
            m_pane->deleteLater();
        m_pane = nullptr;
        m_controller = nullptr;
        m_explorer = nullptr;
        showExplorer(explorerAnchor());
    });
}

void VisualStudioViewController::newSolution(const FileInfo &file)
{
    guarded([&] {
        QVariantList parameters;
        // With a full path, the first parameter is empty and the second is the path. Otherwise
        // they are the parent folder (empty without one) and the file name.
        if (!file.fullName().isEmpty())
            parameters = { QString(), file.fullName() };
        else
            parameters = { file.hasParent() ? file.parent().fullName() : QString(), file.name() };
        sendSingle(QStringLiteral("NewSolution"), parameters, [this](const QStringList &rows) {
            // At least two rows are needed, because the new solution is built from the first two.
            if (rows.size() < 2) {
                MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
                return;
            }
            MessageHelper::ShowMessage(LocalizedStrings::SolutionCreated(), false);
            FileInfo created(rows.at(1), false, rows.at(0));
            resetTabs();
            openSolution(created);
        });
    });
}

void VisualStudioViewController::closeSolution()
{
    // The local state is cleared before the request goes, so the workspace is closed even if the
    // bridge refuses. The tabs are reset only on a successful reply, because sendSingle drops
    // failures.
    guarded([&] {
        hideExplorer();
        if (m_pane)
            m_pane->deleteLater();
        m_pane = nullptr;
        m_controller = nullptr;
        m_explorer = nullptr;
        m_solution.reset();
        sendSingle(QStringLiteral("CloseSolution"), {}, [this](const QStringList &rows) {
            MessageHelper::ShowMessage(rowText(rows, 0), false);
            resetTabs();
        });
    });
}

QString VisualStudioViewController::currentContainerId() const
{
    // The "Id" of whatever the current explorer level opened, which is where new projects and
    // items go; it is empty without an explorer.
    VisualStudioExplorerViewController *level = currentExplorer();
    return level ? textOf(level->openedValue(Id)) : QString();
}

void VisualStudioViewController::existingProject(const FileInfo &file)
{
    guarded([&] {
        // "NewProject" here gets the container, the file path and an empty third value. The
        // current level is reloaded after the reply so the project shows.
        sendSingle(QStringLiteral("NewProject"),
            { currentContainerId(), file.fullName(), QString() }, [this](const QStringList &rows) {
                MessageHelper::ShowMessage(rowText(rows, 0), false);
                if (VisualStudioExplorerViewController *level = currentExplorer())
                    level->refreshView();
            });
    });
}

void VisualStudioViewController::existingItem(const FileInfo &file)
{
    guarded([&] {
        // "AddItem" takes the container, an empty second value and the path, which is the opposite
        // slot from existingProject.
        sendSingle(QStringLiteral("AddItem"), { currentContainerId(), QString(), file.fullName() },
            [this](const QStringList &rows) {
                MessageHelper::ShowMessage(rowText(rows, 0), false);
                if (VisualStudioExplorerViewController *level = currentExplorer())
                    level->refreshView();
            });
    });
}

void VisualStudioViewController::showTemplate(const QString &kind)
{
    // The kind serves as both the dialog's type and its fourth argument; fileBrowseCompleted
    // dispatches on it.
    showFileBrowser(false, QStringLiteral("*.vstemplate"), kind, kind,
        LocalizedStrings::SelectTemplate(), this);
}

// --- file dialogs -----------------------------------------------------------

void VisualStudioViewController::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *sender)
{
    guarded([&] {
        // Without a sender the type is empty, so the call falls to the last branch and opens the
        // solution.
        const QString type = sender ? sender->type() : QString();
        using Entry = VisualStudioWorkspaceMenus::Entry;
        // Every dialog but the reference browser's closes once a file is
        // chosen, whichever stack it stands on.
        if (type != QLatin1String("DLL"))
            dismissPopup();
        if (type == QLatin1String("ProjectTemplates")) {
            // The template's path is kept for the explorer level, which then adds the project or
            // item.
            m_lastSelectedTemplate = file.fullName();
            if (VisualStudioExplorerViewController *level = currentExplorer())
                level->addNewProject();
        } else if (type == QLatin1String("ItemTemplates")) {
            m_lastSelectedTemplate = file.fullName();
            if (VisualStudioExplorerViewController *level = currentExplorer())
                level->addNewItem();
        } else if (type == QLatin1String("Add Existing Project")) {
            existingProject(file);
        } else if (type == QLatin1String("Add Existing Item")) {
            existingItem(file);
        } else if (type == QLatin1String("DLL")) {
            VisualStudioWorkspaceMenus::run(Entry::AddDllReference, this, file, sender);
        } else if (type == QLatin1String("Unit Test")) {
            hideExplorer();
            VisualStudioWorkspaceMenus::run(Entry::UnitTest, this, file, sender);
        } else if (type == QLatin1String("Object Browser")) {
            // The explorer is hidden first, and the assembly opens after a short delay once the
            // popup has gone. The timer is bound to this object and also checks the weak pointer.
            hideExplorer();
            const QPointer<VisualStudioViewController> self(this);
            QTimer::singleShot(Timing::msecs(0.01), this, [self, file] {
                if (self)
                    VisualStudioWorkspaceMenus::run(Entry::OpenAssembly, self.data(), file);
            });
        } else if (sender && sender->saveDialog()) {
            // Only a save dialog reaches this branch; it creates the new solution once unsaved
            // edits are settled.
            afterAskingToDiscard([this, file] { newSolution(file); });
        } else {
            afterAskingToDiscard([this, file] { openSolution(file); });
        }
    });
}

// --- documents --------------------------------------------------------------

SyntaxHighlight VisualStudioViewController::getSyntax(
    const QString &keywords, const QString &comments)
{
    return SyntaxHighlight::fromBridge(keywords, comments);
}

// Returns the first source page whose item id matches; pages of other kinds are skipped.
SourceContentViewController *VisualStudioViewController::sourcePageWithId(const QString &id) const
{
    if (!m_multiTab)
        return nullptr;
    for (TabPage *page : m_multiTab->tabPages()) {
        auto *source = qobject_cast<SourceContentViewController *>(page->tabpageController());
        if (source && source->sourceId() == id)
            return source;
    }
    return nullptr;
}

// The same search as sourcePageWithId, but by the file path.
SourceContentViewController *VisualStudioViewController::sourcePageWithFile(
    const QString &path) const
{
    if (!m_multiTab)
        return nullptr;
    for (TabPage *page : m_multiTab->tabPages()) {
        auto *source = qobject_cast<SourceContentViewController *>(page->tabpageController());
        if (source && source->sourceFile() == path)
            return source;
    }
    return nullptr;
}

TabPage *VisualStudioViewController::pageTitled(const QString &title) const
{
    if (!m_multiTab)
        return nullptr;
    for (TabPage *page : m_multiTab->tabPages()) {
        if (page->title() == title)
            return page;
    }
    return nullptr;
}

// Finds the page that holds this controller directly; a controller inside a page's stack is not
// found.
TabPage *VisualStudioViewController::pageOf(const ViewController *controller) const
{
    if (!m_multiTab || !controller)
        return nullptr;
    for (TabPage *page : m_multiTab->tabPages()) {
        if (page->tabpageController() == controller)
            return page;
    }
    return nullptr;
}

void VisualStudioViewController::selectPage(TabPage *page)
{
    if (m_multiTab && page)
        m_multiTab->selectTab(page->index());
}

// The strip takes the controller. Frames are reset after a short delay, once the new page has been
// laid out.
TabPage *VisualStudioViewController::addPage(ViewController *controller, const QString &title)
{
    if (!m_multiTab || !controller)
        return nullptr;
    TabPage *page = m_multiTab->addPage(controller, title);
    const QPointer<VisualStudioViewController> self(this);
    QTimer::singleShot(Timing::msecs(0.05), this, [self] {
        if (self)
            self->setScrollViewSize();
    });
    return page;
}

SourceContentViewController *VisualStudioViewController::currentSourcePage() const
{
    // Null when there is no strip or the current page is not a source page.
    return m_multiTab ? qobject_cast<SourceContentViewController *>(m_multiTab->currentPage())
                      : nullptr;
}

// True as soon as any source page reports changes; other kinds of page never count.
bool VisualStudioViewController::hasUnsavedEdits() const
{
    if (!m_multiTab)
        return false;
    for (TabPage *page : m_multiTab->tabPages()) {
        auto *source = qobject_cast<SourceContentViewController *>(page->tabpageController());
        if (source && source->isModified())
            return true;
    }
    return false;
}

void VisualStudioViewController::openFile(
    const QVariant &row, const QList<ResponseColumn> &columns)
{
    guarded([&] {
        hideExplorer();
        // The explorer is hidden even when the row is not a ResponseRow and nothing opens.
        if (row.metaType() != QMetaType::fromType<ResponseRow>())
            return;
        const ResponseRow node = row.value<ResponseRow>();
        const QString id = textOf(node.GetColumnValue(Id, columns));
        // An open page for the id is selected instead of downloaded again.
        if (SourceContentViewController *open = sourcePageWithId(id)) {
            selectPage(pageOf(open));
            return;
        }
        const QString name = textOf(node.GetColumnValue(QStringLiteral("Name"), columns));
        const QString path = textOf(node.GetColumnValue(QStringLiteral("Path"), columns));
        sendSingle(QStringLiteral("DownloadFileContent"), { id },
            [this, id, name, path](const QStringList &rows) {
                if (rows.isEmpty()) {
                    MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
                    return;
                }
                // A second tap while the first download was on its way.
                if (SourceContentViewController *open = sourcePageWithId(id)) {
                    selectPage(pageOf(open));
                    return;
                }
                SourceContentViewController *page = addSourcePage(
                    rows.at(0), name, path, id, getSyntax(rowText(rows, 1), rowText(rows, 2)));
                if (page)
                    page->setSourceFile(path);
            });
    });
}

SourceContentViewController *VisualStudioViewController::addSourcePage(const QString &text,
    const QString &title, const QString &path, const QString &itemId,
    const SyntaxHighlight &syntax)
{
    SourceContentViewController *made = nullptr;
    guarded([&] {
        // The id and file are set before the page is added, so the page can be found by either at
        // once. Keyword highlighting waits until after the page is shown, and its timer is bound
        // to the page.
        auto *page = new SourceContentViewController;
        page->setSourceId(itemId);
        page->setSourceFile(path);
        addPage(page, title);
        page->setText(text);
        page->setSyntax(syntax);
        page->setVisualStudioViewController(this);
        const QPointer<SourceContentViewController> shown(page);
        QTimer::singleShot(Timing::msecs(0.1), page, [shown] {
            if (shown)
                shown->keywordHighlight();
        });
        made = page;
    });
    return made;
}

void VisualStudioViewController::saveCurrentDocument()
{
    guarded([&] {
        SourceContentViewController *page = currentSourcePage();
        if (!page || page->isDecompiled())
            return;
        const QString text = page->text();
        const QPointer<SourceContentViewController> saved(page);
        // The text is captured when the request is sent, and it is that text which markSaved
        // receives, not the page's text when the reply arrives.
        sendSingle(QStringLiteral("SaveFile"), { page->sourceId(), page->sourceFile(), text },
            [saved, text](const QStringList &rows) {
                MessageHelper::ShowMessage(rowText(rows, 0), false);
                if (saved)
                    saved->markSaved(text);
            });
    });
}

// --- builds -----------------------------------------------------------------

QString VisualStudioViewController::projectIdForBuild() const
{
    // The "Id" of the row selected at the current explorer level; it is empty with no explorer or
    // no selection.
    VisualStudioExplorerViewController *level = currentExplorer();
    if (!level)
        return QString();
    return textOf(level->selectedValue(Id));
}

void VisualStudioViewController::setupBuildView()
{
    // The build page is made once, is owned by this object, and is reused by every build; its
    // output is cleared at the start of each build.
    if (!m_buildViewController) {
        auto *page = new BuildOutputViewController(this);
        m_buildViewController = page;
        m_buildStatus = page->status();
    }
    if (m_buildStatus)
        m_buildStatus->clear();
}

void VisualStudioViewController::build(bool solution, const QString &action)
{
    guarded([&] {
        if (!m_solution)
            return;
        // A solution build sends an empty project id.
        const QString projectId = solution ? QString() : projectIdForBuild();
        setupBuildView();

        Listener *listener = Listener::singleton();
        const QPointer<QPlainTextEdit> status(m_buildStatus);
        // The previous handler's callback is emptied, so output from an earlier build cannot
        // overwrite this build's page.
        if (m_buildHandler)
            m_buildHandler->setDataReceived({});
        m_buildHandler
            = listener->addRequestHandler(buildStatusPath(), [status](const QString &text) {
                  if (!status)
                      return;
                  // The listener may call from another thread; the queued call runs the update in
                  // the editor's thread, and it checks again that the editor still exists.
                  QMetaObject::invokeMethod(
                      status.data(),
                      [status, text] {
                          if (status)
                              status->setPlainText(text);
                      },
                      Qt::QueuedConnection);
              });
        // A listener that failed to start is remembered, so the page can say so before the request
        // goes.
        const bool listening = listener->start();

        // The explorer goes first, so that the toolbar it gives back is then
        // set by the build page.
        hideExplorer();
        if (TabPage *page = pageOf(m_buildViewController)) {
            selectPage(page);
        } else {
            // A closed build tab took its page along: it comes back here.
            addPage(m_buildViewController, tr("Build"));
        }

        // Only the machine the build runs on may post its output, and it
        // posts to the address by which this device reaches its bridge; a
        // machine known by name is looked up first, so the request goes once
        // that address is known.
        const QUrl machine(BridgeCaller::configuration().urlBridge);
        const quint16 machinePort
            = quint16(machine.port(machine.scheme() == QLatin1String("https") ? 443 : 80));
        const QPointer<VisualStudioViewController> self(this);
        // The handler is held by value, so its URL can still be read after m_buildHandler is
        // replaced by a later build.
        const std::shared_ptr<RequestHandler> handler = m_buildHandler;
        listener->expectPeer(
            machine.host(), machinePort, [self, handler, projectId, action, listening] {
                if (!self)
                    return;
                guarded([&] {
                    // A URL whose host is "error" means no usable address was found. In that case,
                    // and when the listener is down, the build is still requested; only its output
                    // is missing.
                    const QString url = handler->getUrl();
                    // Output that cannot arrive is never shown as awaited: the
                    // page says so before the request goes.
                    if (!listening) {
                        self->m_buildStatus->setPlainText(
                            tr("The build output cannot be shown: the listener is not running."));
                    } else if (QUrl(url).host() == QLatin1String("error")) {
                        const QString message
                            = tr("This device has no network address the Visual Studio "
                                 "machine can reach: the build output cannot be shown.");
                        self->m_buildStatus->setPlainText(message);
                        MessageHelper::ShowMessage(message, false);
                    }
                    self->sendSingle(QStringLiteral("Build"), { projectId, url, action },
                        [](const QStringList &rows) {
                            MessageHelper::ShowMessage(rowText(rows, 0), false);
                        });
                });
            });
    });
}

// --- tabs -------------------------------------------------------------------

void VisualStudioViewController::deleteTab(TabPage *page)
{
    guarded([&] {
        // A modified source page asks first and is remembered as the pending tab, replacing any
        // earlier one. Other pages close at once.
        if (!m_multiTab || !page)
            return;
        auto *source = qobject_cast<SourceContentViewController *>(page->tabpageController());
        if (source && source->isModified()) {
            m_pendingTab = page;
            AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
                tr("%1 has changes that were not saved. Close it anyway?").arg(page->title()),
                this, DiscardTabTag);
            return;
        }
        m_multiTab->deletePage(page->index());
    });
}

void VisualStudioViewController::tabSelected(TabPage *page)
{
    guarded([&] { showHideToolbar(page ? page->tabpageController() : nullptr); });
}

void VisualStudioViewController::showHideToolbar(ViewController *controller)
{
    // A page that holds a stack is judged by its top screen.
    if (auto *stack = qobject_cast<NavigationViewController *>(controller))
        controller = stack->navigation()->topViewController();
    if (NavigationController *navigation = navigationController()) {
        const bool source = qobject_cast<SourceContentViewController *>(controller) != nullptr;
        // The toolbar shows only for a source page while the explorer pane is hidden.
        navigation->setToolbarHidden(!source || m_explorerVisible);
    }
    setScrollViewSize();
}

// --- leaving ------------------------------------------------------------------

void VisualStudioViewController::exitWorkspace()
{
    // Leaving waits for the answer about unsaved documents, and pops only when this screen is on
    // top of its stack.
    afterAskingToDiscard([this] {
        NavigationController *navigation = navigationController();
        if (navigation && navigation->topViewController() == this)
            navigation->pop(true);
    });
}
