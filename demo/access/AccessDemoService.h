#pragma once

#include "demo/bridge/DemoService.h"

#include <QString>

class DemoBridge;

// The Access module's calls of the demo bridge: Debian has no Access
// engine, so the demo database file (path()) is an SQLite database of this
// service (SqliteCatalogueService) with a small catalogue in the column
// names the Access screens read (Table, TableColumn, Index, IndexColumn,
// Query, QueryColumn, Relation, Name, Form, Report, Module, Macro).
// "Script" is a single call [key values, entity] whose first row is the
// text; "Execute" [text, flag] runs the text on the tables Customers and
// Orders. The login is the demo data's (the file's path, user "Admin").
//
// The bridge's file service ("Hollin.Service.FileManager",
// "GetDirectoryCotents" [token, folder, pattern]) lists the one demo file
// under its folder on a drive "C:", so the Access list can pick it; the
// rows have "Name", "Path" and "Type" ("Drive", "Directory", "File"). It
// makes, renames and deletes nothing. Class methods; the service lives on
// the bridge's thread.
class AccessDemoService
{
public:
    AccessDemoService() = delete;

    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
    // The demo database file's path on the bridge's machine.
    static QString path();
};
