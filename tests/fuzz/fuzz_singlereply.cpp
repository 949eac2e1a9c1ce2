// Single replies, read as the transport reads them: QJsonDocument, then the
// generic mapping onto SingleResponse. Whatever the body, the outcome is a
// reply or a reading error (Exception), never a crash or another exception.
#include "bridge/SingleResponse.h"
#include "platform/Exception.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    try {
        const SingleResponse reply = SingleResponse::fromJsonObject(document.object());
        // What a caller reads of it.
        (void)reply.Message().size();
        (void)reply.Rows().size();
    } catch (const Exception &) {
        // A reading error: the transport shows it.
    }
    try {
        (void)SingleResponse::fromVariant(document.toVariant());
    } catch (const Exception &) {
    }
    return 0;
}
