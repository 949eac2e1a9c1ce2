/*
 * Maps records (QObject properties or Q_GADGET values) to and from QVariantMap by walking
 * QMetaObject property tables, and converts such dictionaries to and from JSON. Reading goes
 * through dictionaryOf, which collects the class's own properties and drops unset values. Writing
 * goes through fill: it finds each key on the object's actual class, converts the value with
 * valueForProperty, and throws an Exception named MappingExceptionName when a null meets a scalar
 * or a write fails. Property type names come first from class infos, then from a fixed table of Qt
 * types. Parsed JSON is handed through RawJson so keys and texts keep their byte order marks.
 */
#include "utilities/RunTime.h"

#include "platform/Exception.h"
#include "utilities/NumberUtils.h"
#include "utilities/RawJson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaClassInfo>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QUrl>

#include <functional>

namespace {

// The types that cannot take a nil: char types, numbers including bool and floating point, and
// enums.
bool isScalarType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return NumberUtils::isNumberType(type) || type.flags().testFlag(QMetaType::IsEnumeration);
    }
}

// Class infos name a type and list the properties of that type, so that a
// QVariant property can say it holds an NSNumber.
QString markedTypeName(const QMetaObject *metaObject, const QByteArray &property)
{
    // classInfoCount includes inherited infos, with the class's own at the highest indexes.
    // Walking downward therefore lets the class's own infos win over a base class's. A value such
    // as "port  ssl" is simplified and split into "port" and "ssl".
    for (int i = metaObject->classInfoCount() - 1; i >= 0; --i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        const QList<QByteArray> names = QByteArray(info.value()).simplified().split(' ');
        if (names.contains(property))
            return QString::fromLatin1(info.name());
    }
    return {};
}

// Values that a dictionary of a record leaves out: nothing set.
bool isUnsetValue(const QVariant &value)
{
    if (RunTime::isNil(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        // Only a null string counts as unset; an empty but non-null string such as QString("") is
        // kept in the dictionary.
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        break;
    }
    // A QObject pointer property holding nullptr is also left out.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject *>() == nullptr;
    return false;
}

QVariantMap dictionaryOf(
    const QMetaObject *metaObject, const std::function<QVariant(const QMetaProperty &)> &read)
{
    QVariantMap dictionary;
    // Starting at propertyOffset reads only the properties this class declares itself; inherited
    // ones are never included.
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        QVariant value = read(property);
        if (!isUnsetValue(value))
            dictionary.insert(QString::fromLatin1(property.name()), std::move(value));
    }
    return dictionary;
}

// The value a property receives for one dictionary entry, following the
// number rule for NSNumber properties and the nil rule for the others.
QVariant valueForProperty(const QMetaObject *declaringClass, const QMetaProperty &property,
    const QString &key, const QVariant &given)
{
    // indexOfProperty also finds inherited properties, but at indexes below propertyOffset. The
    // number rule therefore applies only to properties the declaring class lists itself.
    const int own = declaringClass->indexOfProperty(property.name());
    if (own >= declaringClass->propertyOffset()
        && RunTime::typeNameOfProperty(declaringClass, own) == QLatin1String("NSNumber")) {
        if (RunTime::isNumber(given))
            return given;
        // numberFromText uses the default locale and gives an invalid QVariant for text that is no
        // number. A nil or any other non-number, non-text value falls through and becomes 0.
        if (given.metaType().id() == QMetaType::QString)
            return RunTime::numberFromText(given.toString());
        return QVariant(qlonglong(0));
    }
    if (!RunTime::isNil(given))
        return given;
    // A QVariant property receives a nil as an invalid QVariant, so a held std::nullptr_t is not
    // stored.
    if (property.metaType() == QMetaType::fromType<QVariant>())
        return QVariant();
    if (isScalarType(property.metaType())) {
        throw Exception(QString::fromLatin1(RunTime::MappingExceptionName),
            QStringLiteral("%1: the value of \"%2\" must not be null.")
                .arg(QString::fromLatin1(declaringClass->className()), key));
    }
    // A default-constructed value of the property's type, such as an empty QString or an empty
    // list.
    return QVariant(property.metaType());
}

