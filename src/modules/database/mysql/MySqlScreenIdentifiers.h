#pragma once

#include <QString>

// The MySQL screens that the module's actions look up on the navigation
// path, and the catalogue columns they read there.
inline const QString SCREEN_MYSQL_DATABASES = QStringLiteral("SCREEN_MYSQL_DATABASES");
inline const QString SCREEN_MYSQL_TABLE = QStringLiteral("SCREEN_MYSQL_TABLE");
inline const QString MYSQL_SCHEMA_NAME = QStringLiteral("SCHEMA_NAME");
inline const QString MYSQL_TABLE_NAME = QStringLiteral("TABLE_NAME");
