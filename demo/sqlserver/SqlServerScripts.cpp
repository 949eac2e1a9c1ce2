/*
 * Builds T-SQL text for the demo's table screens from Column descriptions. postedColumns reads the
 * column table a screen posts, and createTable or alterTable turns those columns into a CREATE
 * TABLE or a sequence of ALTER TABLE statements. tableScript rebuilds a stored table's script from
 * the SqlServerDemoInstance's columns, foreign keys and indexes. typeText and columnDefinition are
 * where a column becomes a declaration, so posted and stored columns are written alike.
 * Identifiers go through q, and the key and default constraints are named PK_<table> and
 * DF_<table>_<column> throughout.
 */
#include "demo/sqlserver/SqlServerScripts.h"

#include <QJsonArray>
#include <QSet>

namespace {

// The types that take a length. In typeText a negative length writes (max), a positive one its
// number, and zero no length.
const QStringList &lengthTypes()
{
    static const QStringList types { QStringLiteral("char"), QStringLiteral("varchar"),
        QStringLiteral("nchar"), QStringLiteral("nvarchar"), QStringLiteral("binary"),
        QStringLiteral("varbinary") };
    return types;
}

QString q(const QString &identifier)
{
    return SqlServerDemoInstance::quoted(identifier);
}

// For example, {a, b} gives the quoted a and the quoted b joined by ", ".
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << q(name);
    return quoted.join(QStringLiteral(", "));
}

// A default as T-SQL writes it: in parentheses.
QString defaultExpression(const QString &value)
{
    // A value already in parentheses, such as "(0)", is kept as it is; "getdate()" becomes
    // "(getdate())".
    const QString trimmed = value.trimmed();
    if (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')')))
        return trimmed;
    return QLatin1Char('(') + trimmed + QLatin1Char(')');
}

// A cell of a posted row by its column's name; undefined when the table
// or the row has no such cell.
QJsonValue cell(const QJsonObject &row, const QHash<QString, int> &orders, const QString &name)
{
    // orders maps each posted column's name to its Order number. A row's cells name their column
    // by that number rather than by position, so the cells may come in any order.
    const auto order = orders.constFind(name);
    if (order == orders.constEnd())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray cells = row.value(QStringLiteral("Columns")).toArray();
    for (const QJsonValue &value : cells) {
        const QJsonObject one = value.toObject();
        if (one.value(QStringLiteral("Column")).toInt(-1) == *order)
            return one.value(QStringLiteral("Value"));
    }
    return QJsonValue(QJsonValue::Undefined);
}

// Numbers are written with 17 significant digits so a double keeps its value as text; booleans,
// nulls and missing cells give empty text.
QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

// A missing cell or non-numeric text gives 0, and fractions are cut toward zero, so 10.7 gives 10.
int number(const QJsonValue &value)
{
    if (value.isDouble())
        return int(value.toDouble());
    return value.toString().trimmed().toInt();
}

QStringList keyColumns(const QList<SqlServerScripts::Column> &columns)
{
    QStringList keys;
    for (const SqlServerScripts::Column &column : columns) {
        if (column.primaryKey)
            keys << column.name;
    }
    return keys;
}

} // namespace

// For example, schema dbo and table Orders give the quoted dbo, a dot, and the quoted Orders.
QString SqlServerScripts::qualified(const QString &schema, const QString &name)
{
    return q(schema) + QLatin1Char('.') + q(name);
}

// The length and decimal types are lowered and sized: VARCHAR with length 50 gives varchar(50),
// with -1 varchar(max), and decimal with precision 10 and scale 2 gives decimal(10,2). Any other
// type, or a decimal without a precision, comes back as posted, case included.
QString SqlServerScripts::typeText(const Column &column)
{
    const QString type = column.type.toLower();
    if (lengthTypes().contains(type)) {
        if (column.length < 0)
            return type + QStringLiteral("(max)");
        if (column.length > 0)
            return QStringLiteral("%1(%2)").arg(type).arg(column.length);
        return type;
    }
    if ((type == QLatin1String("decimal") || type == QLatin1String("numeric"))
        && column.precision > 0)
        return QStringLiteral("%1(%2,%3)").arg(type).arg(column.precision).arg(column.scale);
    return column.type;
}

// A primary-key column is written NOT NULL whatever its nullable flag, and IDENTITY is always
// seeded (1,1).
QString SqlServerScripts::columnDefinition(const Column &column)
{
    QString definition = q(column.name) + QLatin1Char(' ') + typeText(column);
    if (column.identity)
        definition += QStringLiteral(" IDENTITY(1,1)");
    definition += column.nullable && !column.primaryKey ? QStringLiteral(" NULL")
                                                        : QStringLiteral(" NOT NULL");
    if (!column.defaultValue.isEmpty())
        definition += QStringLiteral(" DEFAULT ") + defaultExpression(column.defaultValue);
    return definition;
}

