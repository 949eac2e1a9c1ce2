#pragma once

#include <QString>

// The Oracle screens that the module's actions and its factory look up, and
// the catalogue columns they read there.
inline const QString SCREEN_ORACLE_TABLE = QStringLiteral("SCREEN_ORACLE_TABLE");
inline const QString SCREEN_ORACLE_VIEW = QStringLiteral("SCREEN_ORACLE_VIEW");
inline const QString SCREEN_ORACLE_TABLE_CONSTRAINT
    = QStringLiteral("SCREEN_ORACLE_TABLE_CONSTRAINT");
inline const QString SCREEN_ORACLE_DEPENDENCY = QStringLiteral("SCREEN_ORACLE_DEPENDENCY");
inline const QString SCREEN_ORACLE_REFERENCE = QStringLiteral("SCREEN_ORACLE_REFERENCE");
inline const QString ORACLE_USERNAME = QStringLiteral("USERNAME");
inline const QString ORACLE_TABLE_NAME = QStringLiteral("TABLE_NAME");
