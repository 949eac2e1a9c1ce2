#include "tools/files/LocalFileBroswerDataController.h"

#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileBrowserSupport.h"
#include "views/FileBrowserViewController.h"

LocalFileBroswerDataController::LocalFileBroswerDataController(QObject *parent)
    : FileBrowserDataController(parent)
{
}

void LocalFileBroswerDataController::tapOnDisclosure(qint64 index)
{
    const FileInfo item = fileAt(index);
    FileBrowserViewController *browser = fileBrowserViewController();
    if (!browser || item.name().isEmpty())
        return;
    if (item.isDir()) {
        browser->setSelectedRow(index);
        browser->openFolder(SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID, false);
        return;
    }
    FileBrowserSupport::showPreview(item.fullName(), false, browser);
}
