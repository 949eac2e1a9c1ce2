#pragma once

#include "app/FileRegistration.h"
#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/ViewTag.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "platform/AlertCenter.h"
#include "platform/Timing.h"
#include "screens/Parent.h"
#include "support/WindowFixture.h"
#include "tools/querystudio/QueryStudioContentViewController.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/RowsModel.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/widgets/ImageButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>
#include "support/Waits.h"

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
        registerModules();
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

    // A screen of the central factory (a server list) pushed over the one on
    // top.
    MainCollectionViewController *pushList(const QString &id)
    {
        auto *screen = new MainCollectionViewController;
        screen->setScreen(delegate->GetScreen(id, nullptr));
        screen->setCallingViewController(top());
        navigation()->push(screen, true);
        return screen;
    }

    // The grid screen on top once it is the one of that id, or null.
    MainCollectionViewController *waitForScreen(const QString &id) const
    {
        MainCollectionViewController *screen = nullptr;
        const bool shown = waitUntil(
            [&] {
                screen = qobject_cast<MainCollectionViewController *>(top());
                return screen && screen->screen() && screen->screen()->id() == id;
            });
        return shown ? screen : nullptr;
    }

    // The first text of each of the grid's rows: a tile's caption, a column
    // grid's first column that shows text.
    static QStringList captions(MainCollectionViewController *screen)
    {
        QStringList shown;
        QAbstractItemModel *model = screen->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QString text;
            for (int column = 0; column < model->columnCount() && text.isEmpty(); ++column)
                text = model->index(row, column).data().toString();
            shown.append(text);
        }
        return shown;
    }

    // --- the query studio
    static QueryStudioContentViewController *tab(QueryStudioViewController *studio, int index)
    {
        const QList<TabPage *> pages = studio->multiTab()->tabPages();
        return index < pages.size() ? qobject_cast<QueryStudioContentViewController *>(
                   pages.at(index)->tabpageController())
                                    : nullptr;
    }

    // The tab is on show, as the strip shows a page a moment after adding it.
    static bool shown(QueryStudioViewController *studio, int index)
    {
        return waitUntil([studio, index] {
            QueryStudioContentViewController *content = tab(studio, index);
            return content && studio->multiTab()->currentIndex() == index
                && content->view()->isVisible() && content->executeButton()->isVisible();
        });
    }

    static void type(QueryStudioContentViewController *content, const QString &text)
    {
        content->query()->selectAll();
        QTest::keyClicks(content->query(), text);
    }

    static void execute(QueryStudioContentViewController *content)
    {
        QTest::mouseClick(content->executeButton(), Qt::LeftButton);
    }

    // Clicks the close button of the strip's tab at that index.
    static bool closeTab(QueryStudioViewController *studio, int index)
    {
        QPushButton *cell = studio->multiTab()->tabCell(index);
        auto *close = cell ? cell->findChild<QAbstractButton *>() : nullptr;
        if (!close)
            return false;
        QTest::mouseClick(close, Qt::LeftButton);
        return true;
    }

    // The file dialog the studio opened, on top of its popup's stack.
    static FileBrowserViewController *dialogOf(QueryStudioViewController *studio)
    {
        SimplePopupViewController *popup = studio->simplepopupController();
        auto *stack = popup
            ? qobject_cast<NavigationViewController *>(popup->contentViewController())
            : nullptr;
        return stack
            ? qobject_cast<FileBrowserViewController *>(stack->navigation()->topViewController())
            : nullptr;
    }

    // Waits until the screen shows `rows` rows and takes taps again.
    static bool loaded(MainCollectionViewController *screen, int rows)
    {
        return waitUntil([screen, rows] {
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
