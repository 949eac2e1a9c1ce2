/*
 * Checks the password-based string encryption against fixed values, an independent
 * ReferenceCipher, and its own round trips. A value from CryptoHelper::encrypt is base64 of a
 * 34-byte header, then the CBC ciphertext, then a 32-byte HMAC. The header holds two format bytes,
 * an 8-byte encryption salt, an 8-byte HMAC salt and a 16-byte IV, laid out as in the openssl
 * recipe below. Slots run in declared order and share the QSettings store prepared in
 * initTestCase. So the application-password tests depend on the source installed there, and one of
 * them reinstalls it after removing it. Legacy StringEncryption, the AES256 key helpers and MD5
 * digests are compared with fixed outputs.
 */
#include <QtTest>

#include "app/ApplicationPasswordStore.h"
#include "bridge/AES256Crypto.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/StringEncryption.h"
#include "demo/bridge/ReferenceCipher.h"
#include "platform/Error.h"
#include "support/FreshAppRoot.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

// Made once with the openssl command-line tool from the format, with fixed
// salts and IV (password "0123456789ABCDEF", plaintext in kVectorPlain):
//   EK=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:$PASS
//        -kdfopt hexsalt:0001020304050607 -kdfopt iter:10000 PBKDF2 | tr -d ':')
//   HK=(the same with hexsalt:08090a0b0c0d0e0f)
//   openssl enc -aes-256-cbc -K $EK -iv 101112131415161718191a1b1c1d1e1f -in plain -out ct
//   openssl mac -digest SHA256 -macopt hexkey:$HK -in ct -binary HMAC > mac
//   (printf '\x01\x01'; echo -n 0001..0f 1011..1f | xxd -r -p; cat ct mac) | base64 -w0
const char kVectorPassword[] = "0123456789ABCDEF";
// Holds non-ASCII bytes, so it is read with fromUtf8, while the vector and password are read as
// Latin-1.
const char kVectorPlain[] = "P\xc3\xa4ssword 2024, seventeen+";
// Split over two adjacent literals that the compiler joins; once base64-decoded, the first 34
// bytes are the header from the recipe above.
const char kVector[]
    = "AQEAAQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eH2fAsWcbZAO0Hgr9MxYzSrbmdi/5czRi43gLRjgWCoMW"
      "jovszg3an13H49ZyMFaO8WnsHy2MiWxlwsROw2C1h4g=";

} // namespace

