#include "DeviceProfile.h"
#include "MessageHelper.h"
#include "OstradaAppDelegate.h"
#include "UncaughtExceptionHandler.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("Ostrada needs a graphical display (none found: DISPLAY and WAYLAND_DISPLAY "
                   "are not set).\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrada"));
    QCoreApplication::setApplicationName(QStringLiteral(OSTRADA_PRODUCT));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRADA_VERSION));

    // "--phone"/"--tablet" or OSTRADA_DEVICE fix the idiom; otherwise the
    // window's width at start decides.
    DeviceProfile &device = DeviceProfile::current();
    const bool fixed = device.configure(QCoreApplication::arguments());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(OSTRADA_PRODUCT));
    if (fixed && device.idiom() == DeviceProfile::Phone)
        window.resize(375, 667);
    else
        window.resize(1024, 768);
    device.setMainWindow(&window);

    OstradaAppDelegate delegate;
    delegate.setWindow(&window);
    try {
        delegate.didFinishLaunching();
    } catch (const std::exception &exception) {
        MessageHelper::ShowException(exception);
    }
    window.show();
    UncaughtExceptionHandler::showPendingReport();
    return app.exec();
}
