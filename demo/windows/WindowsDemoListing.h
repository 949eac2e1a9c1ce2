#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// One list the demo Windows machine answers: the table's name, its columns
// (name and the type the bridge reports: "String", "Int32", "Int64",
// "DateTime") and its rows, one cell per column in column order. A plain
// value; any thread.
struct WindowsDemoListing
{
    struct Column
    {
        QString name;
        QString type = QStringLiteral("String");
    };

    QString table;
    QList<Column> columns;
    QList<QJsonArray> rows;
};
