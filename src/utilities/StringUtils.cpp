/*
 * Forgiving substring helpers over QString that hand back the input whole whenever the requested
 * range does not fit, plus case-sensitive search and URL encoding through HTTP.
 */
#include "utilities/StringUtils.h"

#include "utilities/HTTP.h"

QString StringUtils::Left(const QString &text, qsizetype n)
{
    // A negative n also gives the whole text rather than an empty one.
    if (n < 0 || text.size() < n)
        return text;
    return text.left(n);
}

QString StringUtils::Right(const QString &text, qsizetype n)
{
    if (n < 0 || text.size() < n)
        return text;
    return text.right(n);
}

QString StringUtils::ExtSubStringStartFrom(const QString &text, qsizetype start,
                                           qsizetype length)
{
    // Example: text "abcdef", start 4, length 3 is more than 6 - 4 = 2, so all of "abcdef" comes
    // back.
    if (start < 0 || length < 0 || start > text.size() || length > text.size() - start)
        return text;
    return text.mid(start, length);
}

bool StringUtils::ExtContains(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseSensitive);
}

QString StringUtils::UrlEncode(const QString &text)
{
    return HTTP::urlEncodedString(text);
}
