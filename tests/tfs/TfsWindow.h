#pragma once

#include "modules/tfs/TFSBridgeScreenData.h"
#include "modules/tfs/TFSScreenFactory.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "support/DemoTfs.h"
#include "support/Waits.h"
#include "support/ModuleWindow.h"

#include <QSettings>

// The app as a user of the TFS module meets it, on the demo bridge's TFS
// collections: the real window, the module's screens opened by taps on
// rows and tiles, and the toolbar and alerts as a user works them. Every
// test starts from the demo data as shipped (a new demo bridge). Main thread
// only.
class TfsWindow : public ModuleWindow
{
public:
    using ModuleWindow::loaded;
    using ModuleWindow::open;

    // The window, the demo bridge and its logins.
    bool start(bool tablet = true)
    {
        if (!demo.start())
            return false;
        // The vendor's site (videos, demo servers) is the demo bridge too.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), demo.bridge()->baseUrl());
        return open(tablet) && demo.logIn();
    }

    void stop()
    {
        close();
        demo.stop();
    }

    // The collections of the demo server, loaded, opened from its list.
    MainCollectionViewController *enter()
    {
        MainCollectionViewController *list = pushList(SCREEN_TFS_SERVER);
        if (!list)
            return nullptr;
        std::unique_ptr<Parent> node = list->createParent();
        auto *screen = new MainCollectionViewController;
        screen->setScreen(TFSScreenFactory::GetScreen(SCREEN_TFS_COLLECTION_ID, node.get()));
        screen->setParentNode(std::move(node));
        screen->setCallingViewController(list);
        navigation()->push(screen, true);
        return loaded(screen) ? screen : nullptr;
    }

    // Waits until the screen has loaded its rows (at least one) and takes
    // taps again.
    static bool loaded(MainCollectionViewController *screen)
    {
        return waitUntil(
            [screen] {
                return screen->grid() && screen->grid()->model()->rowCount() > 0
                    && screen->hudCount() == 0;
            });
    }

    // Opens the row of that caption of the screen on top (a menu's tile or a
    // list's row) by a tap on its disclosure and waits for the screen of
    // that id with its rows.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(top());
        const int row = from ? rowOf(from, caption) : -1;
        if (row < 0) {
            qWarning() << caption << "not in" << (from ? captions(from) : QStringList());
            return nullptr;
        }
        tapDisclosure(from, row);
        MainCollectionViewController *screen = waitForScreen(id);
        return screen && loaded(screen) ? screen : nullptr;
    }

    // From the collections, a walk of "caption>SCREEN_ID" steps (a tap on
    // the row's disclosure) and "caption>!code>SCREEN_ID" steps (the row
    // selected, then the toolbar button of that code).
    MainCollectionViewController *walk(const QStringList &steps)
    {
        MainCollectionViewController *screen = enter();
        for (const QString &step : steps) {
            if (!screen)
                return nullptr;
            const QStringList parts = step.split(QLatin1Char('>'));
            if (parts.size() == 3 && parts.at(1).startsWith(QLatin1Char('!'))) {
                if (!select(screen, parts.at(0)) || !press(screen, parts.at(1).mid(1).toInt()))
                    return nullptr;
                screen = waitForScreen(parts.at(2));
                screen = screen && loaded(screen) ? screen : nullptr;
            } else {
                screen = open(parts.value(0), parts.value(1));
            }
        }
        return screen;
    }

    // The steps to a project's objects.
    static QStringList inProject(const QString &project = QStringLiteral("Harbor"))
    {
        return { QStringLiteral("DefaultCollection>SCREEN_TFS_COLLECTION_HOME_ID"),
            QStringLiteral("Projects>SCREEN_TFS_PROJECT_ID"),
            project + QStringLiteral(">SCREEN_TFS_PROJECT_HOME_ID") };
    }
    static QStringList inCollection()
    {
        return { QStringLiteral("DefaultCollection>SCREEN_TFS_COLLECTION_HOME_ID") };
    }

    // The first row with a cell showing exactly that text; -1 when none.
    static int rowOf(MainCollectionViewController *screen, const QString &text)
    {
        QAbstractItemModel *model = screen->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->index(row, column).data().toString() == text)
                    return row;
            }
        }
        return -1;
    }

    // Selects the row of that text by a tap; false when there is none.
    static bool select(MainCollectionViewController *screen, const QString &text)
    {
        const int row = rowOf(screen, text);
        if (row < 0)
            return false;
        clickRow(screen, row);
        return screen->selectedRow() == row;
    }

    // The requests the demo bridge received for that method since the last
    // clear.
    QList<BridgeDouble::Request> requests(const QString &method) const
    {
        QList<BridgeDouble::Request> found;
        for (const BridgeDouble::Request &request : demo.bridge()->http().requests()) {
            if (request.method() == method)
                found.append(request);
        }
        return found;
    }

    // A parameter list as the module sends it, behind the application token.
    QJsonArray sent(const QJsonArray &parameters) const
    {
        QJsonArray list { BridgeCaller::AppToken() };
        for (const QJsonValue &value : parameters)
            list.append(value == QJsonValue(QStringLiteral("<collection>"))
                    ? QJsonValue(demo.collectionId())
                    : value);
        return list;
    }

    DemoTfs demo;
};
