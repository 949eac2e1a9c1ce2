/*
 * Helpers for joining texts, class names, rounding, and copying QObject properties to and from a
 * QVariantMap. The property walkers use Qt's meta-object system and choose how to treat each
 * property by the type of the value it currently holds, through holdsText and
 * NumberUtils::isNumberType, not by its declared type. Numbers are rounded and read through
 * DecimalFormatter in its Decimal style.
 */
#include "utilities/Util.h"

#include "utilities/DecimalFormatter.h"
#include "utilities/NumberUtils.h"

#include <QMetaProperty>
#include <QObject>

namespace {

bool holdsText(const QVariant &value)
{
    // A QString variant that holds a null string counts as no value, so all three property walkers
    // leave such a property alone.
    return value.metaType().id() == QMetaType::QString && !value.toString().isNull();
}

// The properties declared by the class itself, not by its ancestors.
void addOwnTextProperties(const QObject *object, const QMetaObject *meta, QVariantMap &out)
{
    // Starting at propertyOffset leaves out inherited properties such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        // The "uid" property is never put in the dictionary.
        if (name == QLatin1String("uid"))
            continue;
        const QVariant value = property.read(object);
        if (holdsText(value))
            out.insert(name, value);
    }
}

} // namespace

QString Util::append(const QStringList &texts)
{
    QString joined = QStringLiteral("");
    for (const QString &text : texts) {
        // Stops at the first null text instead of skipping it: {"a", null, "b"} gives "a".
        if (text.isNull())
            break;
        joined += text;
    }
    return joined;
}

QString Util::GetClassName(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

float Util::Round(float value, int fraction)
{
    DecimalFormatter formatter(DecimalFormatter::Decimal);
    formatter.setUsesGroupingSeparator(false);
    formatter.setMaximumFractionDigits(fraction);
    formatter.setRoundsTowardZero(true);
    // Rounds by writing the value with at most fraction digits, cut toward zero, and reading that
    // text back: 2.789 with fraction 1 writes "2.7" and reads 2.7.
    const QVariant read = formatter.numberFromString(formatter.stringFromNumber(double(value)));
    // When the written text does not read back, the value comes back unrounded.
    return read.isValid() ? read.toFloat() : value;
}

QVariantMap Util::ObjectToDictionary(const QObject *object)
{
    QVariantMap dictionary;
    if (!object)
        return dictionary;
    const QMetaObject *meta = object->metaObject();
    addOwnTextProperties(object, meta, dictionary);
    // Only the direct superclass is added; properties of further ancestors are left out.
    if (const QMetaObject *super = meta->superClass())
        addOwnTextProperties(object, super, dictionary);
    return dictionary;
}

void Util::DictionaryToObject(const QVariantMap &dictionary, QObject *object)
{
    if (!object)
        return;
    const DecimalFormatter reader(DecimalFormatter::Decimal);
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const QVariant current = object->property(name.constData());
        // The property's current value picks the conversion; a key that names no property reads as
        // an invalid value and is ignored, like a property holding null text or a non-number.
        if (holdsText(current)) {
            object->setProperty(name.constData(), it.value().toString());
        } else if (NumberUtils::isNumberType(current.metaType())) {
            const QVariant number = reader.numberFromString(it.value().toString());
            object->setProperty(name.constData(), number);
        }
    }
}

void Util::initObjectWithEmptyString(QObject *object)
{
    if (!object)
        return;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty property = meta->property(i);
        // Read-only properties are skipped even when they hold text.
        if (property.isWritable() && holdsText(property.read(object)))
            property.write(object, QStringLiteral(""));
    }
}
