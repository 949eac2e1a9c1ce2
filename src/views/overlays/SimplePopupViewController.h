#pragma once

#include "views/overlays/OverlayViewController.h"
#include "views/overlays/SimplePopoverControllerDelegate.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QAction;

// A floating panel over the whole application showing a view controller's
// view, without arrow or title band: centred on the root view, or with its
// top-left corner at a given point. It fades in and out, closes when the
// user touches outside the panel (unless disableAutoClose), and can draw a
// 5-point border in the theme's bar colour with a shadow. A content that
// stands in a navigation stack gets a Done item that closes the popup.
//
// Owned by whoever shows it until it closes, then deletes itself; owns its
// content view controller; the delegate is a weak link. Main thread only.
class SimplePopupViewController : public OverlayViewController
{
    Q_OBJECT
public:
    SimplePopupViewController(ViewController *content, const QSizeF &contentSize, bool withBorder,
        QObject *parent = nullptr);
    // Without border.
    SimplePopupViewController(
        ViewController *content, const QSizeF &contentSize, QObject *parent = nullptr);
    ~SimplePopupViewController() override;

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size) { m_contentSize = size; }
    bool disableAutoClose() const { return m_disableAutoClose; }
    void setDisableAutoClose(bool disable) { m_disableAutoClose = disable; }
    SimplePopoverControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(SimplePopoverControllerDelegate *delegate) { m_delegate.set(delegate); }
    bool withBorder() const { return m_withBorder; }
    // Where the panel's top-left corner goes; (0, 0) means centred.
    QPointF origin() const { return m_origin; }
    // The panel that holds the content view and carries the border.
    QWidget *panel();
    // The Done item on the content's navigation bar, when it has one.
    QAction *doneItem() const { return m_doneItem; }

    // Shows the popup; (0, 0) centres the panel on the root view.
    void presentPopoverFromPoint(const QPointF &point);
    void setupView() override;
    void addDoneButton();

    // The panel's frame on a root view of `parentSize`: the content size cut
    // to the root view (60 points short of its height and 20 of its width on
    // a tablet, exactly it on a phone), centred or at the origin, moved left
    // and up so that it ends on the root view.
    static QRectF panelFrame(
        const QSizeF &contentSize, const QPointF &origin, const QSizeF &parentSize, bool tablet);

protected:
    void notifyDismissed() override;

private:
    QSizeF m_contentSize;
    bool m_withBorder = false;
    bool m_disableAutoClose = false;
    QPointF m_origin;
    QWidget *m_panel = nullptr;
    QPointer<QAction> m_doneItem;
    WeakDelegate<SimplePopoverControllerDelegate> m_delegate;
};
