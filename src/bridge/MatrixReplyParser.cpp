#include "bridge/MatrixReplyParser.h"

#include "bridge/MatrixReplyDocumentReader.h"
#include "bridge/MatrixReplyQtReader.h"

#include <simdjson.h>

#include <optional>

static_assert(MatrixReplyParser::Padding >= qsizetype(simdjson::SIMDJSON_PADDING));

// The readers share one set of rules (MatrixReplyRules.h): the document
// reader takes the bytes, the Qt reader an object already parsed.
std::optional<MatrixReplyParser::Reply> MatrixReplyParser::parse(const QByteArray &data)
{
    // QJsonDocument skips a byte order mark; simdjson does not know one.
    const QByteArrayView text
        = data.startsWith("\xEF\xBB\xBF") ? QByteArrayView(data).sliced(3) : QByteArrayView(data);
    if (text.isEmpty())
        return std::nullopt;

    // simdjson reads a little past the end; where the array has that room
    // the bytes are read in place instead of copied.
    const qsizetype room = data.capacity() - (text.data() - data.data()) - text.size();
    std::optional<simdjson::padded_string> copy;
    const char *bytes = text.data();
    size_t capacity = size_t(text.size() + room);
    if (room < qsizetype(simdjson::SIMDJSON_PADDING)) {
        copy.emplace(text.data(), size_t(text.size()));
        bytes = copy->data();
        capacity = copy->size() + simdjson::SIMDJSON_PADDING;
    }
    const size_t length = size_t(text.size());
    return MatrixReplyDocumentReader::read(bytes, length, capacity);
}

MatrixReplyParser::Reply MatrixReplyParser::read(const QJsonObject &object, QByteArrayView written)
{
    return MatrixReplyQtReader::read(object, written);
}

size_t MatrixReplyParser::keptLargeParserCapacity()
{
    return MatrixReplyDocumentReader::keptLargeParserCapacity();
}

void MatrixReplyParser::setLargeParserKeptFor(std::chrono::milliseconds keptFor)
{
    MatrixReplyDocumentReader::setLargeParserKeptFor(keptFor);
}
