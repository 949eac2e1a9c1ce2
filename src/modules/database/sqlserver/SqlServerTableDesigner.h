#pragma once

struct TableDesignerDialect;

// The SQL Server dialect of the table designer: the cell names of the
// bridge's column table, "Yes"/"No" flags, the schema picker fed by the
// database's security schemas ("dbo" preferred), and the parameters of the
// columns call ([table, schema, database] when editing, ["", "",
// database] when adding) and of the DDL call ([table, schema, database,
// column table, "S"]). Class side only; any thread.
class SqlServerTableDesigner
{
public:
    SqlServerTableDesigner() = delete;

    static const TableDesignerDialect &dialect();
};
