#pragma once

#include "modules/windows/WindowsBridgeScreenData.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/DemoWindows.h"
#include "support/ModuleWindow.h"

#include "support/Waits.h"

// The Windows module in the app's window as a user goes through it on the
// demo machine: logged in, then from screen to screen by the taps on
// tiles, rows and buttons, each time once the new screen has its rows.
// Main thread.
class WindowsModuleWindow
{
public:
    WindowsModuleWindow(ModuleWindow &app, DemoWindows &demo)
        : m_app(app)
        , m_demo(demo)
    {
    }

    // Logged in to the demo machine with that domain, its home menu on top.
    MainCollectionViewController *openHome(const QString &domain = QStringLiteral("DEMO"))
    {
        if (m_demo.logInToMachine(domain).isEmpty())
            return nullptr;
        // Opened as from the saved machines, the machine chosen.
        m_list.reset(m_app.delegate->GetScreen(SCREEN_WINOWS_SERVER, nullptr));
        m_machine = DemoWindows::machine(domain);
        auto node = std::make_unique<Parent>();
        node->setScreen(m_list.get());
        node->setData(QVariant::fromValue(static_cast<QObject *>(m_machine.get())));
        auto *home = new MainCollectionViewController;
        home->setScreen(WindowsScreenFactory::GetScreen(SCREEN_WIN_HOME_ID, node.get()));
        home->setParentNode(std::move(node));
        home->setCallingViewController(m_app.top());
        m_app.navigation()->push(home, true);
        return settled(home) ? home : nullptr;
    }

    // The screen that a tap on the disclosure of the tile or row of that
    // caption opens, once it shows its rows; null when there is no such
    // row or nothing opens.
    MainCollectionViewController *open(const QString &caption)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        const int row = from ? int(ModuleWindow::captions(from).indexOf(caption)) : -1;
        if (row < 0) {
            qWarning() << caption << "is not in"
                       << (from ? ModuleWindow::captions(from) : QStringList());
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        return next(from);
    }

    // The screen the add button opens.
    MainCollectionViewController *pressAdd()
    {
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from || !ModuleWindow::press(from, BUTTON_ADD))
            return nullptr;
        return next(from);
    }

    // Selects the row of that caption.
    static bool select(MainCollectionViewController *screen, const QString &caption)
    {
        const int row = int(ModuleWindow::captions(screen).indexOf(caption));
        if (row < 0)
            return false;
        ModuleWindow::clickRow(screen, row);
        return screen->selectedRow() == row;
    }

    // Whether the screen has loaded what it shows: its page's reply for a
    // list, its tiles for a menu.
    static bool settled(MainCollectionViewController *screen)
    {
        return waitUntil(
            [screen] {
                if (!screen->grid() || screen->hudCount() != 0)
                    return false;
                auto *bridge = qobject_cast<BridgeScreenData *>(screen->screen());
                if (bridge && !bridge->bridgeMethod().isEmpty()) {
                    auto *data = qobject_cast<TableDataController *>(screen->dataController());
                    return data && data->hasResponse();
                }
                return screen->grid()->model()->rowCount() > 0;
            });
    }

private:
    MainCollectionViewController *next(MainCollectionViewController *from)
    {
        MainCollectionViewController *screen = nullptr;
        const bool pushed = waitUntil(
            [&] {
                screen = qobject_cast<MainCollectionViewController *>(m_app.top());
                return screen && screen != from;
            });
        return pushed && settled(screen) ? screen : nullptr;
    }

    ModuleWindow &m_app;
    DemoWindows &m_demo;
    std::unique_ptr<ScreenData> m_list;
    std::unique_ptr<Server> m_machine;
};
