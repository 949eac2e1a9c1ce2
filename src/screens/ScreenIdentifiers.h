/*
 * Declares the shared texts as C++17 inline variables, so every file that includes this header
 * uses one object per name. Each value is compared by text, so changing a value changes what
 * matches stored settings and bridge-side tables, not only this program's code.
 */
#pragma once

#include <QString>

// The fixed texts that screen factories, data controllers and view controllers
// share and compare by value: screen identifiers, application tags, segue
// names, the parameter placeholder and the paging words. Spelled as the
// bridge-side tables and stored settings spell them, slips included.

// Application tags.
inline const QString APP_MYSQL = QStringLiteral("APP_MYSQL");
// The nine tags that ScreenFactoryRegistry::knownTags lists, which therefore get the generic
// module factory until a module registers its own.
inline const QString APP_POSTGRESQL = QStringLiteral("APP_POSTGRESQL");
inline const QString APP_ORACLE = QStringLiteral("APP_ORACLE");
inline const QString APP_DB2 = QStringLiteral("APP_DB2");
inline const QString APP_SQLSERVER = QStringLiteral("APP_SQLSERVER");
inline const QString APP_TFS = QStringLiteral("APP_TFS");
inline const QString APP_WINDOWS = QStringLiteral("APP_WINDOWS");
inline const QString APP_VISUALSTUDIO = QStringLiteral("APP_VISUALSTUDIO");
inline const QString APP_ACCESS = QStringLiteral("APP_ACCESS");

// Screens of the root table.
inline const QString SCREEN_BRIDGE = QStringLiteral("SCREEN_BRIDGE");
// fillCoreScreen answers this as the Home menu, which is the Bridges list's child screen.
inline const QString SCREEN_HOME = QStringLiteral("SCREEN_HOME");
// ScreenFactory answers a server list identifier only when some registered kind's listScreen
// equals it; otherwise the identifier falls through to the module factories.
inline const QString SCREEN_MYSQL_SERVER = QStringLiteral("SCREEN_MYSQL_SERVER");
inline const QString SCREEN_SQLSERVER = QStringLiteral("SCREEN_SQLSERVER");
inline const QString SCREEN_ORACLE_SERVER = QStringLiteral("SCREEN_ORACLE_SERVER");
inline const QString SCREEN_POSTGRESQL_SERVER = QStringLiteral("SCREEN_POSTGRESQL_SERVER");
inline const QString SCREEN_DB2_SERVER = QStringLiteral("SCREEN_DB2_SERVER");
inline const QString SCREEN_ACCESS_SERVER = QStringLiteral("SCREEN_ACCESS_SERVER");
inline const QString SCREEN_WINOWS_SERVER = QStringLiteral("SCREEN_WINOWS_SERVER");
inline const QString SCREEN_TFS_SERVER = QStringLiteral("SCREEN_TFS_SERVER");
inline const QString SCREEN_VISUALSTUDIO_SERVER = QStringLiteral("SCREEN_VISUALSTUDIO_SERVER");
// Shares one branch in fillCoreScreen with SCREEN_SORT_GENERA; the branch picks the filter classes
// only on equality with this constant.
inline const QString SCREEN_INQUERY_GENERAL = QStringLiteral("SCREEN_INQUERY_GENERAL");
inline const QString SCREEN_SORT_GENERA = QStringLiteral("SCREEN_SORT_GENERA");
// The result screen inherits the application tag of the screen it is opened from.
inline const QString SCREEN_QUERY_RESULT = QStringLiteral("SCREEN_QUERY_RESULT");
inline const QString SCREEN_FILE_BROWSER = QStringLiteral("SCREEN_FILE_BROWSER");
inline const QString SCREEN_LIST_SELECT = QStringLiteral("SCREEN_LIST_SELECT");
// Its text differs in form from its name, so comparisons must go through the constant rather than
// a string spelled from the name.
inline const QString SCREEN_LIST_IMAGE_SELECTOR = QStringLiteral("List Image Selector");

// File-browser screens.
inline const QString SCREEN_REMOTE_FILE_BROWSER = QStringLiteral("SCREEN_REMOTE_FILE_BROWSER");
inline const QString SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID
    = QStringLiteral("SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID");
inline const QString SCREEN_CLOUD_FILE_BROWSER_ID = QStringLiteral("SCREEN_CLOUD_FILE_BROWSER_ID");
inline const QString SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID
    = QStringLiteral("SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID");

// Module entry and home screens, and the query screens.
inline const QString SCREEN_MYSQL_HOME = QStringLiteral("SCREEN_MYSQL_HOME");
inline const QString SCREEN_SQLSERVER_HOME = QStringLiteral("SCREEN_SQLSERVER_HOME");
inline const QString SCREEN_ORACLE_USERS = QStringLiteral("SCREEN_ORACLE_USERS");
inline const QString SCREEN_ORACLE_USER_HOME = QStringLiteral("SCREEN_ORACLE_USER_HOME");
inline const QString SCREEN_POSTGRESQL_HOME = QStringLiteral("SCREEN_POSTGRESQL_HOME");
inline const QString SCREEN_DB2_SCREEN_DB2_SCHEMA = QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA");
inline const QString SCREEN_DB2_SCHEMA_HOME = QStringLiteral("SCREEN_DB2_SCHEMA_HOME");
inline const QString SCREEN_WIN_HOME_ID = QStringLiteral("SCREEN_WIN_HOME_ID");
inline const QString SCREEN_TFS_COLLECTION_ID = QStringLiteral("SCREEN_TFS_COLLECTION_ID");
inline const QString SCREEN_TFS_COLLECTION_HOME_ID
    = QStringLiteral("SCREEN_TFS_COLLECTION_HOME_ID");
inline const QString SCREEN_VISUALSTUDIO_HOME = QStringLiteral("SCREEN_VISUALSTUDIO_HOME");
inline const QString SCREEN_ACCESS_HOME = QStringLiteral("SCREEN_ACCESS_HOME");
inline const QString SCREEN_QUERY_STUDIO = QStringLiteral("SCREEN_QUERY_STUDIO");
inline const QString SCREEN_QUERY_DATABASE = QStringLiteral("SCREEN_QUERY_DATABASE");

// Segues.
inline const QString SEGUE_MENU = QStringLiteral("Menu");
// Home's segue, and the value getProductSegue returns.
inline const QString SEGUE_MENUS1 = QStringLiteral("Menus1");
inline const QString SEGUE_VISUAL_STUDIO = QStringLiteral("VISUAL_STUDIO");
inline const QString SEGUE_QUERY_STUDIO = QStringLiteral("QUERY_STUDIO");
inline const QString SEGUE_QUERY = QStringLiteral("Query");

// A key of a parameter map that stands for itself in the parameter list.
inline const QString PLACEHOLDER_PARAM = QStringLiteral("PLACEHOLDER_PARAM");

// Paging words ("Laset" is the last page).
inline const QString PAGE_FIRST = QStringLiteral("First");
// Page words are compared by value, so compare them through these constants and not through
// literals.
inline const QString PAGE_NEXT = QStringLiteral("Next");
inline const QString PAGE_PREVIOUS = QStringLiteral("Previous");
inline const QString PAGE_LAST = QStringLiteral("Laset");
