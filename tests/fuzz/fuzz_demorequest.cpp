// The demo bridge's request reader, fed a connection's bytes in two pieces
// (split where the first byte says), as a socket may deliver them. Whatever
// the bytes, every step either waits for more, takes one request and
// shortens the buffer, or refuses with an error status; it never loops,
// reads past the buffer or takes more than was sent.
#include "demo/bridge/HttpRequestReader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads everything the buffer holds; false once the connection is refused.
bool drain(QByteArray &buffer)
{
    for (;;) {
        const qsizetype before = buffer.size();
        BridgeDouble::Request request;
        const HttpRequestReader::Result read = HttpRequestReader::take(buffer, &request);
        switch (read.outcome) {
        case HttpRequestReader::Outcome::NeedMore:
            check(buffer.size() == before);
            return true;
        case HttpRequestReader::Outcome::Refused:
            check(read.status >= 400 && read.status < 600 && !read.reason.isEmpty());
            return false;
        case HttpRequestReader::Outcome::Request:
            check(buffer.size() < before);
            check(request.body.size() <= before);
            check(request.body.size() <= HttpRequestReader::MaxBodyBytes);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype split = qsizetype(data[0]) * qsizetype(size - 1) / 255;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QByteArray buffer = bytes.left(split);
    if (drain(buffer)) {
        buffer.append(bytes.mid(split));
        drain(buffer);
    }
    return 0;
}
