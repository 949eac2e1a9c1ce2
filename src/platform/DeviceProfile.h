#pragma once

#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// The desktop stand-in for the device: the idiom (phone or tablet) fixed for
// the run, the screen (the main window's client area, or a default size when
// there is no window), the orientation from its aspect ratio, zero safe-area
// insets, the machine identifier and a system-version number. Also answers
// the device's "Hardware" questions. One current profile per process, set up
// by main() (or by a test) before the first screen is built; main thread only.
class DeviceProfile
{
public:
    enum Idiom { Phone = 0, Pad = 1 };

    static DeviceProfile &current();
    // Back to a tablet with no window and no overrides (tests).
    static void reset();

    // Reads "--phone"/"--tablet" from the arguments, else OSTRADA_DEVICE
    // ("phone" or "tablet"). Answers whether the idiom was fixed by them.
    bool configure(const QStringList &arguments);
    // The main window: fixes the idiom from its width when nothing else has
    // (768 px or more is a tablet) and sizes the screen from then on.
    void setMainWindow(QWidget *window);
    QWidget *mainWindow() const { return m_window; }

    Idiom idiom() const { return m_idiom; }
    void setIdiom(Idiom idiom);
    bool idiomFixed() const { return m_idiomFixed; }

    // Screen size when there is no main window; default 768x1024 on a
    // tablet, 320x568 on a phone.
    void setDefaultScreenSize(const QSize &size) { m_defaultSize = size; }
    QSize screenSize() const;

    // Overrides for tests of the hardware answers.
    void setPlatform(const QString &machine) { m_platform = machine; }
    void setFoundationVersion(double version) { m_foundationVersion = version; }
    double foundationVersion() const;
    void setSafeAreaInsets(const QMargins &insets) { m_insets = insets; }
    QMargins safeAreaInsets() const { return m_insets; }
    // True: the desktop stand-in behaves as a system with safe-area support.
    bool isIOS11OrLater() const;

    // 1 portrait, 3 landscape (from the screen's aspect ratio).
    int statusBarOrientation() const;

    // The device's "Hardware" answers.
    QString platform() const;
    bool hasRetinaDisplay() const;
    bool hasMultitasking() const { return true; }
    bool hasCamera() const { return false; }
    bool isiPhone() const { return m_idiom == Phone; }
    bool isIPad() const { return m_idiom == Pad; }
    QRectF getScreenBoundsForOrientation(int orientation) const;
    QRectF getScreenBoundsForCurrentOrientation() const;
    bool isPortrait() const;

private:
    Idiom m_idiom = Pad;
    bool m_idiomFixed = false;
    QPointer<QWidget> m_window;
    QSize m_defaultSize;
    QString m_platform;
    double m_foundationVersion = 0;
    QMargins m_insets;
};
