#pragma once

#include "tools/files/FileBrowserDataController.h"

// The general Documents browser of the Bridges screen
// ("SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID"): lists, searches, adds and
// deletes as the dialog does; a folder opens the next level of this browser
// and a file opens in the file preview. Tiles carry a delete button in edit
// mode. Owned by its screen; main thread only.
class LocalFileBroswerDataController : public FileBrowserDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit LocalFileBroswerDataController(QObject *parent = nullptr);

    Q_INVOKABLE int tilesButtons() const { return 1; }

protected:
    QString folderScreen() const override;
    // Shows the file in the file preview.
    void openFile(const FileInfo &file) override;
};
