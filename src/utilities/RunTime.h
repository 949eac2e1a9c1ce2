#pragma once

#include <QByteArray>
#include <QLocale>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <type_traits>

// The generic mapping between a record and a dictionary by the record's
// run-time property list, and the ToJSON /
// FromJSON / FromDictionary that every record answers.
//
// A record is either a QObject with Q_PROPERTYs or a Q_GADGET value. "The
// properties the class itself declares" are the QMetaObject's properties from
// propertyOffset() on. A property whose type is QVariant and whose name is
// listed in a class info named "NSNumber" (Q_CLASSINFO("NSNumber", "port ssl"))
// is an NSNumber property: classFromDictionary applies the number rule to it.
// Any class info named after a type ("NSString", "NSDate", ...) likewise names
// the type propertiesOfClass reports for the listed properties.
//
// Nil: an invalid QVariant, or a QVariant holding std::nullptr_t (what a parsed
// JSON null becomes), is nil. A nil value written to a QString, list or other
// object-like property stores its empty default; written to a scalar (bool,
// integers, floating point, enums) it raises, as key-value coding does.
//
// Failures raise Exception (Exception.h) with name MappingExceptionName and a
// reason naming the class, the key and the problem.
//
// Stateless class functions; safe from any thread (the number rule reads the
// current default QLocale).

// A record type: a Q_GADGET value or a QObject subclass (not a pointer).
template <typename T>
concept MetaRecord = !std::is_pointer_v<T> && requires
{
    T::staticMetaObject;
};

class RunTime
{
public:
    RunTime() = delete;

    static constexpr const char *MappingExceptionName = "NSInvalidArgumentException";

    // propertiesOfClass: property name -> type name, for the properties the
    // class itself declares. Type names: "NSString" (QString), "NSNumber"
    // (QVariant listed in Q_CLASSINFO("NSNumber", ...)), "id" (other QVariant),
    // "q" (qint64), "Q" (quint64), "B" (bool), "i"/"I" (int/uint), "d" (double),
    // "NSMutableArray" (lists), "NSMutableDictionary" (maps), "NSDate",
    // "NSData", a gadget's or QObject's class name. An empty map for nullptr
    //.
    static QVariantMap propertiesOfClass(const QMetaObject *metaObject);
    // The type name of one property as propertiesOfClass reports it.
    static QString typeNameOfProperty(const QMetaObject *metaObject, int propertyIndex);

    // dictionaryFromClass: each own property's current value under its name;
    // nil values are left out.
    static QVariantMap dictionaryFromClass(const QObject *object);
    static QVariantMap dictionaryFromClass(const void *gadget, const QMetaObject *metaObject);
    // A QVariant holding a gadget value or a QObject pointer (for generic forms).
    static QVariantMap dictionaryFromClass(const QVariant &record);
    template <MetaRecord T> static QVariantMap dictionaryFromClass(const T &record)
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            return dictionaryFromClass(static_cast<const QObject *>(&record));
        else
            return dictionaryFromClass(&record, &T::staticMetaObject);
    }

    // classFromDictionary:class: a new instance (Q_INVOKABLE default
    // constructor of a QObject class) filled from the dictionary; the caller
    // owns it. nullptr when the class is nullptr, not a QObject class, or has
    // no invokable constructor. For gadgets use classFromDictionary<T>(dict).
    static std::unique_ptr<QObject> classFromDictionary(
        const QVariantMap &dictionary, const QMetaObject *metaObject);
    // classFromDictionary:class:object: fills the object and returns it. Keys
    // are taken in the dictionary's order; keys naming no property of the
    // object (declared or inherited) are skipped. For an own "NSNumber"
    // property: a number (or boolean) is set unchanged, a text is read by
    // numberFromText (nil when it is no number), anything else sets 0.
    static QObject *classFromDictionary(
        const QVariantMap &dictionary, const QMetaObject *metaObject, QObject *object);
    static void *classFromDictionary(
        const QVariantMap &dictionary, const QMetaObject *metaObject, void *gadget);
    // A QVariant holding a gadget value (changed in place) or a QObject pointer.
    static void classFromDictionary(const QVariantMap &dictionary, QVariant &record);
    template <MetaRecord T> static T &classFromDictionary(const QVariantMap &dictionary, T &record)
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            classFromDictionary(dictionary, record.metaObject(), static_cast<QObject *>(&record));
        else
            classFromDictionary(dictionary, &T::staticMetaObject, static_cast<void *>(&record));
        return record;
    }
    // A new gadget value filled from the dictionary.
    template <MetaRecord T>
    requires(!std::is_base_of_v<QObject, T>) static T
        classFromDictionary(const QVariantMap &dictionary)
    {
        T record;
        classFromDictionary(dictionary, record);
        return record;
    }

    // The decimal-style number reader of the given locale: an integer when the
    // text is a (possibly group-separated) integer, else a double; nil when
    // the text is no number.
    static QVariant numberFromText(const QString &text, const QLocale &locale = QLocale());
    // True for an invalid QVariant and for a QVariant holding std::nullptr_t.
    static bool isNil(const QVariant &value);
    // True for the number types and bool (JSON numbers and booleans).
    static bool isNumber(const QVariant &value);

    // "Answers toDictionary": a gadget value or QObject pointer held by the
    // QVariant whose class has a Q_INVOKABLE `QVariantMap toDictionary() const`.
    static bool answersToDictionary(const QVariant &value);
    // The element's toDictionary when it answers it, else the element itself.
    static QVariant dictionaryOrValue(const QVariant &value);

    // JSON text (pretty-printed, UTF-8) of a dictionary of JSON values; nil
    // values become JSON null.
    static QByteArray jsonFromDictionary(const QVariantMap &dictionary);
    // The JSON object in the data; nullopt when the data is not JSON or its
    // top level is not an object. Keys and texts as written (RawJson).
    static std::optional<QVariantMap> dictionaryFromJson(const QByteArray &data);
};

// The NSObject additions, for any record (gadget value or QObject).
//   ToJSON(record)            -> pretty-printed JSON of dictionaryFromClass
//   FromDictionary<T>(dict)   -> a new T filled by classFromDictionary
//                                (T by value for gadgets, unique_ptr<T> for QObjects)
//   FromJSON<T>(data)         -> the same from JSON data; std::nullopt / nullptr
//                                when the data is not a JSON object
template <typename T> QByteArray ToJSON(const T &record)
{
    if constexpr (std::is_same_v<T, QVariantMap>)
        return RunTime::jsonFromDictionary(record);
    else
        return RunTime::jsonFromDictionary(RunTime::dictionaryFromClass(record));
}

template <typename T> auto FromDictionary(const QVariantMap &dictionary)
{
    if constexpr (std::is_same_v<T, QVariantMap>) {
        return dictionary;
    } else if constexpr (std::is_base_of_v<QObject, T>) {
        auto object = std::make_unique<T>();
        RunTime::classFromDictionary(dictionary, *object);
        return object;
    } else {
        return RunTime::classFromDictionary<T>(dictionary);
    }
}

template <typename T> auto FromJSON(const QByteArray &data)
{
    const std::optional<QVariantMap> dictionary = RunTime::dictionaryFromJson(data);
    if constexpr (std::is_base_of_v<QObject, T>) {
        return dictionary ? FromDictionary<T>(*dictionary) : std::unique_ptr<T>();
    } else {
        return dictionary ? std::optional<T>(FromDictionary<T>(*dictionary)) : std::optional<T>();
    }
}
