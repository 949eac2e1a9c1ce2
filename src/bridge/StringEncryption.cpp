/*
 * The cipher helpers. EncryptString hands off to CryptoHelper with the key cut to 16 characters.
 * DecryptString, encrypt and decrypt all go through the local aes128 wrapper over
 * CryptoPrimitives::aes, and md5data hex-encodes an MD5 digest.
 */
#include "bridge/StringEncryption.h"

#include "bridge/CryptoHelper.h"
#include "bridge/CryptoPrimitives.h"
#include "utilities/StringUtils.h"

namespace {

constexpr int kTokenPasswordLength = 16;
constexpr int kAes128KeyLength = 16;

QByteArray aes128Key(const QByteArray &key)
{
    // Example: a 5-byte key keeps its bytes and gains 11 zero bytes, while a 20-byte key is cut to
    // its first 16.
    QByteArray fixed = key.left(kAes128KeyLength);
    fixed.append(QByteArray(kAes128KeyLength - fixed.size(), '\0'));
    return fixed;
}

QByteArray aes128(const QByteArray &data, const QByteArray &key, int padding, bool encrypt)
{
    const bool ecb = (padding & StringEncryption::ECBMode) != 0;
    bool ok = false;
    const QByteArray result = CryptoPrimitives::aes(
        ecb ? "AES-128-ECB" : "AES-128-CBC", aes128Key(key), QByteArray(16, '\0'), data, encrypt,
        (padding & StringEncryption::PKCS7Padding) != 0, &ok);
    // Any cipher failure becomes a null QByteArray, which DecryptString tests with isNull.
    return ok ? result : QByteArray();
}

} // namespace

QString StringEncryption::EncryptString(const QString &text, const QString &key)
{
    return CryptoHelper::encrypt(text, StringUtils::Left(key, kTokenPasswordLength));
}

QString StringEncryption::DecryptString(const QString &text, const QString &key)
{
    const QByteArray plain = decrypt(text.toUtf8(),
                                     StringUtils::Left(key, kTokenPasswordLength).toUtf8(),
                                     PKCS7Padding);
    if (plain.isNull())
        return {};
    const QString result = QString::fromUtf8(plain);
    // A failed cipher (null) stays apart from a decrypt that yields zero bytes, which comes back
    // as an empty but non-null string.
    return result.isNull() ? QStringLiteral("") : result;
}

QByteArray StringEncryption::encrypt(const QByteArray &data, const QByteArray &key, int *padding)
{
    int option = padding ? *padding : 0;
    // Outside ECB the caller's bits are replaced: 20 bytes of data gives PKCS7Padding and 32 bytes
    // gives 0. The choice is written back so it can be passed to decrypt.
    if (!(option & ECBMode))
        option = data.size() % 16 != 0 ? PKCS7Padding : 0;
    if (padding)
        *padding = option;
    return aes128(data, key, option, true);
}

QByteArray StringEncryption::decrypt(const QByteArray &data, const QByteArray &key, int padding)
{
    return aes128(data, key, padding, false);
}

QByteArray StringEncryption::md5data(const QString &text)
{
    return CryptoPrimitives::md5(text.toUtf8()).toHex().toUpper();
}
