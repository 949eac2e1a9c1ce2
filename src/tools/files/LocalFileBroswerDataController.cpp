/*
 * Fills in the two hooks of the Documents browser: the screen a folder opens as the next level,
 * and the file preview a file opens in.
 */
#include "tools/files/LocalFileBroswerDataController.h"

#include "screens/ScreenIdentifiers.h"
#include "screens/Viewers.h"

LocalFileBroswerDataController::LocalFileBroswerDataController(QObject *parent)
    : FileBrowserDataController(parent)
{
}

QString LocalFileBroswerDataController::folderScreen() const
{
    return SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID;
}

void LocalFileBroswerDataController::openFile(const FileInfo &file)
{
    Viewers::showPreview(file.fullName(), false, viewController());
}
