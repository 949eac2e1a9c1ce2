#pragma once

#include <QString>

// Substring helpers that fall back to the whole text instead of failing, and
// the URL encoding of a text. Stateless; any thread may call them.
class StringUtils
{
public:
    // The first n characters; the whole text when it has fewer.
    static QString Left(const QString &text, qsizetype n);
    // The last n characters; the whole text when it has fewer.
    static QString Right(const QString &text, qsizetype n);
    // The characters of [start, start + length); the whole text when that range
    // does not lie inside it.
    static QString ExtSubStringStartFrom(const QString &text, qsizetype start,
                                         qsizetype length);
    // Whether part occurs in text, case-sensitively.
    static bool ExtContains(const QString &text, const QString &part);
    // HTTP::urlEncodedString of the text.
    static QString UrlEncode(const QString &text);
};