QList<SqlServerScripts::Column> SqlServerScripts::postedColumns(
    const QJsonObject &table, QString *error)
{
    // The posted table's own column list is read first, so that each row's cells can be found by
    // their Order number.
    QHash<QString, int> orders;
    const QJsonArray columns = table.value(QStringLiteral("Columns")).toArray();
    for (const QJsonValue &value : columns) {
        const QJsonObject column = value.toObject();
        orders.insert(column.value(QStringLiteral("Name")).toString(),
            column.value(QStringLiteral("Order")).toInt(-1));
    }
    // Only Name and Type are required. A missing Length, Precision or Scale reads as 0, a missing
    // flag as not Yes, and a missing Default as empty.
    if (!orders.contains(QStringLiteral("Name")) || !orders.contains(QStringLiteral("Type"))) {
        *error = QStringLiteral("The column table has no Name or no Type column.");
        return {};
    }
    QList<Column> list;
    QSet<QString> names;
    const QJsonArray rows = table.value(QStringLiteral("Rows")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        Column column;
        column.name = text(cell(row, orders, QStringLiteral("Name"))).trimmed();
        column.type = text(cell(row, orders, QStringLiteral("Type"))).trimmed();
        // Rows are checked in order, and the first bad row ends the read with an empty list and
        // its message; a type of "None" counts as no type.
        if (column.name.isEmpty()) {
            *error = QStringLiteral("Column %1 has no name.").arg(i + 1);
            return {};
        }
        if (column.type.isEmpty() || column.type == QLatin1String("None")) {
            *error = QStringLiteral("Column %1 has no type.").arg(q(column.name));
            return {};
        }
        // Names are compared lowercased, so Id and ID count as the same column.
        if (names.contains(column.name.toLower())) {
            *error = QStringLiteral("Column names in each table must be unique. Column name %1 "
                                    "is specified more than once.")
                         .arg(q(column.name));
            return {};
        }
        names.insert(column.name.toLower());
        column.length = number(cell(row, orders, QStringLiteral("Length")));
        column.precision = number(cell(row, orders, QStringLiteral("Precision")));
        column.scale = number(cell(row, orders, QStringLiteral("Scale")));
        // Only the exact text "Yes" sets a flag; "yes", "true" or 1 read as not set.
        column.nullable = text(cell(row, orders, QStringLiteral("IsNullable"))) == "Yes";
        column.primaryKey = text(cell(row, orders, QStringLiteral("IsPrimaryKey"))) == "Yes";
        column.identity = text(cell(row, orders, QStringLiteral("IsIdentity"))) == "Yes";
        column.defaultValue = text(cell(row, orders, QStringLiteral("Default")));
        list << column;
    }
    // Every empty result, including a table with no rows, comes with a message, so callers can
    // test either one.
    if (list.isEmpty())
        *error = QStringLiteral("The table has no columns.");
    return list;
}

QString SqlServerScripts::createTable(
    const QString &schema, const QString &table, const QList<Column> &columns)
{
    QStringList lines;
    for (const Column &column : columns)
        lines << QStringLiteral("    ") + columnDefinition(column);
    // A single PK_<table> constraint covers every column flagged as a key, in posted order; two
    // key columns Id and Line give one composite key.
    const QStringList keys = keyColumns(columns);
    if (!keys.isEmpty())
        lines << QStringLiteral("    CONSTRAINT %1 PRIMARY KEY CLUSTERED (%2)")
                     .arg(q(QStringLiteral("PK_") + table), quotedList(keys));
    return QStringLiteral("CREATE TABLE %1 (\n%2\n);\n")
        .arg(qualified(schema, table), lines.join(QStringLiteral(",\n")));
}

