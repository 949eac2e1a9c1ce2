/*
 * Tracks the main window's orientation and the current theme for a screen. viewDidLoad takes the
 * first orientation and theme and styles the bars of the enclosing navigation controller.
 * viewWillAppear installs an event filter on the main window and viewWillDisappear removes it.
 * While the filter is in place, resize events go to checkOrientation(), which calls
 * orientationChanged() only when the reading differs from the stored one.
 */
#include "views/navigation/OrietnationViewController.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DeviceProfile.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/NavigationController.h"

#include <QEvent>
#include <QWidget>

namespace {

Theme *applicationStyle()
{
    // The delegate's theme wins; Theme::current() is used when there is no delegate or the
    // delegate has no style.
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        if (Theme *theme = delegate->currentStyle())
            return theme;
    }
    return Theme::current();
}

double luminance(const QColor &colour)
{
    // A weighted sum of the channels, each between 0 and 1: white gives 1.0, pure green 0.7152,
    // pure blue 0.0722.
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

} // namespace

OrietnationViewController::OrietnationViewController(QObject *parent)
    : ViewController(parent)
{
}

OrietnationViewController::~OrietnationViewController() = default;

void OrietnationViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_orientation = DeviceHelper::getCurrentOrientation();
    m_currentStyle = applicationStyle();
    applyStyle();
}

void OrietnationViewController::applyStyle()
{
    NavigationController *navigation = navigationController();
    if (!m_currentStyle || !navigation)
        return;
    // The view is passed only when it is already loaded, so styling never forces the view to load.
    m_currentStyle->applyStyle(navigation->navigationBar(), navigation->toolbar(),
        styledSearchBar(), isViewLoaded() ? view() : nullptr);
}

void OrietnationViewController::orientationChanged()
{
    m_orientation = DeviceHelper::getCurrentOrientation();
}

bool OrietnationViewController::prefersLightStatusBarContent() const
{
    const Theme *theme = m_currentStyle ? m_currentStyle.data() : Theme::current();
    // With no theme at all, the answer is light content.
    return !theme || luminance(theme->toolbarColor()) <= Theme::ContrastThreshold;
}

void OrietnationViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The device's orientation is the main window's shape: its resizes are
    // the orientation notifications. Watching twice changes nothing.
    if (!m_watching) {
        if (QWidget *window = DeviceProfile::current().mainWindow()) {
            window->installEventFilter(this);
            m_watching = true;
        }
    }
}

void OrietnationViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_watching) {
        if (QWidget *window = DeviceProfile::current().mainWindow())
            window->removeEventFilter(this);
        m_watching = false;
    }
}

bool OrietnationViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == DeviceProfile::current().mainWindow())
        guarded([&] { checkOrientation(); });
    // The event is not consumed here; the base filter decides what happens to it.
    return ViewController::eventFilter(watched, event);
}

void OrietnationViewController::checkOrientation()
{
    const int current = DeviceHelper::getCurrentOrientation();
    // A reading of 0 is none of the four listed orientations and is ignored. m_orientation changes
    // only inside orientationChanged(), so each resize is compared against whatever that method
    // last stored.
    if (current != 0 && current != m_orientation)
        orientationChanged();
}
