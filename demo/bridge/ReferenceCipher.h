#pragma once

#include <QByteArray>
#include <QString>

// The stored-password format (version 1: PBKDF2-SHA1 keys, AES-256-CBC,
// HMAC-SHA256 over the ciphertext) written out step by step with raw EVP
// calls, so that the product is checked against a second reading of the
// format rather than against itself. Stateless; any thread.
class ReferenceCipher
{
public:
    static QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt);
    static QByteArray hmac(const QByteArray &key, const QByteArray &data);
    static QByteArray aes256cbc(const QByteArray &key, const QByteArray &iv,
        const QByteArray &data, bool encrypt, bool *ok);
    static QByteArray random(int n);

    static QString encrypt(const QByteArray &plain, const QByteArray &password);
    // Null when the HMAC does not check out or the cipher fails.
    static QByteArray decrypt(const QString &base64, const QByteArray &password);
};
