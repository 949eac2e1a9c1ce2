#include "bridge/MD5.h"

#include "bridge/CryptoPrimitives.h"

QString MD5(const QString &text)
{
    // Every UTF-8 byte is hashed, a NUL character included: a password is not
    // cut short at an embedded NUL.
    return QString::fromLatin1(CryptoPrimitives::md5(text.toUtf8()).toHex());
}
