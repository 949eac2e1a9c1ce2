#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// The editing record of one column in the table designer: the column form
// edits it, the designer's data controller copies it into and out of a grid
// row. A value (Q_GADGET, so the form binds it by key); any thread.
class TableColumn
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(bool nullable MEMBER nullable)
    Q_PROPERTY(bool identity MEMBER identity)
    Q_PROPERTY(bool primarykey MEMBER primarykey)
    Q_PROPERTY(QVariant length MEMBER length)
    Q_PROPERTY(QVariant scale MEMBER scale)
    Q_PROPERTY(QVariant precision MEMBER precision)
    Q_PROPERTY(QString defaultvalue MEMBER defaultvalue)
public:
    QString name;
    // The type's name as the bridge lists it; "None" for none chosen.
    QString type;
    bool nullable = false;
    bool identity = false;
    bool primarykey = false;
    QVariant length;
    QVariant scale;
    QVariant precision;
    QString defaultvalue;

    friend bool operator==(const TableColumn &, const TableColumn &) = default;
};

Q_DECLARE_METATYPE(TableColumn)
