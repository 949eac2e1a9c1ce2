#pragma once

#include <QSplashScreen>

// The launch image, on screen from the first moment of a start until the
// main window is up, as the device shows it while the app starts. The image
// is the first screen's frame without content, so the window that replaces
// it seems to fill in rather than to appear. Main thread only.
class LaunchScreen : public QSplashScreen
{
public:
    // The launch image for a main window of `size`: the phone's below
    // 768 pixels wide, else the tablet's.
    explicit LaunchScreen(const QSize &size);

    static QPixmap launchImage(const QSize &size);

protected:
    bool event(QEvent *event) override;

private:
    bool m_exitAfterFirstFrame = false;
};
