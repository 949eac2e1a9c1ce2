/*
 * Answers device questions by forwarding to the run's DeviceProfile and derives screen classes by
 * comparing the screen height with fixed values. The network-activity calls share one counter and
 * one event filter. The counter's first show installs a filter on the application that swallows
 * user input and sets a busy cursor, and the last matching hide removes both.
 * endIgnoringInteractionEvents clears the counter at once.
 */
#include "utilities/DeviceHelper.h"

#include "platform/DeviceProfile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QSysInfo>

namespace {
DeviceProfile &device()
{
    return DeviceProfile::current();
}

double height()
{
    return device().screenSize().height();
}

// Swallows user input while the network-activity indicator is on.
class InputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            // Returning true consumes the input event before any widget sees it. Paint, timer and
            // other events fall through to the base filter and still arrive.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// Shown-minus-hidden count of activity-indicator requests; the filter exists exactly while it is
// above zero.
int activityCount = 0;
InputBlocker *blocker = nullptr;

void startBlocking()
{
    // An existing blocker is never installed twice, and without an application object there is
    // nothing to filter.
    if (blocker || !QCoreApplication::instance())
        return;
    blocker = new InputBlocker;
    // Parenting to the application deletes the filter along with it if it is never stopped.
    blocker->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(blocker);
    // The override cursor is set only in a GUI application, and stopBlocking restores it under the
    // same test, keeping the pair balanced.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void stopBlocking()
{
    if (!blocker)
        return;
    // The filter is detached before deletion so the application never calls a destroyed object.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(blocker);
    delete blocker;
    blocker = nullptr;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

bool DeviceHelper::isIPAD() { return device().isIPad(); }
bool DeviceHelper::isIPHONE() { return device().isiPhone(); }
QRectF DeviceHelper::getScreenSize() { return device().getScreenBoundsForCurrentOrientation(); }
bool DeviceHelper::isPortrait() { return device().isPortrait(); }
int DeviceHelper::getCurrentOrientation() { return device().statusBarOrientation(); }

QString DeviceHelper::deviceName()
{
    return QSysInfo::machineHostName();
}

bool DeviceHelper::isIOS7() { return device().foundationVersion() > 993.0; }
bool DeviceHelper::isIOS8() { return device().foundationVersion() > 1047.25; }

bool DeviceHelper::isIPHONE6() { return isIPHONE() && height() == 667; }
bool DeviceHelper::isIPHONE6PLUS() { return isIPHONE() && height() == 736; }
bool DeviceHelper::isIPHONEX() { return isIPHONE() && height() == 812; }
bool DeviceHelper::isIPHONEXSMAX() { return isIPHONE() && height() >= 896; }
// Either of two heights is accepted here, where isIPHONEX accepts only 812.
bool DeviceHelper::isIPHONEX1() { return isIPHONE() && (height() == 812 || height() == 375); }

bool DeviceHelper::isIPHONEXSMAX1()
{
    return isIPHONE() && (height() == 896 || height() == 414);
}

bool DeviceHelper::isIPADPRO() { return isIPAD() && height() == 1366; }

bool DeviceHelper::isIPHONENOTCH()
{
    return isIPHONE() && device().isIOS11OrLater() && device().safeAreaInsets().top() > 20;
}

double DeviceHelper::getHeightDiff()
{
    // The 667 class is tested first. For other heights, a tablet of height 1366 gives 342, a phone
    // of 812 gives 812 - 667 + 21 = 166, and a phone of 568 gives 0.
    if (isIPHONE6())
        return 21;
    const double h = height();
    if (isIPAD())
        return h > 1024 ? h - 1024 : 0;
    return h > 667 ? h - 667 + 21 : 0;
}

QPointF DeviceHelper::safeArea()
{
    // Before iOS 11 the profile's insets are not consulted and the offset is zero.
    if (!device().isIOS11OrLater())
        return QPointF(0, 0);
    const QMargins insets = device().safeAreaInsets();
    const double top = static_cast<float>(insets.top());
    const double left = static_cast<float>(insets.left());
    return QPointF(left, top);
}

void DeviceHelper::showNetworkActivityIndicator()
{
    // Only the 0 to 1 step starts blocking. After show, show and hide the count is 1 and input is
    // still swallowed, and the second hide unblocks.
    if (activityCount++ == 0)
        startBlocking();
}

void DeviceHelper::hideNetworkActivityIndicator()
{
    // An unmatched hide is ignored, so the count never goes negative.
    if (activityCount == 0)
        return;
    if (--activityCount == 0)
        stopBlocking();
}

void DeviceHelper::endIgnoringInteractionEvents()
{
    // A hide that matches a show from before this reset then finds zero and does nothing.
    activityCount = 0;
    stopBlocking();
}

bool DeviceHelper::isIgnoringInteractionEvents()
{
    return activityCount > 0;
}
