/*
 * Base class for the app's screens. Loading builds a data controller from the screen record's
 * class and sets up its toolbars. A request counter drives a progress overlay and locks the shared
 * navigation bars while calls run, kept in call order across threads. It builds detail forms off
 * the GUI thread and shows them pushed or in a popover. It shows, caches and tears down file
 * dialogs, one cache for local and remote and one for cloud. It also saves files locally or to the
 * cloud, moves between screens and keeps keyboard controls over the screen's text fields.
 */
#include "views/navigation/BaseViewController.h"

#include "bridge/BridgeResponse.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/CloudDocumentStore.h"
#include "platform/DebugHelper.h"
#include "platform/SignalStack.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/forms/FormBinding.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/ToolBar.h"
#include "views/overlays/OverlayViewController.h"
#include "views/overlays/ProgressOverlay.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/viewers/MailComposeViewController.h"
#include "views/widgets/ZuvKeyboardControls.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace {

// False both for a missing bit manager and for one with no bits set.
bool hasAnyBit(const std::shared_ptr<BitManager> &bits)
{
    return bits && !bits->setBits().isEmpty();
}

// The success report of a save: Close and Open for the delegate, or a plain
// information alert.
// Whether the screen is on top of its stack, or only levels of a file
// dialog it opened stand above it: on a phone the dialog is pushed on the
// screen's own stack, and the file picked there may ask the screen for a
// form, which then goes over the dialog.
bool isTopOrUnderOwnFileDialog(const NavigationController *navigation, BaseViewController *screen)
{
    // The controller stack is copied, so the walk below sees one fixed snapshot.
    const QList<ViewController *> stack = navigation->viewControllers();
    // A screen that is not on the stack at all cannot take a form.
    const qsizetype at = stack.indexOf(screen);
    if (at < 0)
        return false;
    // Every controller above this screen must be a file dialog launched by it. For example, [A,
    // this, dialog from this] passes, but [A, this, B] fails.
    for (qsizetype above = at + 1; above < stack.size(); ++above) {
        const auto *dialog = qobject_cast<const FileBrowserViewController *>(stack.at(above));
        if (!dialog || dialog->launchingViewController() != screen)
            return false;
    }
    return true;
}

} // namespace

BaseViewController::BaseViewController(QObject *parent)
    : OrietnationViewController(parent)
{
}

BaseViewController::~BaseViewController()
{
    // The keyboard controls are parented to the view and may outlive this object, so they let go
    // of the fields first.
    if (m_keyboardControls)
        m_keyboardControls->clearTextFields();
    // The toolbars' buttons point at the data controller: they go first.
    m_toptoolBar.reset();
    m_toolBar.reset();
}

ScreenData *BaseViewController::screen() const
{
    return m_screen.get();
}

// Takes ownership of the record. Passing the one already held returns early, so reset() would not
// delete it.
void BaseViewController::setScreen(ScreenData *screen)
{
    if (screen == m_screen.get())
        return;
    // The record is detached from any QObject parent, so the unique_ptr is its only owner and it
    // is not deleted twice.
    if (screen)
        screen->setParent(nullptr);
    m_screen.reset(screen);
}

void BaseViewController::setParentNode(std::unique_ptr<Parent> node)
{
    // Replaces, and so deletes, any node held before.
    m_parent = std::move(node);
}

void BaseViewController::setCallingViewController(ViewController *controller)
{
    m_callingViewController = controller;
}

void BaseViewController::loadView()
{
    // Properties come before the base view load and the background after it, since the background
    // needs the loaded view.
    guarded([&] {
        initProperties();
        OrietnationViewController::loadView();
        setBackGround();
    });
    // If anything above threw before the view existed, a plain view is still loaded, so the screen
    // never stays without one.
    if (!isViewLoaded())
        OrietnationViewController::loadView();
}

