#pragma once

#include <QString>

#include <memory>

class ApplicationPasswordSource;
class Error;

// Password-based authenticated encryption of stored and sent server passwords:
// version 1 of the format the bridge reads (version, options, two 8-byte salts,
// 16-byte IV, AES-256-CBC ciphertext, HMAC-SHA256 of the ciphertext; both keys
// PBKDF2-HMAC-SHA1, 10,000 rounds), as one line of Base64.
// Holds nothing but the source of the application-wide password, which the
// application sets at start-up; any thread may call it.
class CryptoHelper
{
public:
    // Encrypts with the application-wide password. A null text gives a null
    // result (nothing to store); the empty text is encrypted like any other.
    static QString encrypt(const QString &text);
    static QString encrypt(const QString &text, const QString &secret);

    // Null whenever the value cannot be read: not Base64, not the format, made
    // with another password or changed since it was written.
    static QString decrypt(const QString &text);
    static QString decrypt(const QString &text, const QString &secret);
    // The same, reporting why it failed ("Unknown header", "HMAC Mismatch", ...).
    static QString decrypt(const QString &text, const QString &secret, Error *error);

    // The settings key that holds the application-wide password.
    static QString applicationPasswordKey();
    // The application-wide password, from the source; null while there is no
    // source, and then nothing is encrypted or decrypted with it.
    static QString applicationPassword();
    static void setApplicationPasswordSource(std::shared_ptr<ApplicationPasswordSource> source);
    // A new application-wide password: 15 random letters and digits.
    static QString newApplicationPassword();
};
