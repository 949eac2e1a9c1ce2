/*
 * Encrypts text with a password into Base64. The value holds a version byte, an options byte, two
 * 8-byte salts and a 16-byte IV, then the AES-256-CBC cipher text and an HMAC-SHA256 over that
 * cipher text. With the password, each salt gives its own key through PBKDF2-SHA1: one for
 * encryption, one for the HMAC. Decryption checks the header, the length and the HMAC before it
 * decrypts, then demands valid UTF-8. The one-argument forms use the application password, fetched
 * under a lock from the source set by setApplicationPasswordSource().
 */
#include "bridge/CryptoHelper.h"

#include "bridge/ApplicationPasswordSource.h"
#include "bridge/CryptoPrimitives.h"
#include "platform/Error.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QStringDecoder>

namespace {

// Version 1 of the format, as the bridge writes and reads it.
constexpr char kVersion = 0x01;
constexpr char kOptionPassword = 0x01;
constexpr int kSaltLength = 8;
constexpr int kIvLength = 16;
constexpr int kHeaderLength = 2 + 2 * kSaltLength + kIvLength; // 34
constexpr int kHmacLength = 32;
constexpr int kBlockLength = 16;
constexpr int kKeyLength = 32;
constexpr int kRounds = 10000;
constexpr int kApplicationPasswordLength = 15;

const QString kErrorDomain = QStringLiteral("CryptoHelper");

QByteArray deriveKey(const QString &password, const QByteArray &salt)
{
    return CryptoPrimitives::pbkdf2Sha1(password.toUtf8(), salt, kRounds, kKeyLength);
}

// Sets the error only when the caller passed one, and answers a null string so that every failure
// reads as no text.
QString fail(Error *error, int code, const QString &description)
{
    if (error)
        *error = Error(kErrorDomain, code, description);
    return {};
}

Q_LOGGING_CATEGORY(lcCrypto, "ostrada.crypto")

QString makeApplicationPassword()
{
    static const char alphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int alphabetSize = int(sizeof(alphabet)) - 1; // 62
    // Bytes at or above the largest multiple of 62 are dropped, so that every
    // character is equally likely.
    constexpr int limit = 256 - 256 % alphabetSize;
    // With limit 248 (256 % 62 is 8), bytes 248 to 255 are skipped and every other byte picks the
    // alphabet index value % 62.
    QString password;
    // Draws 32 random bytes per round and goes on until 15 characters are collected, because
    // skipped bytes can leave a round short.
    while (password.size() < kApplicationPasswordLength) {
        const QByteArray bytes = CryptoPrimitives::randomBytes(32);
        for (const char c : bytes) {
            const int value = static_cast<unsigned char>(c);
            if (value >= limit)
                continue;
            password.append(QLatin1Char(alphabet[value % alphabetSize]));
            if (password.size() == kApplicationPasswordLength)
                break;
        }
    }
    return password;
}

// Also serialises the source's calls, so that two threads asking first
// cannot make two passwords.
QMutex applicationPasswordLock;
std::shared_ptr<ApplicationPasswordSource> passwordSource;

} // namespace

// A null text stays null, and without an application password nothing is encrypted; both cases
// answer a null string.
QString CryptoHelper::encrypt(const QString &text)
{
    if (text.isNull())
        return {};
    const QString password = applicationPassword();
    if (password.isEmpty())
        return {};
    return encrypt(text, password);
}

QString CryptoHelper::encrypt(const QString &text, const QString &secret)
{
    if (text.isNull())
        return {};
    // Fresh salts and IV on each call, so the same text and secret give a different value every
    // time.
    const QByteArray encryptionSalt = CryptoPrimitives::randomBytes(kSaltLength);
    const QByteArray hmacSalt = CryptoPrimitives::randomBytes(kSaltLength);
    const QByteArray iv = CryptoPrimitives::randomBytes(kIvLength);

    const QByteArray encryptionKey = deriveKey(secret, encryptionSalt);
    const QByteArray hmacKey = deriveKey(secret, hmacSalt);
    if (encryptionKey.isEmpty() || hmacKey.isEmpty())
        return {};

    bool ok = false;
    const QByteArray cipherText
        = CryptoPrimitives::aes("AES-256-CBC", encryptionKey, iv, text.toUtf8(), true, true, &ok);
    if (!ok)
        return {};
    const QByteArray hmac = CryptoPrimitives::hmacSha256(hmacKey, cipherText);
    // Any other length counts as failure, because the format keeps exactly 32 bytes for the HMAC.
    if (hmac.size() != kHmacLength)
        return {};

    // Written in the order decrypt() reads it back: the 34-byte header, the cipher text, then the
    // 32-byte HMAC at the very end.
    QByteArray value;
    value.reserve(kHeaderLength + cipherText.size() + kHmacLength);
    value.append(kVersion).append(kOptionPassword);
    value.append(encryptionSalt).append(hmacSalt).append(iv);
    value.append(cipherText).append(hmac);
    return QString::fromLatin1(value.toBase64());
}

