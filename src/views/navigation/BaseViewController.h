#pragma once

#include "bridge/BridgeCallerProtocol.h"
#include "platform/AlertCenter.h"
#include "platform/MailComposeDelegate.h"
#include "views/navigation/OrietnationViewController.h"
#include "views/overlays/HudProtocol.h"
#include "views/overlays/SimplePopoverControllerDelegate.h"
#include "views/overlays/VyxPopoverControllerDelegate.h"
#include "views/widgets/ZuvKeyboardControlsDelegate.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class BaseDataController;
class FileBrowserProtocol;
class FileBrowserViewController;
class FormRoot;
class NavigationViewController;
class Parent;
class ProgressOverlay;
class QLineEdit;
class QWidget;
class ScreenData;
class SimplePopupViewController;
class ToolBar;
class VyxPopoverController;
class ZuvKeyboardControls;
struct QMetaObject;

// Turns a screen definition into a working screen: makes the data
// controller the definition names and the toolbars of its button sets,
// shows a counted progress overlay while bridge calls run on the screen's
// behalf and turns a failed transport into an "Error" alert, opens detail
// forms, shows popovers and popups (at most one arrow popover at a time),
// prepares the generic segue to a child screen (a new navigation node and
// the child's definition) and pops back to an ancestor screen; the keyboard
// bar walks its text fields while one of them is edited. Every
// entry point from the user interface is guarded: an exception shows its
// alert and the screen stays as far as it got.
//
// Owns its definition, its navigation node, its data controller, its
// toolbars and the popover and popup it shows (each deletes itself once
// closed, and the screen forgets it); the calling controller is not owned.
// The bridge hooks may be called from any thread (their work is done on the
// main thread, in the order of the calls); everything else is main thread
// only.
class BaseViewController : public OrietnationViewController,
                           public BridgeCallerProtocol,
                           public VyxPopoverControllerDelegate,
                           public SimplePopoverControllerDelegate,
                           public ZuvKeyboardControlsDelegate,
                           public MailComposeDelegate,
                           public HudProtocol
{
    Q_OBJECT
public:
    explicit BaseViewController(QObject *parent = nullptr);
    ~BaseViewController() override;

    // --- set before the view loads (segue preparation)
    ScreenData *screen() const;
    // Takes ownership.
    void setScreen(ScreenData *screen);
    Parent *parentNode() const { return m_parent.get(); }
    void setParentNode(std::unique_ptr<Parent> node);
    ViewController *callingViewController() const { return m_callingViewController; }
    void setCallingViewController(ViewController *controller);

    BaseDataController *dataController() const { return m_dataController.get(); }
    ToolBar *toolBar() const { return m_toolBar.get(); }
    ToolBar *toptoolBar() const { return m_toptoolBar.get(); }
    ProgressOverlay *HUD() const;
    quint64 hudCount() const { return m_hudCount; }
    bool refresh() const { return m_refresh; }
    void setRefresh(bool refresh) { m_refresh = refresh; }
    bool popFromTrelkPreview() const { return m_popFromTrelkPreview; }
    void setPopFromTrelkPreview(bool value) { m_popFromTrelkPreview = value; }

    // --- screen life
    virtual void initProperties();
    virtual void setBackGround();
    virtual void customViewWillAppear();
    // Load again at the next appearance.
    virtual void refreshView();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // --- bridge-call hooks: done at once on the main thread, queued to it
    // from other threads; always in the order they were called
    void requestStarted(const std::shared_ptr<BridgeRequest> &request) override;
    void requestCompleted(const std::shared_ptr<BridgeResponse> &response) override;
    void showHud() override;
    void hideHud() override;
    // Hides the overlay whatever the nesting.
    void forceHideHud();

    // --- detail forms. detailType is a QuickDetailViewController subclass
    // registered with QuickDetailViewController::registerForm(). Its
    // definition is built off the GUI thread (createFormWithTitle with a
    // title, else createForm); then, back on the main thread and while this
    // screen is still on top of its stack (or covered only by the levels of
    // a file dialog it opened), the controller the definition
    // names is made, gets this screen as its caller, becomes the data
    // controller's lastDetailViewController, loads `data` when given, and is
    // pushed (phone, or `push`) or shown in an arrow-less popover of its
    // popupContentSize with a done button (tablet). A form that cannot be
    // made shows the "Error" alert.
    void ShowDetail(const QVariant &data, const QMetaObject *detailType, const QString &title);
    void ShowDetail(
        const QVariant &data, const QMetaObject *detailType, const QString &title, bool push);

    // --- popovers and popups. Arrow directions: up 1, down 2, left 4,
    // right 8, any 15, no arrow 16. Showing an arrow popover first closes the
    // open popover and simple popup. The content is owned by the popover
    // once shown. Without an anchor the popover hangs from the point at the
    // middle of this screen's view, 20 points down the root view.
    void showPopupController(ViewController *content, const QSizeF &contentSize,
        int arrowDirection, QWidget *fromView, bool doneButton, int tint = 2, bool border = true);
    // A simple popup without arrow at `fromPoint`, (0, 0) meaning centred.
    // A simple popup still open closes at once first.
    void showSimplePopupcontroller(ViewController *content, const QSizeF &contentSize,
        const QPointF &fromPoint, bool withBorder);
    // Closes, animated, the open arrow popover and the open simple popup,
    // and forgets both.
    Q_INVOKABLE virtual void dismissPopup();
    VyxPopoverController *popupController() const;
    SimplePopupViewController *simplepopupController() const;
    // A popover or popup closed itself: the one held is forgotten.
    void popoverControllerDidDismissPopover(VyxPopoverController *popover) override;
    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController *popup) override;

    // --- file dialogs: the open (save false) or save dialog of the bridge
    // machine's files, of the Documents folder or of the cloud documents.
    // `defaultFileName` goes into the file-name field (a name pattern for the
    // remote kind), `type` tells the delegate's requests apart, `startupdir`
    // is the remote kind's first folder, `title` (or "Open"/"Save" when
    // empty) titles the dialog. The dialog reports to the delegate (a
    // QObject). Each launcher keeps its last dialog (remote and local share
    // one, the cloud has its own) and shows it again while the save flag and
    // the type are the same; otherwise it makes a new one. Pushed on a phone,
    // in a centred 400 x 800 popup with border elsewhere. Guarded.
    void showFileBrowser(bool save, const QString &defaultFileName, const QString &type,
        const QString &startupdir, const QString &title, FileBrowserProtocol *delegate);
    void showLocalFileBrowser(bool save, const QString &defaultFileName, const QString &type,
        const QString &startupdir, const QString &title, FileBrowserProtocol *delegate);
    void showCloudFileBrowser(bool save, const QString &defaultFileName, const QString &type,
        const QString &startupdir, const QString &title, FileBrowserProtocol *delegate);
    // The dialogs kept, while they live.
    FileBrowserViewController *fbViewcontroller() const;
    FileBrowserViewController *fbcloudViewController() const;

    // --- saving. Local: the data replace the file at the full path
    // atomically; a failed write shows the "Error" alert and nothing else.
    // Cloud: the data become the cloud document of that name; when the store
    // has finished, the completion runs first, then the "Error" alert or the
    // success report. The success report is "Successfully Saved." with Close
    // (0) and Open (1) for the alert delegate, tagged 1000 (local) or 1001
    // (cloud), or with viewOption false a plain information alert.
    void saveFile(const QString &fileName, const QByteArray &data, bool iCloud, bool viewOption,
        AlertViewDelegate *delegate, const std::function<void()> &completionHandler);
    // viewOption true, the data controller as alert delegate.
    void saveFile(const QString &fileName, const QByteArray &data, bool iCloud,
        const std::function<void()> &completionHandler);
    void saveDataToCloud(const QByteArray &data, const QString &fileName, bool viewOption,
        AlertViewDelegate *delegate, const std::function<void()> &completionHandler);
    static constexpr int LocalSaveTag = 1000;
    static constexpr int CloudSaveTag = 1001;
    // The success report of a save written elsewhere, as above.
    static void reportSaved(bool viewOption, AlertViewDelegate *delegate, int tag);

    // --- cloud store hooks, passed on to the data controller when it has them
    virtual void cloudStoreLoaded();
    virtual void cloudStoreUnloaded();

    // --- navigation
    void prepareForSegue(
        const QString &segue, ViewController *destination, QObject *sender) override;
    // Performs the segue to the screen of that identifier, whatever child
    // the definition names: the definition itself is left as it is. Answers
    // whether a screen was pushed.
    bool performSegueToScreen(const QString &segue, const QString &screenId, QObject *sender);
    // Pops back to the nearest screen of that identifier below this one on
    // the navigation stack; to the first screen for this screen's own
    // identifier or one that is not on the stack.
    void poptoscreen(const QString &screenId);
    bool isInNavigationStack(const ViewController *controller) const;
    // False while a screen pushed over this one covers it; otherwise true
    // exactly when this screen has left the stack.
    bool disappearedOnPop() const;
    // True when the widget lies in the navigation bar.
    bool isButtonInTopBar(const QWidget *button) const;

    // --- keyboard bar
    // The text fields (QLineEdit) and text views (QPlainTextEdit, QTextEdit)
    // the keyboard bar serves, in walking order; none in the base.
    virtual QList<QWidget *> getTextFields();
    // The bar of this screen's fields, docked at the bottom of its view; made
    // when the view loads and getTextFields() answers any, else null.
    ZuvKeyboardControls *keyboardControls() const;
    // Serves getTextFields() again, for a screen whose fields changed after
    // its view loaded; the bar is made on first need.
    void reloadKeyboardControls();
    // A field or text view of this screen took the keyboard: it becomes the
    // bar's active field when the bar serves it.
    virtual void textFieldDidBeginEditing(QLineEdit *textField);
    virtual void textViewDidBeginEditing(QWidget *textView);
    // The active field gives up the keyboard.
    void keyboardControlsDonePressed(ZuvKeyboardControls *controls) override;
    // The field the bar moved to takes the keyboard.
    void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field) override;

    // --- mail: a mail composed with this screen as delegate ended; the
    // composer screen closes, whatever the result.
    void mailComposeControllerDidFinishWithResult(
        MailComposer *controller, MailComposeResult result, const Error &error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

protected:
    // The screen the segue under way was asked to open
    // (performSegueToScreen); empty for the definition's own choice.
    QString segueScreen() const { return m_segueScreen; }

private:
    enum class FileDialogKind { Remote, Local, Cloud };
    // A kept dialog and, once it has been shown in a popup, the stack that
    // wraps it. Both are this screen's while no popup or stack holds them.
    struct FileDialogCache
    {
        QPointer<FileBrowserViewController> dialog;
        QPointer<NavigationViewController> navigation;
    };

    void showFileDialog(FileDialogKind kind, bool save, const QString &defaultFileName,
        const QString &type, const QString &startupdir, const QString &title,
        FileBrowserProtocol *delegate);
    void dropFileDialog(FileDialogCache &cache);
    void presentDetail(const std::shared_ptr<FormRoot> &root, const QVariant &data, bool push);
    void startHud();
    void completeHud(const std::shared_ptr<BridgeResponse> &response);
    void lockBars(bool locked);
    bool isOnTop() const;
    void runHook(const std::function<void()> &work);

    quint64 m_hudCount = 0;
    // Hook work queued and not yet done; while there is any, later hooks queue too.
    QAtomicInt m_queuedHooks;
    bool m_refresh = false;
    bool m_popFromTrelkPreview = false;
    std::unique_ptr<ScreenData> m_screen;
    std::unique_ptr<Parent> m_parent;
    std::unique_ptr<BaseDataController> m_dataController;
    QPointer<ProgressOverlay> m_hud;
    QPointer<ViewController> m_callingViewController;
    std::unique_ptr<ToolBar> m_toolBar;
    std::unique_ptr<ToolBar> m_toptoolBar;
    QPointer<VyxPopoverController> m_popupController;
    QPointer<SimplePopupViewController> m_simplepopupController;
    bool m_wasInStack = false;
    FileDialogCache m_fileDialog;
    FileDialogCache m_cloudFileDialog;
    QPointer<ZuvKeyboardControls> m_keyboardControls;
    QString m_segueScreen;
};
