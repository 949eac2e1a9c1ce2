/*
 * An arrow bubble anchored to a widget or a point. The constructor builds the bubble view inside
 * the touch layer with the content, keeps its title in step through titleChanged, and adds an
 * optional Close button. presentPopoverFromView turns the anchor into a point;
 * presentPopoverFromPoint attaches and then tells each other presented popover, through its
 * delegate. Each setupView maps the anchor into root coordinates and calls bestPlacement, a pure
 * function that picks side and arrow and clamps the frame to the root view. A file-level list,
 * filled in the constructor and pruned in the destructor, holds the popovers that can be told.
 */
#include "views/overlays/VyxPopoverController.h"

#include "core/BButton.h"
#include "core/Theme.h"
#include "utilities/LocalizedStrings.h"
#include "views/overlays/VyxPopoverView.h"
#include "views/overlays/VyxTouchView.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

constexpr double StatusBarHeight = 20;

// The popovers made and not yet gone: each presentation is announced to
// the others that show.
QList<QPointer<VyxPopoverController>> &livePopovers()
{
    // Function-local static, built on first use; entries are QPointers that read null once their
    // popover is gone.
    static QList<QPointer<VyxPopoverController>> popovers;
    return popovers;
}

bool statusBarShowing()
{
    const Theme *theme = Theme::current();
    // No theme counts as no status bar.
    return theme && !theme->statusBarHidden();
}

} // namespace

VyxPopoverController::VyxPopoverController(ViewController *content,
    VyxPopoverControllerDelegate *delegate, bool doneButton, QObject *parent)
    : OverlayViewController(content, parent)
    , m_doneButton(doneButton)
    , m_closesOnOutsideTouch(!doneButton)
{
    m_delegate.set(delegate);
    QPointer<VyxPopoverController> self(this);
    touchView()->setTouchedOutsideBlock([self] {
        if (self && self->m_closesOnOutsideTouch)
            self->dismissPopoverAnimated(true);
    });

    m_bubble = new VyxPopoverView(touchView());
    m_bubble->resize(m_contentSize.toSize());
    if (content) {
        m_bubble->addContentView(content->view());
        m_bubble->setTitle(content->title());
        m_bubble->setParentController(content);
        // The bubble's title follows later changes of the content's title.
        connect(content, &ViewController::titleChanged, m_bubble, &VyxPopoverView::setTitle);
    }
    m_bubble->setRadius(10);

    if (doneButton) {
        const QString close = LocalizedStrings::Close();
        m_closeButton = new BButton(close, m_bubble);
        m_closeButton->setObjectName(QStringLiteral("closeButton"));
        m_closeButton->setAccessibleName(close);
        const Theme *theme = Theme::current();
        // Width is the title's advance in the theme's button font plus 10, rounded up: an advance
        // of 37.4 gives a 48-point button at (10, 7).
        const double width
            = QFontMetricsF(theme ? theme->buttonTitleFont() : QFont()).horizontalAdvance(close)
            + 10;
        m_closeButton->setGeometry(10, 7, qCeil(width), 25);
        connect(m_closeButton, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->buttonDoneClicked();
        });
    }
    livePopovers().append(this);
}

VyxPopoverController::VyxPopoverController(
    ViewController *content, bool doneButton, QObject *parent)
    : VyxPopoverController(content, nullptr, doneButton, parent)
{
}

VyxPopoverController::~VyxPopoverController()
{
    livePopovers().removeAll(this);
    // Null entries are swept out as well.
    livePopovers().removeAll(nullptr);
}

VyxPopoverView *VyxPopoverController::contentView()
{
    return m_bubble;
}

BButton *VyxPopoverController::closeButton() const
{
    return m_closeButton;
}

void VyxPopoverController::setBorder(bool border)
{
    m_border = border;
    m_bubble->setBorder(border);
}

int VyxPopoverController::tint() const
{
    return m_bubble->tint();
}

void VyxPopoverController::setTint(int tint)
{
    m_bubble->setTint(tint);
}

