#pragma once

// The grid and the readers that the report tests share: a table screen over
// the bridge double with the Share button, its export menu and save dialog
// driven as a user drives them, and the independent readers (Python's csv
// and email modules, openpyxl, poppler) that read what the exports wrote.

#include "support/WindowFixture.h"

#include "app/FileRegistration.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/BButton.h"
#include "platform/Timing.h"
#include "screens/ScreenFactoryRegistry.h"
#include "support/FreshAppRoot.h"

#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/TableDataController.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/ListSelectViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QAbstractItemView>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include "support/Waits.h"

namespace reports {

inline const QString TestTag = QStringLiteral("APP_REPORTTEST");
inline const QString TableScreen = QStringLiteral("SCREEN_REPORTTEST_STOCK");
inline const QString ServiceType
    = QStringLiteral("Velmora.Bridge.Test.Stock, Velmora.Bridge.Test");
inline const QString StockMethod = QStringLiteral("GetStock");

// A table screen titled "Stock" on the plain table data controller, in
// columns, with the Share button.
inline ScreenData *stockScreen(const QString &id, Parent *)
{
    auto *record = new BridgeScreenData;
    record->setId(id);
    record->setTitle(QStringLiteral("Stock"));
    record->setApplication(TestTag);
    record->setBrigeType(ServiceType);
    record->setBridgeMethod(StockMethod);
    record->setDataController(&TableDataController::staticMetaObject);
    record->setRowView(&ColumnsRowViewController::staticMetaObject);
    record->setButtonBits(BitManager::createButtonVector({ BUTTON_SHARE, BUTTON_REFRESH }));
    return record;
}

// The bridge answers the stock request with these columns (Name, Header)
// and rows.
inline void scriptStock(BridgeDouble &bridge, const QList<QPair<QString, QString>> &columns,
    const QList<QJsonArray> &rows)
{
    bridge.reply(ServiceType, StockMethod, [columns, rows](const BridgeDouble::Request &) {
        return BridgeDouble::Reply::json(
            BridgeDouble::matrixSuccess(QStringLiteral("Stock"), columns, rows));
    });
}

// The start of a report test program: a fresh root, no delays, the view,
// file and scene classes, and the stock screen's factory.
inline bool setUpReportTests(FreshAppRoot &root, const QString &program)
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(program);
    if (!root.setUp())
        return false;
    Timing::setScale(0);
    registerViewClasses();
    registerFileClasses();
    registerViewScenes();
    ScreenFactoryRegistry::registerFactory(TestTag, &stockScreen);
    return true;
}

inline bool idle(BaseViewController *screen)
{
    return screen->hudCount() == 0 && !screen->refresh();
}

// The stock screen opened over the first screen, its `rows` rows shown.
inline MainCollectionViewController *openStock(
    std::unique_ptr<MainWindow> &window, bool tablet, int rows)
{
    showMainWindow(window, tablet);
    NavigationController *navigation = window->navigationController();
    auto *from = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
    auto *screen = new MainCollectionViewController;
    std::unique_ptr<Parent> node = from->createParent();
    screen->setScreen(stockScreen(TableScreen, node.get()));
    screen->setParentNode(std::move(node));
    screen->setCallingViewController(from);
    navigation->push(screen, true);
    if (!waitUntil([screen, rows] {
            return screen->dataController()->table().rowCount() == rows && idle(screen);
        }))
        qWarning("rows not shown");
    return screen;
}

// The export menu the Share button opened: in the grid's popup on a tablet,
// on top of the stack on a phone.
inline ListSelectViewController *shownMenu(MainCollectionViewController *grid)
{
    if (SimplePopupViewController *popup = grid->simplepopupController()) {
        auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
        return stack ? qobject_cast<ListSelectViewController *>(stack->rootViewController())
                     : nullptr;
    }
    return qobject_cast<ListSelectViewController *>(
        grid->navigationController()->topViewController());
}

// Share, then the menu's row of that caption.
inline void share(MainCollectionViewController *grid, const QString &row)
{
    QWidget *button = grid->viewForButton(BUTTON_SHARE);
    QVERIFY(button);
    QCOMPARE(button->accessibleName().isEmpty(), false);
    QTest::mouseClick(button, Qt::LeftButton);
    ListSelectViewController *menu = shownMenu(grid);
    QVERIFY(menu);
    const int index = int(menu->rows().indexOf(row));
    QVERIFY2(index >= 0, qPrintable(row));
    QAbstractItemView *view = menu->grid();
    const QRect tile = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, QPoint(tile.left() + 80, tile.center().y()));
}

// The save dialog on show: in the grid's popup on a tablet, on top of the
// stack on a phone.
inline FileBrowserViewController *shownDialog(MainCollectionViewController *grid)
{
    if (SimplePopupViewController *popup = grid->simplepopupController()) {
        auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
        return stack
            ? qobject_cast<FileBrowserViewController *>(stack->navigation()->topViewController())
            : nullptr;
    }
    return qobject_cast<FileBrowserViewController *>(
        grid->navigationController()->topViewController());
}

// Types the name into the save dialog and presses Save.
inline void saveAs(MainCollectionViewController *grid, const QString &name)
{
    FileBrowserViewController *dialog = nullptr;
    QVERIFY(waitUntil([&] { return (dialog = shownDialog(grid)) != nullptr; }));
    QLineEdit *field = dialog->fileName();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
}

// No screen of the window's stack shows its progress overlay.
inline bool noOverlay(MainWindow *window)
{
    for (ViewController *controller : window->navigationController()->viewControllers()) {
        auto *screen = qobject_cast<BaseViewController *>(controller);
        if (screen && screen->hudCount() > 0)
            return false;
    }
    return true;
}

// Waits for the alert with that message and answers it with the button.
inline bool answerAlert(const QString &message, int button)
{
    Alert *found = nullptr;
    const bool shown = waitUntil(
        [&] {
            for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
                if (alert->message == message)
                    found = alert;
            }
            return found != nullptr;
        });
    if (!shown)
        return false;
    AlertCenter::instance()->answer(found, button);
    return true;
}

// A program's standard output, empty when it failed.
inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(testTimeout()) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The JSON that tests/reports/read_export.py prints.
inline QJsonObject readBack(const QStringList &arguments)
{
    const QString script = QStringLiteral(OSTRADA_SOURCE_DIR "/tests/reports/read_export.py");
    return QJsonDocument::fromJson(
        run(QStringLiteral("/usr/bin/python3"), QStringList { script } + arguments))
        .object();
}

// The text of one page of a PDF, as pdftotext reads it.
inline QString pageText(const QString &pdf, int page)
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
            QStringLiteral("-layout"), pdf, QStringLiteral("-") }));
}

// "Pages" and "Page size" of pdfinfo.
inline QMap<QString, QString> pdfInfo(const QString &pdf)
{
    QMap<QString, QString> info;
    const QString text = QString::fromUtf8(run(QStringLiteral("pdfinfo"), { pdf }));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

} // namespace reports
