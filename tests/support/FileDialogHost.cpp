/*
 * A test screen that opens file dialogs and alerts and logs each result in public lists, together
 * with static helpers that act as a user would. The helpers find a row by its displayed name and
 * turn it into a rectangle in the dialog's grid. QTest then clicks at a fixed offset inside that
 * rectangle, or sends keys to a field. Alerts are found and answered through the AlertCenter
 * singleton by exact message text. Forms are awaited by polling the screen's data controller.
 */
#include "support/FileDialogHost.h"

#include "screens/BaseDataController.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormTableView.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include "support/Waits.h"

FileDialogHost::FileDialogHost(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("Host"));
}

// The three lists grow together, so index i in files, saveFlags and types describes the same
// completed dialog.
void FileDialogHost::fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender)
{
    files.append(file);
    saveFlags.append(sender->saveDialog());
    types.append(sender->type());
}

void FileDialogHost::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    answers.append(qMakePair(alert->tag, buttonIndex));
}

FileBrowserViewController *FileDialogHost::shownDialog() const
{
    // A popup, when present, always decides the answer; if its content is not a navigation stack
    // the result is null, with no fallback to the app's stack.
    if (SimplePopupViewController *popup = simplepopupController()) {
        auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
        return stack
            ? qobject_cast<FileBrowserViewController *>(stack->navigation()->topViewController())
            : nullptr;
    }
    NavigationController *navigation = navigationController();
    return navigation ? qobject_cast<FileBrowserViewController *>(navigation->topViewController())
                      : nullptr;
}

// Returns an empty list when the dialog or its controller is null; a row with no grid data
// contributes a default GMGridData's Menu() text.
QStringList FileDialogHost::namesOf(FileBrowserViewController *dialog)
{
    QStringList names;
    BaseDataController *controller = dialog ? dialog->dataController() : nullptr;
    const qint64 count = controller ? qint64(controller->count()) : 0;
    for (qint64 i = 0; i < count; ++i)
        names.append(dialog->getGMGridData(i).value_or(GMGridData()).Menu());
    return names;
}

// Uses the first row carrying that name and returns an invalid rectangle when no row matches.
QRect FileDialogHost::rowRect(FileBrowserViewController *dialog, const QString &name)
{
    const int row = int(namesOf(dialog).indexOf(name));
    if (row < 0)
        return {};
    QAbstractItemView *grid = dialog->grid();
    return grid->visualRect(grid->model()->index(row, 0));
}

void FileDialogHost::openRow(FileBrowserViewController *dialog, const QString &name)
{
    // Clicks 20 px in from the row's right edge, where the disclosure sits.
    const QRect rect = rowRect(dialog, name);
    // QVERIFY2 fails the test and returns from this function, so no click is sent for a missing
    // row.
    QVERIFY2(rect.isValid(), qPrintable(name));
    QTest::mouseClick(dialog->grid()->viewport(), Qt::LeftButton, {},
        QPoint(rect.right() - 20, rect.center().y()));
}

void FileDialogHost::selectRow(FileBrowserViewController *dialog, const QString &name)
{
    // Clicks 80 px in from the left edge, clear of the disclosure, so the row is selected rather
    // than opened.
    const QRect rect = rowRect(dialog, name);
    QVERIFY2(rect.isValid(), qPrintable(name));
    QTest::mouseClick(dialog->grid()->viewport(), Qt::LeftButton, {},
        QPoint(rect.left() + 80, rect.center().y()));
}

void FileDialogHost::typeName(QLineEdit *field, const QString &text)
{
    // Selecting all and erasing first makes the typed text replace what the field held instead of
    // being added to it.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void FileDialogHost::clickButton(FileBrowserViewController *dialog, quint32 code)
{
    QWidget *button = dialog->viewForButton(code);
    QVERIFY2(button, qPrintable(QString::number(code)));
    QTest::mouseClick(button, Qt::LeftButton);
}

bool FileDialogHost::answer(const QString &message, int button)
{
    // Answers only the first visible alert whose message matches exactly.
    for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
        if (alert->message == message) {
            AlertCenter::instance()->answer(alert, button);
            return true;
        }
    }
    return false;
}

QStringList FileDialogHost::messages()
{
    QStringList shown;
    for (Alert *alert : AlertCenter::instance()->visibleAlerts())
        shown.append(alert->message);
    return shown;
}

QuickDetailViewController *FileDialogHost::shownForm(BaseViewController *screen)
{
    // The form is built off the GUI thread first.
    QuickDetailViewController *form = nullptr;
    // The form is read again on each poll, because the controller's last detail view can change
    // while the wait runs.
    const bool shown = waitUntil([screen, &form] {
        BaseDataController *controller = screen ? screen->dataController() : nullptr;
        form = controller
            ? qobject_cast<QuickDetailViewController *>(controller->lastDetailViewController())
            : nullptr;
        return form && form->isViewLoaded() && form->view()->isVisible();
    });
    return shown ? form : nullptr;
}

QLineEdit *FileDialogHost::nameField(QuickDetailViewController *form)
{
    return qobject_cast<QLineEdit *>(form->tableView()->controlForKey(QStringLiteral("name")));
}

void FileDialogHost::saveForm(QuickDetailViewController *form)
{
    QPushButton *save = nullptr;
    // The loop does not stop at the first match, so when several buttons carry the Save name the
    // last one found is pressed.
    for (QPushButton *button : form->view()->findChildren<QPushButton *>()) {
        if (button->accessibleName() == LocalizedStrings::Save())
            save = button;
    }
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
}
