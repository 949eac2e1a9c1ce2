/*
 * Header-only string constants; each screen identifier's value is the same text as its own name,
 * and the column names are plain catalogue headers. Being inline const, each constant has one
 * instance shared by every translation unit that includes this header.
 */
#pragma once

#include <QString>

// The SQL Server screens that the module's actions and the table designer
// look up on the navigation path, and the catalogue columns they read there.
inline const QString SCREEN_SQLSERVER_DATABASES = QStringLiteral("SCREEN_SQLSERVER_DATABASES");
// The table designer uses this screen as its tablesScreen, and reads the edited table's name and
// schema from it.
inline const QString SCREEN_SQLSERVER_DATABASE_TABLE
    = QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE");
inline const QString SCREEN_SQLSERVER_DATABASE_VIEW
    = QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW");
// Identifier of the designer screen whose data controller is TableAddEditDataController.
inline const QString SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID
    = QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID");
inline const QString SCREEN_SQLSERVER_TABLE_INDEX_ID
    = QStringLiteral("SCREEN_SQLSERVER_TABLE_INDEX_ID");
inline const QString SCREEN_SQLSERVER_TABLE_TRIIGER_ID
    = QStringLiteral("SCREEN_SQLSERVER_TABLE_TRIIGER_ID");
inline const QString SCREEN_SQLSERVER_VIEW_INDEX_ID
    = QStringLiteral("SCREEN_SQLSERVER_VIEW_INDEX_ID");
inline const QString SCREEN_SQLSERVER_VIEW_TRIGGER_ID
    = QStringLiteral("SCREEN_SQLSERVER_VIEW_TRIGGER_ID");
inline const QString SCREEN_SQLSERVER_DB_SECURITY_USER_ID
    = QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_USER_ID");
inline const QString SCREEN_SQLSERVER_AGENT_JOB_ID
    = QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID");
inline const QString SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID
    = QStringLiteral("SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID");
inline const QString SCREEN_SQLSERVER_FUNCTION_SCALAR_ID
    = QStringLiteral("SCREEN_SQLSERVER_FUNCTION_SCALAR_ID");
inline const QString SCREEN_SQLSERVER_FUNCTION_TABLE_ID
    = QStringLiteral("SCREEN_SQLSERVER_FUNCTION_TABLE_ID");

// The segue that opens the table designer from the tables screen.
inline const QString SEGUE_TABLE = QStringLiteral("SEGUE_TABLE");

// Column headers matched against rows on the navigation path. The designer reads Database from the
// databases screen, and Table and Schema from the tables screen, so a renamed header has to change
// here as well.
inline const QString SQLSERVER_DATABASE = QStringLiteral("Database");
inline const QString SQLSERVER_SCHEMA = QStringLiteral("Schema");
inline const QString SQLSERVER_TABLE = QStringLiteral("Table");
inline const QString SQLSERVER_VIEW = QStringLiteral("View");
inline const QString SQLSERVER_JOB = QStringLiteral("Job");
