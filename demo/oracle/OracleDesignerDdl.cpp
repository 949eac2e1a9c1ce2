/*
 * Builds the Oracle DDL text that the table designer's CreateTable and AlterTable calls answer,
 * from lists of DesignedColumn. quote puts double quotes round every identifier, and typeText and
 * definition build one column's clause on top of it. createTable joins the column definitions and
 * adds a named primary key. alterTable asks DesignedTable::compare for the differences and writes
 * one ALTER TABLE per change. Nothing here runs a statement or keeps state.
 */
#include "demo/oracle/OracleDesignerDdl.h"

namespace {

// Joins the key's column names with commas, each one quoted, in the order given, which becomes the
// PRIMARY KEY column order. An empty list gives an empty string.
QString keyList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << OracleDesignerDdl::quote(name);
    return quoted.join(QStringLiteral(", "));
}

// Both createTable and alterTable name the key this way, so an added key and a created key share
// one name. A table ORDERS gives "ORDERS_PK", quoted as a whole.
QString keyName(const QString &table)
{
    return OracleDesignerDdl::quote(table + QStringLiteral("_PK"));
}

} // namespace

// Names the column of the designer's column table from which each DesignedColumn field is read.
// The text Y marks both a nullable column and a key column.
DesignedTable::Cells OracleDesignerDdl::cells()
{
    DesignedTable::Cells cells;
    cells.name = QStringLiteral("COLUMN_NAME");
    cells.type = QStringLiteral("DATA_TYPE");
    cells.length = QStringLiteral("DATA_LENGTH");
    cells.precision = QStringLiteral("DATA_PRECISION");
    cells.scale = QStringLiteral("DATA_SCALE");
    cells.nullable = QStringLiteral("NULLABLE");
    cells.primaryKey = QStringLiteral("ISPRIMARYKEY");
    cells.defaultValue = QStringLiteral("DATA_DEFAULT");
    cells.nullableYes = QStringLiteral("Y");
    cells.primaryKeyYes = QStringLiteral("Y");
    return cells;
}

QStringList OracleDesignerDdl::dataTypes()
{
    return { "BINARY_DOUBLE", "BINARY_FLOAT", "BLOB", "CHAR", "CLOB", "DATE", "FLOAT", "NCHAR",
        "NCLOB", "NUMBER", "NVARCHAR2", "RAW", "TIMESTAMP", "VARCHAR2" };
}

QString OracleDesignerDdl::quote(const QString &name)
{
    // Doubling keeps a double quote inside the identifier: a"b becomes "a""b".
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString OracleDesignerDdl::typeText(const DesignedColumn &column)
{
    // Upper-cased so that a type typed as varchar2 matches the lists below and is written in
    // Oracle's case.
    const QString type = column.type.toUpper();
    static const QStringList sized { "VARCHAR2", "NVARCHAR2", "CHAR", "NCHAR", "RAW" };
    // A length of zero or less falls through to the bare name: VARCHAR2 with length 30 gives
    // VARCHAR2(30), and with length 0 gives VARCHAR2.
    if (sized.contains(type) && column.length > 0)
        return QStringLiteral("%1(%2)").arg(type).arg(column.length);
    // Once the precision is positive, the scale is written whatever it is: precision 8 with scale
    // 2 gives NUMBER(8,2), and with scale 0 gives NUMBER(8,0).
    if (type == QLatin1String("NUMBER") && column.precision > 0)
        return QStringLiteral("NUMBER(%1,%2)").arg(column.precision).arg(column.scale);
    if (type == QLatin1String("FLOAT") && column.precision > 0)
        return QStringLiteral("FLOAT(%1)").arg(column.precision);
    // Any other name, including one outside dataTypes, is written as it is, upper-cased.
    return type;
}

QString OracleDesignerDdl::definition(const DesignedColumn &column, bool nullability)
{
    QString text = quote(column.name) + QLatin1Char(' ') + typeText(column);
    // The default is appended exactly as typed, so a text default must carry its own single
    // quotes.
    if (!column.defaultValue.isEmpty())
        text += QStringLiteral(" DEFAULT ") + column.defaultValue;
    if (nullability)
        text += column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    return text;
}

QString OracleDesignerDdl::createTable(
    const QString &owner, const QString &table, const QList<DesignedColumn> &columns)
{
    QStringList lines;
    QStringList key;
    for (const DesignedColumn &column : columns) {
        lines << QStringLiteral("  ") + definition(column);
        if (column.primaryKey)
            key << column.name;
    }
    // The key constraint comes after all the columns, as the last item inside the parentheses.
    if (!key.isEmpty())
        lines << QStringLiteral("  CONSTRAINT %1 PRIMARY KEY (%2)")
                     .arg(keyName(table), keyList(key));
    return QStringLiteral("CREATE TABLE %1.%2 (\n%3\n);\n")
        .arg(quote(owner), quote(table), lines.join(QStringLiteral(",\n")));
}

QString OracleDesignerDdl::alterTable(const QString &owner, const QString &table,
    const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted)
{
    const QString name = quote(owner) + QLatin1Char('.') + quote(table);
    // An empty result from compare means there is nothing to write, and only a SQL comment is
    // answered.
    const DesignedTable::Changes changes = DesignedTable::compare(current, wanted);
    if (changes.isEmpty())
        return QStringLiteral("-- %1 is unchanged.\n").arg(name);
    QStringList statements;
    const QString alter = QStringLiteral("ALTER TABLE %1 ").arg(name);
    // The old key is dropped first and the new key added last, bracketing the column changes, so
    // the new key may name added or renamed columns.
    if (changes.keyChanged() && !changes.currentKey.isEmpty())
        statements << alter + QStringLiteral("DROP PRIMARY KEY");
    for (const DesignedColumn &column : changes.dropped)
        statements << alter + QStringLiteral("DROP COLUMN ") + quote(column.name);
    // A renamed column gets its RENAME before its MODIFY, so the MODIFY names it by its new name.
    // Every modified column gets a MODIFY, even one that was only renamed.
    for (const auto &[before, after] : changes.modified) {
        if (before.name != after.name)
            statements << alter
                    + QStringLiteral("RENAME COLUMN %1 TO %2")
                          .arg(quote(before.name), quote(after.name));
        // Oracle refuses to set a column NULL or NOT NULL that already is.
        statements << alter
                + QStringLiteral("MODIFY (%1)")
                      .arg(definition(after, before.nullable != after.nullable));
    }
    for (const DesignedColumn &column : changes.added)
        statements << alter + QStringLiteral("ADD (%1)").arg(definition(column));
    if (changes.keyChanged() && !changes.wantedKey.isEmpty())
        statements << alter
                + QStringLiteral("ADD CONSTRAINT %1 PRIMARY KEY (%2)")
                      .arg(keyName(table), keyList(changes.wantedKey));
    // Statements are separated by a semicolon and a newline, and the last one ends with a
    // semicolon too.
    return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}
