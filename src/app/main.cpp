#include "app/ChartRegistration.h"
#include "app/FileRegistration.h"
#include "app/LaunchScreen.h"
#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/UncaughtExceptionHandler.h"
#include "platform/DebugHelper.h"
#include "platform/DeviceProfile.h"
#include "platform/MailComposer.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/viewers/MailComposeViewController.h"

#include <QApplication>

#include <memory>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("Ostrada needs a graphical display (none found: DISPLAY and WAYLAND_DISPLAY "
                   "are not set).\n",
            stderr);
        return 1;
    }

    QApplication app(argc, argv);
    // Debugging lines are for developers, who ask for them with
    // QT_LOGGING_RULES: using the app prints nothing.
    DebugHelper::quietLogging();
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrada"));
    QCoreApplication::setApplicationName(QStringLiteral(OSTRADA_PRODUCT));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRADA_VERSION));

    // "--phone"/"--tablet" or OSTRADA_DEVICE fix the idiom; otherwise the
    // window's width at start decides.
    DeviceProfile &device = DeviceProfile::current();
    device.configure(QCoreApplication::arguments());

    // The launch image is on screen at once, through the start-up and its
    // pause, until the main window has replaced it.
    LaunchScreen launch(MainWindow::windowSize());
    launch.show();

    // The delegate starts first: the first screen needs its theme and its
    // screen factory.
    OstradaAppDelegate delegate;
    guarded([&] { delegate.didFinishLaunching(); });
    std::unique_ptr<MainWindow> window;
    guarded([&] {
        registerViewClasses();
        registerFileClasses();
        registerViewScenes();
        registerModules();
        registerChartClasses();
        // Mails show on the app's composer screen before they go.
        MailComposeViewController::install();
        window.reset(MainWindow::createMainWindow());
        delegate.setWindow(window.get());
        // Where the launch image was, as the app fills the device's screen.
        if (launch.size() == window->size())
            window->setGeometry(launch.geometry());
        window->show();
    });
    launch.finish(window.get());
    // Whether a mail program is there is asked on a thread of its own now, so
    // that a later mail never waits for it.
    MailComposer::startMailProgramCheck();
    guarded([] { UncaughtExceptionHandler::showPendingReport(); });
    const int exitCode = app.exec();
    // From the window's close on, the end is bounded as a whole. The window
    // goes first: what its screens started stops with them. Then the work
    // still under way ends, or the process ends without it.
    delegate.beginEnd(exitCode);
    window.reset();
    delegate.applicationWillTerminate(exitCode);
    return exitCode;
}
