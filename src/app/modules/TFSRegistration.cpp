/*
 * Adds the TFS module: its server kind, its tile images, three data controller classes, two detail
 * forms, a screen factory under APP_TFS, and the source viewer's scene with the segue that opens
 * it.
 */
#include "app/ModuleRegistration.h"

#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/SourceViewController.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSBridgeScreenData.h"
#include "modules/tfs/TFSDataController.h"
#include "modules/tfs/TFSDetailViewController.h"
#include "modules/tfs/TFSKind.h"
#include "modules/tfs/TFSScreenFactory.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "modules/tfs/WorkItemDetailViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ServerKindRegistry.h"
#include "views/navigation/Storyboard.h"

void registerTFSModule()
{
    ServerKindRegistry::registerKind(TFSKind::kind());
    // The module's tile images, beside the app's own.
    Q_INIT_RESOURCE(ostrada_tfs_images);
    // SourceViewController is not in this list; the storyboard scene below makes it.
    ClassRegistry::registerClasses({
        &TFSDataController::staticMetaObject,
        &TFSBridgeDataController::staticMetaObject,
        &SourceDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<TFSDetailViewController>();
    QuickDetailViewController::registerForm<WorkItemDetailViewController>();
    // Requests tagged APP_TFS are forwarded, with their id and parent unchanged, to
    // TFSScreenFactory::GetScreen, whose answer is returned as it is.
    ScreenFactoryRegistry::registerFactory(
        APP_TFS, [](const QString &id, Parent *parent) -> ScreenData * {
            return TFSScreenFactory::GetScreen(id, parent);
        });
    // Scene and segue share this name, so SEGUE_TFS_SOURCE builds a new SourceViewController each
    // time.
    const QString viewer = QStringLiteral("SourceViewController");
    Storyboard::registerScene(viewer, [] { return new SourceViewController; });
    Storyboard::registerSegue(SEGUE_TFS_SOURCE, viewer);
}
