/*
 * Shared machinery of the overlays: the constructor adopts the content and loads its view,
 * attachToRootView puts the overlay on the main window's central widget and fades it in, and
 * dismissPopoverAnimated leads, through an optional fade, to finish. finish detaches, hides, hands
 * focus back, tells the content and the delegate, and schedules deletion. A State value moves from
 * Made to Presented, Closing and Closed and gates each step, so closing runs once and a closing
 * overlay cannot be attached again. Opacity lives in a QGraphicsOpacityEffect that exists only
 * below full opacity, driven by at most one QVariantAnimation, held in m_fade.
 */
#include "views/overlays/OverlayViewController.h"

#include "platform/Timing.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ShownScreensAccessible.h"
#include "views/overlays/VyxTouchView.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace {

// Fade length in seconds before Timing::msecs scales it; a scaled result of zero or less makes
// fadeTo apply the end opacity at once and run its callback synchronously.
constexpr double FadeSeconds = 0.2;

} // namespace

OverlayViewController::OverlayViewController(ViewController *content, QObject *parent)
    : OrietnationViewController(parent)
    , m_content(content)
{
    // As a QObject child the content lives as long as the overlay; calling view() loads its
    // widgets now, so subclass constructors can move them into their own panels.
    if (content) {
        content->setParent(this);
        content->view();
    }
}

OverlayViewController::~OverlayViewController()
{
    if (m_parentView)
        m_parentView->removeEventFilter(this);
    // The content's view sits inside this one: the content goes first.
    delete m_content.data();
}

ViewController *OverlayViewController::takeContentViewController()
{
    ViewController *content = m_content;
    m_content = nullptr;
    // Cleared so that finish sends no disappear calls to a content that has left.
    m_contentShown = false;
    if (content) {
        // Only a loaded view is detached, so no view is loaded just to be orphaned.
        if (content->isViewLoaded())
            content->view()->setParent(nullptr);
        content->setParent(nullptr);
    }
    return content;
}

QWidget *OverlayViewController::rootView()
{
    MainWindow *window = MainWindow::instance();
    return window ? window->centralWidget() : nullptr;
}

VyxTouchView *OverlayViewController::touchView()
{
    // view() runs loadView when needed, which creates the touch layer, so subclass constructors
    // get it before the overlay ever shows.
    view();
    return m_touchView;
}

double OverlayViewController::parentWidth() const
{
    // 0 before attach and after close, since m_parentView is cleared in finish.
    return m_parentView ? m_parentView->width() : 0;
}

double OverlayViewController::parentHeight() const
{
    return m_parentView ? m_parentView->height() : 0;
}

void OverlayViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("overlay"));
    root->setAttribute(Qt::WA_NoSystemBackground);
    root->setAutoFillBackground(false);
    // Lets the overlay itself take keyboard focus in attachToRootView.
    root->setFocusPolicy(Qt::StrongFocus);
    // The screen under it takes no taps while it shows, and is no more
    // there for assistive tools.
    root->setProperty(ShownScreensAccessible::CoversSiblingsProperty, true);
    m_touchView = new VyxTouchView(root);
    setView(root);
}

bool OverlayViewController::attachToRootView()
{
    // A closing or closed overlay never comes back; a repeat call while presented re-attaches and
    // re-lays out without a second appear.
    if (m_state == State::Closing || m_state == State::Closed)
        return false;
    QWidget *host = rootView();
    if (!host) {
        // With no main window the overlay closes unanimated, so the delegate still hears of it and
        // the object is still deleted.
        dismissPopover();
        return false;
    }
    QWidget *overlay = view();
    // True only until the content has once been shown, so viewWillAppear and viewDidAppear are
    // sent at most once per overlay.
    const bool appearing = m_content && !m_contentShown;
    if (appearing)
        guarded([&] { m_content->viewWillAppear(true); });
    // On a move to another root view the old one stops sending resize events here.
    if (m_parentView && m_parentView != host)
        m_parentView->removeEventFilter(this);
    overlay->setParent(host);
    m_parentView = host;
    host->installEventFilter(this);
    m_state = State::Presented;
    // Runs after the reparent so that parentWidth and parentHeight report the new root view.
    setupView();
    overlay->show();
    overlay->raise();
    // When focus is already inside the overlay (a second attach), the saved previous focus is kept
    // rather than replaced by an overlay widget.
    if (!overlay->isAncestorOf(QApplication::focusWidget())) {
        m_previousFocus = QApplication::focusWidget();
        overlay->setFocus(Qt::PopupFocusReason);
    }
    if (appearing) {
        m_contentShown = true;
        guarded([&] { m_content->viewDidAppear(true); });
    }
    // Every attach restarts the fade from fully transparent to alpha.
    fadeTo(0, m_alpha, {});
    return true;
}

