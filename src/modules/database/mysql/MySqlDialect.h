#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// MySQL's engine specifics for the object actions and the query studio: the
// schema chosen on the databases screen is the context; a script is the
// "CREATE <entity>" column of MySql.Database "Script"; a table's drop
// statement names both schema and table in back-quotes (a back-quote inside
// a name doubled), with the trailing blank of its format; the designer opens
// from the tables screen through "SEGUE_MYSQL_TABLE". Class methods; any
// thread.
class MySqlDialect
{
public:
    MySqlDialect() = delete;

    static DatabaseDialect dialect();
    // `name` in back-quotes, a back-quote inside doubled.
    static QString quoteIdentifier(const QString &name);
};