void BaseViewController::initProperties()
{
    // Called on every view load. It resets the request count and drops any earlier data controller
    // before building a new one.
    m_hudCount = 0;
    m_dataController.reset();
    ScreenData *record = screen();
    // A record that names a class that cannot be resolved is only logged. The screen then runs
    // with no data controller.
    if (record && !record->dataControllerClass().isNull() && !record->dataController()) {
        // A class of a subsystem that has not registered yet: the screen
        // works without rows rather than not at all.
        DebugHelper::singleton()->logMessage(
            QStringLiteral("The screen %1 names the unknown data controller %2")
                .arg(record->id(), record->dataControllerClass().name()));
    }
    if (const QMetaObject *type = record ? record->dataController() : nullptr) {
        // Tries a constructor taking a QObject parent first, then a default one.
        QObject *instance = type->newInstance(Q_ARG(QObject *, nullptr));
        if (!instance)
            instance = type->newInstance();
        auto *controller = qobject_cast<BaseDataController *>(instance);
        // An object of the wrong type is deleted at once, so nothing leaks before the throw.
        if (!controller) {
            delete instance;
            throw Exception(QStringLiteral("ScreenException"),
                LocalizedStrings::DataControllerNotMade(
                    record->id(), QString::fromLatin1(type->className())));
        }
        m_dataController.reset(controller);
        m_dataController->setViewController(this);
    }
    // The bottom toolbar is always made, even with a null data controller. The top one is made
    // only when the record sets top bits.
    m_toolBar = std::make_unique<ToolBar>(m_dataController.get());
    m_toolBar->setButtonBits(record ? record->buttonBits() : nullptr);
    // Prefers the style of the application delegate and falls back to the global theme.
    setCurrentStyle(TrelkAppDelegate::ApplicationDelegate()
            ? TrelkAppDelegate::ApplicationDelegate()->currentStyle()
            : Theme::current());
    if (record && hasAnyBit(record->topButtonBits())) {
        m_toptoolBar = std::make_unique<ToolBar>(m_dataController.get());
        m_toptoolBar->setButtonBits(record->topButtonBits());
    }
}

void BaseViewController::setBackGround()
{
    QWidget *widget = isViewLoaded() ? view() : nullptr;
    // Without a loaded view or any theme, the background is left as it is.
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    if (!widget || !theme)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, theme->BackColor());
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void BaseViewController::viewDidLoad()
{
    guarded([&] { OrietnationViewController::viewDidLoad(); });
    // Stands in for the text fields' delegate: a field of this screen that
    // takes the keyboard has begun editing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isViewLoaded() || !view()->isAncestorOf(now))
            return;
        guarded([&] {
            if (auto *field = qobject_cast<QLineEdit *>(now))
                textFieldDidBeginEditing(field);
            else if (ZuvKeyboardControls::isTextView(now))
                textViewDidBeginEditing(now);
        });
    });
    // Built after the base viewDidLoad, so that subclasses' text fields exist when getTextFields
    // is asked.
    guarded([&] { reloadKeyboardControls(); });
}

void BaseViewController::viewWillAppear(bool animated)
{
    guarded([&] {
        OrietnationViewController::viewWillAppear(animated);
        // Remembered for disappearedOnPop, for when the screen is no longer in a navigation.
        m_wasInStack = true;
        // The bars belong to the screen on top: a call still running here
        // takes them again.
        if (m_hudCount > 0)
            lockBars(true);
        customViewWillAppear();
    });
}

void BaseViewController::customViewWillAppear()
{
    // Three cases. With no toolbar, the navigation's bar is hidden. With no items yet, the toolbar
    // builds them. With items but a hidden bar, the bar is shown again.
    NavigationController *navigation = navigationController();
    if (!m_toolBar) {
        if (navigation)
            navigation->setToolbarHidden(true, false);
    } else if (toolbarItems().isEmpty()) {
        m_toolBar->ShowToolBar(this);
    } else if (navigation && navigation->isToolbarHidden()) {
        // The QPointer lets a delayed show do nothing if the navigation is deleted before the
        // timer fires.
        QPointer<NavigationController> bar(navigation);
        auto show = [bar] {
            if (!bar)
                return;
            bar->setToolbarHidden(false, false);
            if (Theme *theme = Theme::current())
                theme->applyiOS7StyleForToolbar(bar->toolbar());
        };
        // Right after returning from a preview, the bar is shown 0.75 seconds late, not at once.
        if (m_popFromTrelkPreview)
            QTimer::singleShot(Timing::msecs(0.75), this, show);
        else
            show();
        // The preview flag counts for one appearance only.
        m_popFromTrelkPreview = false;
    }
    if (m_toptoolBar)
        m_toptoolBar->showTopBar(this);
}

