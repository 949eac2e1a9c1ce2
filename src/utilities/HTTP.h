#pragma once

#include <QString>
#include <QVariantMap>

// URL encoding and splitting. Stateless; any thread may call it. The result of
// SplitURL can hold a user name and password: never log it.
class HTTP
{
public:
    // Percent escapes (UTF-8) for everything outside the unreserved set, the
    // reserved characters of RFC 3986 included.
    static QString urlEncodedString(const QString &text);
    static QString urlDecodedString(const QString &text);
    // "protocol", "user", "password", "host", "port" and "path", each present
    // only when the URL has it; empty when the text holds no URL.
    static QVariantMap SplitURL(const QString &text);
};
