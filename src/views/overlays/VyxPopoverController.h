#pragma once

#include "views/overlays/OverlayViewController.h"
#include "views/overlays/VyxPopoverControllerDelegate.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class BButton;
class VyxPopoverView;

// The arrow popover: shows a view controller's view in a bubble floating
// over the whole application, next to an anchor widget or a point, with an
// optional arrow, title band and Close button. It places the bubble where
// there is room (keeping it on the root view), fades in and out, and closes
// on a touch outside the bubble unless it has the Close button; then only
// that button or its owner closes it. Each presentation is announced to the
// other popovers on show, whose delegates may answer it.
//
// Owned by the screen that shows it until it closes, then deletes itself;
// owns its content view controller; the delegate and the anchor are weak
// links. Main thread only.
class VyxPopoverController : public OverlayViewController
{
    Q_OBJECT
public:
    VyxPopoverController(ViewController *content, VyxPopoverControllerDelegate *delegate,
        bool doneButton, QObject *parent = nullptr);
    VyxPopoverController(ViewController *content, bool doneButton, QObject *parent = nullptr);
    ~VyxPopoverController() override;

    // The bubble.
    VyxPopoverView *contentView();
    // The Close button, or null when the popover was made without one.
    BButton *closeButton() const;

    bool doneButton() const { return m_doneButton; }
    void setDoneButton(bool doneButton) { m_doneButton = doneButton; }
    bool border() const { return m_border; }
    void setBorder(bool border);
    int tint() const;
    void setTint(int tint);
    VyxPopoverControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VyxPopoverControllerDelegate *delegate) { m_delegate.set(delegate); }
    int arrowDirection() const { return m_arrowDirection; }
    void setArrowDirection(int direction) { m_arrowDirection = direction; }
    double radius() const;
    void setRadius(double radius);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size) { m_contentSize = size; }
    // The anchor point, in the popover view's coordinates.
    QPointF origin() const { return m_origin; }
    // The bubble's title (the content's title until set otherwise).
    QString title() const;
    void setTitle(const QString &title);
    void setShadowsHidden(bool hidden);

    // Shows the popover next to the widget; the placement follows the widget.
    void presentPopoverFromView(QWidget *anchor);
    // Shows the popover at a point of the root view.
    void presentPopoverFromPoint(const QPointF &point);
    // The Close button's action: the delegate hears of it, then the popover
    // fades out.
    void buttonDoneClicked();

    void setupView() override;

    // Where the bubble goes: its frame in the root view and the arrow drawn.
    struct Placement
    {
        QRectF frame;
        int arrow = 0;
    };
    // The anchor's rectangle (a point: empty size), the content size, the
    // root view's size, the requested direction, and whether the status bar
    // shows (a bubble at the top then moves below it). The bubble stays on
    // the root view: shifted left from the right edge, never past the left
    // edge, cut to the root view's width and height.
    static Placement bestPlacement(const QRectF &anchor, const QSizeF &contentSize,
        const QSizeF &parentSize, int request, bool statusBarShowing);

    // Another popover was presented while this one shows.
    void willPresentNewPopover(VyxPopoverController *popover);

protected:
    void notifyDismissed() override;

private:
    QRectF anchorRect();

    VyxPopoverView *m_bubble = nullptr;
    QPointer<BButton> m_closeButton;
    QPointer<QWidget> m_anchor;
    WeakDelegate<VyxPopoverControllerDelegate> m_delegate;
    bool m_doneButton = false;
    bool m_closesOnOutsideTouch = true;
    bool m_border = true;
    int m_arrowDirection = 15;
    QSizeF m_contentSize { 200, 300 };
    QPointF m_origin;
};
