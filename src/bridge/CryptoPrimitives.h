#pragma once

#include <QByteArray>

// The OpenSSL (EVP) building blocks of the password formats. Stateless; any
// thread may call them.
namespace CryptoPrimitives {

// n bytes from the secure random source. Throws Exception when the source
// fails: nothing may be encrypted with weak salts or IVs.
QByteArray randomBytes(int n);

// One AES operation. cipherName is an EVP name such as "AES-256-CBC"; the key
// and IV must have the cipher's lengths. Sets *ok to false (and answers null)
// when the cipher reports an error, e.g. bad padding.
QByteArray aes(const char *cipherName, const QByteArray &key, const QByteArray &iv,
               const QByteArray &data, bool encrypt, bool padding, bool *ok);

QByteArray pbkdf2Sha1(const QByteArray &password, const QByteArray &salt, int rounds,
                      int length);
QByteArray hmacSha256(const QByteArray &key, const QByteArray &data);
QByteArray md5(const QByteArray &data);
// Constant-time comparison of two byte strings of public length.
bool equalConstantTime(const QByteArray &a, const QByteArray &b);

} // namespace CryptoPrimitives