void BaseViewController::viewWillDisappear(bool animated)
{
    // A screen that leaves while its call runs hands the bars to the screen
    // that comes on top; once it is off the stack, its reply can no longer
    // free them.
    if (m_hudCount > 0)
        lockBars(false);
    guarded([&] { OrietnationViewController::viewWillDisappear(animated); });
}

void BaseViewController::refreshView()
{
    // Only sets the flag; this method reloads nothing itself.
    m_refresh = true;
}

void BaseViewController::requestStarted(const std::shared_ptr<BridgeRequest> &)
{
    runHook([this] { startHud(); });
}

void BaseViewController::requestCompleted(const std::shared_ptr<BridgeResponse> &response)
{
    // The response is captured by value, so a queued hook still holds it when it runs.
    runHook([this, response] { guarded([&] { completeHud(response); }); });
}

void BaseViewController::showHud()
{
    // A manual show counts like a request, and needs one matching hide.
    requestStarted(nullptr);
}

void BaseViewController::hideHud()
{
    // A null response counts the request down without any error check.
    requestCompleted(nullptr);
}

void BaseViewController::forceHideHud()
{
    runHook([this] {
        // With nothing running there is nothing to hide.
        if (m_hudCount == 0)
            return;
        // Setting the count to 1 makes the single completeHud below reach zero, so the overlay
        // hides and the bars unlock however many calls were pending.
        m_hudCount = 1;
        guarded([&] { completeHud(nullptr); });
    });
}

void BaseViewController::runHook(const std::function<void()> &work)
{
    // On the main thread, with nothing queued before it, the work is done at
    // once: the bridge client calls requestCompleted just before the
    // response handler, so the bars are free again by the time the handler
    // shows the rows. From other threads it is queued, in order.
    if (QThread::currentThread() == thread() && m_queuedHooks.loadAcquire() == 0) {
        work();
        return;
    }
    // The count is raised before posting and lowered as the queued work begins, so it covers
    // exactly the hooks still waiting.
    m_queuedHooks.ref();
    QMetaObject::invokeMethod(
        this,
        [this, work] {
            m_queuedHooks.deref();
            work();
        },
        Qt::QueuedConnection);
}

void BaseViewController::startHud()
{
    // Only the first of nested calls shows the overlay and locks the bars. With two requests the
    // count is 2, and the overlay hides only after both complete.
    if (m_hudCount == 0 && isViewLoaded()) {
        // The overlay is made once, lazily, over the view, and reused for later calls.
        if (!m_hud) {
            const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
            m_hud = new ProgressOverlay(view(), theme ? theme->imageColor() : QColor(Qt::gray));
        }
        m_hud->showOverHost();
        // The bars are shared, so they are locked only when this screen is the one on top.
        if (isOnTop())
            lockBars(true);
    }
    // Counted even when the view is not loaded yet, so completions still pair with starts.
    ++m_hudCount;
}

void BaseViewController::completeHud(const std::shared_ptr<BridgeResponse> &response)
{
    // The count never drops below zero, so extra completions are ignored.
    if (m_hudCount > 0) {
        --m_hudCount;
        if (m_hudCount == 0) {
            if (isOnTop())
                lockBars(false);
            if (m_hud)
                m_hud->hideFromHost();
        }
    }
    // A reply the client could not read has been shown already.
    if (response && response->error().isValid() && !response->errorShown())
        MessageHelper::throwIfError(response->error());
}

