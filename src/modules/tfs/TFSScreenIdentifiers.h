/*
 * Constants the TFS screens share. Each screen identifier's text is its own constant name, so a
 * stored or logged identifier reads like the code. After the identifiers come the segue that
 * GetScreen gives the changes and label-item screens, the column names used as key fields, title
 * fields and parameter columns, and the folder marker. Being inline variables, each is one object
 * across every file that includes the header.
 */
#pragma once

#include "screens/ScreenIdentifiers.h"

#include <QString>

// The TFS screens, the segue of the file viewer and the columns the module
// reads on the navigation path. The collections list and the collection's
// home come with the root screens (screens/ScreenIdentifiers.h).
inline const QString SCREEN_TFS_PROJECT_ID = QStringLiteral("SCREEN_TFS_PROJECT_ID");
inline const QString SCREEN_TFS_PROJECT_HOME_ID = QStringLiteral("SCREEN_TFS_PROJECT_HOME_ID");
// Also the queries screen's own child, so a query folder opens as another queries screen.
inline const QString SCREEN_TFS_QUERY_ID = QStringLiteral("SCREEN_TFS_QUERY_ID");
inline const QString SCREEN_TFS_EXECUTE_QUERY_ID = QStringLiteral("SCREEN_TFS_EXECUTE_QUERY_ID");
inline const QString SCREEN_TFS_WORKITEM_ID = QStringLiteral("SCREEN_TFS_WORKITEM_ID");
inline const QString SCREEN_TFS_WORKITEM_CHANGESET_ID
    = QStringLiteral("SCREEN_TFS_WORKITEM_CHANGESET_ID");
inline const QString SCREEN_TFS_BUILD_ID = QStringLiteral("SCREEN_TFS_BUILD_ID");
inline const QString SCREEN_TFS_BUILD_DETAIL_ID = QStringLiteral("SCREEN_TFS_BUILD_DETAIL_ID");
inline const QString SCREEN_TFS_BUILD_CHANGESET_ID
    = QStringLiteral("SCREEN_TFS_BUILD_CHANGESET_ID");
inline const QString SCREEN_TFS_BUILD_WORKITEM_ID = QStringLiteral("SCREEN_TFS_BUILD_WORKITEM_ID");
inline const QString SCREEN_TFS_CHANGESET_CHANGES_ID
    = QStringLiteral("SCREEN_TFS_CHANGESET_CHANGES_ID");
inline const QString SCREEN_TFS_CHANGESET_WORKITEM_ID
    = QStringLiteral("SCREEN_TFS_CHANGESET_WORKITEM_ID");
inline const QString SCREEN_TFS_SOURCE_ID = QStringLiteral("SCREEN_TFS_SOURCE_ID");
inline const QString SCREEN_TFS_BRANCH_ID = QStringLiteral("SCREEN_TFS_BRANCH_ID");
inline const QString SCREEN_TFS_PENDINGSET_ID = QStringLiteral("SCREEN_TFS_PENDINGSET_ID");
inline const QString SCREEN_TFS_PENDINGSET_CHANGES_ID
    = QStringLiteral("SCREEN_TFS_PENDINGSET_CHANGES_ID");
inline const QString SCREEN_TFS_LABEL_ID = QStringLiteral("SCREEN_TFS_LABEL_ID");
inline const QString SCREEN_TFS_LABEL_ITEMS_ID = QStringLiteral("SCREEN_TFS_LABEL_ITEMS_ID");
inline const QString SCREEN_TFS_SOURCE_CONTROL_ID = QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID");
inline const QString SCREEN_TFS_SOURCECONTROL_HISTORY_ID
    = QStringLiteral("SCREEN_TFS_SOURCECONTROL_HISTORY_ID");
inline const QString SCREEN_TFS_WORKSPACE_ID = QStringLiteral("SCREEN_TFS_WORKSPACE_ID");
inline const QString SCREEN_TFS_WORKSPACE_MAPPING_ID
    = QStringLiteral("SCREEN_TFS_WORKSPACE_MAPPING_ID");
inline const QString SCREEN_TFS_USER_ID = QStringLiteral("SCREEN_TFS_USER_ID");
inline const QString SCREEN_TFS_GROUP_ID = QStringLiteral("SCREEN_TFS_GROUP_ID");
inline const QString SCREEN_TFS_SHELVESET_ID = QStringLiteral("SCREEN_TFS_SHELVESET_ID");
inline const QString SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID
    = QStringLiteral("SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID");

// The file viewer's segue.
inline const QString SEGUE_TFS_SOURCE = QStringLiteral("Source");

// Columns read along the navigation path.
inline const QString TFS_ID = QStringLiteral("Id");
inline const QString TFS_NAME = QStringLiteral("Name");
inline const QString TFS_TYPE = QStringLiteral("Type");
inline const QString TFS_PATH = QStringLiteral("Path");
inline const QString TFS_ITEM = QStringLiteral("Item");
inline const QString TFS_ITEM_TYPE = QStringLiteral("ItemType");
// Not in any table entry; GetScreen adds it to the source-control history's parameters.
inline const QString TFS_SERVER_ITEM = QStringLiteral("ServerItem");
// Key field of the build detail screen, and taken from that screen by the build's work items.
inline const QString TFS_NUMBER = QStringLiteral("Number");
// Paired with Name to pick one workspace or shelveset for its mapping or changes.
inline const QString TFS_OWNER_NAME = QStringLiteral("OwnerName");
inline const QString TFS_COMPUTER = QStringLiteral("Computer");
// Key field of both pending-change lists, the project's and the shelveset's.
inline const QString TFS_FILE_NAME = QStringLiteral("FileName");
inline const QString TFS_IS_LOCKED = QStringLiteral("IsLocked");
// A folder row's ItemType (and a query folder's Type), compared exactly.
inline const QString TFS_FOLDER = QStringLiteral("Folder");
