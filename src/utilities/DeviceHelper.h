#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// Questions about the device the app runs on (phone or tablet, screen size
// and height classes, orientation, safe area, system version), answered by
// the run's DeviceProfile so that no screen asks the platform directly.
// Nothing is cached: every answer is computed at the call. Class methods
// only; main thread only.
class DeviceHelper
{
public:
    DeviceHelper() = delete;

    static bool isIPAD();
    static bool isIPHONE();
    // The screen bounds in the current orientation (origin 0,0).
    static QRectF getScreenSize();
    static bool isPortrait();
    // 1 portrait, 2 portrait upside down, 3 landscape right, 4 landscape left.
    static int getCurrentOrientation();
    static QString deviceName();
    static bool isIOS7();
    static bool isIOS8();
    static bool isIPHONE6();
    static bool isIPHONE6PLUS();
    static bool isIPHONEX();
    static bool isIPHONEXSMAX();
    static bool isIPHONEX1();
    static bool isIPHONEXSMAX1();
    static bool isIPADPRO();
    static bool isIPHONENOTCH();
    // Extra height over the base layouts (21 on a 667 phone, h - 1024 on a
    // tall tablet, h - 667 + 21 on a tall phone, else 0).
    static double getHeightDiff();
    // x = left safe-area inset, y = top inset.
    static QPointF safeArea();

    // A busy cursor, and user input is ignored until the matching hide.
    // Counted: every show needs one hide; extra hides are harmless.
    static void showNetworkActivityIndicator();
    static void hideNetworkActivityIndicator();
    // Lets input through again whatever the count (alerts call it before
    // they show, so that an unmatched show can never lock the user out).
    static void endIgnoringInteractionEvents();
    static bool isIgnoringInteractionEvents();
};