// The navigation's bars are shared by its screens and follow the one on top.
bool BaseViewController::isOnTop() const
{
    NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

void BaseViewController::lockBars(bool locked)
{
    if (NavigationController *navigation = navigationController()) {
        // Both the navigation bar and the toolbar follow the lock together.
        navigation->navigationBar()->setEnabled(!locked);
        navigation->toolbar()->setEnabled(!locked);
    }
}

void BaseViewController::ShowDetail(
    const QVariant &data, const QMetaObject *detailType, const QString &title)
{
    // The short form shows the form in a popover on larger screens and never forces a push.
    ShowDetail(data, detailType, title, false);
}

void BaseViewController::ShowDetail(
    const QVariant &data, const QMetaObject *detailType, const QString &title, bool push)
{
    guarded([&] {
        // Without a form type nothing is built, and the failure goes through the guard.
        if (!detailType) {
            throw Exception(QStringLiteral("FormException"),
                LocalizedStrings::FormNotShown(LocalizedStrings::Detail()));
        }
        struct Built
        {
            std::shared_ptr<FormRoot> root;
            std::exception_ptr failure;
        };
        // The definition may make synchronous bridge calls: off the GUI
        // thread, touching nothing of this screen, on the forms' own threads.
        QFuture<Built> future
            = QtConcurrent::run(QuickDetailViewController::buildPool(), [detailType, title] {
                  // Each worker thread gets its own signal stack before the definition runs.
                  SignalStack::installForCurrentThread();
                  Built built;
                  // Any exception is caught on the worker and carried in the result, then rethrown
                  // on the GUI thread inside the guard.
                  try {
                      built.root = QuickDetailViewController::buildRoot(detailType, title);
                  } catch (...) {
                      built.failure = std::current_exception();
                  }
                  return built;
              });
        // The row is normalized, and its object taken, on the GUI thread before the worker result
        // arrives.
        const QVariant row = FormBinding::normalized(data);
        // The QPointer becomes null if the row's object is deleted while the form is built.
        const QPointer<QObject> rowObject = FormBinding::objectOf(row);
        const QString className = QString::fromLatin1(detailType->className());
        // Owned by this screen: closing the screen drops the continuation.
        auto *watcher = new QFutureWatcher<Built>(this);
        connect(watcher, &QFutureWatcher<Built>::finished, this,
            [this, watcher, row, rowObject, className, push] {
                // Deleted later, not at once, because this slot is running from the watcher's own
                // signal.
                watcher->deleteLater();
                const Built built = watcher->result();
                guarded([&] {
                    if (built.failure)
                        std::rethrow_exception(built.failure);
                    NavigationController *navigation = navigationController();
                    // Closed or covered while the definition was built, or
                    // the record went away: the form has nowhere to go.
                    if (!navigation || !isTopOrUnderOwnFileDialog(navigation, this)
                        || (FormBinding::objectOf(row) && !rowObject))
                        return;
                    // A build that neither threw nor gave a root is reported with the form's class
                    // name.
                    if (!built.root) {
                        throw Exception(QStringLiteral("FormException"),
                            LocalizedStrings::FormNotShown(className));
                    }
                    presentDetail(built.root, row, push);
                });
            });
        watcher->setFuture(future);
    });
}

void BaseViewController::presentDetail(
    const std::shared_ptr<FormRoot> &root, const QVariant &data, bool push)
{
    // The unique_ptr owns the form until it is handed to the stack or the popover. A throw before
    // that deletes it.
    std::unique_ptr<QuickDetailViewController> form(
        QuickDetailViewController::controllerForRoot(root));
    form->setParent(this);
    form->setCallingViewController(this);
    // The data controller is told which form it opened last.
    if (m_dataController)
        m_dataController->setLastDetailViewController(form.get());
    // An invalid row leaves the form unloaded.
    if (data.isValid())
        form->loadData(data);
    // A phone, or an explicit push, shows the form on the navigation stack. Elsewhere it is shown
    // in a popover.
    if (DeviceHelper::isIPHONE() || push) {
        form->setShownInPopover(false);
        navigationController()->push(form.release(), true);
        return;
    }
    form->setShownInPopover(true);
    QuickDetailViewController *shown = form.release();
    showPopupController(shown, shown->popupContentSize(), 16, nullptr, true);
}

void BaseViewController::showPopupController(ViewController *content, const QSizeF &contentSize,
    int arrowDirection, QWidget *fromView, bool doneButton, int tint, bool border)
{
    // Only one popover at a time: any earlier popup of either kind is dismissed first.
    dismissPopup();
    auto *popover = new VyxPopoverController(content, this, doneButton, this);
    m_popupController = popover;
    popover->setBorder(border);
    popover->setContentSize(contentSize);
    popover->setArrowDirection(arrowDirection);
    popover->setTint(tint);
    // A source view anchors the popover. Otherwise it points down from 20 pixels below the root's
    // top.
    if (fromView) {
        popover->presentPopoverFromView(fromView);
        return;
    }
    QWidget *root = OverlayViewController::rootView();
    // By default the point is the root's horizontal centre. A 1000-wide root gives x 500.
    double x = root ? root->width() / 2.0 : 0;
    // When this screen's view shares the root's window, the point moves to the centre of this
    // view, mapped into root coordinates.
    if (root && isViewLoaded() && view()->window() == root->window()) {
        QWidget *window = root->window();
        x = root->mapFrom(window, view()->mapTo(window, view()->rect().center())).x();
    }
    popover->presentPopoverFromPoint(QPointF(x, 20));
}

void BaseViewController::showSimplePopupcontroller(
    ViewController *content, const QSizeF &contentSize, const QPointF &fromPoint, bool withBorder)
{
    // The popup held so far would stay on screen out of reach of
    // dismissPopup: it goes first.
    if (SimplePopupViewController *earlier = m_simplepopupController) {
        // The member is cleared before dismissing, so the dismissal callback does not find it
        // still set.
        m_simplepopupController = nullptr;
        earlier->dismissPopover();
    }
    auto *popup = new SimplePopupViewController(content, contentSize, withBorder, this);
    // This screen becomes the delegate, so it hears of the dismissal and can keep a cached file
    // dialog.
    popup->setDelegate(this);
    m_simplepopupController = popup;
    popup->presentPopoverFromPoint(fromPoint);
}

void BaseViewController::dismissPopup()
{
    if (VyxPopoverController *popover = m_popupController) {
        // Cleared before dismissing, so the delegate callback sees a different pointer and leaves
        // the members alone.
        m_popupController = nullptr;
        popover->dismissPopoverAnimated(true);
    }
    if (SimplePopupViewController *popup = m_simplepopupController) {
        m_simplepopupController = nullptr;
        popup->dismissPopoverAnimated(true);
    }
}

VyxPopoverController *BaseViewController::popupController() const
{
    return m_popupController;
}

SimplePopupViewController *BaseViewController::simplepopupController() const
{
    return m_simplepopupController;
}

void BaseViewController::popoverControllerDidDismissPopover(VyxPopoverController *popover)
{
    // Only forgets the popover it holds. A dismissal of an older one changes nothing.
    if (popover == m_popupController)
        m_popupController = nullptr;
}

void BaseViewController::SimplePopoverControllerDidDismissPopover(SimplePopupViewController *popup)
{
    // A kept file dialog outlives its popup, to be shown again.
    ViewController *content = popup ? popup->contentViewController() : nullptr;
    if (content
        && (content == m_fileDialog.navigation || content == m_cloudFileDialog.navigation)) {
        // The kept dialog is taken back out of the popup and parented to this screen, so deleting
        // the popup does not delete it.
        popup->takeContentViewController();
        content->setParent(this);
    }
    // Cleared only when it is the current popup; an earlier one's dismissal is ignored.
    if (popup == m_simplepopupController)
        m_simplepopupController = nullptr;
}

void BaseViewController::showFileBrowser(bool save, const QString &defaultFileName,
    const QString &type, const QString &startupdir, const QString &title,
    FileBrowserProtocol *delegate)
{
    guarded([&] {
        // Remote and local dialogs share one cache, and cloud has its own. Switching between
        // remote and local rebuilds the dialog.
        showFileDialog(
            FileDialogKind::Remote, save, defaultFileName, type, startupdir, title, delegate);
    });
}

void BaseViewController::showLocalFileBrowser(bool save, const QString &defaultFileName,
    const QString &type, const QString &startupdir, const QString &title,
    FileBrowserProtocol *delegate)
{
    guarded([&] {
        showFileDialog(
            FileDialogKind::Local, save, defaultFileName, type, startupdir, title, delegate);
    });
}

void BaseViewController::showCloudFileBrowser(bool save, const QString &defaultFileName,
    const QString &type, const QString &startupdir, const QString &title,
    FileBrowserProtocol *delegate)
{
    guarded([&] {
        showFileDialog(
            FileDialogKind::Cloud, save, defaultFileName, type, startupdir, title, delegate);
    });
}

FileBrowserViewController *BaseViewController::fbViewcontroller() const
{
    return m_fileDialog.dialog;
}

FileBrowserViewController *BaseViewController::fbcloudViewController() const
{
    return m_cloudFileDialog.dialog;
}

void BaseViewController::dropFileDialog(FileDialogCache &cache)
{
    // What a popup or a navigation stack holds is theirs to delete.
    if (NavigationViewController *navigation = cache.navigation) {
        // The navigation wrapper is deleted only while this screen is still its parent. A popup or
        // stack that took it deletes it itself.
        if (navigation->parent() == this)
            delete navigation;
    } else if (FileBrowserViewController *dialog = cache.dialog) {
        // With no wrapper, the dialog stops pointing back here, and is deleted only if this screen
        // still owns it.
        dialog->setKeeper(nullptr);
        if (dialog->parent() == this)
            delete dialog;
    }
    // Both are cleared either way, so the next show builds afresh.
    cache.dialog = nullptr;
    cache.navigation = nullptr;
}

void BaseViewController::showFileDialog(FileDialogKind kind, bool save,
    const QString &defaultFileName, const QString &type, const QString &startupdir,
    const QString &title, FileBrowserProtocol *delegate)
{
    FileDialogCache &cache = kind == FileDialogKind::Cloud ? m_cloudFileDialog : m_fileDialog;
    const QString screenId = kind == FileDialogKind::Remote ? SCREEN_REMOTE_FILE_BROWSER
        : kind == FileDialogKind::Local                     ? SCREEN_FILE_BROWSER
                                                            : SCREEN_CLOUD_FILE_BROWSER_ID;
    FileBrowserViewController *dialog = cache.dialog;
    // A cached dialog is reused only for the same screen id, save mode and type. For example, a
    // local open dialog asked for a local save is dropped and rebuilt.
    const bool reuse = dialog && dialog->screen() && dialog->screen()->id() == screenId
        && dialog->saveDialog() == save && dialog->type() == type;
    if (!reuse) {
        dropFileDialog(cache);
        const QString scene = QStringLiteral("FileBrowserViewController");
        std::unique_ptr<ViewController> made(
            Storyboard::instantiateViewControllerWithIdentifier(scene));
        dialog = qobject_cast<FileBrowserViewController *>(made.get());
        if (!dialog)
            throw Exception(
                QStringLiteral("ScreenException"), LocalizedStrings::UnknownScene(scene));
        made.release();
        dialog->setParent(this);
        // The record is made with no parent node and handed to the dialog, which owns it.
        BridgeScreenData *record = BridgeScreenFactory::GetScreen(screenId, nullptr);
        record->setTitle(title);
        dialog->setScreen(record);
        dialog->setSaveDialog(save);
        dialog->setDefaultFileName(defaultFileName);
        dialog->setType(type);
        dialog->setStartupDir(startupdir);
        dialog->setLaunchingViewController(this);
        // Pushed on a phone, it comes back here when popped: this screen
        // shows it again, with its typed name and listing.
        dialog->setKeeper(this);
        cache.dialog = dialog;
    }
    // The delegate is set on every show, also on a reused dialog.
    dialog->setFileBrowserDelegate(delegate);
    if (DeviceHelper::isIPHONE()) {
        NavigationController *navigation = navigationController();
        if (!navigation)
            throw Exception(
                QStringLiteral("ScreenException"), LocalizedStrings::NoNavigationStack(screenId));
        navigation->push(dialog, true);
        return;
    }
    // On larger screens the dialog is wrapped in a navigation once and kept. It is shown as a 400
    // by 800 bordered popup from the point 0,0.
    if (!cache.navigation)
        cache.navigation = new NavigationViewController(dialog, this);
    showSimplePopupcontroller(cache.navigation, QSizeF(400, 800), QPointF(0, 0), true);
}

void BaseViewController::reportSaved(bool viewOption, AlertViewDelegate *delegate, int tag)
{
    // Without the view option only a plain message appears. With it, an alert offers Close and
    // Open, and the tag tells local saves from cloud ones.
    if (!viewOption) {
        MessageHelper::ShowMessage(LocalizedStrings::SaveSuccess(), false);
        return;
    }
    AlertCenter::instance()->show(LocalizedStrings::Information(), LocalizedStrings::SaveSuccess(),
        { LocalizedStrings::Close(), LocalizedStrings::Open() }, tag, delegate,
        dynamic_cast<QObject *>(delegate));
}

void BaseViewController::saveFile(const QString &fileName, const QByteArray &data, bool iCloud,
    bool viewOption, AlertViewDelegate *delegate, const std::function<void()> &completionHandler)
{
    if (iCloud) {
        saveDataToCloud(data, fileName, viewOption, delegate, completionHandler);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file.
    QSaveFile file(fileName);
    // A write that returns fewer bytes than the data holds counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        MessageHelper::ShowError(
            Error(QStringLiteral("QSaveFile"), int(file.error()), file.errorString()));
        return;
    }
    reportSaved(viewOption, delegate, LocalSaveTag);
}

