#pragma once

#include "views/navigation/OrietnationViewController.h"
#include "views/navigation/WeakDelegate.h"

#include <QPointer>

#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class VyxTouchView;

// What the arrow popover and the simple popup share: a view as large as the
// application's root view (the main window's central widget), with a clear
// touch layer that tells presses outside the overlay's own widgets from
// presses inside; the content view controller it shows; fading in and out
// over 0.2 s through the timing scale; following the root view's size;
// holding the keyboard while it shows, so that keys never reach the screen
// under it; and closing exactly once: the content hears it will and did disappear, the
// delegate is told, and the overlay deletes itself (later), its content
// with it.
//
// Owned by whoever made it (a screen, a menu bar) until it closes; owns its
// content view controller. Main thread only.
class OverlayViewController : public OrietnationViewController
{
    Q_OBJECT
public:
    ~OverlayViewController() override;

    ViewController *contentViewController() const { return m_content; }
    // Gives up the content (its view leaves the overlay); the caller owns it
    // from then on. For a content that outlives the overlay that closed.
    ViewController *takeContentViewController();
    VyxTouchView *touchView();
    // The root view it shows on while presented; null otherwise.
    QWidget *parentView() const { return m_parentView; }
    double parentWidth() const;
    double parentHeight() const;
    // On the root view and not closing.
    bool isPresented() const { return m_state == State::Presented; }
    bool isClosed() const { return m_state == State::Closed; }

    // The opacity it fades in to (1 by default).
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

    // Closes, fading out over 0.2 s when animated, then runs the completion.
    // Closing again, or closing what is closed, does nothing.
    void dismissPopoverAnimated(bool animated, const std::function<void()> &completion = {});
    // Closes at once.
    void dismissPopover();

    // Sizes the view to the root view and places the overlay's own widgets.
    virtual void setupView() = 0;

    // Where overlays show: the central widget of the main window, or null.
    static QWidget *rootView();

protected:
    // Takes the content (made its QObject child) and loads its view.
    OverlayViewController(ViewController *content, QObject *parent);

    void loadView() override;
    // Puts the view on the root view, lays it out and fades it in. Without a
    // root view nothing could show: the overlay closes at once, not
    // animated, and answers false.
    bool attachToRootView();
    // The view fills the root view, the touch layer fills the view.
    void layoutOnRootView();
    // Tells the delegate that the overlay closed; called once.
    virtual void notifyDismissed() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void orientationChanged() override;

private:
    enum class State { Made, Presented, Closing, Closed };

    void fadeTo(double from, double to, const std::function<void()> &done);
    void applyOpacity(double opacity);
    double currentOpacity();
    void finish(bool animated, const std::function<void()> &completion);

    QPointer<ViewController> m_content;
    QPointer<QWidget> m_parentView;
    QPointer<VyxTouchView> m_touchView;
    QPointer<QVariantAnimation> m_fade;
    // Where the keyboard was before the overlay took it; it goes back there.
    QPointer<QWidget> m_previousFocus;
    double m_alpha = 1.0;
    State m_state = State::Made;
    bool m_contentShown = false;
};
