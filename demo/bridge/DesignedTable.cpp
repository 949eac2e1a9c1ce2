/*
 * Reads the designer's posted column table into DesignedColumns and diffs two column lists.
 * posted() maps each column name to its Order, finds each row's cells by that Order through
 * cell(), and reads them with text() and number(); compare() pairs columns by name ignoring case
 * into added, modified and dropped, and records both primary keys from keyOf().
 */
#include "demo/bridge/DesignedTable.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace {

QJsonValue cell(const QJsonObject &row, const QHash<QString, int> &orders, const QString &name)
{
    const auto order = orders.constFind(name);
    // An empty cell name or one the table lacks reads as Undefined, which text() turns into empty
    // text and number() into 0.
    if (name.isEmpty() || order == orders.constEnd())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray cells = row.value(QStringLiteral("Columns")).toArray();
    for (const QJsonValue &value : cells) {
        const QJsonObject one = value.toObject();
        if (one.value(QStringLiteral("Column")).toInt(-1) == *order)
            return one.value(QStringLiteral("Value"));
    }
    return QJsonValue(QJsonValue::Undefined);
}

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

int number(const QJsonValue &value)
{
    if (value.isDouble())
        return int(value.toDouble());
    // A fractional number is cut toward zero; text is trimmed and read as a decimal integer,
    // giving 0 when it does not read as one.
    return value.toString().trimmed().toInt();
}

QStringList keyOf(const QList<DesignedColumn> &columns)
{
    QStringList key;
    for (const DesignedColumn &column : columns) {
        // The key keeps column order, so the same key columns in another order count as a key
        // change.
        if (column.primaryKey)
            key << column.name;
    }
    return key;
}

} // namespace

bool DesignedColumn::sameDefinition(const DesignedColumn &other) const
{
    // Only the type ignores case: compare() pairs "id" with "ID", and the name difference then
    // makes the pair modified.
    return name == other.name && type.compare(other.type, Qt::CaseInsensitive) == 0
        && length == other.length && precision == other.precision && scale == other.scale
        && nullable == other.nullable && identity == other.identity
        && defaultValue == other.defaultValue;
}

QList<DesignedColumn> DesignedTable::posted(
    const QJsonObject &table, const Cells &cells, QString *error)
{
    QHash<QString, int> orders;
    for (const QJsonValue &value : table.value(QStringLiteral("Columns")).toArray()) {
        const QJsonObject column = value.toObject();
        orders.insert(column.value(QStringLiteral("Name")).toString(),
            column.value(QStringLiteral("Order")).toInt(-1));
    }
    if (!orders.contains(cells.name) || !orders.contains(cells.type)) {
        *error = QStringLiteral("The column table has no %1 or no %2 column.")
                     .arg(cells.name, cells.type);
        return {};
    }
    QList<DesignedColumn> list;
    QSet<QString> names;
    const QJsonArray rows = table.value(QStringLiteral("Rows")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        DesignedColumn column;
        column.name = text(cell(row, orders, cells.name)).trimmed();
        column.type = text(cell(row, orders, cells.type)).trimmed();
        if (column.name.isEmpty()) {
            *error = QStringLiteral("Column %1 has no name.").arg(i + 1);
            return {};
        }
        if (column.type.isEmpty() || column.type == QLatin1String("None")) {
            *error = QStringLiteral("Column %1 has no type.").arg(column.name);
            return {};
        }
        // Names are kept lower-cased so that "Id" and "ID" count as one column.
        if (names.contains(column.name.toLower())) {
            *error = QStringLiteral("Duplicate column name '%1'.").arg(column.name);
            return {};
        }
        names.insert(column.name.toLower());
        column.length = number(cell(row, orders, cells.length));
        column.precision = number(cell(row, orders, cells.precision));
        column.scale = number(cell(row, orders, cells.scale));
        column.nullable = text(cell(row, orders, cells.nullable)) == cells.nullableYes;
        column.primaryKey = text(cell(row, orders, cells.primaryKey)) == cells.primaryKeyYes;
        // Checked first because a missing cell reads as empty text, which would equal an empty
        // identityYes.
        column.identity = !cells.identity.isEmpty()
            && text(cell(row, orders, cells.identity)) == cells.identityYes;
        column.defaultValue = text(cell(row, orders, cells.defaultValue));
        list << column;
    }
    // The empty list is returned with the error set.
    if (list.isEmpty())
        *error = QStringLiteral("The table has no columns.");
    return list;
}

DesignedTable::Changes DesignedTable::compare(
    const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted)
{
    Changes changes;
    const auto find = [](const QList<DesignedColumn> &in, const QString &name) {
        for (const DesignedColumn &column : in) {
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        }
        return static_cast<const DesignedColumn *>(nullptr);
    };
    // Drops are found first, in current's order; additions and modifications follow in wanted's
    // order.
    for (const DesignedColumn &column : current) {
        if (!find(wanted, column.name))
            changes.dropped << column;
    }
    for (const DesignedColumn &column : wanted) {
        const DesignedColumn *before = find(current, column.name);
        if (!before)
            changes.added << column;
        else if (!before->sameDefinition(column))
            changes.modified << qMakePair(*before, column);
    }
    changes.currentKey = keyOf(current);
    changes.wantedKey = keyOf(wanted);
    return changes;
}