void BaseViewController::saveFile(const QString &fileName, const QByteArray &data, bool iCloud,
    const std::function<void()> &completionHandler)
{
    // Uses the data controller as the alert delegate; the cast is null if it does not implement
    // the delegate.
    saveFile(fileName, data, iCloud, true, dynamic_cast<AlertViewDelegate *>(dataController()),
        completionHandler);
}

void BaseViewController::saveDataToCloud(const QByteArray &data, const QString &fileName,
    bool viewOption, AlertViewDelegate *delegate, const std::function<void()> &completionHandler)
{
    // The store answers later: a delegate gone by then gets no alert.
    QPointer<QObject> delegateObject = dynamic_cast<QObject *>(delegate);
    const bool guardedDelegate = delegateObject != nullptr;
    CloudDocumentStore::sharedInstance()->saveAndCloseDocument(
        fileName, data, [=](const Error &error) {
            // The completion handler runs first, on both success and failure, under its own guard.
            if (completionHandler)
                guarded(completionHandler);
            if (error) {
                MessageHelper::ShowError(error);
                return;
            }
            reportSaved(
                viewOption, guardedDelegate && !delegateObject ? nullptr : delegate, CloudSaveTag);
        });
}

void BaseViewController::cloudStoreLoaded()
{
    if (m_dataController)
        DataControllerPtotocol::invoke(m_dataController.get(), "cloudStoreLoaded");
}