double VyxPopoverController::radius() const
{
    return m_bubble->radius();
}

void VyxPopoverController::setRadius(double radius)
{
    m_bubble->setRadius(radius);
}

QString VyxPopoverController::title() const
{
    return m_bubble->title();
}

void VyxPopoverController::setTitle(const QString &title)
{
    m_bubble->setTitle(title);
}

void VyxPopoverController::setShadowsHidden(bool hidden)
{
    m_bubble->setShadowsHidden(hidden);
}

void VyxPopoverController::presentPopoverFromView(QWidget *anchor)
{
    m_anchor = anchor;
    QPointF point;
    // Without a root view or anchor the point stays (0, 0).
    if (QWidget *root = rootView(); root && anchor) {
        const QRectF frame = anchorRect();
        // The point is the middle of the anchor edge the arrow touches, read from the bubble's
        // current arrow: for an up arrow an anchor at (100, 40) sized 80×30 gives (140, 70).
        switch (m_bubble->arrowDirection()) {
        case VyxPopoverView::ArrowUp:
        case VyxPopoverView::ArrowNone:
            point = QPointF(frame.center().x(), frame.bottom());
            break;
        case VyxPopoverView::ArrowDown:
            point = QPointF(frame.center().x(), frame.top());
            break;
        case VyxPopoverView::ArrowLeft:
            point = QPointF(frame.right(), frame.center().y());
            break;
        case VyxPopoverView::ArrowRight:
            point = QPointF(frame.left(), frame.center().y());
            break;
        default:
            break;
        }
    }
    presentPopoverFromPoint(point);
}

void VyxPopoverController::presentPopoverFromPoint(const QPointF &point)
{
    m_origin = point;
    ViewController *content = contentViewController();
    // Without a border the title is cleared on both the content and the bubble before showing.
    if (!m_border && content) {
        content->setTitle(QString());
        m_bubble->setTitle(QString());
    }
    // A failed attach (no root view, or already closing) announces nothing.
    if (!attachToRootView())
        return;
    // Only others already presented hear of the new one, each through its own delegate.
    for (const QPointer<VyxPopoverController> &other : livePopovers()) {
        if (other && other != this && other->isPresented())
            other->willPresentNewPopover(this);
    }
}

void VyxPopoverController::willPresentNewPopover(VyxPopoverController *popover)
{
    if (popover == this)
        return;
    if (VyxPopoverControllerDelegate *listener = delegate())
        listener->presentedNewPopoverController(popover, this);
}

void VyxPopoverController::buttonDoneClicked()
{
    // The delegate may close or delete this popover; the QPointer tells whether it still exists,
    // and a popover already closing ignores the dismiss.
    QPointer<VyxPopoverController> self(this);
    if (VyxPopoverControllerDelegate *listener = delegate())
        listener->closebuttonClicked(this);
    if (self)
        dismissPopoverAnimated(true);
}

void VyxPopoverController::notifyDismissed()
{
    if (VyxPopoverControllerDelegate *listener = delegate())
        listener->popoverControllerDidDismissPopover(this);
}

QRectF VyxPopoverController::anchorRect()
{
    // The current root view while presented, otherwise a fresh lookup.
    QWidget *root = parentView() ? parentView() : rootView();
    if (!m_anchor || !root)
        return QRectF(m_origin, QSizeF(0, 0));
    QPoint topLeft;
    // In the same window the anchor maps through window coordinates; across windows, through
    // global ones.
    if (m_anchor->window() == root->window()) {
        QWidget *window = root->window();
        topLeft = root->mapFrom(window, m_anchor->mapTo(window, QPoint(0, 0)));
    } else {
        topLeft = root->mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0)));
    }
    return QRectF(topLeft, m_anchor->size());
}

