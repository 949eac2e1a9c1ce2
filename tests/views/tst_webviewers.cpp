// The in-app browser, the modal browser, the bare page and the video page,
// on pages this test serves on 127.0.0.1.
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/AlertCenter.h"
#include "platform/MailComposer.h"
#include "platform/Timing.h"
#include "platform/WebEngineSandbox.h"
#include "screens/ClassRegistry.h"
#include "views/navigation/ModalPresenter.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ToolBar.h"
#include "views/viewers/WebViewController.h"
#include "views/viewers/WebViews.h"
#include "views/viewers/WynModalWebViewController.h"
#include "views/viewers/WynWebViewController.h"
#include "views/viewers/YoutubeViewController.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>

// Two linked pages, and one that answers only when the test lets it.
class PageServer : public QObject
{
    Q_OBJECT
public:
    // Port 0 makes the server take any free port on the loopback address. url() reads it back, so
    // addresses are only right once listening has succeeded.
    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // Each held request is answered with the first page, so a test can end a load it kept pending.
    void releaseSlow()
    {
        for (QTcpSocket *socket : std::as_const(m_held))
            answer(socket, QStringLiteral("/first"));
        m_held.clear();
    }

    // The path of every request served, in the order received. It is never cleared, so counts
    // cover every request made since the server was created.
    QStringList requested;

private:
    void accept()
    {
        // Takes every pending connection at once, since one signal can stand for several
        // connections.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray request = socket->readAll();
                // The request line is "METHOD PATH VERSION", so the second word split on spaces is
                // the path. value gives an empty path when it is missing.
                const QString path = QString::fromLatin1(request.split(' ').value(1));
                requested.append(path);
                // A request for /slow is held unanswered, which keeps the browser loading until
                // releaseSlow.
                if (path == QLatin1String("/slow"))
                    m_held.append(socket);
                else
                    answer(socket, path);
            });
        }
    }

    // /first links to /second through a 300 by 200 block at the page's top left corner. Any other
    // path gets status 404.
    static void answer(QTcpSocket *socket, const QString &path)
    {
        QByteArray body;
        int status = 200;
        if (path == QLatin1String("/first")) {
            body = "<html><head><title>First page</title></head><body style='margin:0'>"
                   "<a id='next' href='/second' style='display:block;margin:0;width:300px;"
                   "height:200px'>Second</a></body></html>";
        } else if (path == QLatin1String("/second")) {
            body = "<html><head><title>Second page</title></head><body>Second</body></html>";
        } else {
            status = 404;
            body = "<html><head><title>Not found</title></head></html>";
        }
        // Content-Length counts the body's bytes, and "Connection: close" matches the disconnect
        // that follows.
        socket->write("HTTP/1.1 " + QByteArray::number(status)
            + " OK\r\n"
              "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
              "Content-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    // Guarded pointers, so a socket that has been deleted meanwhile reads as null.
    QList<QPointer<QTcpSocket>> m_held;
};

// Stands in for the desktop's browser.
class DesktopBrowser : public QObject
{
    Q_OBJECT
public:
    // Every address the desktop would have opened, in order.
    QList<QUrl> opened;
public slots:
    // A slot, since QDesktopServices calls the handler by its method name.
    void open(const QUrl &url) { opened.append(url); }
};

// m_server starts listening when the test object is built, so its port is known for every test.
class TestWebViewers : public QObject
{
    Q_OBJECT

    // Made by name, as the Bridges screen makes it for an address.
    WynWebViewController *openBrowser(const QUrl &url)
    {
        // Built through the class registry with an address string and a null parent. newInstance
        // returns null when no constructor matches those arguments, and the cast then gives null
        // as well.
        const QMetaObject *type = ClassRegistry::lookup(QStringLiteral("WynWebViewController"));
        auto *browser = qobject_cast<WynWebViewController *>(type
                ? type->newInstance(Q_ARG(QString, url.toString()), Q_ARG(QObject *, nullptr))
                : nullptr);
        // Pushed with animation. Callers check the result and wait for the title.
        if (browser)
            m_window->navigationController()->push(browser, true);
        return browser;
    }

    // True once loading has stopped and the title matches, with waitUntil from the support header
    // doing the waiting.
    static bool waitForTitle(WynWebViewController *browser, const QString &title)
    {
        const bool ok = waitUntil(
            [&] { return !browser->isLoading() && browser->title() == title; });
        return ok;
    }

    // The buttons, without the spacers.
    static QList<QAction *> buttons(const QList<QAction *> &items)
    {
        QList<QAction *> list;
        for (QAction *item : items) {
            // Any value in the "barSpacer" property marks a spacer, whatever the value is.
            if (!item->property("barSpacer").isValid())
                list.append(item);
        }
        return list;
    }

    // The first entry holds the page address, which the menu tests split off from the choices.
    static QStringList entries(QMenu *sheet)
    {
        QStringList titles;
        for (QAction *item : sheet->actions())
            titles.append(item->text());
        return titles;
    }

    static QAction *entry(QMenu *sheet, const QString &title)
    {
        for (QAction *item : sheet->actions()) {
            if (item->text() == title)
                return item;
        }
        // Null when no entry has that text. Callers that trigger it without checking first rely on
        // the entry being there.
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_webviewers")));
        Timing::setScale(0);
        registerViewClasses();
        // Web views and scenes are registered so the class registry can build the viewers by name.
        registerWebViews();
        registerViewScenes();
        // Plain and secure web addresses go to m_desktop instead of the desktop's real browser,
        // for the whole run.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_desktop, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_desktop, "open");
        // The launcher records the program and its arguments and returns true, so no process
        // starts.
        WynWebViewController::setLauncher([this](const QString &program, const QStringList &args) {
            m_launched.append(QStringList { program } + args);
            return true;
        });
    }

    // Undoes the handlers and the launcher installed in initTestCase.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        WynWebViewController::setLauncher(nullptr);
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_desktop.opened.clear();
        m_launched.clear();
        // Each test starts with a browser path set and mail disabled. actionMenuEntries changes
        // both per row.
        WynWebViewController::setChromeBrowser(QStringLiteral("/opt/google/chrome/chrome"));
        MailComposer::setCanSendMailOverride(false);
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // Clears the overrides from init before the next test.
        WynWebViewController::setChromeBrowser(std::nullopt);
        MailComposer::setCanSendMailOverride(std::nullopt);
        AlertCenter::instance()->dismissAll();
        // The window goes before the delegate, with deferred deletes run in between.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    // A page served here, a link followed, then back and forward.
    void browserGoesBackAndForward()
    {
        showMainWindow(m_window, false);
        NavigationController *navigation = m_window->navigationController();
        WynWebViewController *browser = openBrowser(m_server.url("/first"));
        QVERIFY(browser);
        QVERIFY(waitForTitle(browser, QStringLiteral("First page")));
        QCOMPARE(navigation->titleLabel()->text(), QStringLiteral("First page"));
        QVERIFY(!browser->backBarButtonItem()->isEnabled());
        QVERIFY(!browser->forwardBarButtonItem()->isEnabled());
        QVERIFY(browser->actionBarButtonItem()->isEnabled());
        // The page was given the device's width as its viewport.
        QString viewport;
        browser->mainWebView()->page()->runJavaScript(
            QStringLiteral("document.querySelector('meta[name=viewport]').content"),
            [&](const QVariant &content) { viewport = content.toString(); });
        // The script runs asynchronously, so the result is waited for.
        QTRY_COMPARE(viewport, QStringLiteral("width=device-width"));

        // The user taps the link.
        QWidget *page = browser->mainWebView()->focusProxy();
        QVERIFY(page);
        // (40, 40) falls inside the 300 by 200 link block at the top left of the first page.
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QVERIFY(waitForTitle(browser, QStringLiteral("Second page")));
        QVERIFY(browser->backBarButtonItem()->isEnabled());
        QVERIFY(!browser->forwardBarButtonItem()->isEnabled());

        // The user taps Back in the toolbar, then Forward.
        QWidget *back = navigation->toolbar()->widgetForAction(browser->backBarButtonItem());
        QVERIFY(back);
        QCOMPARE(back->accessibleName(), QStringLiteral("Back"));
        QTRY_VERIFY(back->isVisible());
        // savePicture writes an image only when the support code is set up to.
        QVERIFY(savePicture(m_window.get(), QStringLiteral("browser-phone.png")));
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(waitForTitle(browser, QStringLiteral("First page")));
        QVERIFY(!browser->backBarButtonItem()->isEnabled());
        QVERIFY(browser->forwardBarButtonItem()->isEnabled());
        QTest::mouseClick(navigation->toolbar()->widgetForAction(browser->forwardBarButtonItem()),
            Qt::LeftButton);
        QVERIFY(waitForTitle(browser, QStringLiteral("Second page")));
        QCOMPARE(browser->currentURL(), m_server.url("/second"));
        // Going back and forward made no second request for the first page.
        QCOMPARE(m_server.requested.count(QStringLiteral("/first")), 1);
    }

    // The bar's order on each device, stop while loading, the bar shown
    // with the browser on a phone and hidden again when it is left.
    void barFollowsTheLoading_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void barFollowsTheLoading()
    {
        QFETCH(bool, tablet);
        showMainWindow(m_window, tablet);
        NavigationController *navigation = m_window->navigationController();
        // /slow is held by the server, so the browser stays in its loading state until
        // releaseSlow.
        WynWebViewController *browser = openBrowser(m_server.url("/slow"));
        QTRY_VERIFY(browser->isLoading());
        // While loading, the stop button takes the place that holds refresh after loading.
        QAction *slot = browser->stopBarButtonItem();
        QList<QAction *> expected { browser->backBarButtonItem(), browser->forwardBarButtonItem(),
            slot, browser->actionBarButtonItem() };
        if (tablet) // from the right edge inwards
            expected = { browser->actionBarButtonItem(), browser->forwardBarButtonItem(),
                browser->backBarButtonItem(), slot };
        QCOMPARE(buttons(browser->barItems()), expected);
        // The action button is disabled while the page loads.
        QVERIFY(!browser->actionBarButtonItem()->isEnabled());
        const QList<QAction *> shown
            = tablet ? browser->rightBarButtonItems() : browser->toolbarItems();
        QVERIFY(shown.contains(slot));
        // The phone shows the buttons in the toolbar. The tablet hides the toolbar and puts them
        // in the right bar.
        QCOMPARE(navigation->isToolbarHidden(), tablet);
        QCOMPARE(navigation->toolbar()->actions().contains(slot), !tablet);

        // Stopping swaps stop for refresh and enables the action button again.
        browser->stopClicked();
        QVERIFY(!browser->isLoading());
        QVERIFY(buttons(browser->barItems()).contains(browser->refreshBarButtonItem()));
        QVERIFY(!buttons(browser->barItems()).contains(browser->stopBarButtonItem()));
        QVERIFY(browser->actionBarButtonItem()->isEnabled());
        // Answers the held request so no connection is left open.
        m_server.releaseSlow();

        // Left, the browser takes its buttons with it.
        QAction *back = browser->backBarButtonItem();
        // Popping without animation, so the bars are checked at once.
        navigation->pop(false);
        QVERIFY(!navigation->toolbar()->actions().contains(back));
        QVERIFY(!navigation->rightBar()->actions().contains(back));
    }

    // The action menu offers what the actions allow and the desktop has.
    void actionMenuEntries_data()
    {
        // A set of allowed actions, passed as a number to setAvailableActions.
        QTest::addColumn<unsigned>("actions");
        QTest::addColumn<bool>("chrome");
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("defaults, nothing installed")
            << 11u << false << false << QStringList { "Open in Safari", "Cancel" };
        QTest::newRow("defaults, chrome and mail")
            << 11u << true << true
            << QStringList { "Open in Safari", "Open in Chrome", "Mail Link to this Page",
                   "Cancel" };
        QTest::newRow("copy link too")
            << 15u << true << false
            << QStringList { "Copy Link", "Open in Safari", "Open in Chrome", "Cancel" };
        // With no actions allowed, only Cancel is offered, whatever the desktop has.
        QTest::newRow("none") << 0u << true << true << QStringList { "Cancel" };
    }

    void actionMenuEntries()
    {
        QFETCH(unsigned, actions);
        QFETCH(bool, chrome);
        QFETCH(bool, mail);
        QFETCH(QStringList, expected);
        // An empty browser path removes that browser's entry from the menu.
        if (!chrome)
            WynWebViewController::setChromeBrowser(QString());
        MailComposer::setCanSendMailOverride(mail);
        // The menu needs no page: it offers the address the browser has.
        auto browser = std::make_unique<WynWebViewController>(m_server.url("/first"));
        browser->setAvailableActions(actions);
        browser->actionButtonClicked();
        QMenu *sheet = browser->pageActionSheet();
        QVERIFY(sheet);
        // The address comes first, followed by the choices the row expects.
        QCOMPARE(entries(sheet).mid(1), expected);
        QCOMPARE(entries(sheet).first(), m_server.url("/first").toString());
        // Tapping Action again while the menu is up shows no second one.
        browser->actionButtonClicked();
        // A second tap leaves the same menu up.
        QCOMPARE(browser->pageActionSheet(), sheet);
        entry(sheet, QStringLiteral("Cancel"))->trigger();
        // The menu is dismissed asynchronously after Cancel.
        QTRY_VERIFY(!browser->pageActionSheet());
        QVERIFY(m_desktop.opened.isEmpty());
    }

    void actionMenuChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("Open in Safari") << "Open in Safari";
        QTest::newRow("Open in Chrome") << "Open in Chrome";
        QTest::newRow("Copy Link") << "Copy Link";
    }

    void actionMenuChoices()
    {
        QFETCH(QString, choice);
        const QUrl page = m_server.url("/first");
        auto browser = std::make_unique<WynWebViewController>(page);
        // This set allows all three choices that the rows pick.
        browser->setAvailableActions(15);
        // Cleared first, so only the copy choice leaves text on the clipboard.
        QGuiApplication::clipboard()->clear();
        browser->actionButtonClicked();
        QAction *item = entry(browser->pageActionSheet(), choice);
        QVERIFY(item);
        item->trigger();
        QTRY_VERIFY(!browser->pageActionSheet());
        // Each choice has one effect: the desktop opens the address, the launcher runs the
        // configured browser with it, or the clipboard gets it. The other two stay untouched.
        QCOMPARE(
            m_desktop.opened, choice == "Open in Safari" ? QList<QUrl> { page } : QList<QUrl>());
        const QList<QStringList> launched = choice == "Open in Chrome"
            ? QList<QStringList> { { "/opt/google/chrome/chrome", page.toString() } }
            : QList<QStringList>();
        QCOMPARE(m_launched, launched);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            choice == "Copy Link" ? page.toString() : QString());
    }

    void modalBrowserClosesWithDone()
    {
        showMainWindow(m_window, true);
        // Built with a string address. present() shows it through ModalPresenter.
        auto *modal = new WynModalWebViewController(m_server.url("/second").toString());
        modal->setBarsTintColor(QColor(Qt::yellow));
        QPointer<WynModalWebViewController> shown(modal);
        modal->present();
        QCOMPARE(ModalPresenter::presented(), modal);
        // A modal browser made this way has the same action set that the menu tests use as their
        // defaults.
        QCOMPARE(modal->availableActions(), 11u);
        // The bar tint becomes the navigation bar's button-text colour.
        QCOMPARE(
            modal->navigationBar()->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
        QCOMPARE(modal->webViewController()->currentURL(), m_server.url("/second"));
        QWidget *done = modal->leftBar()->widgetForAction(modal->doneItem());
        QVERIFY(done);
        QTRY_VERIFY(done->isVisible());
        QCOMPARE(done->accessibleName(), QStringLiteral("Done"));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("browser-modal-tablet.png")));
        // Tapping Done dismisses the modal at once, and the controller is deleted later, hence the
        // QTRY on the guarded pointer.
        QTest::mouseClick(done, Qt::LeftButton);
        QVERIFY(!ModalPresenter::presented());
        QTRY_VERIFY(!shown);
    }

    void barePageHasNoButtons()
    {
        showMainWindow(m_window, false);
        NavigationController *navigation = m_window->navigationController();
        // The toolbar is shown first, so the check below shows that the bare page hides it.
        navigation->setToolbarHidden(false, false);
        const QMetaObject *type = ClassRegistry::lookup(QStringLiteral("WebViewController"));
        QVERIFY(type);
        // The constructor takes the address, the title and a null parent.
        auto *page = qobject_cast<WebViewController *>(
            type->newInstance(Q_ARG(QString, m_server.url("/second").toString()),
                Q_ARG(QString, QStringLiteral("Release notes")), Q_ARG(QObject *, nullptr)));
        QVERIFY(page);
        navigation->push(page, false);
        // The title passed in is used as is, without waiting for the page's own title.
        QCOMPARE(navigation->titleLabel()->text(), QStringLiteral("Release notes"));
        QVERIFY(navigation->isToolbarHidden());
        // The page loads without any buttons: the server sees its request.
        QTRY_VERIFY(m_server.requested.contains(QStringLiteral("/second")));
    }

    // Only an http or https address goes into the video page, escaped.
    void videoPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("source");
        QTest::newRow("https") << "https://videos.ostrada.example/embed/intro"
                               << "src=\"https://videos.ostrada.example/embed/intro\"";
        // A query string is kept, with its ampersand written as &amp; inside the attribute.
        QTest::newRow("query kept, escaped")
            << "http://videos.ostrada.example/embed?v=12&t=30"
            << "src=\"http://videos.ostrada.example/embed?v=12&amp;t=30\"";
        // An address that contains a quote is refused, not escaped.
        QTest::newRow("quote, no address") << "https://videos.ostrada.example/x\"><script>"
                                           << "";
        QTest::newRow("script address") << "javascript:alert(1)"
                                        << "";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("no address") << ""
                                    << "";
    }

    void videoPage()
    {
        QFETCH(QString, address);
        QFETCH(QString, source);
        showMainWindow(m_window, true);
        // The HD size is fixed, and an empty size passed to the constructor falls back to it.
        QCOMPARE(YoutubeViewController::getHDSize(), QSizeF(964, 542.25));
        const QMetaObject *type = ClassRegistry::lookup(QStringLiteral("YoutubeViewController"));
        QVERIFY(type);
        std::unique_ptr<QObject> made(
            type->newInstance(Q_ARG(QString, address), Q_ARG(QString, QStringLiteral("Ostrada")),
                Q_ARG(QSizeF, QSizeF()), Q_ARG(QObject *, nullptr)));
        auto *video = qobject_cast<YoutubeViewController *>(made.get());
        QVERIFY(video);
        QCOMPARE(video->videoSize(), QSizeF(964, 542.25));
        // Asking for the view builds the page, which is when the address is checked.
        video->view();
        if (source.isEmpty()) {
            // A refused address leaves the page empty and raises one error alert that names the
            // allowed schemes.
            QVERIFY(video->page().isEmpty());
            QTRY_COMPARE(errorAlerts().size(), 1);
            QVERIFY(
                errorAlerts().first()->message.contains(QStringLiteral("not an http or https")));
            return;
        }
        QVERIFY2(video->page().contains(source), qPrintable(video->page()));
        // The iframe gets the width and height as whole numbers: 542.25 appears as 542.
        QVERIFY(video->page().contains(QStringLiteral("<iframe width=\"964\" height=\"542\"")));
        // No script tag gets into the page, not even from the address.
        QCOMPARE(video->page().count(QStringLiteral("<script")), 0);
        QVERIFY(errorAlerts().isEmpty());
    }

    // The web engine will not start its sandbox for root, and then ends the
    // process: pages are refused before that unless one of its switches runs
    // it without the sandbox.
    void sandboxRefusesRootWithoutItsSwitch_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("disabled"); // QTWEBENGINE_DISABLE_SANDBOX set
        // A null string stands for an unset variable, while an empty one would be set but empty.
        QTest::addColumn<QString>("flags"); // QTWEBENGINE_CHROMIUM_FLAGS; null: not set
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        const QStringList plain { "ostrada" };
        // The switch counts anywhere after the program's name, even after other arguments.
        const QStringList noSandbox { "ostrada", "--tablet", "--no-sandbox" };
        QTest::newRow("another user") << false << false << QString() << plain << false;
        QTest::newRow("root") << true << false << QString() << plain << true;
        QTest::newRow("root, variable") << true << true << QString() << plain << false;
        QTest::newRow("root, argument") << true << false << QString() << noSandbox << false;
        // The two spaces between the flags still leave the switch found as a word of its own.
        QTest::newRow("root, flags")
            << true << false << "--disable-gpu  --no-sandbox" << plain << false;
        QTest::newRow("root, other flags") << true << false << "--disable-gpu" << plain << true;
        // The flags variable stands for the arguments when it is set.
        QTest::newRow("root, argument under other flags")
            << true << false << "--disable-gpu" << noSandbox << true;
        // Only the exact switch counts. A longer word that starts with it does not.
        QTest::newRow("root, look-alike argument")
            << true << false << QString() << QStringList { "ostrada", "--no-sandboxes" } << true;
        // The first argument is the program's name, so the switch there does not count.
        QTest::newRow("root, switch as the program's name")
            << true << false << QString() << QStringList { "--no-sandbox" } << true;
    }
    void sandboxRefusesRootWithoutItsSwitch()
    {
        QFETCH(bool, root);
        QFETCH(bool, disabled);
        QFETCH(QString, flags);
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        // The null string from the row becomes an empty optional, and any other string is passed
        // on as set.
        const std::optional<QString> variable
            = flags.isNull() ? std::nullopt : std::optional<QString>(flags);
        QCOMPARE(WebEngineSandbox::refusesToStart(root, disabled, variable, arguments), refused);
    }

private:
    FreshAppRoot m_appRoot;
    PageServer m_server;
    DesktopBrowser m_desktop;
    QList<QStringList> m_launched;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<MainWindow> m_window;
};

// A hand-written main, because the attribute has to be set before the application is built.
int main(int argc, char *argv[])
{
    // The web engine shares its GL contexts with the widgets: set before the
    // application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Creating the test object also starts the page server.
    TestWebViewers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webviewers.moc"
