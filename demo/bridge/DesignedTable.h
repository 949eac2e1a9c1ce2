#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The table the app's table designer sends with "CreateTable" and
// "AlterTable" (the column table's dictionary form: "Columns" with Name and
// Order, "Rows" whose cells name their column's Order), read into columns
// by the cell names and flag words of one dialect, and compared with the
// table as the server has it. A demo service makes the statement text
// from it in its own engine's words. Plain values; any thread.
struct DesignedColumn
{
    QString name;
    QString type;
    int length = 0;
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    bool primaryKey = false;
    bool identity = false;
    QString defaultValue; // the default's expression as typed; empty: none

    // Equal in what a definition states (not the key, which is the table's).
    bool sameDefinition(const DesignedColumn &other) const;
};

class DesignedTable
{
public:
    // A dialect's cells and the word that makes each flag yes (an empty
    // identity cell: the dialect has none).
    struct Cells
    {
        QString name, type, length, precision, scale, nullable, primaryKey, identity, defaultValue;
        QString nullableYes, primaryKeyYes, identityYes;
    };

    // The posted columns; empty, with *error saying why, when the table
    // lacks the name or type column, a column has no name or no type
    // ("None"), a name repeats (ignoring case) or there are no columns.
    static QList<DesignedColumn> posted(
        const QJsonObject &table, const Cells &cells, QString *error);

    // What an ALTER must do to take `current` to `wanted`, columns matched
    // by name ignoring case, in `wanted`'s order.
    struct Changes
    {
        QList<DesignedColumn> added;
        QList<QPair<DesignedColumn, DesignedColumn>> modified; // (current, wanted)
        QList<DesignedColumn> dropped;
        QStringList currentKey;
        QStringList wantedKey;
        bool keyChanged() const { return currentKey != wantedKey; }
        bool isEmpty() const
        {
            return added.isEmpty() && modified.isEmpty() && dropped.isEmpty() && !keyChanged();
        }
    };
    static Changes compare(
        const QList<DesignedColumn> &current, const QList<DesignedColumn> &wanted);
};
