/*
 * Implements the four AES-256 helpers declared in the header. All four pass through run, which
 * zero-pads or refuses the key and calls CryptoPrimitives::aes in CBC mode. The text forms add
 * UTF-8 and Base64 conversion around run.
 */
#include "bridge/AES256Crypto.h"

#include "bridge/CryptoPrimitives.h"

namespace {

// AES-256 takes a key of exactly 32 bytes.
constexpr int kKeyLength = 32;

QByteArray run(const QByteArray &data, const QString &key, bool encrypt)
{
    QByteArray keyBytes = key.toUtf8();
    // Cutting a longer key would quietly weaken it; refuse it instead.
    if (keyBytes.size() > kKeyLength)
        return {};
    // A shorter key is filled up with zero bytes; for example, a 5-byte key gets 27 zero bytes
    // appended.
    keyBytes.append(QByteArray(kKeyLength - keyBytes.size(), '\0'));
    bool ok = false;
    const QByteArray result = CryptoPrimitives::aes("AES-256-CBC", keyBytes, QByteArray(16, '\0'),
                                                    data, encrypt, true, &ok);
    if (!ok)
        return {};
    // An empty result of a successful operation is still data, not a failure.
    return result.isNull() ? QByteArray("") : result;
}

} // namespace

QByteArray AES256EncryptWithKey(const QByteArray &data, const QString &key)
{
    return run(data, key, true);
}

QByteArray AES256DecryptWithKey(const QByteArray &data, const QString &key)
{
    return run(data, key, false);
}

QString AES256EncryptWithKey(const QString &text, const QString &key)
{
    // A null text gives null, while an empty non-null text is still encrypted and yields one
    // padded block.
    if (text.isNull())
        return {};
    const QByteArray encrypted = run(text.toUtf8(), key, true);
    return encrypted.isNull() ? QString() : QString::fromLatin1(encrypted.toBase64());
}

QString AES256DecryptWithKey(const QString &text, const QString &key)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Empty text, or Base64 that fails to decode under the strict flag, gives null before any
    // decryption is tried.
    if (text.isEmpty() || !decoded)
        return {};
    const QByteArray plain = run(*decoded, key, false);
    if (plain.isNull())
        return {};
    const QString result = QString::fromUtf8(plain);
    // A successful decryption to nothing comes back as an empty non-null string, so callers can
    // still tell it from failure.
    return result.isNull() ? QStringLiteral("") : result;
}
