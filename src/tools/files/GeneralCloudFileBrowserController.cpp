#include "tools/files/GeneralCloudFileBrowserController.h"

#include "tools/files/FileBrowserSupport.h"

GeneralCloudFileBrowserController::GeneralCloudFileBrowserController(QObject *parent)
    : CloudFileBrowserDataController(parent)
{
}

void GeneralCloudFileBrowserController::tapOnDisclosure(qint64 index)
{
    const QString name = nameAt(index);
    if (!name.isEmpty())
        FileBrowserSupport::showPreview(name, true, viewController());
}
