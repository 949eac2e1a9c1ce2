#include "tools/files/LocalFileBroswerDataController.h"

#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileBrowserSupport.h"
#include "views/FileBrowserViewController.h"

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
    FileBrowserSupport::showPreview(file.fullName(), false, fileBrowserViewController());
}
