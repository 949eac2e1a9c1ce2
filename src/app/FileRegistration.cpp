/*
 * Registers the five file-browser data controller classes with the class registry in a single
 * call, passing each class's static meta-object, so the screen definitions can refer to them by
 * name.
 */
#include "app/FileRegistration.h"

#include "screens/ClassRegistry.h"
#include "tools/files/CloudFileBrowserDataController.h"
#include "tools/files/FileBrowserDataController.h"
#include "tools/files/GeneralCloudFileBrowserController.h"
#include "tools/files/LocalFileBroswerDataController.h"
#include "tools/files/RemoteFileBrowserDataController.h"

void registerFileClasses()
{
    ClassRegistry::registerClasses({
        &FileBrowserDataController::staticMetaObject,
        &LocalFileBroswerDataController::staticMetaObject,
        &CloudFileBrowserDataController::staticMetaObject,
        &GeneralCloudFileBrowserController::staticMetaObject,
        &RemoteFileBrowserDataController::staticMetaObject,
    });
}