void fill(const QVariantMap &dictionary, const QMetaObject *declaringClass,
    const QMetaObject *actualClass,
    const std::function<bool(const QMetaProperty &, QVariant &&)> &write)
{
    // QVariantMap iterates in sorted key order, so properties are written in that order.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        // The lookup uses the actual class, which includes inherited properties. Keys naming no
        // property, and read-only properties, are skipped without error.
        const int index = actualClass->indexOfProperty(name.constData());
        if (index < 0)
            continue;
        const QMetaProperty property = actualClass->property(index);
        if (!property.isWritable())
            continue;
        QVariant value = valueForProperty(declaringClass, property, it.key(), it.value());
        // The throw leaves properties written for earlier keys with their new values; the fill is
        // not undone.
        if (!write(property, std::move(value))) {
            throw Exception(QString::fromLatin1(RunTime::MappingExceptionName),
                QStringLiteral("%1: the value of \"%2\" cannot be stored as %3.")
                    .arg(QString::fromLatin1(declaringClass->className()), it.key(),
                        QString::fromLatin1(property.typeName())));
        }
    }
}

QMetaMethod toDictionaryMethod(const QMetaObject *metaObject)
{
    if (!metaObject)
        return {};
    // The method must be named and declared exactly as "toDictionary()" and must return
    // QVariantMap; anything else yields an invalid QMetaMethod.
    const int index = metaObject->indexOfMethod("toDictionary()");
    if (index < 0)
        return {};
    const QMetaMethod method = metaObject->method(index);
    return method.returnMetaType() == QMetaType::fromType<QVariantMap>() ? method : QMetaMethod();
}

} // namespace

QVariantMap RunTime::propertiesOfClass(const QMetaObject *metaObject)
{
    QVariantMap types;
    if (!metaObject)
        return types;
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i)
        types.insert(QString::fromLatin1(metaObject->property(i).name()),
            typeNameOfProperty(metaObject, i));
    return types;
}

QString RunTime::typeNameOfProperty(const QMetaObject *metaObject, int propertyIndex)
{
    const QMetaProperty property = metaObject->property(propertyIndex);
    // A class-info listing beats the type table, so a QVariant property listed under "NSNumber"
    // reports "NSNumber" instead of "id".
    const QString marked = markedTypeName(metaObject, QByteArray(property.name()));
    if (!marked.isEmpty())
        return marked;
    const QMetaType type = property.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        return QStringLiteral("NSString");
    case QMetaType::QVariant:
        return QStringLiteral("id");
    case QMetaType::LongLong:
    case QMetaType::Long:
        return QStringLiteral("q");
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QStringLiteral("Q");
    case QMetaType::Bool:
        return QStringLiteral("B");
    case QMetaType::Int:
        return QStringLiteral("i");
    case QMetaType::UInt:
        return QStringLiteral("I");
    case QMetaType::Short:
        return QStringLiteral("s");
    case QMetaType::UShort:
        return QStringLiteral("S");
    case QMetaType::Double:
        return QStringLiteral("d");
    case QMetaType::Float:
        return QStringLiteral("f");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("NSMutableArray");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("NSMutableDictionary");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return QStringLiteral("NSDate");
    case QMetaType::QByteArray:
        return QStringLiteral("NSData");
    case QMetaType::QUrl:
        return QStringLiteral("NSURL");
    default:
        break;
    }
    // Types not in the table fall through in order. QObject pointers and gadgets report their
    // class name, any other "QList<" type reports "NSMutableArray", and the rest report their Qt
    // type name.
    if (type.metaObject() && (type.flags() & (QMetaType::PointerToQObject | QMetaType::IsGadget)))
        return QString::fromLatin1(type.metaObject()->className());
    const QByteArray name = type.name();
    if (name.startsWith("QList<"))
        return QStringLiteral("NSMutableArray");
    return QString::fromLatin1(name);
}

QVariantMap RunTime::dictionaryFromClass(const QObject *object)
{
    if (!object)
        return {};
    // The dynamic metaObject with propertyOffset means only the most derived class's own
    // properties are read.
    return dictionaryOf(
        object->metaObject(), [object](const QMetaProperty &p) { return p.read(object); });
}

QVariantMap RunTime::dictionaryFromClass(const void *gadget, const QMetaObject *metaObject)
{
    if (!gadget || !metaObject)
        return {};
    return dictionaryOf(
        metaObject, [gadget](const QMetaProperty &p) { return p.readOnGadget(gadget); });
}

QVariantMap RunTime::dictionaryFromClass(const QVariant &record)
{
    const QMetaType type = record.metaType();
    // A QVariant holding neither a QObject pointer nor a gadget gives an empty map.
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return dictionaryFromClass(record.value<QObject *>());
    if (type.flags().testFlag(QMetaType::IsGadget))
        return dictionaryFromClass(record.constData(), type.metaObject());
    return {};
}

