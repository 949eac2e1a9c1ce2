#pragma once

#include "views/navigation/NavigationController.h"

#include <QAction>
#include <QColor>
#include <QPointer>
#include <QUrl>

class WynWebViewController;

// The in-app browser for a modal presentation: a navigation controller of
// its own around a WynWebViewController, with Done on the left of the bar,
// which closes the presentation. Its bar takes barsTintColor as it shows.
//
// Presented with present() (ModalPresenter), which owns it until Done;
// owns the browser. Main thread only.
class WynModalWebViewController : public NavigationController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WynModalWebViewController(
        const QString &address = QString(), QWidget *parent = nullptr);
    explicit WynModalWebViewController(const QUrl &url, QWidget *parent = nullptr);

    WynWebViewController *webViewController() const { return m_webViewController; }
    QAction *doneItem() const { return m_done; }
    QColor barsTintColor() const { return m_barsTintColor; }
    void setBarsTintColor(const QColor &color) { m_barsTintColor = color; }
    unsigned availableActions() const;
    void setAvailableActions(unsigned actions);

    // Shows the browser over the whole window, its bar tinted.
    Q_INVOKABLE void present(bool animated = true);

private:
    QPointer<WynWebViewController> m_webViewController;
    QPointer<QAction> m_done;
    QColor m_barsTintColor;
};
