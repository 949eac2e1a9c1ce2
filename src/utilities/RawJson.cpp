#include "utilities/RawJson.h"

#include <QCborArray>
#include <QCborMap>
#include <QStringDecoder>
#include <QVariantList>

QString RawJson::fromUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder(utf8);
}

QCborValue RawJson::values(const QJsonObject &object)
{
    return QCborMap::fromJsonObject(object);
}

QByteArray RawJson::utf8(const QCborValue &text)
{
    if (!text.isString())
        return {};
    // A CBOR text: a head of one to nine bytes (major type 3 and the length),
    // then the UTF-8 bytes exactly as the document held them.
    const QByteArray encoded = text.toCbor();
    if (encoded.isEmpty())
        return {};
    const int info = static_cast<unsigned char>(encoded.at(0)) & 0x1f;
    const qsizetype head = info < 24 ? 1 : info == 24 ? 2 : info == 25 ? 3 : info == 26 ? 5 : 9;
    return encoded.mid(head);
}

QString RawJson::text(const QCborValue &text)
{
    // Qt drops at most one leading mark, and only of a text it keeps as
    // UTF-8; whatever else it gives (a lone surrogate of an escape, say)
    // stays as it gives it.
    QString shown = text.toString();
    const QByteArray bytes = utf8(text);
    static constexpr QByteArrayView Mark("\xEF\xBB\xBF");
    qsizetype written = 0;
    while (QByteArrayView(bytes).sliced(written * Mark.size()).startsWith(Mark))
        ++written;
    qsizetype kept = 0;
    while (kept < shown.size() && shown.at(kept) == QChar::ByteOrderMark)
        ++kept;
    if (written > kept)
        shown.prepend(QString(written - kept, QChar::ByteOrderMark));
    return shown;
}

QVariant RawJson::toVariant(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(qlonglong(value.toInteger()));
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::True:
        return QVariant(true);
    case QCborValue::False:
        return QVariant(false);
    case QCborValue::Null:
        return QVariant::fromValue(nullptr);
    case QCborValue::String:
        return QVariant(text(value));
    case QCborValue::Array: {
        QVariantList list;
        const QCborArray array = value.toArray();
        list.reserve(array.size());
        for (const QCborValue &element : array)
            list.append(toVariant(element));
        return list;
    }
    case QCborValue::Map: {
        QVariantMap map;
        const QCborMap object = value.toMap();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            map.insert(text(it.key()), toVariant(it.value()));
        return map;
    }
    default:
        return {};
    }
}

QVariantMap RawJson::toVariantMap(const QJsonObject &object)
{
    return toVariant(values(object)).toMap();
}
