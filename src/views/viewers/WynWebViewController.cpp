/*
 * Runs the in-app browser: a web view whose load signals drive a loading flag, a busy cursor and
 * the bar buttons, plus an Action menu that copies, opens or mails the current address. loadView
 * builds the page with a viewport script and starts the first load. Each load start, load finish
 * or Stop calls updateToolbarItems, which lays the buttons out on the navigation bar's right side
 * when DeviceHelper::isIPAD() is true, and on the toolbar otherwise. Buttons are made on first
 * need and then kept. The program used for Open in Chrome, and the way it is started, are
 * process-wide settings shared by every instance.
 */
#include "views/viewers/WynWebViewController.h"

#include "core/Theme.h"
#include "core/UIImage.h"
#include "platform/DebugHelper.h"
#include "platform/MailComposer.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/MailHelper.h"
#include "views/navigation/ModalPresenter.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ToolBar.h"
#include "views/viewers/MailComposeViewController.h"
#include "views/viewers/ViewerResources.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <optional>

namespace {

// A function-local static shared by all controllers. While it is empty, chromeBrowser searches the
// PATH.
std::optional<QString> &chosenChrome()
{
    static std::optional<QString> program;
    return program;
}

// Process-wide. While it is empty, Open in Chrome starts the program with QProcess::startDetached.
WynWebViewController::Launcher &launcher()
{
    static WynWebViewController::Launcher launch;
    return launch;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Uses the same translation context as the modal browser's Done button.
QString text(const char *source)
{
    return QCoreApplication::translate("WynWebViewController", source);
}

} // namespace

WynWebViewController::WynWebViewController(const QString &address, QObject *parent)
    : WynWebViewController(QUrl::fromUserInput(address), parent)
{
}

WynWebViewController::WynWebViewController(const QUrl &url, QObject *parent)
    : OrietnationViewController(parent)
    , m_url(url)
{
    // Loaded here so that the button images, such as "WynWebViewController/back", can be found
    // when the bar items are built.
    ViewerResources::ensureLoaded();
}

WynWebViewController::~WynWebViewController()
{
    // Stops the load and drops every connection from the view to this controller. The load
    // handlers touch this controller's members, so they must not run while it is being destroyed.
    if (m_webView) {
        m_webView->stop();
        m_webView->disconnect(this);
    }
    setActivity(false);
}

QString WynWebViewController::viewportScript()
{
    // Appends a width=device-width viewport tag to the first head element, so pages lay out to the
    // view's width.
    return QStringLiteral("var meta = document.createElement('meta'); "
                          "meta.setAttribute('name', 'viewport'); "
                          "meta.setAttribute('content', 'width=device-width'); "
                          "document.getElementsByTagName('head')[0].appendChild(meta);");
}

void WynWebViewController::loadView()
{
    auto *webView = new QWebEngineView;
    webView->setObjectName(QStringLiteral("mainWebView"));
    // The page is a child of the view, so it is deleted with it. It uses the default profile, so
    // it shares that profile's cookies and cache.
    auto *page = new QWebEnginePage(QWebEngineProfile::defaultProfile(), webView);
    QWebEngineScript viewport;
    viewport.setName(QStringLiteral("viewport"));
    viewport.setSourceCode(viewportScript());
    // The script runs once the document is ready, only in the top frame and in the page's own
    // script world.
    viewport.setInjectionPoint(QWebEngineScript::DocumentReady);
    viewport.setWorldId(QWebEngineScript::MainWorld);
    viewport.setRunsOnSubFrames(false);
    page->scripts().insert(viewport);
    webView->setPage(page);
    m_webView = webView;

    connect(webView, &QWebEngineView::loadStarted, this, [this] {
        guarded([&] {
            m_loading = true;
            setActivity(true);
            updateToolbarItems();
        });
    });
    // The title is taken only on success, so a failed load keeps the previous title. loadFinished
    // is passed on after the flag, cursor and buttons are updated.
    connect(webView, &QWebEngineView::loadFinished, this, [this](bool ok) {
        guarded([&] {
            m_loading = false;
            setActivity(false);
            if (ok)
                setTitle(m_webView->title());
            updateToolbarItems();
        });
        emit loadFinished(ok);
    });
    connect(webView, &QWebEngineView::titleChanged, this,
        [this](const QString &title) { setTitle(title); });
    setView(webView);
    // Called last, because loadURL does nothing until m_webView is set.
    loadURL(m_url);
}

void WynWebViewController::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    updateToolbarItems();
}

