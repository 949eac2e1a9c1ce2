#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// PostgreSQL's engine specifics for the object actions and the query studio:
// one login serves every database of the server, so the database chosen on
// the databases screen is the context of the studio's runs; a script is the
// "text" column of PostgreSql.Database "Script". There is no table designer
// and no drop statement. Class methods; any thread.
class PostgreSqlDialect
{
public:
    PostgreSqlDialect() = delete;

    static DatabaseDialect dialect();
};
