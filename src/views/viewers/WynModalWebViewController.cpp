/*
 * Wraps one WynWebViewController in a navigation controller of its own, pushed without animation,
 * and gives it a Done action. Done calls the browser's doneButtonClicked, which dismisses this
 * controller through ModalPresenter. availableActions is forwarded to the browser, and present()
 * tints the bar before handing over to ModalPresenter.
 */
#include "views/viewers/WynModalWebViewController.h"

#include "utilities/ExceptionGuard.h"
#include "views/navigation/ModalPresenter.h"
#include "views/viewers/WynWebViewController.h"

#include <QAction>
#include <QCoreApplication>

WynModalWebViewController::WynModalWebViewController(const QString &address, QWidget *parent)
    : WynModalWebViewController(QUrl::fromUserInput(address), parent)
{
}

WynModalWebViewController::WynModalWebViewController(const QUrl &url, QWidget *parent)
    : NavigationController(parent)
{
    setObjectName(QStringLiteral("modalBrowser"));
    auto *browser = new WynWebViewController(url);
    m_webViewController = browser;
    // Done is a child of the browser, so it is deleted together with the browser.
    m_done = new QAction(QCoreApplication::translate("WynWebViewController", "Done"), browser);
    m_done->setObjectName(QStringLiteral("done"));
    connect(m_done, &QAction::triggered, browser,
        [browser] { guarded([&] { browser->doneButtonClicked(); }); });
    browser->setLeftBarButtonItems({ m_done });
    push(browser, false);
}

unsigned WynModalWebViewController::availableActions() const
{
    // Answers 0 once the browser has been deleted, because the QPointer is then null.
    return m_webViewController ? m_webViewController->availableActions() : 0;
}

void WynModalWebViewController::setAvailableActions(unsigned actions)
{
    if (m_webViewController)
        m_webViewController->setAvailableActions(actions);
}

void WynModalWebViewController::present(bool animated)
{
    // An unset tint color is invalid, and the bar then keeps its own palette.
    if (m_barsTintColor.isValid()) {
        QPalette palette = navigationBar()->palette();
        palette.setColor(QPalette::ButtonText, m_barsTintColor);
        navigationBar()->setPalette(palette);
    }
    ModalPresenter::present(this, animated);
}
