#pragma once

struct TableDesignerDialect;

// The MySQL dialect of the table designer: the cells of information_schema's
// column names ("IS_NULLABLE" written "YES"/"NO", "IS_PRIMARYKEY"
// "Yes"/"No", the "Auto Increment" switch as "EXTRA" "auto_increment"
// or ""), a missing length, precision or scale read as 0, no schema
// control: the columns call sends [table, schema] when editing and ["",
// ""] when adding, the DDL call [table, schema, column table], the schema
// being the database chosen on the databases screen. Class side only; any
// thread.
class MySqlTableDesigner
{
public:
    MySqlTableDesigner() = delete;

    static const TableDesignerDialect &dialect();
};
