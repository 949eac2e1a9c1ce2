#pragma once

#include "platform/MailComposeDelegate.h"
#include "views/navigation/OrietnationViewController.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

#include <functional>

// The in-app browser: one address in a web view, with back, forward, reload
// (stop while loading) and an action menu (copy the link, open it in the
// desktop's browser or in Chrome, mail it). On a phone the buttons fill the
// bottom toolbar while the browser shows; on a tablet they sit on the
// navigation bar. The title follows the page's. It must stand in a
// navigation controller (the modal browser provides one); outside one it
// shows the page without buttons.
//
// Owned by the navigation controller it is pushed on; main thread only.
class WynWebViewController : public OrietnationViewController, public MailComposeDelegate
{
    Q_OBJECT
public:
    // The entries of the action menu, as bits of availableActions.
    enum Action : unsigned {
        OpenInSafari = 1,
        MailLink = 2,
        CopyLink = 4,
        OpenInChrome = 8,
    };

    // initWithAddress: the address as the user would type it.
    Q_INVOKABLE explicit WynWebViewController(
        const QString &address = QString(), QObject *parent = nullptr);
    // initWithURL: the actions Safari, mail and Chrome (11).
    explicit WynWebViewController(const QUrl &url, QObject *parent = nullptr);
    ~WynWebViewController() override;

    QUrl URL() const { return m_url; }
    unsigned availableActions() const { return m_availableActions; }
    void setAvailableActions(unsigned actions) { m_availableActions = actions; }

    QWebEngineView *mainWebView() const { return m_webView; }
    // The address now shown (the web view's, else the one given).
    QUrl currentURL() const;
    bool isLoading() const { return m_loading; }

    void loadURL(const QUrl &url);
    // Enables back and forward by the history, shows stop or reload, and
    // lays the buttons out for the device.
    void updateToolbarItems();

    QAction *backBarButtonItem();
    QAction *forwardBarButtonItem();
    QAction *refreshBarButtonItem();
    QAction *stopBarButtonItem();
    QAction *actionBarButtonItem();
    // The buttons and spacers as last laid out, in the order they were laid
    // out (on a tablet the navigation bar shows them from the right edge
    // inwards).
    QList<QAction *> barItems() const { return m_items; }

    void goBackClicked();
    void goForwardClicked();
    void reloadClicked();
    void stopClicked();
    // Shows the action menu unless it is already up.
    void actionButtonClicked();
    // Closes the modal presentation the browser sits in.
    void doneButtonClicked();
    // The action menu on show, or null.
    QMenu *pageActionSheet() const { return m_actionSheet; }
    // Runs one entry of the action menu (an Action value; 0 is Cancel).
    void actionSheetClicked(unsigned action);

    // Where Chrome is installed, or empty: the first of the usual names of
    // Chrome (and of Chromium) found on the PATH, unless a test chose one.
    static QString chromeBrowser();
    static void setChromeBrowser(const std::optional<QString> &program);
    // Starts a program detached with arguments (a test records instead).
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    static void setLauncher(Launcher launcher);

    // The script that gives pages the device's width as their viewport.
    static QString viewportScript();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void mailComposeControllerDidFinishWithResult(
        MailComposer *controller, MailComposeResult result, const Error &error) override;

signals:
    // A navigation ended (ok false when it failed).
    void loadFinished(bool ok);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QObject *itemHolder();
    QAction *makeItem(
        const QString &text, const QString &image, void (WynWebViewController::*slot)());
    void setActivity(bool on);

    QUrl m_url;
    unsigned m_availableActions = OpenInSafari | MailLink | OpenInChrome;
    QPointer<QWebEngineView> m_webView;
    QPointer<QAction> m_back;
    QPointer<QAction> m_forward;
    QPointer<QAction> m_refresh;
    QPointer<QAction> m_stop;
    QPointer<QAction> m_action;
    QPointer<QMenu> m_actionSheet;
    QPointer<QObject> m_itemHolder;
    QList<QAction *> m_spaces;
    QList<QAction *> m_items;
    bool m_loading = false;
};
