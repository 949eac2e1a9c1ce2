#pragma once

#include <QString>

class ModuleScreenTable;
class OracleBridgeScreenData;
class Parent;

// The screens of the Oracle module: the database users, each user's objects
// (tables, views, indexes, procedures, functions, triggers, types,
// sequences, synonyms, packages) and their parts, the table designer, the
// dependency and reference screens and the query screens: its screen table
// and the records made from it. The dependency and reference screens take
// their call from the screen they are opened from. No state beyond the
// table, which is built once. Main thread for the records; the table may be
// read from any thread.
class OracleScreenFactory
{
public:
    OracleScreenFactory() = delete;

    static OracleBridgeScreenData *GetScreen(const QString &id, Parent *parent);
    static const ModuleScreenTable &screenTable();
};
