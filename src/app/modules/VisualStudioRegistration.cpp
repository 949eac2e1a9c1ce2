/*
 * Adds the Visual Studio module in two batches. The first holds its server kind, images, core
 * classes, detail form and screen factory under APP_VISUALSTUDIO. The second holds the workspace
 * tools' images and classes and the workspace's scene and segue, and
 * VisualStudioWorkspaceTools::install() comes last.
 */
#include "app/ModuleRegistration.h"

#include "modules/visualstudio/AddReferenceDataController.h"
#include "modules/visualstudio/ReflectorDataController.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/UnitTestDataController.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerRowViewController.h"
#include "modules/visualstudio/VisualStudioHomeDataController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "modules/visualstudio/VisualStudioWorkspaceTools.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "views/navigation/Storyboard.h"

void registerVisualStudioModule()
{
    ServerKindRegistry::registerKind(VisualStudioKind::kind());
    // The workspace's menu images, beside the app's own.
    Q_INIT_RESOURCE(ostrada_visualstudio_images);
    // Besides the data controllers and the explorer's row presenter, the bridge screen data class
    // is registered by metaobject here.
    ClassRegistry::registerClasses({
        &VisualStudioDataController::staticMetaObject,
        &VisualStudioBridgeScreenData::staticMetaObject,
        &VisualStudioHomeDataController::staticMetaObject,
        &VisualStudioExplorerDataController::staticMetaObject,
        &VisualStudioExplorerRowViewController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<VisualStudioDetailViewController>();
    // APP_VISUALSTUDIO screen requests go to VisualStudioScreenFactory::GetScreen with their id
    // and parent, and the answer is returned unchanged.
    ScreenFactoryRegistry::registerFactory(
        APP_VISUALSTUDIO, [](const QString &id, Parent *parent) -> ScreenData * {
            return VisualStudioScreenFactory::GetScreen(id, parent);
        });
    // The pickers, unit tests and object browser of the workspace, and
    // their images.
    Q_INIT_RESOURCE(ostrada_vstools_images);
    // UnitTestViewController and ReflectorViewController are registered by class name, not as
    // storyboard scenes; the workspace is the one scene this function registers.
    ClassRegistry::registerClasses({
        &AddReferenceDataController::staticMetaObject,
        &UnitTestDataController::staticMetaObject,
        &UnitTestViewController::staticMetaObject,
        &ReflectorDataController::staticMetaObject,
        &ReflectorViewController::staticMetaObject,
    });
    // One string names the scene and is the target of SEGUE_VISUAL_STUDIO, so the segue builds a
    // new VisualStudioViewController each time.
    const QString workspace = QStringLiteral("VisualStudioViewController");
    Storyboard::registerScene(workspace, [] { return new VisualStudioViewController; });
    Storyboard::registerSegue(SEGUE_VISUAL_STUDIO, workspace);
    // This runs as the last step, after the workspace's scene and segue are in place.
    VisualStudioWorkspaceTools::install();
}
