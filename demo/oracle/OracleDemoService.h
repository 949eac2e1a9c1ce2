#pragma once

#include "demo/bridge/DemoService.h"

class DemoBridge;

// The Oracle module's calls of the demo bridge: Debian has no Oracle
// server, so a small demo catalogue (the HR user's tables, views, indexes,
// constraints, triggers, procedures, functions, a package, a type, a
// sequence and a synonym, with their dependencies) is kept in an SQLite
// database (SqliteCatalogueService), with the column names the Oracle
// screens read (USERNAME, TABLE_NAME, VIEW_NAME, CONSTRAINT_NAME,
// CONSTRAINT_TYPE, OBJECT_NAME, ARGUMENT_NAME, NAME, ...). "Script" [key,
// user, entity] answers the object's DDL in the column "QUERY" (a foreign
// key asked for as "REF_CONSTRAINT"); "Execute" runs the text on the
// tables EMPLOYEES and DEPARTMENTS of that database. The table designer's
// Table "DataTypes" [] answers Oracle's type names, and "CreateTable" /
// "AlterTable" [table, owner, column table] the statement (written, never
// run: OracleDesignerDdl) against the catalogue's columns of the table.
// The login is the demo data's. Class methods; the service lives on the bridge's thread.
class OracleDemoService
{
public:
    OracleDemoService() = delete;

    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
};