QString CryptoHelper::decrypt(const QString &text)
{
    if (text.isNull())
        return {};
    const QString password = applicationPassword();
    if (password.isEmpty())
        return {};
    return decrypt(text, password, nullptr);
}

QString CryptoHelper::decrypt(const QString &text, const QString &secret)
{
    return decrypt(text, secret, nullptr);
}

// Answers a null string on failure, with a reason numbered 1 to 7 in the order of the checks; on
// success it answers the decrypted text.
QString CryptoHelper::decrypt(const QString &text, const QString &secret, Error *error)
{
    if (error)
        *error = Error();
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // An empty input is turned away together with bad Base64, so no value decodes to the empty
    // text without a cipher text.
    if (text.isEmpty() || !decoded)
        return fail(error, 1, QStringLiteral("Not Base64"));
    const QByteArray &value = *decoded;
    if (value.isEmpty() || value.at(0) != kVersion)
        return fail(error, 2, QStringLiteral("Unknown header"));
    if (value.size() < 2 || value.at(1) != kOptionPassword)
        return fail(error, 3, QStringLiteral("Unknown options"));
    // Whatever lies between the 34-byte header and the 32-byte HMAC is the cipher text: 98 decoded
    // bytes leave 32, which is two blocks. Less than one block, or a part of one, fails.
    const qsizetype cipherLength = value.size() - kHeaderLength - kHmacLength;
    if (cipherLength < kBlockLength || cipherLength % kBlockLength != 0)
        return fail(error, 4, QStringLiteral("Wrong length"));

    const QByteArray encryptionSalt = value.mid(2, kSaltLength);
    const QByteArray hmacSalt = value.mid(2 + kSaltLength, kSaltLength);
    const QByteArray iv = value.mid(2 + 2 * kSaltLength, kIvLength);
    const QByteArray cipherText = value.mid(kHeaderLength, cipherLength);
    const QByteArray storedHmac = value.right(kHmacLength);

    // The HMAC is checked before anything is decrypted, so that a changed value
    // never reaches the padding check.
    const QByteArray hmacKey = deriveKey(secret, hmacSalt);
    const QByteArray hmac = CryptoPrimitives::hmacSha256(hmacKey, cipherText);
    if (hmac.isEmpty() || !CryptoPrimitives::equalConstantTime(hmac, storedHmac))
        return fail(error, 5, QStringLiteral("HMAC Mismatch"));

    const QByteArray encryptionKey = deriveKey(secret, encryptionSalt);
    bool ok = false;
    const QByteArray plain
        = CryptoPrimitives::aes("AES-256-CBC", encryptionKey, iv, cipherText, false, true, &ok);
    if (!ok)
        return fail(error, 6, QStringLiteral("Decryption failed"));
    // The encryption salt is not covered by the HMAC: a changed salt gives a
    // wrong key, and about one time in 256 its output still has valid padding.
    // Such output is not UTF-8, so strict decoding turns it away.
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = toUtf16(plain);
    if (toUtf16.hasError())
        return fail(error, 7, QStringLiteral("Not UTF-8"));
    // The empty text is a text, not "no text".
    return result.isNull() ? QStringLiteral("") : result;
}

QString CryptoHelper::applicationPasswordKey()
{
    return QStringLiteral("applicationPassword");
}

QString CryptoHelper::applicationPassword()
{
    QMutexLocker lock(&applicationPasswordLock);
    if (!passwordSource) {
        // Without a source, the encrypt and decrypt forms that need the password answer a null
        // string.
        qCWarning(lcCrypto) << "No application password source has been set";
        return {};
    }
    return passwordSource->applicationPassword();
}

void CryptoHelper::setApplicationPasswordSource(std::shared_ptr<ApplicationPasswordSource> source)
{
    QMutexLocker lock(&applicationPasswordLock);
    passwordSource = std::move(source);
}

// Makes a fresh random password of 15 characters and leaves the source untouched; nothing is
// stored here.
QString CryptoHelper::newApplicationPassword()
{
    return makeApplicationPassword();
}
