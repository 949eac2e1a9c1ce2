#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// SQL Server's engine specifics for the object actions and the query studio:
// its services are "Sql.<Service>" with an assembly part; the database
// chosen on the databases screen is the context; the designer opens from
// the tables screen through "SEGUE_TABLE". A script and a table's drop
// statement come from the bridge ("GetScript", "DropTable"), so the dialect
// names no drop format and no script column. Class methods; any thread.
class SqlServerDialect
{
public:
    SqlServerDialect() = delete;

    static DatabaseDialect dialect();
    // A name inside the brackets of a T-SQL identifier: "]" doubled, so
    // that the name cannot end the brackets early.
    static QString bracketed(const QString &name);
};