void WynWebViewController::loadURL(const QUrl &url)
{
    // Before the view is loaded, or for an invalid URL, this does nothing. The constructor's URL
    // is loaded later by loadView.
    if (m_webView && url.isValid())
        m_webView->load(url);
}

QUrl WynWebViewController::currentURL() const
{
    // Falls back to the address given at construction, for example while the first load has not
    // yet set the view's URL.
    if (m_webView && m_webView->url().isValid() && !m_webView->url().isEmpty())
        return m_webView->url();
    return m_url;
}

void WynWebViewController::setActivity(bool on)
{
    // A passive sign: the page stays usable, and Stop can still be pressed.
    if (!m_webView)
        return;
    if (on)
        m_webView->setCursor(Qt::BusyCursor);
    else
        m_webView->unsetCursor();
}

QObject *WynWebViewController::itemHolder()
{
    // The bar's items are kept for the controller's life: bar updates then
    // change nothing that stays, and the bar is built again only when its
    // list changes (reload and stop trade places).
    if (!m_itemHolder)
        m_itemHolder = new QObject(this);
    return m_itemHolder;
}

QAction *WynWebViewController::makeItem(
    const QString &title, const QString &image, void (WynWebViewController::*slot)())
{
    auto *item = new QAction(title, itemHolder());
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    // The icon is tinted with the button title color of the controller's style, or of the current
    // theme. If the mask gives no image, the item shows only its title.
    const QImage tinted = UIImage::maskImage(image, theme->buttonTitleColor());
    if (!tinted.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(tinted)));
    connect(item, &QAction::triggered, this, [this, slot] { guarded([&] { (this->*slot)(); }); });
    return item;
}

// Each button getter creates its action on the first call and returns the same one afterwards, so
// enabling it and laying it out always touch one object.
QAction *WynWebViewController::backBarButtonItem()
{
    if (!m_back)
        m_back = makeItem(text("Back"), QStringLiteral("WynWebViewController/back"),
            &WynWebViewController::goBackClicked);
    return m_back;
}

QAction *WynWebViewController::forwardBarButtonItem()
{
    if (!m_forward)
        m_forward = makeItem(text("Forward"), QStringLiteral("WynWebViewController/forward"),
            &WynWebViewController::goForwardClicked);
    return m_forward;
}

QAction *WynWebViewController::refreshBarButtonItem()
{
    if (!m_refresh)
        m_refresh = makeItem(
            text("Reload"), QStringLiteral("refresh"), &WynWebViewController::reloadClicked);
    return m_refresh;
}

QAction *WynWebViewController::stopBarButtonItem()
{
    if (!m_stop)
        m_stop
            = makeItem(text("Stop"), QStringLiteral("stop"), &WynWebViewController::stopClicked);
    return m_stop;
}

QAction *WynWebViewController::actionBarButtonItem()
{
    if (!m_action)
        m_action = makeItem(
            text("Action"), QStringLiteral("share"), &WynWebViewController::actionButtonClicked);
    return m_action;
}

