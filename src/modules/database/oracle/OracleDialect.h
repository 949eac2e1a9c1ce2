#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// Oracle's engine specifics for the object actions and the query studio:
// the user (schema) chosen on the users screen is the context; a script is
// the "QUERY" column of Oracle.Database "Script" [key, user, entity]; a
// table's drop statement is "DROP TABLE owner.table " with a name that is
// not a plain upper-case identifier in double quotes (a quote inside
// doubled); the designer opens from the tables screen through
// "SEGUE_ORACLE_TABLE". Class methods; any thread.
class OracleDialect
{
public:
    OracleDialect() = delete;

    static DatabaseDialect dialect();
    // The name as it stands when it is a plain upper-case identifier
    // (HR, EMPLOYEES, ORDER_LINES$1), else in double quotes.
    static QString quoteIdentifier(const QString &name);
};
