#include "utilities/HTTP.h"

#include "utilities/IcuConvert.h"

#include <QUrl>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Groups 1 to 6: protocol, user, password, host, port, path. The user name
// holds no "@", ":" or "/" and the password no "@" or "/": where they could,
// a text without "@" made each start of "http://" try every later end of the
// user and password, a cost that grew with the cube of the length.
const char16_t kUrlPattern[]
    = uR"(\b(https?)://(?:([^\s@:/]+?)(?::([^\s@/]+?))?@)?([a-zA-Z0-9\-.]+)(?::(\d+))?)"
      uR"(((?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)";

// The matcher's own bound, in its steps (thousands of operations each): the
// pattern needs about one step per 8,000 characters, so this is far beyond any
// text it reads and cuts short only a pattern that has come to backtrack.
int32_t stepLimit(const icu::UnicodeString &text)
{
    return 64 + text.length() / 1024;
}

} // namespace

QString HTTP::urlEncodedString(const QString &text)
{
    // toPercentEncoding keeps only the unreserved set (letters, digits, "-._~").
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString HTTP::urlDecodedString(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QVariantMap HTTP::SplitURL(const QString &text)
{
    static const char *const names[] = { "protocol", "user", "password", "host", "port", "path" };
    QVariantMap parts;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = IcuConvert::toIcu(text);
    icu::RegexMatcher matcher(icu::UnicodeString(kUrlPattern), input, 0, status);
    matcher.setTimeLimit(stepLimit(input), status);
    // A search cut short by the bound (U_REGEX_TIME_OUT) finds no URL either.
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status))
        return parts;
    for (int group = 1; group <= 6; ++group) {
        const int32_t start = matcher.start(group, status);
        if (U_FAILURE(status))
            return {};
        if (start < 0)
            continue;
        const icu::UnicodeString value = matcher.group(group, status);
        if (U_FAILURE(status))
            return {};
        parts.insert(QString::fromLatin1(names[group - 1]), IcuConvert::fromIcu(value));
    }
    return parts;
}