void WynWebViewController::updateToolbarItems()
{
    QWebEngineHistory *history = m_webView ? m_webView->history() : nullptr;
    // Back and Forward follow the view's history. The Action button is disabled while a page
    // loads, and Stop takes Reload's place until the load ends.
    backBarButtonItem()->setEnabled(history && history->canGoBack());
    forwardBarButtonItem()->setEnabled(history && history->canGoForward());
    actionBarButtonItem()->setEnabled(!m_loading);
    QAction *reload = m_loading ? stopBarButtonItem() : refreshBarButtonItem();

    // Filled to six once: two fixed 5-point spaces first, then four flexible ones. After that the
    // same space objects are reused.
    while (m_spaces.size() < 6) {
        m_spaces.append(m_spaces.size() < 2 ? ToolBar::fixedSpace(5, itemHolder())
                                            : ToolBar::flexibleSpace(itemHolder()));
    }
    QAction *fixed1 = m_spaces.at(0);
    QAction *fixed2 = m_spaces.at(1);
    QAction *flexible1 = m_spaces.at(2);
    QAction *flexible2 = m_spaces.at(3);
    QAction *flexible3 = m_spaces.at(4);
    QAction *flexible4 = m_spaces.at(5);
    QList<QAction *> items;
    const bool anyAction = m_availableActions != 0;
    const bool tablet = DeviceHelper::isIPAD();
    // For example, with isIPAD() false and some action allowed, the toolbar gets fixed, Back,
    // flexible, Forward, flexible, Reload or Stop, flexible, Action, fixed. With no actions
    // allowed, Action and the fixed spaces drop out and Back, Forward and Reload sit between four
    // flexible spaces.
    if (tablet && anyAction)
        items = { fixed1, m_action, fixed2, m_forward, flexible1, m_back, flexible2, reload,
            flexible3 };
    else if (tablet)
        items = { fixed1, m_forward, fixed2, m_back, flexible1, reload, flexible2 };
    else if (anyAction)
        items = { fixed1, m_back, flexible1, m_forward, flexible2, reload, flexible3, m_action,
            fixed2 };
    else
        items = { flexible1, m_back, flexible2, m_forward, flexible3, reload, flexible4 };
    // QList equality compares the pointers in order. The list changes only when Stop and Reload
    // trade places, or when availableActions or isIPAD() change.
    if (items == m_items)
        return;
    m_items = items;
    if (tablet) {
        // The navigation bar lays its right-hand items out from the right
        // edge inwards.
        std::reverse(items.begin(), items.end());
        setRightBarButtonItems(items);
    } else {
        setToolbarItems(items);
    }
}

void WynWebViewController::goBackClicked()
{
    if (m_webView)
        m_webView->back();
}

void WynWebViewController::goForwardClicked()
{
    if (m_webView)
        m_webView->forward();
}

void WynWebViewController::reloadClicked()
{
    if (m_webView)
        m_webView->reload();
}

void WynWebViewController::stopClicked()
{
    if (m_webView)
        m_webView->stop();
    // The state is reset here as well, so Stop goes back to Reload without depending on a later
    // loadFinished.
    m_loading = false;
    setActivity(false);
    updateToolbarItems();
}

