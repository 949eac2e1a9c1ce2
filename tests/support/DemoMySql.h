#pragma once

#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoService.h"
#include "support/DemoDatabaseBridge.h"

// The demo bridge answering the MySQL module from the test run's MariaDB
// server.
using DemoMySql = DemoDatabaseBridge<MySqlDemoService, MariaDbServer>;