void BaseViewController::cloudStoreUnloaded()
{
    if (m_dataController)
        DataControllerPtotocol::invoke(m_dataController.get(), "cloudStoreUnloaded");
}

void BaseViewController::prepareForSegue(const QString &, ViewController *destination, QObject *)
{
    auto *child = qobject_cast<BaseViewController *>(destination);
    // Only screens of this class get a node, a caller and a screen record.
    if (!child)
        return;
    auto node = std::make_unique<Parent>();
    // The new node chains to this screen's own node and carries its record and data controller.
    node->setParentNode(m_parent.get());
    node->setScreen(screen());
    node->setDataController(m_dataController.get());
    Parent *nodePtr = node.get();
    child->setParentNode(std::move(node));
    child->setCallingViewController(this);
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // A screen id given to performSegueToScreen overrides the record's child screen.
    QString childId = m_segueScreen;
    if (childId.isEmpty() && screen())
        childId = screen()->childscreen();
    // Without an application delegate the child gets no record.
    child->setScreen(delegate ? delegate->GetScreen(childId, nodePtr) : nullptr);
}

bool BaseViewController::performSegueToScreen(
    const QString &segue, const QString &screenId, QObject *sender)
{
    // For this one segue, also when it throws or opens another on its way.
    const QString previous = std::exchange(m_segueScreen, screenId);
    // The scope guard restores the earlier id even if the segue throws, so nested segues each see
    // their own id.
    auto restore = qScopeGuard([this, previous] { m_segueScreen = previous; });
    return performSegue(segue, sender);
}