QString SqlServerScripts::alterTable(const QString &schema, const QString &table,
    const QList<Column> &current, const QList<Column> &wanted)
{
    const QString target = qualified(schema, table);
    QStringList statements;
    // Columns are matched by name, ignoring case. A column posted under another name therefore
    // reads as a drop of the old name and an add of the new one.
    const auto find = [](const QList<Column> &columns, const QString &name) -> const Column * {
        for (const Column &column : columns) {
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        }
        return nullptr;
    };
    const QStringList oldKeys = keyColumns(current);
    const QStringList newKeys = keyColumns(wanted);
    // Keys are compared as ordered lists, so the same key columns in a new order also count as a
    // change.
    const bool keyChanged = oldKeys != newKeys;
    const QString keyName = q(QStringLiteral("PK_") + table);
    // The old key is dropped before any column changes, because SQL Server refuses to drop or
    // alter a column a primary key uses. The new key is added at the very end, after its columns
    // exist and are NOT NULL.
    if (keyChanged && !oldKeys.isEmpty())
        statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;").arg(target, keyName);
    for (const Column &column : current) {
        if (!find(wanted, column.name))
            statements
                << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(target, q(column.name));
    }
    for (const Column &column : wanted) {
        const Column *before = find(current, column.name);
        if (!before) {
            statements
                << QStringLiteral("ALTER TABLE %1 ADD %2;").arg(target, columnDefinition(column));
            continue;
        }
        // Key columns count as NOT NULL on both sides. Flagging a nullable column as a key
        // therefore gives an ALTER COLUMN ... NOT NULL before the key is added.
        const bool nullable = column.nullable && !column.primaryKey;
        const bool wasNullable = before->nullable && !before->primaryKey;
        if (typeText(column).compare(typeText(*before), Qt::CaseInsensitive) != 0
            || nullable != wasNullable)
            statements << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 %4;")
                              .arg(target, q(column.name), typeText(column),
                                  nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL"));
        // A changed IDENTITY yields only a comment line in the script, not a statement.
        if (column.identity != before->identity)
            statements << QStringLiteral("-- %1: IDENTITY cannot be changed by ALTER TABLE; "
                                         "recreate the table to change it.")
                              .arg(q(column.name));
        // Defaults are compared trimmed. A change drops the DF_ constraint when there was a
        // default and adds one when there is a new value, so clearing a default only drops it.
        if (column.defaultValue.trimmed() != before->defaultValue.trimmed()) {
            const QString constraint = q(defaultName(table, column.name));
            if (!before->defaultValue.isEmpty())
                statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;")
                                  .arg(target, constraint);
            if (!column.defaultValue.isEmpty())
                statements << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 DEFAULT %3 FOR %4;")
                                  .arg(target, constraint, defaultExpression(column.defaultValue),
                                      q(column.name));
        }
    }
    if (keyChanged && !newKeys.isEmpty())
        statements << QStringLiteral(
            "ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY CLUSTERED (%3);")
                          .arg(target, keyName, quotedList(newKeys));
    // With nothing to change, the script is a single comment line, never empty text.
    if (statements.isEmpty())
        return QStringLiteral("-- No changes to %1.\n").arg(target);
    return statements.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString SqlServerScripts::dropTable(const QString &schema, const QString &table)
{
    return QStringLiteral("DROP TABLE %1;\n").arg(qualified(schema, table));
}

QString SqlServerScripts::defaultName(const QString &table, const QString &column)
{
    // For example, table Orders and column Status give DF_Orders_Status; the callers quote it.
    return QStringLiteral("DF_%1_%2").arg(table, column);
}

QString SqlServerScripts::defaultScript(
    const QString &schema, const QString &table, const Column &column)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 DEFAULT %3 FOR %4;\n")
        .arg(qualified(schema, table), q(defaultName(table, column.name)),
            defaultExpression(column.defaultValue), q(column.name));
}

QString SqlServerScripts::indexScript(
    const QString &schema, const QString &table, const SqlServerDemoInstance::Index &index)
{
    // Every indexed column is written ASC. A primary-key index keeps its own name in a clustered
    // key constraint; any other index is nonclustered, with UNIQUE when it is flagged.
    QStringList columns;
    for (const QString &column : index.columns)
        columns << q(column) + QStringLiteral(" ASC");
    if (index.primaryKey)
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY CLUSTERED (%3);\n")
            .arg(qualified(schema, table), q(index.name), columns.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE %1NONCLUSTERED INDEX %2 ON %3 (%4);\n")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), q(index.name),
            qualified(schema, table), columns.join(QStringLiteral(", ")));
}

QString SqlServerScripts::foreignKeyScript(
    const QString &schema, const QString &table, const SqlServerDemoInstance::ForeignKey &key)
{
    // The referenced table is qualified with the referencing table's own schema.
    return QStringLiteral("ALTER TABLE %1 WITH CHECK ADD CONSTRAINT %2 FOREIGN KEY (%3)\n"
                          "REFERENCES %4 (%5);\n")
        .arg(qualified(schema, table), q(key.name), quotedList(key.columns),
            qualified(schema, key.referencedTable), quotedList(key.referencedColumns));
}

QString SqlServerScripts::tableScript(const SqlServerDemoInstance &instance,
    const QString &database, const QString &schema, const QString &table)
{
    QList<Column> columns = instance.columns(database, schema, table);
    // Each statement of the script is followed by a GO line, starting with the USE of the
    // database.
    QString script = QStringLiteral("USE %1;\nGO\n").arg(q(database));
    // Defaults are named constraints of their own, as SQL Server scripts them.
    QList<Column> defaults;
    // Defaults are taken out of the column definitions before createTable runs, so the CREATE
    // TABLE has no inline DEFAULT. Each default then follows as its own ALTER TABLE under the DF_
    // name that alterTable drops when the default changes.
    for (Column &column : columns) {
        if (!column.defaultValue.isEmpty()) {
            defaults << column;
            column.defaultValue.clear();
        }
    }
    script += createTable(schema, table, columns) + QStringLiteral("GO\n");
    for (const Column &column : defaults)
        script += defaultScript(schema, table, column) + QStringLiteral("GO\n");
    for (const SqlServerDemoInstance::ForeignKey &key :
        instance.foreignKeys(database, schema, table))
        script += foreignKeyScript(schema, table, key) + QStringLiteral("GO\n");
    // Primary-key indexes are skipped because createTable already declares the key from the
    // columns' key flags.
    for (const SqlServerDemoInstance::Index &index : instance.indexes(database, schema, table)) {
        if (!index.primaryKey)
            script += indexScript(schema, table, index) + QStringLiteral("GO\n");
    }
    return script;
}
