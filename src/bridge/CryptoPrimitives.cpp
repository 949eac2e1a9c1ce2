/*
 * Thin wrappers over OpenSSL EVP calls for the password formats: secure random bytes, one-shot
 * AES, PBKDF2-HMAC-SHA1, HMAC-SHA256, MD5 and a constant-time comparison. Each function sets up
 * and frees its own OpenSSL objects and shares no state with the others. When OpenSSL reports a
 * failure, the byte-returning functions answer a null QByteArray. The exceptions are randomBytes,
 * which throws instead, and aes, which also leaves *ok false.
 */
#include "bridge/CryptoPrimitives.h"

#include "platform/Exception.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace CryptoPrimitives {

QByteArray randomBytes(int n)
{
    QByteArray bytes(n, '\0');
    // RAND_bytes answers 1 only on success; any other result throws, so a caller never goes on
    // with a buffer still filled with zeros.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), n) != 1) {
        throw Exception(QStringLiteral("SecureRandomFailure"),
                        QStringLiteral("The secure random source failed; nothing was "
                                       "encrypted."));
    }
    return bytes;
}

QByteArray aes(const char *cipherName, const QByteArray &key, const QByteArray &iv,
               const QByteArray &data, bool encrypt, bool padding, bool *ok)
{
    *ok = false;
    // The cipher is fetched by name at each call, and the unique_ptr frees it on every return
    // path; the context below is handled the same way.
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, cipherName, nullptr), &EVP_CIPHER_free);
    // An unknown cipher name or a key of the wrong length fails before any work is done; for
    // AES-256-CBC the key must be 32 bytes and the IV 16.
    if (!cipher || key.size() != EVP_CIPHER_get_key_length(cipher.get()))
        return {};
    const int ivLength = EVP_CIPHER_get_iv_length(cipher.get());
    // A cipher that uses no IV reports length 0, so the iv argument is then ignored and null is
    // passed to OpenSSL.
    if (ivLength > 0 && iv.size() != ivLength)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = ivLength > 0 ? reinterpret_cast<const unsigned char *>(iv.constData())
                                       : nullptr;
    if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), keyBytes, ivBytes, encrypt ? 1 : 0, nullptr)
        != 1)
        return {};
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);

    // Leaves room for one extra block, since encryption may add a whole padding block: 20 bytes in
    // AES-CBC get a 36-byte buffer and come out as 32 bytes of ciphertext.
    QByteArray out(data.size() + EVP_CIPHER_get_block_size(cipher.get()), '\0');
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char *>(data.constData()),
                         int(data.size()))
        != 1)
        return {};
    int last = 0;
    // On decryption, Final checks and strips the padding; with padding off, data that is not a
    // whole number of blocks fails here.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1)
        return {};
    // The buffer is cut to the bytes actually written by Update and Final together.
    out.resize(written + last);
    *ok = true;
    return out;
}

QByteArray pbkdf2Sha1(const QByteArray &password, const QByteArray &salt, int rounds, int length)
{
    QByteArray key(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha1(), length,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    // Sized for the largest digest OpenSSL knows, then cut to the reported length, which is 32
    // bytes for SHA-256.
    QByteArray mac(EVP_MAX_MD_SIZE, '\0');
    size_t length = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.constData(),
                   size_t(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                   size_t(data.size()), reinterpret_cast<unsigned char *>(mac.data()),
                   size_t(mac.size()), &length))
        return {};
    mac.resize(qsizetype(length));
    return mac;
}

QByteArray md5(const QByteArray &data)
{
    QByteArray digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()),
                   reinterpret_cast<unsigned char *>(digest.data()), &length, EVP_md5(), nullptr)
        != 1)
        return {};
    // Cut from the largest digest size to 16 bytes for MD5.
    digest.resize(length);
    return digest;
}

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    // Unequal lengths answer false at once, so the timing can reveal only the length, which the
    // header treats as public.
    return a.size() == b.size()
           && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace CryptoPrimitives