void BaseViewController::poptoscreen(const QString &screenId)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    const int self = stack.indexOf(this);
    // An empty id, no record, this screen's own id, or a screen not on the stack all pop to the
    // root.
    if (screenId.isEmpty() || !screen() || screenId == screen()->id() || self < 0) {
        navigation->popToRoot(true);
        return;
    }
    // The chain of nodes and the stack part ways whenever a screen was
    // pushed without a node (a form, a preview): look on the stack itself.
    for (int i = self - 1; i >= 0; --i) {
        auto *candidate = qobject_cast<BaseViewController *>(stack.at(i));
        if (candidate && candidate->screen() && candidate->screen()->id() == screenId) {
            navigation->popTo(candidate, true);
            return;
        }
    }
    // No matching screen below means the root.
    navigation->popToRoot(true);
}

bool BaseViewController::isInNavigationStack(const ViewController *controller) const
{
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // Checks the stack of the application's current screen, not this screen's own navigation.
    auto *current
        = qobject_cast<ViewController *>(delegate ? delegate->currentViewController() : nullptr);
    NavigationController *navigation = current ? current->navigationController() : nullptr;
    return navigation && navigation->contains(controller);
}

bool BaseViewController::disappearedOnPop() const
{
    NavigationController *navigation = navigationController();
    if (navigation) {
        const QList<ViewController *> stack = navigation->viewControllers();
        // Second from the top means a screen was pushed over this one, so it was covered, not
        // popped. For example, [A, this, B] gives false and [A] gives true.
        if (stack.size() >= 2 && stack.at(stack.size() - 2) == this)
            return false;
        return !stack.contains(const_cast<BaseViewController *>(this));
    }
    // Without a navigation, a screen that ever appeared counts as having been popped.
    return m_wasInStack;
}

