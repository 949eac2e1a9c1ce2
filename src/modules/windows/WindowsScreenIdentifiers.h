/*
 * Shared string constants for the Windows module: screen identifiers, directory-user action
 * identifiers and the column names the actions read from the bridge's rows. Each screen and action
 * constant holds text spelled exactly as its own name, so an identifier read back from the screen
 * table or the navigation path equals the matching constant. Being inline variables, each constant
 * has a single definition across every file that includes this header.
 */
#pragma once

#include <QString>

// The Windows screens that the module's actions tell apart or look up on
// the navigation path, and the columns they read there.
inline const QString SCREEN_WIN_SERVICE_ID = QStringLiteral("SCREEN_WIN_SERVICE_ID");
inline const QString SCREEN_WIN_PROCESS_ID = QStringLiteral("SCREEN_WIN_PROCESS_ID");
inline const QString SCREEN_WIN_EVENTLOG_ID = QStringLiteral("SCREEN_WIN_EVENTLOG_ID");
inline const QString SCREEN_WIN_EVENTLOG_APPLICATION_ID
    = QStringLiteral("SCREEN_WIN_EVENTLOG_APPLICATION_ID");
inline const QString SCREEN_WIN_EVENTLOG_SYSTEM_ID
    = QStringLiteral("SCREEN_WIN_EVENTLOG_SYSTEM_ID");
inline const QString SCREEN_WIN_EVENTLOG_SECURITY_ID
    = QStringLiteral("SCREEN_WIN_EVENTLOG_SECURITY_ID");
inline const QString SCREEN_WIN_IIS_ID = QStringLiteral("SCREEN_WIN_IIS_ID");
inline const QString SCREEN_WIN_IIS_APPLICATION_POOL_ID
    = QStringLiteral("SCREEN_WIN_IIS_APPLICATION_POOL_ID");
inline const QString SCREEN_WIN_IIS_SITE_ID = QStringLiteral("SCREEN_WIN_IIS_SITE_ID");
inline const QString SCREEN_WIN_SITE_APPLICATION_ID
    = QStringLiteral("SCREEN_WIN_SITE_APPLICATION_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID");
inline const QString SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID
    = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID");
inline const QString SCREEN_WIN_USER_MEMBEROF_ID = QStringLiteral("SCREEN_WIN_USER_MEMBEROF_ID");
inline const QString SCREEN_WIN_USER_GROUP_SELECTION_ID
    = QStringLiteral("SCREEN_WIN_USER_GROUP_SELECTION_ID");
inline const QString SCREEN_WIN_HYPERVISOR_ID = QStringLiteral("SCREEN_WIN_HYPERVISOR_ID");
inline const QString SCREEN_WIN_ESX_ID = QStringLiteral("SCREEN_WIN_ESX_ID");
// The four ACTION_ identifiers name directory-user operations rather than screens; they use the
// same naming form so that they can stand in the screen table beside the screens.
inline const QString ACTION_WIN_USER_SET_PASSWORD_ID
    = QStringLiteral("ACTION_WIN_USER_SET_PASSWORD_ID");
inline const QString ACTION_WIN_USER_CHANGE_STATE_ID
    = QStringLiteral("ACTION_WIN_USER_CHANGE_STATE_ID");
inline const QString ACTION_WIN_USER_UNLOCK_ID = QStringLiteral("ACTION_WIN_USER_UNLOCK_ID");
inline const QString ACTION_WIN_USER_SAVE_GROUP_ID
    = QStringLiteral("ACTION_WIN_USER_SAVE_GROUP_ID");

// Columns of the bridge's rows that the actions read.
inline const QString WIN_COLUMN_NAME = QStringLiteral("Name");
// Unlike the identifiers above, these values are the column keys themselves and not copies of the
// constants' names, so each must match the key the bridge puts in its rows.
inline const QString WIN_COLUMN_PATH = QStringLiteral("Path");
inline const QString WIN_COLUMN_DN = QStringLiteral("DN");
inline const QString WIN_COLUMN_IS_ACTIVE = QStringLiteral("IsActive");
inline const QString WIN_COLUMN_IS_LOCKED = QStringLiteral("IsLocked");
