#pragma once

#include <QByteArray>
#include <QString>

// The cipher operations offered next to the stored-password format: the
// token-keyed form sent at module logins (EncryptString), the upper-case MD5
// data form, and a plain AES-128 form with a zero IV that nothing stores
// secrets with. Stateless; any thread may call it.
class StringEncryption
{
public:
    // Padding option bits of encrypt()/decrypt().
    enum Option { PKCS7Padding = 0x0001, ECBMode = 0x0002 };

    // The stored-password format with the key's first 16 characters (the whole
    // key when shorter) as the password. A null text gives a null result.
    static QString EncryptString(const QString &text, const QString &key);
    // AES-128-CBC, zero IV, PKCS #7 over the text's UTF-8 bytes (not Base64),
    // keyed by the key's first 16 characters; null when the cipher fails.
    static QString DecryptString(const QString &text, const QString &key);

    // AES-128 with a zero IV and a 16-byte key (a shorter key is zero-padded,
    // a longer one cut). Unless *padding asks for ECB mode, it is set to
    // PKCS7Padding when the data is not a multiple of 16 bytes and to 0 when it
    // is. Null on a cipher error.
    static QByteArray encrypt(const QByteArray &data, const QByteArray &key, int *padding);
    static QByteArray decrypt(const QByteArray &data, const QByteArray &key, int padding);

    // The 32 upper-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static QByteArray md5data(const QString &text);
};
