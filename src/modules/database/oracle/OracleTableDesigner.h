#pragma once

struct TableDesignerDialect;

// The Oracle dialect of the table designer: the cells of Oracle's catalogue
// ("NULLABLE" and "ISPRIMARYKEY" written "Y"/"N"), no identity cell and
// no identity switch, a missing length, precision or scale read as 0, no
// schema control: the columns call sends [table, owner] when editing and
// ["", ""] when adding, the DDL call [table, owner, column table], the
// owner being the user chosen on the users screen. Class side only; any
// thread.
class OracleTableDesigner
{
public:
    OracleTableDesigner() = delete;

    static const TableDesignerDialect &dialect();
};
