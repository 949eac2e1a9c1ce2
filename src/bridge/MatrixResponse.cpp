#include "bridge/MatrixResponse.h"

#include <QJsonDocument>
#include <QJsonValue>

// The reading rules themselves live in MatrixReplyParser, which applies them
// alike to raw bytes and to parsed objects. A reading error raises before the
// receiver is touched, so that a failure leaves it as it was.

void MatrixResponse::FromDictionary(const QVariantMap &dictionary)
{
    FromJsonObject(QJsonObject::fromVariantMap(dictionary));
}

void MatrixResponse::FromJsonObject(const QJsonObject &object)
{
    assign(MatrixReplyParser::read(object));
}

void MatrixResponse::FromJSON(const QByteArray &data)
{
    if (!tryFromJSON(data))
        FromJsonObject(QJsonObject());
}

MatrixResponse::BodyKind MatrixResponse::readBody(const QByteArray &data, QJsonParseError *error)
{
    std::optional<MatrixReplyParser::Reply> reply = MatrixReplyParser::parse(data);
    if (!reply) {
        // What simdjson does not settle, QJsonDocument decides, so that the
        // same bodies count as JSON as always did.
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
        if (error)
            *error = parseError;
        if (parseError.error != QJsonParseError::NoError)
            return BodyKind::NotJson;
        if (!document.isObject()) {
            FromJsonObject(QJsonObject());
            return BodyKind::OtherJson;
        }
        reply = MatrixReplyParser::read(document.object(), data);
    } else if (error) {
        *error = QJsonParseError();
    }
    assign(std::move(*reply));
    return BodyKind::Object;
}

void MatrixResponse::FromVariant(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        FromDictionary(value.toMap());
        break;
    case QMetaType::QVariantHash:
        FromJsonObject(QJsonObject::fromVariantHash(value.toHash()));
        break;
    case QMetaType::QJsonObject:
        FromJsonObject(value.toJsonObject());
        break;
    case QMetaType::QJsonValue:
        FromJsonObject(value.toJsonValue().toObject());
        break;
    case QMetaType::QJsonDocument:
        FromJsonObject(value.toJsonDocument().object());
        break;
    default:
        FromJsonObject(QJsonObject());
        break;
    }
}

MatrixResponse MatrixResponse::fromJson(const QByteArray &data)
{
    MatrixResponse response;
    response.FromJSON(data);
    return response;
}

void MatrixResponse::assign(MatrixReplyParser::Reply &&reply)
{
    m_success = reply.success;
    m_message = std::move(reply.message);
    m_id = std::move(reply.id);
    m_tables = std::move(reply.tables);
}
