#pragma once

#include "demo/bridge/DemoService.h"

class DemoBridge;

// The DB2 module's calls of the demo bridge: Debian has no DB2 server, so a
// small demo catalogue of the database SAMPLE (the schema DB2INST1's tables,
// views, aliases, a nickname, triggers, indexes, routines, packages, types,
// table spaces and grants) is kept in an SQLite database
// (SqliteCatalogueService), with the column names of DB2's SYSCAT views
// that the DB2 screens read (SCHEMANAME, TABNAME, INDNAME, INDSCHEMA,
// CONSTNAME, TRIGNAME, VIEWNAME, VIEWSCHEMA, ROUTINENAME, PARMNAME, PKGNAME,
// TYPENAME, ATTR_NAME, TBSPACE, GRANTEE). "Script" [key, schema, entity]
// answers the object's DDL in the column "TEXT"; "Execute" runs the text on
// the tables EMPLOYEE and DEPARTMENT. The login is the demo data's. Class
// methods; the service lives on the bridge's thread.
class DB2DemoService
{
public:
    DB2DemoService() = delete;

    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
};
