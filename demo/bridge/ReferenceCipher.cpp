/*
 * Implements a password-encryption format with raw OpenSSL EVP calls: pbkdf2 derives 32-byte keys,
 * aes256cbc enciphers, hmac authenticates and random draws salts and the IV. encrypt lays the
 * value out as a two-byte header, two 8-byte salts, a 16-byte IV, the ciphertext and a 32-byte
 * HMAC, in Base64. decrypt reads the same offsets, checks the HMAC first and deciphers only after
 * it matches.
 */
#include "demo/bridge/ReferenceCipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

QByteArray ReferenceCipher::pbkdf2(const QByteArray &password, const QByteArray &salt)
{
    // 10000 is the iteration count and SHA-1 the hash; the key is 32 bytes, as AES-256 and the
    // HMAC key here both take.
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
        reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), 10000,
        EVP_sha1(), 32, reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

QByteArray ReferenceCipher::hmac(const QByteArray &key, const QByteArray &data)
{
    EVP_MAC *mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX *ctx = EVP_MAC_CTX_new(mac);
    // A writable array, since OSSL_PARAM_construct_utf8_string takes a non-const char pointer.
    char digest[] = "SHA256";
    OSSL_PARAM params[] = { OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end() };
    QByteArray out(32, '\0');
    size_t length = 0;
    EVP_MAC_init(
        ctx, reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()), params);
    EVP_MAC_update(
        ctx, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MAC_final(ctx, reinterpret_cast<unsigned char *>(out.data()), &length, 32);
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    return out;
}

QByteArray ReferenceCipher::aes256cbc(
    const QByteArray &key, const QByteArray &iv, const QByteArray &data, bool encrypt, bool *ok)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // Room for one extra block, which padding adds when enciphering; the array is cut back to what
    // update and final wrote.
    QByteArray out(data.size() + 16, '\0');
    int n = 0, last = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    const auto *d = reinterpret_cast<const unsigned char *>(data.constData());
    *ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx, o, &n, d, int(data.size())) == 1
        && EVP_CipherFinal_ex(ctx, o + n, &last) == 1;
    // ok is true only when init, update and final each succeed; the chain stops at the first that
    // fails, and when deciphering final also checks the padding.
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + last);
    return out;
}

QByteArray ReferenceCipher::random(int n)
{
    QByteArray bytes(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), n);
    return bytes;
}

QString ReferenceCipher::encrypt(const QByteArray &plain, const QByteArray &password)
{
    // Separate salts give the cipher and the HMAC independent keys from one password.
    const QByteArray encSalt = random(8), hmacSalt = random(8), iv = random(16);
    bool ok = false;
    const QByteArray cipher = aes256cbc(pbkdf2(password, encSalt), iv, plain, true, &ok);
    QByteArray value = QByteArray("\x01\x01") + encSalt + hmacSalt + iv + cipher;
    // The HMAC covers the ciphertext only, not the header, salts or IV.
    value += hmac(pbkdf2(password, hmacSalt), cipher);
    return QString::fromLatin1(value.toBase64());
}

QByteArray ReferenceCipher::decrypt(const QString &base64, const QByteArray &password)
{
    const QByteArray value = QByteArray::fromBase64(base64.toLatin1());
    // The least length is header, salts and IV (34 bytes), one cipher block (16) and the HMAC
    // (32): 82 bytes.
    if (value.size() < 34 + 16 + 32 || value.at(0) != '\x01')
        return {};
    // The ciphertext lies between offset 34 and the trailing HMAC; the salts sit at 2 and 10 and
    // the IV at 18.
    const QByteArray cipher = value.mid(34, value.size() - 34 - 32);
    if (hmac(pbkdf2(password, value.mid(10, 8)), cipher) != value.right(32))
        return {};
    bool ok = false;
    const QByteArray plain
        = aes256cbc(pbkdf2(password, value.mid(2, 8)), value.mid(18, 16), cipher, false, &ok);
    return ok ? plain : QByteArray();
}
