#include "app/LaunchScreen.h"

#include "core/UIImage.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

LaunchScreen::LaunchScreen(const QSize &size)
    : QSplashScreen(launchImage(size))
{
    // The start-up benchmark's probe: the process ends as soon as the first
    // frame has reached the screen, which is what the benchmark times.
    m_exitAfterFirstFrame = qEnvironmentVariableIsSet("OSTRADA_EXIT_AT_FIRST_FRAME");
}

QPixmap LaunchScreen::launchImage(const QSize &size)
{
    const QImage image = UIImage::imageNamed(
        size.width() < 768 ? QStringLiteral("LaunchPhone") : QStringLiteral("LaunchTablet"));
    return QPixmap::fromImage(image.size() / image.devicePixelRatio() == size
            ? image
            : image.scaled(
                size * image.devicePixelRatio(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool LaunchScreen::event(QEvent *event)
{
    const bool handled = QSplashScreen::event(event);
    if (event->type() == QEvent::Paint && m_exitAfterFirstFrame) {
        // Queued: the painted frame is flushed to the screen first.
        QTimer::singleShot(0, [] {
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
    return handled;
}
