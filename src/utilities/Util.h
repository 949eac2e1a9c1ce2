#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QObject;

// Small operations on texts, numbers and records. The property walkers read
// and write the Q_PROPERTYs a class declares itself (from propertyOffset() on);
// an invalid QVariant or a null QString counts as "no value". Stateless; call
// them on the thread that owns the object.
class Util
{
public:
    // The texts joined in order, up to the first null text.
    static QString append(const QStringList &texts);
    // The class name of the object; null for no object.
    static QString GetClassName(const QObject *object);
    // The value cut to n fraction digits, toward zero.
    static float Round(float value, int fraction);

    // The text-valued properties of the object's class and of its direct
    // superclass (two levels), except "uid", under their names.
    static QVariantMap ObjectToDictionary(const QObject *object);
    // For each key: a property holding text takes the value; one holding a
    // number takes the value read as a decimal number in the current locale
    // (no value when it does not read); any other property is left alone.
    static void DictionaryToObject(const QVariantMap &dictionary, QObject *object);
    // Every property of the object's own class that holds text is set to the
    // empty text; properties holding nothing or numbers are left alone.
    static void initObjectWithEmptyString(QObject *object);
};
