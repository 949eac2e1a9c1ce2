/*
 * Translates between a grid row of the column table and a TableColumn, using the dialect's cell
 * names and flag words. columnFromRow reads a row into a column, and cellsOf gives the (cell,
 * value) pairs that write a column back, in the order of the dialect's cells.
 */
#include "modules/database/framework/TableDesignerDialect.h"

#include "utilities/Strings.h"

namespace {

// A null or invalid cell is never yes, and the match is exact text: with a yes word of "Y", a cell
// holding "y" reads as no.
bool isYes(const QVariant &value, const TableDesignerDialect::Flag &flag)
{
    return value.isValid() && value.toString() == flag.yes;
}

} // namespace

TableColumn TableDesignerDialect::columnFromRow(
    const ResponseRow &row, const QList<ResponseColumn> &columns) const
{
    const auto cell = [&](const QString &name) {
        // An empty cell name means the dialect lacks that cell, so it yields an invalid QVariant
        // without a lookup.
        return name.isEmpty() ? QVariant() : row.GetColumnValue(name, columns);
    };
    const auto number = [&](const QString &name) {
        const QVariant value = cell(name);
        if (missingNumbersAsZero && (!value.isValid() || value.isNull()))
            return QVariant(0);
        return value;
    };
    TableColumn column;
    column.name = Strings::getString(cell(cells.name));
    column.type = Strings::getString(cell(cells.type));
    column.length = number(cells.length);
    column.precision = number(cells.precision);
    column.scale = number(cells.scale);
    column.nullable = isYes(cell(cells.nullable), nullable);
    column.primarykey = isYes(cell(cells.primaryKey), primaryKey);
    // Without an identity cell, identity stays false whatever the row holds.
    column.identity = !cells.identity.isEmpty() && isYes(cell(cells.identity), identity);
    column.defaultvalue = Strings::getString(cell(cells.defaultValue));
    return column;
}

QList<QPair<QString, QVariant>> TableDesignerDialect::cellsOf(const TableColumn &column) const
{
    QList<QPair<QString, QVariant>> list {
        { cells.name, column.name },
        { cells.type, column.type },
        { cells.length, column.length },
        { cells.precision, column.precision },
        { cells.scale, column.scale },
        { cells.nullable, column.nullable ? nullable.yes : nullable.no },
        { cells.primaryKey, column.primarykey ? primaryKey.yes : primaryKey.no },
    };
    // The identity pair is added only when the dialect names its cell, and the default value still
    // comes last.
    if (!cells.identity.isEmpty())
        list.append({ cells.identity, column.identity ? identity.yes : identity.no });
    list.append({ cells.defaultValue, column.defaultvalue });
    return list;
}
