/*
 * Registers both chart screen classes by name, and the storyboard scene that builds a new
 * ChartHostViewController.
 */
#include "app/ChartRegistration.h"

#include "screens/ClassRegistry.h"
#include "tools/charts/ChartHostViewController.h"
#include "tools/charts/ChartHostViewController1.h"
#include "views/navigation/Storyboard.h"

void registerChartClasses()
{
    ClassRegistry::registerClasses({
        &ChartHostViewController::staticMetaObject,
        &ChartHostViewController1::staticMetaObject,
    });
    // Only the full-screen controller gets a scene.
    Storyboard::registerScene(
        QStringLiteral("ChartHostViewController"), [] { return new ChartHostViewController; });
}
