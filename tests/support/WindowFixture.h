#pragma once

#include "app/OstradaAppDelegate.h"
#include "bridge/BridgeCaller.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "screens/BaseDataController.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormTableView.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/CollectionViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/VyxPopoverController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include "support/Waits.h"

#include <memory>

// The app's main window shown as a tablet (1024 x 768) or a phone
// (375 x 667), held by `holder`; the application delegate must exist.
inline MainWindow *showMainWindow(std::unique_ptr<MainWindow> &holder, bool tablet)
{
    DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
    holder = std::make_unique<MainWindow>(tablet ? QSize(1024, 768) : QSize(375, 667));
    MainWindow *window = holder.get();
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
    return window;
}

// The "Error" alerts on show.
inline QList<Alert *> errorAlerts()
{
    QList<Alert *> errors;
    for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
        if (alert->title == QLatin1String("Error"))
            errors.append(alert);
    }
    return errors;
}

// The application launched, with its bridge calls going to a new bridge
// double, logged in with made-up bridge and application tokens.
inline bool startOnBridgeDouble(
    std::unique_ptr<OstradaAppDelegate> &delegate, std::unique_ptr<BridgeDouble> &bridge)
{
    delegate = std::make_unique<OstradaAppDelegate>();
    if (!delegate->didFinishLaunching())
        return false;
    bridge = std::make_unique<BridgeDouble>();
    if (!bridge->isListening())
        return false;
    BridgeCaller::setToken(QStringLiteral("bridge-token"));
    BridgeCaller::setAppToken(QStringLiteral("app-token"));
    delegate->setUrlBridge(bridge->urlBridge());
    delegate->setUrlBridgeMatrix(bridge->urlBridgeMatrix());
    return true;
}

// Answers the alerts left, closes the window and lets go of what it held,
// then of the bridge double and the application.
inline void stopOnBridgeDouble(std::unique_ptr<MainWindow> &window,
    std::unique_ptr<OstradaAppDelegate> &delegate, std::unique_ptr<BridgeDouble> &bridge)
{
    AlertCenter::instance()->dismissAll();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bridge.reset();
    delegate.reset();
}

// The vertical menu in the screen's arrow popover, or null.
inline VerticalMenuViewController *menuOf(BaseViewController *screen)
{
    VyxPopoverController *popover = screen->popupController();
    return popover ? qobject_cast<VerticalMenuViewController *>(popover->contentViewController())
                   : nullptr;
}

// The accessible names of the menu's items, in order.
inline QStringList cellNames(VerticalMenuViewController *menu)
{
    QStringList names;
    for (MenuItemCell *cell : menu->cells())
        names.append(cell->accessibleName());
    return names;
}

// A tap where the user sees the widget (its centre, or `local` in it): the
// window finds what lies under that point, as it does for a real tap, so
// anything drawn over the widget takes the tap instead.
inline void tapOnScreen(QWidget *widget, const QPoint &local = QPoint(-1, -1))
{
    QWidget *window = widget->window();
    const QPoint point = widget->mapTo(window, local.x() < 0 ? widget->rect().center() : local);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// Clicks the item of that name in the screen's menu; false when there is none.
inline bool clickMenuItem(BaseViewController *screen, const QString &name)
{
    VerticalMenuViewController *menu = menuOf(screen);
    if (!menu)
        return false;
    for (MenuItemCell *cell : menu->cells()) {
        if (cell->accessibleName() == name) {
            QTest::mouseClick(cell, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Clicks the item of that name in the screen's menu; fails the test when
// there is none.
inline void chooseMenuItem(BaseViewController *screen, const QString &name)
{
    QVERIFY2(clickMenuItem(screen, name), qPrintable(name));
}

// Clicks the middle of a grid's row.
inline void clickRow(CollectionViewController *screen, int row)
{
    QAbstractItemView *grid = screen->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
        grid->visualRect(grid->model()->index(row, 0)).center());
}

// The form of that class the screen shows on the row (ShowDetail), once its
// view is up; null when it does not come.
template <class T>
T *showDetailForm(BaseViewController *host, const QVariant &row, const QString &title = QString(),
    bool push = false)
{
    host->dataController()->setLastDetailViewController(nullptr);
    host->ShowDetail(row, &T::staticMetaObject, title, push);
    if (!waitUntil([host] { return host->dataController()->lastDetailViewController(); }))
        return nullptr;
    auto *form = qobject_cast<T *>(host->dataController()->lastDetailViewController());
    if (!form
        || !waitUntil([form] { return form->isViewLoaded() && form->view()->isVisible(); }))
        return nullptr;
    return form;
}

// A form's text field and list bound to the key.
inline QLineEdit *formField(QuickDetailViewController *form, const QString &key)
{
    return qobject_cast<QLineEdit *>(form->tableView()->controlForKey(key));
}

inline QComboBox *formList(QuickDetailViewController *form, const QString &key)
{
    return qobject_cast<QComboBox *>(form->tableView()->controlForKey(key));
}

// Types into the form's field bound to the key in place of its text; a null
// text leaves it as it is.
inline void typeIntoField(QuickDetailViewController *form, const QString &key, const QString &text)
{
    if (text.isNull())
        return;
    QLineEdit *entry = formField(form, key);
    QVERIFY2(entry, qPrintable(key));
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
    QCOMPARE(entry->text(), text);
}

// Clicks the form's Save button.
inline void clickFormSave(QuickDetailViewController *form)
{
    QPushButton *save = nullptr;
    for (QPushButton *button : form->tableView()->findChildren<QPushButton *>()) {
        if (button->accessibleName() == LocalizedStrings::Save())
            save = button;
    }
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
}

// Every field bound to a key is named by its label: (key, label) pairs.
inline void verifyFieldNames(
    QuickDetailViewController *form, const QList<QPair<QString, QString>> &labels)
{
    for (const auto &[key, label] : labels) {
        QLineEdit *entry = formField(form, key);
        QVERIFY2(entry, qPrintable(key));
        QCOMPARE(entry->accessibleName(), label);
    }
}
