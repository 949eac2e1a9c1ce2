#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QObject;

// Reads and writes a record by key for the forms. A record is a QVariant
// holding a pointer to a QObject with Q_PROPERTYs (a stored Bridge or
// Server), a Q_GADGET value (Filter, Sort) or a QVariantMap. Values are
// copied in and out by key; a gadget or map held by the QVariant is changed
// in the QVariant itself, never in the place it was copied from.
//
// Stateless class functions; a QObject record on its own thread only.
class FormBinding
{
public:
    FormBinding() = delete;

    // A QVariant holding a pointer to any QObject class becomes one holding
    // QObject*, so that every reader can take it with value<QObject *>().
    static QVariant normalized(const QVariant &record);
    // The QObject a record holds, or null.
    static QObject *objectOf(const QVariant &record);

    // The record's value for the key; nothing when the record has no such
    // key (no property of that name, no map entry).
    static std::optional<QVariant> valueForKey(const QVariant &record, const QString &key);
    // The values of the keys the record has.
    static QVariantMap valuesForKeys(const QVariant &record, const QStringList &keys);
    // Copies the dictionary into the record by key: properties as
    // classFromDictionary does (a text given for a number attribute is read
    // as a number), map entries as they are. Keys the record lacks are
    // skipped for objects and gadgets.
    static void setValuesForKeys(QVariant &record, const QVariantMap &values);
    // Writes values exactly as given (a snapshot taken by valuesForKeys).
    static void restoreValues(QVariant &record, const QVariantMap &values);
};
