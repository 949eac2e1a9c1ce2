#pragma once

#include "views/navigation/OrietnationViewController.h"

#include <QPointer>
#include <QWebEngineView>

// A bare page: one address in a web view, under the title it was given,
// with no buttons (the toolbar of the stack is hidden while it shows).
//
// Owned by the navigation controller it is pushed on; main thread only.
class WebViewController : public OrietnationViewController
{
    Q_OBJECT
public:
    // initWithWebUrl:title:
    Q_INVOKABLE explicit WebViewController(const QString &webUrl = QString(),
        const QString &title = QString(), QObject *parent = nullptr);

    QString webUrl() const { return m_webUrl; }
    QWebEngineView *webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_webUrl;
    QPointer<QWebEngineView> m_webView;
};
