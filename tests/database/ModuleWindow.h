#pragma once

#include "../views/WindowFixture.h"
#include "app/DatabaseRegistration.h"
#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/ViewTag.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "platform/AlertCenter.h"
#include "platform/Timing.h"
#include "screens/Parent.h"
#include "tools/querystudio/QueryStudioContentViewController.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "views/ImageButton.h"
#include "views/MainCollectionViewController.h"
#include "views/NavigationController.h"
#include "views/RowsModel.h"
#include "views/SimplePopupViewController.h"

#include <QAbstractItemView>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

// The app as a user of a database module meets it: the real delegate and
// main window, the module screens pushed as the segues push them, and what a
// user does on them (tap a row or its disclosure, press a toolbar button,
// answer an alert). Main thread only.
class ModuleWindow
{
public:
    // Once per program, before the first window.
    static void registerEverything()
    {
        Timing::setScale(0);
        registerViewClasses();
        registerFileClasses();
        registerViewScenes();
        registerDatabaseModules();
    }

    bool open(bool tablet)
    {
        delegate = std::make_unique<OstradaAppDelegate>();
        if (!delegate->didFinishLaunching())
            return false;
        showMainWindow(window, tablet);
        return true;
    }

    void close()
    {
        AlertCenter::instance()->dismissAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
    }

    NavigationController *navigation() const { return window->navigationController(); }
    ViewController *top() const { return navigation()->topViewController(); }
    QueryStudioViewController *studio() const
    {
        return qobject_cast<QueryStudioViewController *>(top());
    }

    // A module screen pushed over the one on top, opened as its child.
    MainCollectionViewController *push(const QString &id)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(top());
        std::unique_ptr<Parent> node = from ? from->createParent() : nullptr;
        auto *screen = new MainCollectionViewController;
        screen->setScreen(MySqlScreenFactory::GetScreen(id, node.get()));
        screen->setParentNode(std::move(node));
        screen->setCallingViewController(from);
        navigation()->push(screen, true);
        return screen;
    }

    // Waits until the screen shows `rows` rows and takes taps again.
    static bool loaded(MainCollectionViewController *screen, int rows)
    {
        return QTest::qWaitFor([screen, rows] {
            return screen->grid() && screen->grid()->model()->rowCount() == rows
                && screen->hudCount() == 0;
        });
    }

    static void clickRow(MainCollectionViewController *screen, int row)
    {
        QAbstractItemView *grid = screen->grid();
        const QModelIndex index = grid->model()->index(row, grid->model()->columnCount() - 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // A tap on the row's disclosure: its cell in a column grid, the right
    // edge of its tile.
    static void tapDisclosure(MainCollectionViewController *screen, int row)
    {
        QAbstractItemView *grid = screen->grid();
        const QAbstractItemModel *model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data(RowsModel::ImageNameRole).toString()
                == QLatin1String("metrodisclosuresmall")) {
                QTest::mouseClick(
                    grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                return;
            }
        }
        const QRect tile = grid->visualRect(model->index(row, 0));
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 20, tile.center().y()));
    }

    // A press on the screen's toolbar button of that tag (the button's code); false when the
    // toolbar shows none.
    static bool press(ViewController *screen, int tag)
    {
        for (QAction *item : screen->toolbarItems()) {
            if (ViewTag::tag(item) != tag)
                continue;
            QWidget *button = nullptr;
            if (auto *image = qobject_cast<ImageButton *>(item))
                button = image->button();
            else if (auto *widgetItem = qobject_cast<QWidgetAction *>(item))
                button = widgetItem->defaultWidget();
            if (!button || !button->isEnabled())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        return false;
    }

    // The alert on show with that message answered with the button; false
    // when there is none.
    static bool answer(const QString &message, int button)
    {
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->message == message) {
                AlertCenter::instance()->answer(alert, button);
                return true;
            }
        }
        return false;
    }
    static bool showing(const QString &message)
    {
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->message == message)
                return true;
        }
        return false;
    }
    static QStringList messages()
    {
        QStringList shown;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts())
            shown.append(alert->title + QLatin1String(": ") + alert->message);
        return shown;
    }

    std::unique_ptr<OstradaAppDelegate> delegate;
    std::unique_ptr<MainWindow> window;
};
