// Decryption of stored and sent passwords. Whatever the text, the outcome is
// a text or a null text with the reason, never a crash; what was encrypted
// decrypts to itself. The first byte picks the way in:
//   0  the bytes as a stored value;
//   1  the bytes as IV and cipher text of a value whose HMAC is right, so that
//      the cipher, padding and UTF-8 checks are reached;
//   2  the token cipher (AES-128), both ways;
//   3  a text encrypted with the stored-password format and read back.
#include "bridge/CryptoHelper.h"
#include "bridge/CryptoPrimitives.h"
#include "bridge/StringEncryption.h"
#include "platform/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString secret = QStringLiteral("fuzzing secret");

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "decryption: %s\n", what);
    std::abort();
}

// A null result comes with its reason, and a reason with a null result.
QString checkedDecrypt(const QString &value, Error *error = nullptr)
{
    Error reason;
    const QString plain = CryptoHelper::decrypt(value, secret, &reason);
    if (plain.isNull() != bool(reason))
        fail("a result and its error disagree");
    if (error)
        *error = reason;
    return plain;
}

void storedValue(const QByteArray &bytes)
{
    checkedDecrypt(QString::fromLatin1(bytes));
}

// Version 1 with the password option, fixed salts, the fuzzer's IV and cipher
// text (cut to whole blocks), and the HMAC that the secret gives.
void valueWithRightHmac(QByteArray bytes)
{
    constexpr int ivLength = 16;
    bytes.append(QByteArray(ivLength + 16 - qMin(bytes.size(), qsizetype(ivLength + 16)), '\0'));
    const QByteArray iv = bytes.left(ivLength);
    QByteArray cipherText = bytes.mid(ivLength);
    cipherText.truncate(cipherText.size() - cipherText.size() % 16);

    const QByteArray encryptionSalt(8, 'e');
    const QByteArray hmacSalt(8, 'h');
    static const QByteArray hmacKey
        = CryptoPrimitives::pbkdf2Sha1(secret.toUtf8(), hmacSalt, 10000, 32);
    QByteArray value;
    value.append('\x01').append('\x01').append(encryptionSalt).append(hmacSalt).append(iv);
    value.append(cipherText).append(CryptoPrimitives::hmacSha256(hmacKey, cipherText));

    Error error;
    checkedDecrypt(QString::fromLatin1(value.toBase64()), &error);
    if (error.localizedDescription() == QLatin1String("HMAC Mismatch"))
        fail("a value with the right HMAC was turned away at the HMAC");
}

void tokenCipher(const QByteArray &bytes)
{
    const QByteArray key = bytes.left(16);
    const QByteArray data = bytes.mid(16);
    for (const int padding :
        { 0, int(StringEncryption::PKCS7Padding), int(StringEncryption::ECBMode),
            StringEncryption::PKCS7Padding | StringEncryption::ECBMode })
        StringEncryption::decrypt(data, key, padding);
    StringEncryption::DecryptString(QString::fromLatin1(data), QString::fromLatin1(key));

    int padding = 0;
    const QByteArray sealed = StringEncryption::encrypt(data, key, &padding);
    if (sealed.isNull() || StringEncryption::decrypt(sealed, key, padding) != data)
        fail("the token cipher does not read back what it wrote");
}

void roundTrip(const QByteArray &bytes)
{
    // The empty text is a text too; only a null one encrypts to nothing.
    const QString text = bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
    if (checkedDecrypt(CryptoHelper::encrypt(text, secret)) != text)
        fail("a stored value does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    switch (data[0] % 4) {
    case 0:
        storedValue(bytes);
        break;
    case 1:
        valueWithRightHmac(bytes);
        break;
    case 2:
        tokenCipher(bytes);
        break;
    default:
        roundTrip(bytes);
        break;
    }
    return 0;
}