std::unique_ptr<QObject> RunTime::classFromDictionary(
    const QVariantMap &dictionary, const QMetaObject *metaObject)
{
    // The inherits check rejects gadget classes. newInstance returns nullptr when the class has no
    // invokable default constructor, and that nullptr is returned as is.
    if (!metaObject || !metaObject->inherits(&QObject::staticMetaObject))
        return nullptr;
    std::unique_ptr<QObject> object(metaObject->newInstance());
    if (object)
        classFromDictionary(dictionary, metaObject, object.get());
    return object;
}

QObject *RunTime::classFromDictionary(
    const QVariantMap &dictionary, const QMetaObject *metaObject, QObject *object)
{
    if (!object)
        return nullptr;
    // metaObject only decides the number rule and the class name in error messages; property
    // lookup always uses the object's own class.
    if (!metaObject)
        metaObject = object->metaObject();
    fill(dictionary, metaObject, object->metaObject(),
        [object](const QMetaProperty &p, QVariant &&v) { return p.write(object, std::move(v)); });
    return object;
}

void *RunTime::classFromDictionary(
    const QVariantMap &dictionary, const QMetaObject *metaObject, void *gadget)
{
    if (!gadget || !metaObject)
        return gadget;
    fill(dictionary, metaObject, metaObject, [gadget](const QMetaProperty &p, QVariant &&v) {
        return p.writeOnGadget(gadget, std::move(v));
    });
    return gadget;
}

void RunTime::classFromDictionary(const QVariantMap &dictionary, QVariant &record)
{
    const QMetaType type = record.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        QObject *object = record.value<QObject *>();
        classFromDictionary(dictionary, object ? object->metaObject() : nullptr, object);
    } else if (type.flags().testFlag(QMetaType::IsGadget)) {
        // data() gives a mutable pointer, so the gadget inside the QVariant is changed in place. A
        // QObject variant holding nullptr is a no-op, because the overload returns early.
        classFromDictionary(dictionary, type.metaObject(), record.data());
    }
}

QVariant RunTime::numberFromText(const QString &text, const QLocale &locale)
{
    // Integer parsing is tried first. With a group-separating locale, "1,234" gives qlonglong
    // 1234. "1.5" fails as an integer and gives 1.5. An integer too large for qlonglong falls back
    // to a double. "abc" or blank text gives nil.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const qlonglong integer = locale.toLongLong(trimmed, &ok);
    if (ok)
        return QVariant(integer);
    const double real = locale.toDouble(trimmed, &ok);
    if (ok)
        return QVariant(real);
    return {};
}

bool RunTime::isNil(const QVariant &value)
{
    // std::nullptr_t is what RawJson::toVariant makes of a JSON null.
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

bool RunTime::isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool RunTime::answersToDictionary(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = value.value<QObject *>();
        // A QVariant holding a null QObject pointer does not answer.
        return object && toDictionaryMethod(object->metaObject()).isValid();
    }
    if (type.flags().testFlag(QMetaType::IsGadget))
        return toDictionaryMethod(type.metaObject()).isValid();
    return false;
}

QVariant RunTime::dictionaryOrValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    QVariantMap dictionary;
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        QObject *object = value.value<QObject *>();
        const QMetaMethod method = toDictionaryMethod(object ? object->metaObject() : nullptr);
        // If the method is missing or the invocation fails, control falls through and the original
        // value is returned unchanged.
        if (method.isValid()
            && method.invoke(object, Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, dictionary)))
            return dictionary;
    } else if (type.flags().testFlag(QMetaType::IsGadget)) {
        const QMetaMethod method = toDictionaryMethod(type.metaObject());
        // invokeOnGadget wants a mutable pointer; toDictionary is const.
        if (method.isValid()
            && method.invokeOnGadget(
                const_cast<void *>(value.constData()), Q_RETURN_ARG(QVariantMap, dictionary)))
            return dictionary;
    }
    return value;
}

QByteArray RunTime::jsonFromDictionary(const QVariantMap &dictionary)
{
    return QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> RunTime::dictionaryFromJson(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Parse errors and a top level that is an array or scalar both give nullopt; "{}" gives an
    // engaged, empty map.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // RawJson is used instead of QJsonObject::toVariantMap so that keys differing only by a
    // leading byte order mark stay distinct.
    return RawJson::toVariantMap(document.object());
}
