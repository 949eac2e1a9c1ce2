/*
 * Frames one HTTP request at a time from the front of a connection's buffer: take() waits for the
 * blank line ending the headers, checks the request line, collects headers while readLength()
 * checks any Content-Length, waits for the whole body, then removes that request from the buffer
 * and parses its body as a JSON object.
 */
#include "demo/bridge/HttpRequestReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>

namespace {

HttpRequestReader::Result refuse(int status, const char *reason)
{
    return { HttpRequestReader::Outcome::Refused, status, QByteArray(reason) };
}

// A Content-Length is one or more decimal digits and nothing else: no sign,
// no blank inside. One past MaxBodyBytes is too large however many digits it
// has, so the count never overflows.
enum class Length { Invalid, TooLarge, Read };

Length readLength(const QByteArray &value, qsizetype *length)
{
    if (value.isEmpty())
        return Length::Invalid;
    qsizetype read = 0;
    bool tooLarge = false;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return Length::Invalid;
        if (!tooLarge) {
            // Once past MaxBodyBytes the count stops growing but digits are still checked, so
            // twenty nines is too large while "12a" is invalid.
            read = read * 10 + (c - '0');
            tooLarge = read > HttpRequestReader::MaxBodyBytes;
        }
    }
    if (tooLarge)
        return Length::TooLarge;
    *length = read;
    return Length::Read;
}

} // namespace

HttpRequestReader::Result HttpRequestReader::take(
    QByteArray &buffer, BridgeDouble::Request *request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // With no terminator yet, a buffer already past the limit can never produce headers within
        // it, so waiting longer cannot help.
        if (buffer.size() > MaxHeaderBytes)
            return refuse(431, "The request's headers are too large.");
        return {};
    }
    if (headerEnd > MaxHeaderBytes)
        return refuse(431, "The request's headers are too large.");

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Lines split on LF and are trimmed, so the CR of each CRLF is dropped; a doubled space gives
    // an empty part and four parts, which is refused.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || requestLine.at(1).isEmpty()
        || !requestLine.at(2).startsWith("HTTP/"))
        return refuse(400, "The request line is not \"METHOD target HTTP/version\".");

    BridgeDouble::Request read;
    read.verb = requestLine.at(0);
    read.path = QString::fromLatin1(requestLine.at(1));
    qsizetype length = 0;
    bool lengthGiven = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // A line without a name before a colon is skipped, not refused.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        read.headers.append({ name, value });
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        qsizetype given = 0;
        switch (readLength(value, &given)) {
        case Length::Invalid:
            return refuse(400, "Content-Length is not a count of bytes.");
        case Length::TooLarge:
            return refuse(413, "The request's body is too large.");
        case Length::Read:
            break;
        }
        if (lengthGiven && given != length)
            return refuse(400, "The request has two different Content-Length headers.");
        length = given;
        lengthGiven = true;
    }

    const qsizetype bodyStart = headerEnd + 4;
    // Without any Content-Length the body is empty and the request is complete at the blank line.
    if (buffer.size() - bodyStart < length)
        return {};
    read.body = buffer.mid(bodyStart, length);
    // Only this request's bytes are removed, so a next request already received stays for the next
    // take().
    buffer.remove(0, bodyStart + length);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(read.body, &parseError);
    // An empty, invalid or non-object body leaves parsed false and json untouched; the request is
    // still returned.
    read.parsed = parseError.error == QJsonParseError::NoError && document.isObject();
    if (read.parsed)
        read.json = document.object();
    *request = std::move(read);
    return { Outcome::Request, 0, {} };
}
