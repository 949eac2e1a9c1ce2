#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>

class NavigationController;
class ViewController;

// The app's one window: its central widget is the root navigation stack,
// whose first screen is the storyboard's "MainCollectionViewController"
// scene; standing alone without a definition, that screen becomes the
// Bridges list. The window is the device's screen: the device profile
// sizes its answers from the window's client area.
//
// Owned by main() (or a test); main thread only. The application delegate
// must exist (with its theme) before the window is made.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // A window of `size` (the device's screen) holding the first screen.
    explicit MainWindow(const QSize &size, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Registers the view scenes, sizes the window for the device profile
    // (a phone 375 x 667 when fixed as one, else 1024 x 768), hands it to
    // the profile and the application delegate, and builds the first
    // screen. The caller owns the window and shows it.
    static MainWindow *createMainWindow();
    // The size createMainWindow() gives the window.
    static QSize windowSize();

    NavigationController *navigationController() const { return m_navigation; }
    // The screen on top of the main window's stack, or null.
    ViewController *topViewController() const;

    // The main window of the run (the last one made), or null.
    static MainWindow *instance();
    // The top screen of the running main window: what the application
    // delegate answers as its current view controller.
    static ViewController *currentViewController();

protected:
    // Closes only when every screen on the stack agrees, the top one first.
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<NavigationController> m_navigation;
};
