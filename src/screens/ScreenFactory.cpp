#include "screens/ScreenFactory.h"

#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/FilterDataController.h"
#include "screens/HomeDataController.h"
#include "screens/ListImageSelectDataController.h"
#include "screens/ListSelectDataController.h"
#include "screens/Parent.h"
#include "screens/QueryResultDataController.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/SortDataController.h"
#include "utilities/LocalizedStrings.h"

namespace {

struct ServerList
{
    const QString &id;
    const char *title;
    const QString &tag;
    const char *image;
    const char *dataController;
    const char *detailViewController;
    const QString &child;
};

const ServerList kServerLists[] = {
    { SCREEN_MYSQL_SERVER, "MySql", APP_MYSQL, "mysql", "MySqlDataController",
        "MySqlDetailViewController", SCREEN_MYSQL_HOME },
    { SCREEN_SQLSERVER, "Sql Server", APP_SQLSERVER, "sqlserver", "SqlServerDataController",
        "SqlServerDetailViewController", SCREEN_SQLSERVER_HOME },
    { SCREEN_ORACLE_SERVER, "Oracle", APP_ORACLE, "oracle", "OracleDataController",
        "OracleDetailViewController", SCREEN_ORACLE_USERS },
    { SCREEN_POSTGRESQL_SERVER, "PostgreSQL", APP_POSTGRESQL, "postgresql",
        "PostegreSqlDataController", "PostgreSqlDetailViewController", SCREEN_POSTGRESQL_HOME },
    { SCREEN_DB2_SERVER, "DB2", APP_DB2, "db2", "DB2DataController", "DB2DetailViewController",
        SCREEN_DB2_SCREEN_DB2_SCHEMA },
    { SCREEN_WINOWS_SERVER, "Windows", APP_WINDOWS, "windows", "WindowsDataController",
        "WindowsDetailViewController", SCREEN_WIN_HOME_ID },
    { SCREEN_TFS_SERVER, "TFS", APP_TFS, "tfs", "TFSDataController", "TFSDetailViewController",
        SCREEN_TFS_COLLECTION_ID },
    { SCREEN_VISUALSTUDIO_SERVER, "Visual Studio", APP_VISUALSTUDIO, "tfs",
        "VisualStudioDataController", "VisualStudioDetailViewController",
        SCREEN_VISUALSTUDIO_HOME },
    { SCREEN_ACCESS_SERVER, "Access", APP_ACCESS, "access", "AccessDataController",
        "AccessDetailViewController", SCREEN_ACCESS_HOME },
};

bool fillServerList(ScreenData *record)
{
    for (const ServerList &list : kServerLists) {
        if (list.id != record->id())
            continue;
        record->setTitle(QString::fromLatin1(list.title));
        record->setApplication(list.tag);
        record->setImage(QString::fromLatin1(list.image));
        record->setDataController(list.dataController);
        record->setRowView("GenericRowViewController");
        record->setAlternateRowView("ModelColumnsRowViewController");
        record->setDetailViewController(list.detailViewController);
        record->setButtonBits(BitManager::createButtonVector({ BUTTON_ADD, BUTTON_EDIT,
            BUTTON_DELETE, BUTTON_REFRESH, BUTTON_HOME, BUTTON_EXPANDCOLLAPSE }));
        record->setDisclosure(true);
        record->setChildscreen(list.child);
        record->setToSegue(
            list.id == SCREEN_VISUALSTUDIO_SERVER ? SEGUE_VISUAL_STUDIO : SEGUE_MENUS1);
        return true;
    }
    return false;
}

bool fillCoreScreen(ScreenData *record, Parent *parent)
{
    const QString id = record->id();
    if (id == SCREEN_BRIDGE) {
        record->setTitle(QStringLiteral("Bridges"));
        record->setDataController("BridgeDataController");
        record->setRowView("GenericRowViewController");
        record->setAlternateRowView("ModelColumnsRowViewController");
        record->setDetailViewController("BridgeDetailViewController");
        record->setButtonBits(BitManager::createButtonVector({ BUTTON_ADD, BUTTON_EDIT,
            BUTTON_DELETE, BUTTON_REFRESH, BUTTON_HELP, BUTTON_SETTINGS, BUTTON_EXPANDCOLLAPSE }));
        record->setChildscreen(SCREEN_HOME);
        record->setToSegue(SEGUE_MENU);
        record->setDisclosure(true);
    } else if (id == SCREEN_HOME) {
        record->setTitle(QStringLiteral("Home"));
        record->setDataController(&HomeDataController::staticMetaObject);
        record->setRowView("GenericRowViewController");
        record->setButtonBits(BitManager::createButtonVector({ BUTTON_HOME, BUTTON_REFRESH }));
        record->setToSegue(SEGUE_MENUS1);
        record->setContentismenu(true);
        record->setDisclosure(true);
    } else if (id == SCREEN_INQUERY_GENERAL || id == SCREEN_SORT_GENERA) {
        const bool filter = id == SCREEN_INQUERY_GENERAL;
        record->setTitle(filter ? LocalizedStrings::Filter() : LocalizedStrings::Sort());
        record->setDataController(filter ? &FilterDataController::staticMetaObject
                                         : &SortDataController::staticMetaObject);
        record->setRowView("GenericOrderableRowViewController");
        record->setDetailViewController(
            filter ? "FilterDetailViewController" : "SortDetailViewController");
        record->setButtonBits(BitManager::createButtonVector(
            { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_SEARCH }));
    } else if (id == SCREEN_QUERY_RESULT) {
        record->setTitle(LocalizedStrings::Result());
        record->setDataController(&QueryResultDataController::staticMetaObject);
        record->setRowView("ColumnsRowViewController");
        record->setButtonBits(
            BitManager::createButtonVector({ BUTTON_SHARE, BUTTON_HOME, BUTTON_DETAIL }));
        if (parent && parent->screen())
            record->setApplication(parent->screen()->application());
    } else if (id == SCREEN_FILE_BROWSER) {
        record->setTitle(QStringLiteral("Browser"));
        record->setDataController("FileBrowserDataController");
        record->setRowView("ListSelectRowViewController");
        record->setAlternateRowView("ModelColumnsRowViewController");
        record->setDetailViewController("DirectoryDetailViewController");
        record->setButtonBits(BitManager::createButtonVector(
            { BUTTON_ADD, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE }));
        record->setDisclosure(true);
    } else if (id == SCREEN_LIST_SELECT || id == SCREEN_LIST_IMAGE_SELECTOR) {
        record->setTitle(QStringLiteral("Select"));
        record->setDataController(id == SCREEN_LIST_SELECT
                ? &ListSelectDataController::staticMetaObject
                : &ListImageSelectDataController::staticMetaObject);
        record->setRowView("ListSelectRowViewController");
        record->setDisclosure(true);
    } else {
        return fillServerList(record);
    }
    return true;
}

} // namespace

ScreenData *ScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    auto record = std::make_unique<ScreenData>();
    record->setId(id);
    if (fillCoreScreen(record.get(), parent))
        return record.release();

    const QString tag = parent && parent->screen() ? parent->screen()->application() : QString();
    if (const ScreenFactoryFunction factory = ScreenFactoryRegistry::factory(tag)) {
        if (ScreenData *moduleRecord = factory(id, parent))
            return moduleRecord;
        // A module factory must answer every identifier; keep the promise
        // that a definition is never missing.
        return ScreenFactoryRegistry::genericScreen(tag, id, parent);
    }
    return BridgeScreenFactory::GetScreen(id, parent);
}

QString ScreenFactory::getProductSegue()
{
    return SEGUE_MENUS1;
}
