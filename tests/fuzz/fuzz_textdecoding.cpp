// The text of a file read from the Documents folder. UTF-8 reads as UTF-8,
// with or without its mark; bytes that are not UTF-8 go to the charset
// detection, which never gives what UTF-8 would make of the bytes without
// their last few (a sequence cut off at the end is not UTF-8: its bytes are
// letters of another encoding, not something to drop).
#include "tools/files/FileManager.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

bool isUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "%s: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> text = FileManager::decodeText(bytes);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return 0;
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? bytes.mid(3) : bytes;
    if (isUtf8(body)) {
        if (text != QString::fromUtf8(body))
            fail("UTF-8 did not read as UTF-8", bytes);
        return 0;
    }
    if (!text)
        return 0;
    for (qsizetype cut = 1; cut <= 3 && cut < body.size(); ++cut) {
        const QByteArray shorter = body.chopped(cut);
        if (isUtf8(shorter) && *text == QString::fromUtf8(shorter))
            fail("The last bytes were lost", bytes);
    }
    return 0;
}
