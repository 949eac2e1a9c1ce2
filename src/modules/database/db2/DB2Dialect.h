#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// DB2's engine specifics for the object actions and the query studio: the
// schema chosen on the schemas screen (the module's first screen) is the
// context; a script is the "TEXT" column of DB2.Database "Script" [key,
// schema, entity]. There is no table designer and no drop statement. Class
// methods; any thread.
class DB2Dialect
{
public:
    DB2Dialect() = delete;

    static DatabaseDialect dialect();
};
