#pragma once

#include "modules/database/access/AccessDialect.h"
#include "modules/database/framework/DatabaseQueryDataController.h"

// The query studio's data controller in the Access module: runs a query in
// the database the login opened, with no context.
class AccessQueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessQueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(AccessDialect::dialect(), parent)
    {
    }
};
