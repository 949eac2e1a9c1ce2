#pragma once

#include "views/grids/MainCollectionViewController.h"

#include <QPointer>
#include <QString>

class BButton;
class FileBrowserProtocol;
class FileInfo;
class QLabel;
class QLineEdit;

// The file dialog: a grid of the folders and files of one folder (of the
// bridge machine, the Documents folder or the cloud documents, as its data
// controller reads them), as an open dialog or as a save dialog with a save
// panel (label, file-name field, Save button) over the search bar. Every
// folder level is a dialog of its own on the same navigation stack. Made
// from the storyboard scene "FileBrowserViewController" by the launchers of
// BaseViewController and by the data controllers when the user opens a
// folder; the chosen or named file goes to the delegate's
// fileBrowseCompleted().
//
// Owned by the navigation stack that shows it, or by the screen that keeps
// it for reuse; the delegate is not owned. Main thread only.
class FileBrowserViewController : public MainCollectionViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FileBrowserViewController(QObject *parent = nullptr);
    ~FileBrowserViewController() override;

    bool saveDialog() const { return m_saveDialog; }
    void setSaveDialog(bool saveDialog);
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString startupDir() const { return m_startupDir; }
    void setStartupDir(const QString &folder) { m_startupDir = folder; }
    // Put into the file-name field when the view loads; a name pattern
    // ("*.sln") for the remote source.
    QString defaultFileName() const { return m_defaultFileName; }
    void setDefaultFileName(const QString &name) { m_defaultFileName = name; }
    // Null once the delegate is gone.
    FileBrowserProtocol *fileBrowserDelegate() const;
    QObject *fileBrowserDelegateObject() const { return m_delegate; }
    // The delegate must be a QObject.
    void setFileBrowserDelegate(FileBrowserProtocol *delegate);
    // The screen whose launcher opened the dialog; every level carries it.
    BaseViewController *launchingViewController() const { return m_launcher; }
    void setLaunchingViewController(BaseViewController *screen) { m_launcher = screen; }

    // The save panel and its parts (load the view).
    QWidget *savePanel();
    QLabel *labelFileName();
    QLineEdit *fileName();
    BButton *buttonSave();

    // The Save button: the data controller's saveTouched() with no sender.
    Q_INVOKABLE void saveButtonTouch();

    // A save dialog leaves the top 90 points to the save panel and the
    // search bar.
    QRectF gridviewContentSize() override;
    void afterLoad() override;
    using CollectionViewController::localLoadData;
    // Loads while `refresh` is set and, unless the data controller loads
    // asynchronously, finishes with afterLoad (on a screen with the search
    // button only after an add, edit or delete).
    void localLoadData();

    // --- what the data controllers ask of a dialog
    // A new level for the folder selected here (the node from
    // createParent(), the definition `screenId` for it), pushed on this
    // dialog's stack. It takes the save flag, the type, the delegate and the
    // launching screen; the local sources give it the name typed so far as
    // its default name, the remote source its start folder and default name,
    // and then the typed name in its field.
    FileBrowserViewController *openFolder(const QString &screenId, bool remote);
    // Closes the dialog (pops back to the delegate's screen when it stands in
    // the app's navigation stack, else asks for the popup to close), then
    // hands the file to the delegate. With the delegate gone the dialog
    // closes and nobody is told.
    void closeFileBrowse(const FileInfo &file);
    // Hands the file to the delegate; the delegate closes the dialog.
    void completeFileBrowse(const FileInfo &file);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void layoutSubviews() override;

private:
    void buildSavePanel();
    void closeDialog();

    bool m_saveDialog = false;
    QString m_type;
    QString m_startupDir;
    QString m_defaultFileName;
    QPointer<QObject> m_delegate;
    QPointer<BaseViewController> m_launcher;
    QPointer<QWidget> m_savePanel;
    QPointer<QLabel> m_labelFileName;
    QPointer<QLineEdit> m_fileName;
    QPointer<BButton> m_buttonSave;
};
