/*
 * Opens a cloud row by showing the file preview for the name that row carries.
 */
#include "tools/files/GeneralCloudFileBrowserController.h"

#include "screens/Viewers.h"

GeneralCloudFileBrowserController::GeneralCloudFileBrowserController(QObject *parent)
    : CloudFileBrowserDataController(parent)
{
}

void GeneralCloudFileBrowserController::tapOnDisclosure(qint64 index)
{
    const QString name = nameAt(index);
    // A row without a name opens nothing.
    if (!name.isEmpty())
        Viewers::showPreview(name, true, viewController());
}
