#pragma once

#include "demo/postgresql/PostgreSqlDemoService.h"
#include "demo/postgresql/PostgreSqlServer.h"
#include "support/DemoDatabaseBridge.h"

// The demo bridge answering the PostgreSQL module from the test run's
// PostgreSQL server.
using DemoPostgreSql = DemoDatabaseBridge<PostgreSqlDemoService, PostgreSqlServer>;
