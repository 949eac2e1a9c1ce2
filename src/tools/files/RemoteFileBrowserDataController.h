#pragma once

#include "bridge/ResponseRow.h"
#include "screens/FileInfo.h"
#include "screens/TableDataController.h"

class BridgeResponse;
class FileBrowserViewController;

// The bridge machine's files in a file dialog ("SCREEN_REMOTE_FILE_BROWSER"),
// through the bridge's file service "Hollin.Service.FileManager": each level
// lists one folder ("GetDirectoryCotents" with the folder's path and the
// dialog's name pattern; the first level the start folder, or the server's
// drives when there is none); rows have "Name", "Path" and "Type" ("File",
// or a folder or drive that opens as the next level). A file ends the
// dialog; the caller closes it. New folders ("CreateDirectory"), renaming
// ("Rename") and deleting ("Delete") go through the bridge, each reporting
// the first row of its reply. Nothing can be saved or made on the first
// level ("No Drive selected."). A typed name must be a name that Windows reads
// as an entry of the folder (Paths::isPlainWindowsFileName).
//
// Owned by its dialog; main thread only.
class RemoteFileBrowserDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit RemoteFileBrowserDataController(QObject *parent = nullptr);

    static QString serviceType();

    FileBrowserViewController *fileBrowserViewController() const;
    // The first level of a dialog: a level no folder was opened for.
    bool isFirstLevel() const;

    // [folder path, name pattern] of the listing call.
    Q_INVOKABLE QVariantList fileBrowserParameters();
    Q_INVOKABLE bool isAsyncLoad() override { return true; }
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    // "workitems" for a file, "adbuiltin" for a folder or drive.
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // Hands the file to the delegate, which closes the dialog.
    virtual void closeFileBrowse(const FileInfo &file);
    Q_INVOKABLE void saveTouched(QObject *sender);

    Q_INVOKABLE void addRow();
    // Rename: the one-name form titled "Rename Item" on the selected row.
    Q_INVOKABLE void editRow() override;
    // The form's Save: a new folder after add, a new name after edit.
    // Answers whether the call went out; the form closes when it succeeded.
    Q_INVOKABLE bool saveRow(const QVariant &record, QObject *sender);
    bool addItem(const QVariant &record, QObject *sender);
    bool renameItem(const QVariant &record, QObject *sender);
    Q_INVOKABLE bool deleteRow();
    Q_INVOKABLE QString deleteMessage();
    // The home button asks the dialog's delegate to close it.
    Q_INVOKABLE void homeTouched(QObject *sender) override;

private:
    QString columnOf(const QVariant &row, const QString &column) const;
    // "Yes" for a file, empty for a folder or drive.
    QString fileFlagOf(const QVariant &row) const;
    // The row the level was opened for.
    QVariant openedRow() const;
    QString openedColumn(const QString &column) const;
    // Sends a single call of the file service. A Success reply's first row
    // is shown to the user; then the form closes (its afterSave) or, without
    // a form, the level lists again. A reply without rows is a failure.
    void callFileService(const QString &method, QVariantList parameters, QObject *form);

    QVariant m_renamedRow;
};
