#pragma once

#include <QString>

// The PostgreSQL screens that the module's actions look up on the navigation
// path, and the catalogue columns they read there.
inline const QString SCREEN_POSTGRESQL_DATABASES = QStringLiteral("SCREEN_POSTGRESQL_DATABASES");
inline const QString SCREEN_POSTGRESQL_SCHEMA = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA");
inline const QString SCREEN_POSTGRESQL_SCHEMA_TABLE
    = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_TABLE");
inline const QString POSTGRESQL_DATNAME = QStringLiteral("datname");
inline const QString POSTGRESQL_SCHEMA_NAME = QStringLiteral("schema_name");
inline const QString POSTGRESQL_TABLE_NAME = QStringLiteral("table_name");
