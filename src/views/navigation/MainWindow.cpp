/*
 * Builds the app's main window and records it as the current one for the static accessors.
 * Construction sizes and titles the window and registers it with the device profile and the
 * application delegate. It makes the navigation controller the central widget and pushes the first
 * screen. closeEvent asks every stacked screen whether the window may close.
 */
#include "views/navigation/MainWindow.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DeviceProfile.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/StyleReloader.h"
#include "views/navigation/ViewController.h"

#include <QCloseEvent>

namespace {

QPointer<MainWindow> &current()
{
    // Function-local static, made on first use; the QPointer clears itself when the window is
    // destroyed, so instance() and currentViewController() then answer null.
    static QPointer<MainWindow> window;
    return window;
}

} // namespace

MainWindow::MainWindow(const QSize &size, QWidget *parent)
    : QMainWindow(parent)
{
    current() = this;
    setWindowTitle(QStringLiteral(OSTRADA_PRODUCT));
    resize(size);
    DeviceProfile::current().setMainWindow(this);
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->setWindow(this);

    // A reloaded theme reaches the screens open in this window at once.
    StyleReloader::follow(Theme::current(), this);

    m_navigation = new NavigationController(this);
    setCentralWidget(m_navigation);
    ViewController *root = Storyboard::instantiateViewControllerWithIdentifier(
        QStringLiteral("MainCollectionViewController"));
    // The storyboard may have no such scene; a plain MainCollectionViewController is then pushed
    // instead.
    if (!root)
        root = new MainCollectionViewController;
    m_navigation->push(root, false);
}

MainWindow::~MainWindow() = default;

MainWindow *MainWindow::createMainWindow()
{
    return new MainWindow(windowSize());
}

QSize MainWindow::windowSize()
{
    DeviceProfile &device = DeviceProfile::current();
    // Only a profile fixed to the phone idiom gets the phone size; a phone idiom that is not fixed
    // still gets 1024 x 768.
    const bool phone = device.idiomFixed() && device.idiom() == DeviceProfile::Phone;
    return phone ? QSize(375, 667) : QSize(1024, 768);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_navigation) {
        const QList<ViewController *> stack = m_navigation->viewControllers();
        // Walks from the top screen down; the first screen that refuses ignores the event, so the
        // screens below it are not asked and the window stays open.
        for (auto screen = stack.crbegin(); screen != stack.crend(); ++screen) {
            if (!(*screen)->windowCloseRequested()) {
                event->ignore();
                return;
            }
        }
    }
    QMainWindow::closeEvent(event);
}

ViewController *MainWindow::topViewController() const
{
    return m_navigation ? m_navigation->topViewController() : nullptr;
}

MainWindow *MainWindow::instance()
{
    return current();
}

ViewController *MainWindow::currentViewController()
{
    MainWindow *window = current();
    return window ? window->topViewController() : nullptr;
}