class TestEncryption : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase()
    {
        // Set before any QSettings is constructed, since a default-constructed QSettings takes its
        // location from these names.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_encryption"));
        // The whole test case stops here if the fresh root cannot be prepared.
        QVERIFY(m_appRoot.setUp());
        // Gives CryptoHelper the application-password source that the one-argument encrypt and
        // decrypt rely on.
        ApplicationPasswordStore::install();
    }

    void readsFixedVector()
    {
        const QString plain = QString::fromUtf8(kVectorPlain);
        QCOMPARE(CryptoHelper::decrypt(
                     QString::fromLatin1(kVector), QString::fromLatin1(kVectorPassword)),
            plain);
        // A wrong password must give a null string rather than an empty or garbled one.
        QVERIFY(
            CryptoHelper::decrypt(QString::fromLatin1(kVector), QStringLiteral("0123")).isNull());
    }

    // Lengths straddle the 16-byte AES block: 15, 16 and 17 bytes each need a different number of
    // padded blocks.
    void formatMatchesReference_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("1 byte") << QStringLiteral("a");
        QTest::newRow("15 bytes") << QStringLiteral("123456789012345");
        QTest::newRow("16 bytes") << QStringLiteral("1234567890123456");
        QTest::newRow("17 bytes") << QStringLiteral("12345678901234567");
        QTest::newRow("non-ASCII") << QStringLiteral("Żółć – пароль ✓");
        QTest::newRow("100 bytes") << QString(100, QLatin1Char('x'));
    }
    void formatMatchesReference()
    {
        QFETCH(QString, plain);
        const QString password = QStringLiteral("tokenTOKEN123456");
        const QString encrypted = CryptoHelper::encrypt(plain, password);
        QVERIFY(!encrypted.contains(QLatin1Char('\n')));

        const QByteArray value = QByteArray::fromBase64(encrypted.toLatin1());
        // Length is counted in UTF-8 bytes, so the non-ASCII row is longer than its character
        // count.
        const qsizetype length = plain.toUtf8().size();
        // Header 34, PKCS#7 always adding at least one byte, then HMAC 32. For example, 15 bytes
        // gives 34+16+32 = 82, and 16 bytes gives 34+32+32 = 98.
        QCOMPARE(value.size(), 34 + 16 * (1 + length / 16) + 32);
        QCOMPARE(value.left(2), QByteArray("\x01\x01"));
        // 82 bytes encode to 4 × ceil(82/3) = 112 base64 characters.
        if (length <= 15)
            QCOMPARE(encrypted.size(), 112);

        // The reference reads the product's value, and the product the reference's.
        QCOMPARE(ReferenceCipher::decrypt(encrypted, password.toUtf8()), plain.toUtf8());
        const QString fromReference = ReferenceCipher::encrypt(plain.toUtf8(), password.toUtf8());
        const QString read = CryptoHelper::decrypt(fromReference, password);
        QCOMPARE(read, plain);
        // QCOMPARE treats a null and an empty QString as equal, so the empty row needs this
        // separate null check to catch a failed read.
        QVERIFY(!read.isNull());
    }

    void twoEncryptionsDiffer()
    {
        // Each call draws fresh salts and IV, so the same text and password still give different
        // values.
        const QString a = CryptoHelper::encrypt(QStringLiteral("same"), QStringLiteral("pw"));
        const QString b = CryptoHelper::encrypt(QStringLiteral("same"), QStringLiteral("pw"));
        QVERIFY(a != b);
        QCOMPARE(CryptoHelper::decrypt(a, QStringLiteral("pw")), QStringLiteral("same"));
        QCOMPARE(CryptoHelper::decrypt(b, QStringLiteral("pw")), QStringLiteral("same"));
    }

    // Every byte of a value is changed in turn. The HMAC salt, the ciphertext and
    // the HMAC fail the HMAC check; the encryption salt gives a wrong key. The IV
    // is not covered, which the bridge's format decides: a changed IV byte alters
    // the first block only.
    void tamperedBytes()
    {
        const QString password = QStringLiteral("pw");
        const QString plain = QStringLiteral("0123456789abcdefSECOND-BLOCK");
        const QByteArray value
            = QByteArray::fromBase64(CryptoHelper::encrypt(plain, password).toLatin1());
        // Byte 0 is the version, bytes 2–9 the encryption salt, 10–17 the HMAC salt, 18–33 the IV,
        // and the rest the ciphertext and HMAC.
        for (qsizetype i = 0; i < value.size(); ++i) {
            QByteArray changed = value;
            changed[i] = char(changed[i] ^ 0x01);
            Error error;
            const QString read
                = CryptoHelper::decrypt(QString::fromLatin1(changed.toBase64()), password, &error);
            // A flipped IV bit passes the HMAC check and only changes the first decrypted block.
            if (i >= 18 && i < 34) {
                QVERIFY2(!read.isNull(), qPrintable(QString::number(i)));
                QVERIFY(read != plain);
                // The plain text is 28 ASCII bytes, so characters from 16 onward lie in the second
                // block and must come back unchanged.
                QCOMPARE(read.mid(16), plain.mid(16));
            } else {
                QVERIFY2(read.isNull(), qPrintable(QString::number(i)));
                QVERIFY(error.isValid());
                // Bytes 1–9 only have to fail with some error; only the version byte and the
                // HMAC-covered range have fixed messages.
                if (i == 0)
                    QCOMPARE(error.localizedDescription(), QStringLiteral("Unknown header"));
                else if (i >= 10)
                    QCOMPARE(error.localizedDescription(), QStringLiteral("HMAC Mismatch"));
            }
        }
    }

    void unreadableValues_data()
    {
        QTest::addColumn<QString>("value");
        const QByteArray good = QByteArray::fromBase64(
            CryptoHelper::encrypt(QStringLiteral("x"), QStringLiteral("pw")).toLatin1());
        QByteArray version2 = good;
        version2[0] = 0x02;
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("not base64") << QStringLiteral("not base64 at all!");
        QTest::newRow("version 2") << QString::fromLatin1(version2.toBase64());
        // A value for "x" is 82 bytes, so 81 drops the last HMAC byte.
        QTest::newRow("truncated") << QString::fromLatin1(good.left(81).toBase64());
        // Only the 34-byte header, with no ciphertext or HMAC.
        QTest::newRow("header only") << QString::fromLatin1(good.left(34).toBase64());
        // 16 extra bytes after the HMAC must not be ignored.
        QTest::newRow("extra block")
            << QString::fromLatin1((good + QByteArray(16, 'a')).toBase64());
    }
    void unreadableValues()
    {
        QFETCH(QString, value);
        QVERIFY(CryptoHelper::decrypt(value, QStringLiteral("pw")).isNull());
    }

    void wrongPasswordGivesNoText()
    {
        const QString value = CryptoHelper::encrypt(QStringLiteral("x"), QStringLiteral("pw"));
        QVERIFY(CryptoHelper::decrypt(value, QStringLiteral("pW")).isNull());
    }

    void nullTextIsNotEncrypted()
    {
        QVERIFY(CryptoHelper::encrypt(QString(), QStringLiteral("pw")).isNull());
        QVERIFY(StringEncryption::EncryptString(QString(), QStringLiteral("token")).isNull());
    }

    void encryptStringUsesFirst16OfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("password");
        // A key longer than 16 characters is cut to its first 16; a shorter key is used whole.
        QTest::newRow("long token")
            << QStringLiteral("0123456789ABCDEFXYZ") << QStringLiteral("0123456789ABCDEF");
        QTest::newRow("exactly 16")
            << QStringLiteral("0123456789ABCDEF") << QStringLiteral("0123456789ABCDEF");
        QTest::newRow("short key") << QStringLiteral("abc") << QStringLiteral("abc");
    }
    void encryptStringUsesFirst16OfKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, password);
        const QString wire = StringEncryption::EncryptString(QStringLiteral("secret"), key);
        QCOMPARE(ReferenceCipher::decrypt(wire, password.toUtf8()), QByteArray("secret"));
    }

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QStringLiteral("") << "d41d8cd98f00b204e9800998ecf8427e";
        // A null QString hashes like the empty one.
        QTest::newRow("null") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("non-ASCII") << QStringLiteral("é") << "66ddcd97cfdeabb2f6fb8a999b4bc76f";
        // The whole text is hashed, not only what precedes a NUL.
        QTest::newRow("embedded NUL")
            << QString::fromLatin1("a\0b", 3) << "70350f6027bce3713f6b76473084309b";
    }
    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5(text), digest);
        // md5data gives the same digest as uppercase bytes, while MD5 gives lowercase text.
        QCOMPARE(StringEncryption::md5data(text), digest.toUpper().toLatin1());
    }

    void applicationPasswordIsMadeOnceAndKept()
    {
        // Removing the key forces a new password to be generated and stored.
        QSettings().remove(CryptoHelper::applicationPasswordKey());
        const QString first = CryptoHelper::applicationPassword();
        // The generated password is exactly 15 ASCII letters or digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{15}$")).match(first).hasMatch());
        QCOMPARE(QSettings().value(CryptoHelper::applicationPasswordKey()).toString(), first);
        // A second call reads the stored value instead of generating again.
        QCOMPARE(CryptoHelper::applicationPassword(), first);

        const QString stored = CryptoHelper::encrypt(QStringLiteral("server pw"));
        QCOMPARE(CryptoHelper::decrypt(stored, first), QStringLiteral("server pw"));
        QCOMPARE(CryptoHelper::decrypt(stored), QStringLiteral("server pw"));

        // Another installation makes another password and cannot read the value.
        QSettings().remove(CryptoHelper::applicationPasswordKey());
        const QString second = CryptoHelper::applicationPassword();
        // With the stored key removed, a new random password replaces the first, so values made
        // under the first one no longer decrypt.
        QVERIFY(second != first);
        QVERIFY(CryptoHelper::decrypt(stored).isNull());
    }

    void withoutPasswordSourceNothingIsEncrypted()
    {
        const QString stored = CryptoHelper::encrypt(QStringLiteral("pw"));
        QVERIFY(!stored.isEmpty());
        CryptoHelper::setApplicationPasswordSource(nullptr);
        // Each of the three calls below emits the warning once, and ignoreMessage must be queued
        // before they run.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, "No application password source has been set");
        QVERIFY(CryptoHelper::applicationPassword().isNull());
        QVERIFY(CryptoHelper::encrypt(QStringLiteral("pw")).isNull());
        QVERIFY(CryptoHelper::decrypt(stored).isNull());
        // Restores the source for the slots that follow, and shows the stored password survived
        // while no source was set.
        ApplicationPasswordStore::install();
        QCOMPARE(CryptoHelper::decrypt(stored), QStringLiteral("pw"));
    }

    void presetApplicationPasswordIsUsed()
    {
        // An existing stored value is taken as the password as is, without the 15-character
        // generation.
        QSettings().setValue(
            CryptoHelper::applicationPasswordKey(), QStringLiteral("Preset12345abcd"));
        const QString stored = CryptoHelper::encrypt(QStringLiteral("pw"));
        QCOMPARE(ReferenceCipher::decrypt(stored, "Preset12345abcd"), QByteArray("pw"));
    }

    void legacyAes128()
    {
        const QByteArray key("0123456789abcdef");
        int padding = 0;
        // padding is both input and output: 0 here lets encrypt choose, and it reports PKCS#7.
        const QByteArray encrypted = StringEncryption::encrypt("hello world", key, &padding);
        // The 11-byte text pads to one 16-byte block, so the hex below is 32 characters.
        QCOMPARE(padding, int(StringEncryption::PKCS7Padding));
        // openssl enc -aes-128-cbc -K 3031..6566 -iv 00..00 of "hello world"
        QCOMPARE(encrypted.toHex(), QByteArray("8169bed4ef49a8874559c5b200daade7"));
        QCOMPARE(StringEncryption::decrypt(encrypted, key, padding), QByteArray("hello world"));

        padding = StringEncryption::PKCS7Padding;
        const QByteArray block = StringEncryption::encrypt(QByteArray(32, 'b'), key, &padding);
        // 32 bytes are already whole blocks, so encrypt resets padding to 0 and adds nothing.
        QCOMPARE(padding, 0);
        QCOMPARE(block.size(), 32);
        QCOMPARE(StringEncryption::decrypt(block, key, padding), QByteArray(32, 'b'));

        padding = StringEncryption::ECBMode;
        // In ECB mode an 11-byte input, not a multiple of 16, gives null and leaves padding
        // unchanged.
        QVERIFY(StringEncryption::encrypt("not a block", key, &padding).isNull());
        QCOMPARE(padding, int(StringEncryption::ECBMode));

        // Five bytes are not a whole block, so decryption fails with null.
        QVERIFY(StringEncryption::decrypt("short", key, StringEncryption::PKCS7Padding).isNull());
        QVERIFY(StringEncryption::DecryptString(
            QStringLiteral("not a cipher text"), QStringLiteral("key"))
                    .isNull());
    }

    void aes256WithKey()
    {
        // openssl enc -aes-256-cbc -K <"secret" zero-padded> -iv 00..00 | base64
        QCOMPARE(AES256EncryptWithKey(QStringLiteral("Pässword"), QStringLiteral("secret")),
            QStringLiteral("jD2betURHtcGiZ73+4fQan=="));
        QCOMPARE(AES256DecryptWithKey(
                     QStringLiteral("jD2betURHtcGiZ73+4fQan=="), QStringLiteral("secret")),
            QStringLiteral("Pässword"));
        const QByteArray data
            = AES256EncryptWithKey(QByteArray("raw\0data", 8), QStringLiteral("k"));
        QCOMPARE(AES256DecryptWithKey(data, QStringLiteral("k")), QByteArray("raw\0data", 8));
        // Three raw bytes are not a whole cipher block.
        QVERIFY(AES256DecryptWithKey(QByteArray("abc"), QStringLiteral("k")).isNull());
        // Text that is not base64 decrypts to null.
        QVERIFY(AES256DecryptWithKey(QStringLiteral("%%%"), QStringLiteral("k")).isNull());
        // 33 characters exceed the 32-byte AES-256 key, so encryption refuses the key.
        const QString tooLong(33, QLatin1Char('k'));
        QVERIFY(AES256EncryptWithKey(QByteArray("x"), tooLong).isNull());
    }
};

// Builds a QCoreApplication with no GUI and runs every private slot of TestEncryption.
QTEST_GUILESS_MAIN(TestEncryption)
#include "tst_encryption.moc"
