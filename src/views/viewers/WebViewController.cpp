/*
 * Shows one address in a web view under a fixed title, and hides the toolbar of the stack it is
 * on.
 */
#include "views/viewers/WebViewController.h"

#include "views/navigation/NavigationController.h"

#include <QUrl>
#include <QWebEngineView>

WebViewController::WebViewController(const QString &webUrl, const QString &title, QObject *parent)
    : OrietnationViewController(parent)
    , m_webUrl(webUrl)
{
    setTitle(title);
}

void WebViewController::loadView()
{
    auto *webView = new QWebEngineView;
    webView->setObjectName(QStringLiteral("webView"));
    m_webView = webView;
    setView(webView);
    // fromUserInput turns text such as "example.org" into an http address. An empty or unusable
    // address gives an invalid URL, so nothing loads and the page stays blank.
    const QUrl url = QUrl::fromUserInput(m_webUrl);
    if (url.isValid())
        webView->load(url);
}

void WebViewController::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    // Hidden without animation.
    if (NavigationController *navigation = navigationController())
        navigation->setToolbarHidden(true, false);
}
