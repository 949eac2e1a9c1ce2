#include "app/ModuleRegistration.h"

#include "modules/visualstudio/AddReferenceDataController.h"
#include "modules/visualstudio/ReflectorDataController.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/UnitTestDataController.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerVisualStudioModule()
{
    ServerKindRegistry::registerKind(VisualStudioKind::kind());
    ClassRegistry::registerClasses({
        &VisualStudioDataController::staticMetaObject,
        &VisualStudioBridgeScreenData::staticMetaObject,
    });
    QuickDetailViewController::registerForm<VisualStudioDetailViewController>();
    ScreenFactoryRegistry::registerFactory(
        APP_VISUALSTUDIO, [](const QString &id, Parent *parent) -> ScreenData * {
            return VisualStudioScreenFactory::GetScreen(id, parent);
        });
    // The pickers, unit tests and object browser of the workspace, and
    // their images.
    Q_INIT_RESOURCE(ostrada_vstools_images);
    ClassRegistry::registerClasses({
        &AddReferenceDataController::staticMetaObject,
        &UnitTestDataController::staticMetaObject,
        &UnitTestViewController::staticMetaObject,
        &ReflectorDataController::staticMetaObject,
        &ReflectorViewController::staticMetaObject,
    });
}
