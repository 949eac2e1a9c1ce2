/*
 * Builds, once, the table of every screen record of this module and hands out new records from it.
 * Each row pairs a screen identifier with its bridge method, key fields, toolbar buttons, data
 * controller and row views. Most rows call the one Service; the home row names no method. The
 * table is a function-local static, so it is built on the first call to screenTable() or
 * GetScreen() and shared afterwards.
 */
#include "modules/visualstudio/VisualStudioScreenFactory.h"

#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ListSelectRowViewController.h"

namespace {

// The service type shared by every bridge-backed row below; the home row sets none.
const QString Service = QStringLiteral("VisualStudio.Service");

// Returns the module's rows: the home screen, the explorer, the four pickers, three unit-test
// screens and the object browser.
QList<ScreenRow> rows()
{
    // A ClassReference is made either from a compiled class's meta-object or from a class name
    // string. The default-constructed `none` fills the row-view slots a screen leaves empty.
    const ClassReference tiles = &ListSelectRowViewController::staticMetaObject;
    const ClassReference columns = &ListSelectColumnsRowViewController::staticMetaObject;
    const ClassReference none;
    // One data controller reference serves all four picker screens: solution projects, assembly
    // cache, configuration and errors. The unit-test reference serves the three unit-test screens.
    const ClassReference addReference("AddReferenceDataController");
    const ClassReference unitTests("UnitTestDataController");
    const QString name = QStringLiteral("Name");
    // Shared by the test classes and test methods screens; the results screen has its own buttons.
    const QList<quint32> unitTestButtons
        = { BUTTON_REFRESH, BUTTON_DETAIL, BUTTON_START, BUTTON_EXPANDCOLLAPSE };
    // The configuration's key "Config" and the errors' key "File" are also columns that the picker
    // handlers read from the chosen row. The solution and assembly pickers' handlers read "Id" and
    // "FullName" instead of their key field.
    return {
        { .id = SCREEN_VISUALSTUDIO_HOME,
            .title = QStringLiteral("Visual Studio"),
            .buttons = { BUTTON_HOME, BUTTON_SAVE },
            .dataController = ClassReference("VisualStudioHomeDataController"),
            .rowView = none,
            .alternateRowView = none,
            .disclosure = false },
        { .id = SCREEN_VISUALSTUDIO_EXPLORER,
            .title = QStringLiteral("Explorer"),
            .type = Service,
            .method = QStringLiteral("OpenSolution"),
            .keyFields = { name },
            .titleField = name,
            .buttons = { BUTTON_REFRESH, BUTTON_OPEN, BUTTON_EDIT, BUTTON_DELETE, BUTTON_DETAIL,
                BUTTON_ADD, BUTTON_EXPANDCOLLAPSE },
            .dataController = ClassReference("VisualStudioExplorerDataController"),
            .rowView = ClassReference("VisualStudioExplorerRowViewController"),
            .alternateRowView = columns,
            .determinBridgeParameters = QStringLiteral("explorerParameters"),
            .disclosure = true },
        { .id = SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION,
            .title = QStringLiteral("Add Reference"),
            .type = Service,
            .method = QStringLiteral("GetProjects"),
            .keyFields = { name },
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL },
            .dataController = addReference,
            .rowView = tiles,
            .alternateRowView = none,
            .image = QStringLiteral("workitems"),
            .determinBridgeParameters = QStringLiteral("getReferenceParameters"),
            .disclosure = true },
        { .id = SCREEN_VISUALSTUDIO_ADD_GAC,
            .title = QStringLiteral("Add Reference"),
            .type = Service,
            .method = QStringLiteral("GetGAC"),
            .keyFields = { name },
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL, BUTTON_EXPANDCOLLAPSE },
            .dataController = addReference,
            .rowView = columns,
            .alternateRowView = tiles,
            .image = QStringLiteral("workitems"),
            .determinBridgeParameters = QStringLiteral("getReferenceParameters"),
            .disclosure = true },
        { .id = SCREEN_VISUALSTUDIO_BUILD_CONFIG,
            .title = QStringLiteral("Configuration"),
            .type = Service,
            .method = QStringLiteral("GetConfig"),
            .keyFields = { QStringLiteral("Config") },
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL },
            .dataController = addReference,
            .rowView = columns,
            .alternateRowView = none,
            .image = QStringLiteral("workitems"),
            .disclosure = true },
        { .id = SCREEN_VISUALSTUDIO_ERROR_LIST,
            .title = QStringLiteral("Errors"),
            .type = Service,
            .method = QStringLiteral("GetErrorList"),
            .keyFields = { QStringLiteral("File") },
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL },
            .dataController = addReference,
            .rowView = columns,
            .alternateRowView = none,
            .image = QStringLiteral("alerts"),
            .disclosure = true },
        { .id = SCREEN_VISUALSTUDIO_UNIT_TEST_ID,
            .title = QStringLiteral("Test Classes"),
            .type = Service,
            .method = QStringLiteral("GetUnitTests"),
            .keyFields = { name },
            .childscreen = SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID,
            .buttons = unitTestButtons,
            .dataController = unitTests,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("unittests"),
            .determinBridgeParameters = QStringLiteral("unittestParameters"),
            .disclosure = true },
        // Names itself as its child, but shows no disclosure: never followed.
        { .id = SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID,
            .title = QStringLiteral("Test Methods"),
            .type = Service,
            .method = QStringLiteral("GetUnitTestMethods"),
            .keyFields = { name },
            .childscreen = SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID,
            .buttons = unitTestButtons,
            .dataController = unitTests,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("unittests"),
            .determinBridgeParameters = QStringLiteral("unittestParameters"),
            .disclosure = false },
        { .id = SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID,
            .title = QStringLiteral("Results"),
            .type = Service,
            .method = QStringLiteral("RunUnitTest"),
            .keyFields = { QStringLiteral("TestName") },
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_SIZE },
            .dataController = unitTests,
            .rowView = columns,
            .alternateRowView = none,
            .image = QStringLiteral("unittests"),
            .determinBridgeParameters = QStringLiteral("unittestParameters"),
            .disclosure = false },
        { .id = SCREEN_VISUALSTUDIO_REFLECTOR_ID,
            .title = QStringLiteral("Object Browser"),
            .type = Service,
            .method = QStringLiteral("GetReflectionChilds"),
            .keyFields = { name },
            .titleField = name,
            .buttons = { BUTTON_REFRESH, BUTTON_DETAIL, BUTTON_SCRIPT, BUTTON_EXPANDCOLLAPSE },
            .dataController = ClassReference("ReflectorDataController"),
            .rowView = tiles,
            .alternateRowView = none,
            .determinBridgeParameters = QStringLiteral("reflectorParameters"),
            .disclosure = true },
    };
}

} // namespace

const ModuleScreenTable &VisualStudioScreenFactory::screenTable()
{
    // A function-local static is initialised exactly once, with thread-safe initialisation
    // guaranteed by C++, which is why the table can be read from any thread afterwards. It takes a
    // defaults record with ListSelectRowViewController as its row view, the rows above, and the
    // service naming.
    static const ModuleScreenTable table(
        {
            .rowView = &ListSelectRowViewController::staticMetaObject,
        },
        rows(), ServiceNaming::withoutAssembly());
    return table;
}

VisualStudioBridgeScreenData *VisualStudioScreenFactory::GetScreen(
    const QString &id, Parent *parent)
{
    // A new record of the module's own screen data type, looked up in the shared table by
    // identifier and opened from the parent given.
    return screenTable().GetScreen<VisualStudioBridgeScreenData>(id, parent);
}
