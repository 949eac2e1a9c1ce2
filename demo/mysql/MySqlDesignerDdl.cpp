/*
 * Writes MySQL CREATE TABLE and ALTER TABLE text from the designer's DesignedColumn lists; the
 * text is returned, never run. quote() wraps identifiers, typeText() and definition() build one
 * column's clause, and createTable() joins those clauses. alterTable() turns
 * DesignedTable::compare's differences into clauses in a fixed order. cells() and dataTypes() give
 * the cell names and type list the designer calls use.
 */
#include "demo/mysql/MySqlDesignerDdl.h"

namespace {

// Quotes each key column and joins them with commas, so ["id", "a`b"] becomes `id`, `a``b`; both
// callers pass a non-empty list.
QString keyList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << MySqlDesignerDdl::quote(name);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

// Cell names follow information_schema's column names; the flag texts differ in case on purpose
// ("YES", "Yes"), matching what the Columns call returns for IS_NULLABLE and IS_PRIMARYKEY.
DesignedTable::Cells MySqlDesignerDdl::cells()
{
    DesignedTable::Cells cells;
    cells.name = QStringLiteral("COLUMN_NAME");
    cells.type = QStringLiteral("DATA_TYPE");
    cells.length = QStringLiteral("CHARACTER_MAXIMUM_LENGTH");
    cells.precision = QStringLiteral("NUMERIC_PRECISION");
    cells.scale = QStringLiteral("NUMERIC_SCALE");
    cells.nullable = QStringLiteral("IS_NULLABLE");
    cells.primaryKey = QStringLiteral("IS_PRIMARYKEY");
    cells.identity = QStringLiteral("EXTRA");
    cells.defaultValue = QStringLiteral("COLUMN_DEFAULT");
    cells.nullableYes = QStringLiteral("YES");
    cells.primaryKeyYes = QStringLiteral("Yes");
    cells.identityYes = QStringLiteral("auto_increment");
    return cells;
}

QStringList MySqlDesignerDdl::dataTypes()
{
    return { "bigint", "binary", "bit", "blob", "char", "date", "datetime", "decimal", "double",
        "float", "int", "json", "longblob", "longtext", "mediumblob", "mediumint", "mediumtext",
        "smallint", "text", "time", "timestamp", "tinyblob", "tinyint", "tinytext", "varbinary",
        "varchar", "year" };
}

QString MySqlDesignerDdl::quote(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + doubled + QLatin1Char('`');
}

// A length is added only to the five sized types, and precision with scale only to decimal or
// numeric, each only when above zero. So varchar 50 gives varchar(50), decimal 10/0 gives
// decimal(10,0), and varchar with length 0 stays varchar.
QString MySqlDesignerDdl::typeText(const DesignedColumn &column)
{
    const QString type = column.type.toLower();
    static const QStringList sized { "char", "varchar", "binary", "varbinary", "bit" };
    if (sized.contains(type) && column.length > 0)
        return QStringLiteral("%1(%2)").arg(type).arg(column.length);
    if ((type == QLatin1String("decimal") || type == QLatin1String("numeric"))
        && column.precision > 0)
        return QStringLiteral("%1(%2,%3)").arg(type).arg(column.precision).arg(column.scale);
    return type;
}

// The default is pasted in unquoted, so a text default must arrive with its own quotes, e.g. 'x'.
QString MySqlDesignerDdl::definition(const DesignedColumn &column)
{
    QString text = quote(column.name) + QLatin1Char(' ') + typeText(column)
        + (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    // MariaDB lists a column without a default as defaulting to NULL, which
    // a NOT NULL column may not say.
    if (!column.defaultValue.isEmpty()
        && column.defaultValue.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
        text += QStringLiteral(" DEFAULT ") + column.defaultValue;
    if (column.identity)
        text += QStringLiteral(" AUTO_INCREMENT");
    return text;
}

QString MySqlDesignerDdl::createTable(
    const QString &schema, const QString &table, const QList<DesignedColumn> &columns)
{
    QStringList lines;
    QStringList key;
    for (const DesignedColumn &column : columns) {
        lines << QStringLiteral("  ") + definition(column);
        if (column.primaryKey)
            key << column.name;
    }
    if (!key.isEmpty())
        lines << QStringLiteral("  PRIMARY KEY (%1)").arg(keyList(key));
    return QStringLiteral("CREATE TABLE %1.%2 (\n%3\n);\n")
        .arg(quote(schema), quote(table), lines.join(QStringLiteral(",\n")));
}

// The clause order matters. The old key is dropped before any column it names is dropped or
// changed, and the new key is added last, once every column it may name exists.
QString MySqlDesignerDdl::alterTable(const QString &schema, const QString &table,
    const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted)
{
    const QString name = quote(schema) + QLatin1Char('.') + quote(table);
    const DesignedTable::Changes changes = DesignedTable::compare(current, wanted);
    if (changes.isEmpty())
        return QStringLiteral("-- %1 is unchanged.\n").arg(name);
    QStringList clauses;
    // A table that had no key gets only the ADD PRIMARY KEY clause.
    if (changes.keyChanged() && !changes.currentKey.isEmpty())
        clauses << QStringLiteral("DROP PRIMARY KEY");
    for (const DesignedColumn &column : changes.dropped)
        clauses << QStringLiteral("DROP COLUMN ") + quote(column.name);
    // A rename needs CHANGE COLUMN, which names the old column before the full new definition,
    // e.g. CHANGE COLUMN `qty` `amount` int NOT NULL.
    for (const auto &[before, after] : changes.modified) {
        clauses << (before.name == after.name
                ? QStringLiteral("MODIFY COLUMN ") + definition(after)
                : QStringLiteral("CHANGE COLUMN %1 %2")
                      .arg(quote(before.name), definition(after)));
    }
    for (const DesignedColumn &column : changes.added)
        clauses << QStringLiteral("ADD COLUMN ") + definition(column);
    if (changes.keyChanged() && !changes.wantedKey.isEmpty())
        clauses << QStringLiteral("ADD PRIMARY KEY (%1)").arg(keyList(changes.wantedKey));
    return QStringLiteral("ALTER TABLE %1\n  %2;\n")
        .arg(name, clauses.join(QStringLiteral(",\n  ")));
}
