#pragma once

#include "modules/database/framework/DatabaseDialect.h"

// Access's engine specifics: the application token names the database, so
// no call carries a context; a script is a single call, Access.Database
// "Script" [key values as one list, entity], its text the reply's first
// row. There is no table designer and no drop statement. Class methods; any
// thread.
class AccessDialect
{
public:
    AccessDialect() = delete;

    static DatabaseDialect dialect();
};
