/*
 * Builds and hosts the video page. The constructor fixes the frame size, falling back to
 * getHDSize(); loadView makes the web view, asks the static pageFor for the page, and either loads
 * it or shows a refusal message. pageFor needs no view, so the page can be built and checked on
 * its own.
 */
#include "views/viewers/YoutubeViewController.h"

#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QUrl>
#include <QWebEngineView>

YoutubeViewController::YoutubeViewController(
    const QString &url, const QString &title, const QSizeF &size, QObject *parent)
    : OrietnationViewController(parent)
    , m_videoUrl(url)
    , m_videoSize(size.isEmpty() ? getHDSize() : size)
{
    setTitle(title);
}

QSizeF YoutubeViewController::getHDSize()
{
    const double width = DeviceHelper::getScreenSize().width() - 60;
    // Example: a 1024-wide screen gives width 964; 964 / 16 = 60.25, and 60.25 × 9 = 542.25 in
    // float.
    const float height = float(width / 16) * 9.0f;
    return { width, double(height) };
}

QString YoutubeViewController::pageFor(const QString &url, const QSizeF &size)
{
    // StrictMode makes a malformed address invalid rather than tolerantly repaired, so the checks
    // below see only well-formed input.
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // Fully encoded, an address holds no quote, blank or angle bracket; the
    // escaping keeps the ampersands of its query to the attribute.
    const QString source = address.toString(QUrl::FullyEncoded).toHtmlEscaped();
    // The sizes are printed with no decimals, so 542.25 becomes "542".
    return QStringLiteral("    <html><head>    <style type=\"text/css\">    body {    "
                          "background-color: transparent;    color: white;    }    </style>    "
                          "</head><body style=\"margin:0\">    <iframe width=\"%1\" height=\"%2\" "
                          "src=\"%3\" frameborder='0' allowfullscreen></iframe>    </body></html>")
        .arg(
            QString::number(size.width(), 'f', 0), QString::number(size.height(), 'f', 0), source);
}

void YoutubeViewController::loadView()
{
    auto *webView = new QWebEngineView;
    webView->setObjectName(QStringLiteral("videoView"));
    webView->resize(m_videoSize.toSize());
    m_webView = webView;
    setView(webView);
    m_page = pageFor(m_videoUrl, m_videoSize);
    // After a refusal m_page stays empty and nothing is loaded into the web view.
    if (m_page.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::VideoAddressRefused(m_videoUrl), true);
        return;
    }
    webView->setHtml(m_page, QUrl());
}
