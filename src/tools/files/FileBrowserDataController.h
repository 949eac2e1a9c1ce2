#pragma once

#include "screens/FileInfo.h"
#include "screens/TableDataController.h"

class FileBrowserViewController;

// The Documents folder in a file dialog ("SCREEN_FILE_BROWSER"): lists the
// folder the dialog level was opened for (the Documents folder on the first
// level) as tiles or one "Name" column, searches the names, makes new
// folders through the screen's one-name form, deletes files and folders
// (a link goes, never what it points to), opens a folder as the next level,
// and ends the dialog with the chosen file or the typed name. A typed name
// must stay in the folder listed: a path separator, "..", or a link leading
// out of it is refused.
//
// Owned by its dialog; main thread only.
class FileBrowserDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FileBrowserDataController(QObject *parent = nullptr);

    FileBrowserViewController *fileBrowserViewController() const;
    // The folder listed: the one the level was opened for, else Documents.
    FileInfo openedFolder() const;

    Q_INVOKABLE void loadData(Parent *node) override;
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    // "adbuiltin" for a folder, "workitems" for a file.
    Q_INVOKABLE virtual QString getDynamicImage(qint64 index);
    Q_INVOKABLE virtual QVariantList columnWidths();
    Q_INVOKABLE virtual QStringList columnHeaders();
    Q_INVOKABLE virtual QVariantList columnValues(qint64 index);
    Q_INVOKABLE void searchData(const QString &text) override;

    // New folder: the screen's form on an unnamed item in the folder listed.
    Q_INVOKABLE virtual void addRow();
    // The form's Save: makes the folder, says "Folder Created." and closes
    // the form; answers false (the form stays) after saying why not.
    Q_INVOKABLE virtual bool saveRow(const QVariant &record, QObject *sender);
    Q_INVOKABLE virtual bool deleteRow();

    // A folder opens the next level; a file ends the dialog.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The Save button: the typed name in the folder listed ends the dialog.
    Q_INVOKABLE virtual void saveTouched(QObject *sender);
    // Closes the dialog, then hands the file to its delegate.
    virtual void closeFileBrowse(const FileInfo &file);

protected:
    // The screen a folder opens as the next level.
    virtual QString folderScreen() const;
    // What a tapped file does: it ends the dialog.
    virtual void openFile(const FileInfo &file);
    // The row as a file item; an empty one out of range.
    FileInfo fileAt(qint64 index) const;
    // The dialog's file-name text, or nothing after saying "Invalid File
    // Name.": empty, not a plain name, or (for a folder given) not a name
    // inside that folder.
    std::optional<QString> typedName(const QString &folder) const;
};