void VyxPopoverController::setupView()
{
    layoutOnRootView();
    const QRectF anchor = anchorRect();
    const Placement placement = bestPlacement(anchor, m_contentSize,
        QSizeF(parentWidth(), parentHeight()), m_arrowDirection, statusBarShowing());
    m_bubble->setArrowDirection(placement.arrow);
    m_bubble->setGeometry(placement.frame.toRect());
    // After each layout m_origin is the anchor centre, which anchorRect uses if the anchor is
    // later deleted.
    m_origin = anchor.center();
    // Bubble-local: anchor centre (140, 55) with the frame at (40, 70) gives (100, -15).
    m_bubble->setRelativeOrigin(m_origin - placement.frame.topLeft());
    m_bubble->update();
}

VyxPopoverController::Placement VyxPopoverController::bestPlacement(const QRectF &anchor,
    const QSizeF &contentSize, const QSizeF &parentSize, int request, bool statusBarShowing)
{
    const double W = parentSize.width();
    const double H = parentSize.height();
    const double x = anchor.x();
    const double y = anchor.y();
    const double vw = anchor.width();
    const double vh = anchor.height();
    double cw = contentSize.width();
    double ch = contentSize.height();

    const double above = y;
    const double below = H - (y + vh);
    const double verticalRoom = qMax(above, below);
    const double horizontalRoom = qMax(x, W - (x + vw));
    // Requests naming a vertical direction, or none, force above or below; ArrowAny compares the
    // larger vertical gap with the larger horizontal gap, ties going vertical.
    const bool vertical = request == VyxPopoverView::ArrowVertical
        || request == VyxPopoverView::ArrowUp || request == VyxPopoverView::ArrowDown
        || request == VyxPopoverView::ArrowNone
        || (request == VyxPopoverView::ArrowAny && verticalRoom >= horizontalRoom);

    Placement placement;
    double x0 = 0;
    double y0 = 0;
    if (vertical) {
        // A down arrow means the bubble sits above, an up arrow below; otherwise the side with
        // more room, ties above.
        const bool placeAbove = request == VyxPopoverView::ArrowDown ? true
            : request == VyxPopoverView::ArrowUp                     ? false
                                                                     : above >= below;
        // Anchor (100, 40) sized 80×30 with content 200×150 on 1024×748: 40 above, 678 below, so
        // below: x0 = 40, y0 = 70, up arrow.
        x0 = x + vw / 2 - cw / 2;
        y0 = placeAbove ? y - ch : y + vh;
        placement.arrow = placeAbove ? VyxPopoverView::ArrowDown : VyxPopoverView::ArrowUp;
    } else {
        const bool placeRight = request == VyxPopoverView::ArrowLeft ? true
            : request == VyxPopoverView::ArrowRight                  ? false
                                                                     : W - (x + vw) > x;
        x0 = placeRight ? x + vw : x - cw;
        y0 = y + vh / 2 - ch / 2;
        placement.arrow = placeRight ? VyxPopoverView::ArrowLeft : VyxPopoverView::ArrowRight;
    }

    if (x0 + cw > W)
        x0 = W - cw;
    // A bubble starting at y0 = -30 is shortened by 30 and starts at 0.
    if (y0 < 0) {
        ch += y0;
        y0 = 0;
    }
    // Below the status bar first, so that the fit to the bottom edge below
    // accounts for the shift.
    if (y0 <= StatusBarHeight && statusBarShowing)
        y0 += StatusBarHeight;
    // A bubble wider than the root view starts at its left edge and is cut
    // to its width: its left part, the Close button with it, stays reachable.
    if (x0 < 0)
        x0 = 0;
    // Last the width and height are cut to the root: y0 = 600 with ch = 200 on H = 748 leaves ch =
    // 148.
    if (x0 + cw > W)
        cw = W - x0;
    if (y0 + ch > H)
        ch = H - y0;
    // ArrowNone was placed vertically like the others; only the arrow is dropped.
    if (request == VyxPopoverView::ArrowNone)
        placement.arrow = VyxPopoverView::ArrowNone;
    placement.frame = QRectF(x0, y0, cw, ch);
    return placement;
}