bool BaseViewController::isButtonInTopBar(const QWidget *button) const
{
    NavigationController *navigation = navigationController();
    return navigation && button && navigation->navigationBar()->isAncestorOf(button);
}

QList<QWidget *> BaseViewController::getTextFields()
{
    // Subclasses return their fields; with none, no keyboard controls are created.
    return {};
}

ZuvKeyboardControls *BaseViewController::keyboardControls() const
{
    return m_keyboardControls;
}

void BaseViewController::reloadKeyboardControls()
{
    const QList<QWidget *> fields = getTextFields();
    // The controls are made lazily, only when there are fields and a loaded view. Once made, they
    // are reloaded even with an empty list.
    if (!m_keyboardControls) {
        if (fields.isEmpty() || !isViewLoaded())
            return;
        m_keyboardControls = new ZuvKeyboardControls(view());
        m_keyboardControls->setDelegate(this);
    }
    m_keyboardControls->setTextFields(fields);
    m_keyboardControls->reloadTextFields();
}

void BaseViewController::textFieldDidBeginEditing(QLineEdit *textField)
{
    // Only fields the controls know become the active field.
    if (m_keyboardControls && m_keyboardControls->textFields().contains(textField))
        m_keyboardControls->setActiveTextField(textField);
}

void BaseViewController::textViewDidBeginEditing(QWidget *textView)
{
    if (m_keyboardControls && m_keyboardControls->textFields().contains(textView))
        m_keyboardControls->setActiveTextField(textView);
}

void BaseViewController::keyboardControlsDonePressed(ZuvKeyboardControls *controls)
{
    // Done ends editing by taking focus from the active field.
    if (QWidget *field = controls ? controls->activeTextField() : nullptr)
        field->clearFocus();
}

void BaseViewController::keyboardControlsPreviousNextPressed(
    ZuvKeyboardControls *, int, QWidget *field)
{
    // The field the controls chose takes focus as a tab move.
    if (field)
        field->setFocus(Qt::TabFocusReason);
}

ProgressOverlay *BaseViewController::HUD() const
{
    return m_hud;
}

void BaseViewController::mailComposeControllerDidFinishWithResult(
    MailComposer *controller, MailComposeResult, const Error &)
{
    // The composer is dismissed whatever the result or error.
    MailComposeViewController::dismissComposer(controller, true);
}
