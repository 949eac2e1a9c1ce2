#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/UncaughtExceptionHandler.h"
#include "platform/DeviceProfile.h"
#include "utilities/ExceptionGuard.h"
#include "views/MainWindow.h"
#include "views/NavigationController.h"

#include <QApplication>

#include <memory>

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
    device.configure(QCoreApplication::arguments());

    // The delegate starts first: the first screen needs its theme and its
    // screen factory.
    OstradaAppDelegate delegate;
    guarded([&] { delegate.didFinishLaunching(); });
    std::unique_ptr<MainWindow> window;
    guarded([&] {
        registerViewClasses();
        registerViewScenes();
        window.reset(MainWindow::createMainWindow());
        delegate.setWindow(window.get());
        window->show();
    });
    guarded([] { UncaughtExceptionHandler::showPendingReport(); });
    return app.exec();
}
