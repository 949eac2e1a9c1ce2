#pragma once

#include "views/navigation/OrietnationViewController.h"

#include <QPointer>
#include <QSizeF>
#include <QWebEngineView>

// The video page: one video address played in an embedded frame of the
// given size (a tutorial video of the vendor's list). Only an http or https
// address goes into the page, escaped; any other is refused with a message
// and the page stays empty.
//
// Owned by the popover or navigation controller that shows it; main thread
// only.
class YoutubeViewController : public OrietnationViewController
{
    Q_OBJECT
    Q_PROPERTY(QSizeF videoSize READ videoSize CONSTANT)
public:
    // initWithUrl:title:size: an empty size takes getHDSize().
    Q_INVOKABLE explicit YoutubeViewController(const QString &url = QString(),
        const QString &title = QString(), const QSizeF &size = QSizeF(),
        QObject *parent = nullptr);

    // The player for the screen: its width less 60, 16:9 (in single
    // precision, as the frame is sized).
    static QSizeF getHDSize();
    // The page that plays `url` in a frame of `size`; empty when the address
    // is not an http or https one.
    static QString pageFor(const QString &url, const QSizeF &size);

    QString videoUrl() const { return m_videoUrl; }
    QSizeF videoSize() const { return m_videoSize; }
    QWebEngineView *webView() const { return m_webView; }
    // The page as loaded (empty after a refusal).
    QString page() const { return m_page; }

protected:
    void loadView() override;

private:
    QString m_videoUrl;
    QSizeF m_videoSize;
    QString m_page;
    QPointer<QWebEngineView> m_webView;
};
