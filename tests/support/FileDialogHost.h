#pragma once

#include "platform/AlertCenter.h"
#include "screens/FileInfo.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/navigation/BaseViewController.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class FileBrowserViewController;
class QLineEdit;
class QRect;
class QuickDetailViewController;

// The screen that asks for the file dialogs, as the query studio or the
// export menu do: it notes what the dialogs hand it and how its alerts are
// answered. With it, what a user does in a dialog: find the level on show,
// read its rows, tap a row or its disclosure, type a name, press a toolbar
// button, answer an alert.
class FileDialogHost : public BaseViewController,
                       public FileBrowserProtocol,
                       public AlertViewDelegate
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FileDialogHost(QObject *parent = nullptr);

    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

    // The level of a dialog this screen opened that the user sees: the top
    // of its popup's stack on a tablet, the top of the app's stack on a
    // phone.
    FileBrowserViewController *shownDialog() const;

    static QStringList namesOf(FileBrowserViewController *dialog);
    static QRect rowRect(FileBrowserViewController *dialog, const QString &name);
    // A tap on the row's disclosure: a folder opens, a file is chosen.
    static void openRow(FileBrowserViewController *dialog, const QString &name);
    // A tap on the row itself: it is selected.
    static void selectRow(FileBrowserViewController *dialog, const QString &name);
    static void typeName(QLineEdit *field, const QString &text);
    static void clickButton(FileBrowserViewController *dialog, quint32 code);
    // Answers the alert on show with that message; false when there is none.
    static bool answer(const QString &message, int button);
    // The messages of the alerts on show.
    static QStringList messages();
    // The form the screen opened last, once it shows; null when none does.
    static QuickDetailViewController *shownForm(BaseViewController *screen);
    // The form's entry bound to "name", and its Save button pressed.
    static QLineEdit *nameField(QuickDetailViewController *form);
    static void saveForm(QuickDetailViewController *form);

    QList<FileInfo> files;
    QList<bool> saveFlags;
    QStringList types;
    QList<QPair<int, int>> answers;
};
