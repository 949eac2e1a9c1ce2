/*
 * A floating panel placed by a pure function. The constructor builds the panel inside the touch
 * layer, moves the content view into it, adds the optional border and shadow, and tries to add a
 * Done item; presentPopoverFromPoint stores the origin and attaches. Each setupView, on attach and
 * on each root resize, recomputes the frame with panelFrame and fits the content view to the
 * panel. An outside touch, the Done item or the owner closes it, and the delegate hears of it
 * through notifyDismissed.
 */
#include "views/overlays/SimplePopupViewController.h"

#include "core/Theme.h"
#include "utilities/DeviceHelper.h"
#include "views/overlays/VyxTouchView.h"
#include "views/widgets/BorderView.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>

namespace {

constexpr double BorderWidth = 5;

} // namespace

SimplePopupViewController::SimplePopupViewController(
    ViewController *content, const QSizeF &contentSize, bool withBorder, QObject *parent)
    : OverlayViewController(content, parent)
    , m_contentSize(contentSize)
    , m_withBorder(withBorder)
{
    // Captured as a QPointer so a touch after deletion does nothing; the auto-close flag is read
    // at touch time, so setDisableAutoClose works after construction.
    QPointer<SimplePopupViewController> self(this);
    touchView()->setTouchedOutsideBlock([self] {
        if (self && !self->m_disableAutoClose)
            self->dismissPopoverAnimated(true);
    });

    m_panel = new QWidget(touchView());
    m_panel->setObjectName(QStringLiteral("popupPanel"));
    // Only a first size; setupView gives the real frame.
    m_panel->resize(contentSize.toSize());
    if (content) {
        QWidget *contentView = content->view();
        contentView->setParent(m_panel);
        contentView->setGeometry(QRect(QPoint(0, 0), contentSize.toSize()));
        contentView->show();
    }
    if (withBorder) {
        const Theme *theme = Theme::current();
        // The border is a child of the panel in the theme's toolbar colour, dark grey when no
        // theme is set.
        new BorderView(BorderView::All, BorderWidth,
            theme ? theme->toolbarColor() : QColor(Qt::darkGray), m_panel);
        auto *shadow = new QGraphicsDropShadowEffect(m_panel);
        QColor colour(Qt::black);
        colour.setAlphaF(0.7);
        shadow->setColor(colour);
        shadow->setBlurRadius(5);
        shadow->setOffset(-3, 3);
        m_panel->setGraphicsEffect(shadow);
    }
    // Tried here and again in each setupView, so a content that enters a navigation stack later
    // still gets its item; m_doneItem prevents a second.
    addDoneButton();
}

SimplePopupViewController::SimplePopupViewController(
    ViewController *content, const QSizeF &contentSize, QObject *parent)
    : SimplePopupViewController(content, contentSize, false, parent)
{
}

SimplePopupViewController::~SimplePopupViewController() = default;

QWidget *SimplePopupViewController::panel()
{
    return m_panel;
}

void SimplePopupViewController::presentPopoverFromPoint(const QPointF &point)
{
    m_origin = point;
    attachToRootView();
}

QRectF SimplePopupViewController::panelFrame(
    const QSizeF &contentSize, const QPointF &origin, const QSizeF &parentSize, bool tablet)
{
    const double W = parentSize.width();
    const double H = parentSize.height();
    double w = contentSize.width();
    double h = contentSize.height();
    // On a tablet a 400×800 content on a 1024×748 root is cut to 400×688; on a phone to 400×748.
    if (h > H)
        h = tablet ? H - 60 : H;
    if (w > W)
        w = tablet ? W - 20 : W;
    double x = origin.x();
    double y = origin.y();
    // Origin (0, 0) centres: a 400×300 panel on 1024×748 lands at (312, 224).
    if (origin.isNull()) {
        x = W / 2 - w / 2;
        y = H / 2 - h / 2;
    }
    // Shifted left to end on the right edge: x = 900 with w = 400 on W = 1024 becomes 624.
    if (x + w > W)
        x = W - w;
    // A panel below the bottom edge would hide what it shows: it moves up
    // as it moves left at the right edge.
    if (y + h > H)
        y = H - h;
    // A negative position is pulled to 0; the size stays as cut.
    return QRectF(qMax(0.0, x), qMax(0.0, y), w, h);
}

void SimplePopupViewController::setupView()
{
    layoutOnRootView();
    const QRectF frame = panelFrame(
        m_contentSize, m_origin, QSizeF(parentWidth(), parentHeight()), DeviceHelper::isIPAD());
    m_panel->setGeometry(frame.toRect());
    if (ViewController *content = contentViewController(); content && content->isViewLoaded())
        content->view()->setGeometry(m_panel->rect());
    m_panel->update();
    addDoneButton();
}

void SimplePopupViewController::addDoneButton()
{
    ViewController *content = contentViewController();
    // Needs a content in a navigation stack; an existing item means no second one.
    if (!content || !content->navigationController() || m_doneItem)
        return;
    auto *done
        = new QAction(QCoreApplication::translate("SimplePopupViewController", "Done"), content);
    done->setObjectName(QStringLiteral("doneItem"));
    QPointer<SimplePopupViewController> self(this);
    connect(done, &QAction::triggered, this, [self] {
        // Done closes at once, without the fade an outside touch gets.
        if (self)
            self->dismissPopover();
    });
    m_doneItem = done;
    content->setRightBarButtonItem(done);
}

void SimplePopupViewController::notifyDismissed()
{
    if (SimplePopoverControllerDelegate *listener = delegate())
        listener->SimplePopoverControllerDidDismissPopover(this);
}