void OverlayViewController::setAlpha(double alpha)
{
    // Clamped, so 1.4 becomes 1 and -0.2 becomes 0; while a fade runs the new value is not
    // applied, and the next fade-in uses it.
    m_alpha = qBound(0.0, alpha, 1.0);
    if (isPresented() && !m_fade)
        applyOpacity(m_alpha);
}

double OverlayViewController::currentOpacity()
{
    // Without an effect the overlay draws fully, hence 1.0.
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view()->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void OverlayViewController::applyOpacity(double opacity)
{
    QWidget *overlay = view();
    if (opacity >= 1.0) {
        // Fully shown: no effect, so the overlay draws directly.
        overlay->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(overlay->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(overlay);
        overlay->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void OverlayViewController::fadeTo(double from, double to, const std::function<void()> &done)
{
    // One fade at a time: a fade-out started during a fade-in replaces it, starting from the
    // opacity already reached.
    if (m_fade) {
        m_fade->stop();
        delete m_fade.data();
    }
    const int duration = Timing::msecs(FadeSeconds);
    if (duration <= 0) {
        applyOpacity(to);
        if (done)
            done();
        return;
    }
    applyOpacity(from);
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setDuration(duration);
    connect(fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { applyOpacity(value.toDouble()); });
    // The end value is set again on finish so the final state does not rest on the last
    // valueChanged; with to = 1 applyOpacity also removes the effect.
    connect(fade, &QVariantAnimation::finished, this, [this, to, done] {
        applyOpacity(to);
        if (done)
            done();
    });
    m_fade = fade;
    // DeleteWhenStopped frees the animation when it ends; m_fade then reads null, which setAlpha
    // takes as no fade running.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayViewController::dismissPopoverAnimated(
    bool animated, const std::function<void()> &completion)
{
    if (m_state == State::Closing || m_state == State::Closed)
        return;
    // False for an overlay never attached, which closes without a fade since nothing is on screen.
    const bool shown = m_state == State::Presented;
    m_state = State::Closing;
    // The content hears viewWillDisappear only if it had appeared, keeping appear and disappear
    // calls paired.
    if (m_content && m_contentShown)
        guarded([&] { m_content->viewWillDisappear(animated); });
    if (animated && shown)
        fadeTo(currentOpacity(), 0, [this, completion] { finish(true, completion); });
    else
        finish(animated, completion);
}

void OverlayViewController::dismissPopover()
{
    dismissPopoverAnimated(false);
}

void OverlayViewController::finish(bool animated, const std::function<void()> &completion)
{
    // Closed first, so calls made from the callbacks below (another dismiss, an attach) do
    // nothing.
    m_state = State::Closed;
    if (m_parentView)
        m_parentView->removeEventFilter(this);
    m_parentView = nullptr;
    if (isViewLoaded()) {
        // Checked before hide(), since hiding moves focus out of the overlay; focus goes back only
        // if the overlay held it and the saved widget still exists.
        const bool hadFocus
            = view()->isAncestorOf(QApplication::focusWidget()) || view()->hasFocus();
        view()->hide();
        if (hadFocus && m_previousFocus)
            m_previousFocus->setFocus(Qt::PopupFocusReason);
    }
    if (m_content && m_contentShown) {
        m_contentShown = false;
        guarded([&] { m_content->viewDidDisappear(animated); });
    }
    // Callbacks run in this order, each through guarded: content, delegate, completion.
    guarded([&] { notifyDismissed(); });
    if (completion)
        guarded([&] { completion(); });
    // deleteLater rather than delete: finish can run inside this object's own fade signal or touch
    // handler, which must return first; the destructor then deletes the content.
    deleteLater();
}

bool OverlayViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Root view resizes re-run setupView only while presented; a fading-out overlay keeps its last
    // layout.
    if (watched == m_parentView && event->type() == QEvent::Resize && isPresented())
        guarded([&] { setupView(); });
    return OrietnationViewController::eventFilter(watched, event);
}

void OverlayViewController::orientationChanged()
{
    OrietnationViewController::orientationChanged();
    // Same rule as resizes: only a presented overlay re-lays out.
    if (isPresented())
        setupView();
}

void OverlayViewController::layoutOnRootView()
{
    // Nothing to lay out before attach or after close.
    if (!m_parentView || !isViewLoaded())
        return;
    // The overlay covers the whole root view: a 1024×748 central widget gives it the rect (0, 0,
    // 1024, 748).
    view()->setGeometry(m_parentView->rect());
    if (m_touchView)
        m_touchView->setGeometry(view()->rect());
}