QString WynWebViewController::chromeBrowser()
{
    // A program set with setChromeBrowser wins even when it is empty, and an empty one hides Open
    // in Chrome.
    if (chosenChrome())
        return *chosenChrome();
    // Names are tried in this order, and the first one found on the PATH is returned as a full
    // path.
    for (const char *name :
        { "google-chrome", "google-chrome-stable", "chromium", "chromium-browser" }) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void WynWebViewController::setChromeBrowser(const std::optional<QString> &program)
{
    // Passing std::nullopt brings back the PATH search for every controller.
    chosenChrome() = program;
}

void WynWebViewController::setLauncher(Launcher launch)
{
    launcher() = std::move(launch);
}

void WynWebViewController::actionButtonClicked()
{
    // While a sheet is open, a second press on Action does nothing.
    if (m_actionSheet)
        return;
    auto *sheet = new QMenu(m_webView);
    sheet->setObjectName(QStringLiteral("pageActionSheet"));
    sheet->setTitle(currentURL().toString());
    sheet->addSection(currentURL().toString());
    auto entry = [sheet](const QString &title, unsigned action) {
        QAction *item = sheet->addAction(title);
        item->setData(action);
    };
    if (m_availableActions & CopyLink)
        entry(text("Copy Link"), CopyLink);
    if (m_availableActions & OpenInSafari)
        entry(text("Open in Safari"), OpenInSafari);
    // Offered only when a browser program is found, and chromeBrowser is asked again each time the
    // menu is built.
    if ((m_availableActions & OpenInChrome) && !chromeBrowser().isEmpty())
        entry(text("Open in Chrome"), OpenInChrome);
    // Offered while the mail-program check has not answered yet: the mail
    // itself then says whether it can go.
    if ((m_availableActions & MailLink) && MailComposer::mailProgramAnswer().value_or(true))
        entry(text("Mail Link to this Page"), MailLink);
    // Cancel carries 0, which actionSheetClicked ignores except for closing the sheet.
    entry(text("Cancel"), 0);
    m_actionSheet = sheet;
    // Each choice acts on the address of its moment: the next Action builds
    // the menu again.
    connect(sheet, &QMenu::triggered, this,
        [this](QAction *item) { guarded([&] { actionSheetClicked(item->data().toUInt()); }); });
    // The menu deletes itself whenever it hides, whether an entry was chosen or it was dismissed.
    connect(sheet, &QMenu::aboutToHide, sheet, &QObject::deleteLater);

    // The menu opens at the Action button's top-left corner, on the right bar under isIPAD() and
    // on the toolbar otherwise. If no button widget is found, it opens at the centre of the web
    // view.
    QPoint where = m_webView ? m_webView->mapToGlobal(m_webView->rect().center()) : QPoint();
    if (NavigationController *navigation = navigationController()) {
        QToolBar *bar = DeviceHelper::isIPAD() ? navigation->rightBar() : navigation->toolbar();
        if (QWidget *button = bar->widgetForAction(m_action))
            where = button->mapToGlobal(QPoint(0, 0));
    }
    sheet->popup(where);
}

void WynWebViewController::actionSheetClicked(unsigned action)
{
    const QUrl url = currentURL();
    switch (action) {
    case OpenInSafari:
        // Only web addresses go to the desktop: any other scheme could start
        // a program of the desktop's choosing.
        if (isWebAddress(url))
            QDesktopServices::openUrl(url);
        break;
    case OpenInChrome:
        if (isWebAddress(url)) {
            const QString program = chromeBrowser();
            if (!program.isEmpty()) {
                // The address goes to the program as one fully encoded argument, with no shell
                // involved.
                const QStringList arguments { url.toString(QUrl::FullyEncoded) };
                if (launcher())
                    launcher()(program, arguments);
                else
                    QProcess::startDetached(program, arguments);
            }
        }
        break;
    case CopyLink:
        QGuiApplication::clipboard()->setText(url.toString());
        break;
    case MailLink:
        // Called with an empty first argument, the page's title (the controller's own title when
        // there is no view), the address and this controller.
        MailHelper::sendEmailTo(
            QString(), m_webView ? m_webView->title() : title(), url.toString(), this);
        break;
    default:
        break;
    }
    // Clearing the pointer lets the next press on Action build a new sheet.
    if (m_actionSheet) {
        m_actionSheet->hide();
        m_actionSheet->deleteLater();
        m_actionSheet = nullptr;
    }
}

void WynWebViewController::doneButtonClicked()
{
    // Dismisses the navigation controller that holds this one; for the modal browser, that is the
    // one ModalPresenter presented.
    if (NavigationController *navigation = navigationController())
        ModalPresenter::dismiss(navigation, true);
}

void WynWebViewController::viewWillAppear(bool animated)
{
    OrietnationViewController::viewWillAppear(animated);
    NavigationController *navigation = navigationController();
    // Without a navigation controller, the problem is only logged and the bars are left as they
    // are.
    if (!navigation) {
        DebugHelper::singleton()->logMessage(QStringLiteral(
            "WynWebViewController needs to be contained in a UINavigationController. If you are "
            "presenting WynWebViewController modally, use WynModalWebViewController instead."));
        return;
    }
    // On a tablet the buttons sit on the navigation bar, and an empty
    // toolbar would only take room from the page.
    navigation->setToolbarHidden(DeviceHelper::isIPAD(), animated);
}

void WynWebViewController::viewWillDisappear(bool animated)
{
    OrietnationViewController::viewWillDisappear(animated);
    NavigationController *navigation = navigationController();
    // Under isIPAD() the toolbar was already hidden in viewWillAppear, so only the other layout
    // hides it here.
    if (navigation && !DeviceHelper::isIPAD())
        navigation->setToolbarHidden(true, animated);
}

void WynWebViewController::viewDidDisappear(bool animated)
{
    OrietnationViewController::viewDidDisappear(animated);
    // Clears the busy cursor in case a load is still running when the page leaves the screen.
    setActivity(false);
}

void WynWebViewController::mailComposeControllerDidFinishWithResult(
    MailComposer *controller, MailComposeResult, const Error &)
{
    // The composer is dismissed whatever the result or error.
    MailComposeViewController::dismissComposer(controller, true);
}
