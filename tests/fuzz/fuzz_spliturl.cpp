// The URL splitter over any text. Every part it answers is a piece of the
// text of the right kind, and a text with a plain "http://host" in it always
// gives a URL: a search cut short by the matcher's bound would give none.
// An input that takes seconds is reported by the fuzzer's own time-out.
#include "utilities/HTTP.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "SplitURL: %s\n", what);
    (void)text;
    std::abort();
}

// "http://" or "https://" and a host character, at the start or after a blank,
// so that the word boundary of the pattern holds.
bool holdsPlainUrl(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("(?:^| )https?://[a-zA-Z0-9.-]"));
    return plain.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVariantMap parts = HTTP::SplitURL(text);
    if (parts.isEmpty()) {
        if (holdsPlainUrl(text))
            fail("no URL found in a text that holds one", text);
        return 0;
    }

    static const QStringList names = { "protocol", "user", "password", "host", "port", "path" };
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (!names.contains(it.key()))
            fail("unknown part", text);
        if (!text.contains(it.value().toString()))
            fail("a part that is not in the text", text);
    }
    const QString protocol = parts.value(QStringLiteral("protocol")).toString();
    if (protocol != QLatin1String("http") && protocol != QLatin1String("https"))
        fail("protocol", text);
    static const QRegularExpression host(QStringLiteral("\\A[a-zA-Z0-9.-]+\\z"));
    if (!host.match(parts.value(QStringLiteral("host")).toString()).hasMatch())
        fail("host", text);
    // \s and \d as ICU reads them: Unicode spaces and digits.
    constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression user(QStringLiteral("\\A[^\\s@:/]+\\z"), unicode);
    if (parts.contains(QStringLiteral("user"))
        && !user.match(parts.value(QStringLiteral("user")).toString()).hasMatch())
        fail("user", text);
    static const QRegularExpression port(QStringLiteral("\\A\\d+\\z"), unicode);
    if (parts.contains(QStringLiteral("port"))
        && !port.match(parts.value(QStringLiteral("port")).toString()).hasMatch())
        fail("port", text);
    return 0;
}
