#include <QtTest>

#include <QTranslator>
#include <QXmlStreamReader>

#include "core/TranslationLoader.h"
#include "support/FreshAppRoot.h"
#include "utilities/LocalizedStrings.h"

class TestLocalizedStrings : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    void fallsBackToEnglishKey_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK is Ok") << LocalizedStrings::OK() << QStringLiteral("Ok");
        QTest::newRow("trailing line feed") << LocalizedStrings::NewPassword()
                                            << QStringLiteral("New Password\n");
        QTest::newRow("two spaces") << LocalizedStrings::ProjectIsNotOpen()
                                    << QStringLiteral("Project is  not open.");
        QTest::newRow("Delete:") << LocalizedStrings::Delete(QStringLiteral("a.sql"))
                                 << QStringLiteral("Delete a.sql?");
        QTest::newRow("SelectedItem:") << LocalizedStrings::SelectedItem(QStringLiteral("Undo"))
                                       << LocalizedStrings::UndoSelectedItem();
        QTest::newRow("iOS7Style")
            << LocalizedStrings::iOS7Style() << QStringLiteral("iOS7 Style");
        QTest::newRow("shared key out") << LocalizedStrings::FileCheckedOut()
                                        << LocalizedStrings::CheckedOutSuccess();
        QTest::newRow("shared key in") << LocalizedStrings::FileCheckedIn()
                                       << LocalizedStrings::CheckedInSuccess();
        QTest::newRow("Language") << LocalizedStrings::Language()
                                  << QStringLiteral("*Device Language");
        QTest::newRow("IncomeingPort") << LocalizedStrings::IncomeingPort()
                                       << QStringLiteral("Incoming Port");
        QTest::newRow("LatestBridgeServer")
            << LocalizedStrings::LatestBridgeServer()
            << QStringLiteral("Make sure you have the latest Ostrada Bridge Server running.");
    }
    void fallsBackToEnglishKey()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The English file carries every key exactly (line feed and doubled
    // spaces included), so installing it changes no text.
    void englishTranslationKeepsEveryKey()
    {
        const QStringList keys = englishKeys();
        QCOMPARE(keys.size(), 205);
        QVERIFY(keys.contains(QStringLiteral("New Password\n")));
        QVERIFY(keys.contains(QStringLiteral("Delete %@?")));

        QCOMPARE(TranslationLoader::install(true, QLocale(QLocale::English)),
                 QStringLiteral("en"));
        for (const QString &key : keys)
            QCOMPARE(LocalizedStrings::getLocalizedString(key), key);
        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("Ok"));
        TranslationLoader::uninstall();
    }

    void languageChoice()
    {
        // Pinned to English whatever the device says.
        QCOMPARE(TranslationLoader::install(false, QLocale(QLocale::German)),
                 QStringLiteral("en"));
        // A language without a file leaves the English keys.
        QCOMPARE(TranslationLoader::install(true, QLocale(QLocale::German)), QString());
        QCOMPARE(LocalizedStrings::Cancel(), QStringLiteral("Cancel"));
        TranslationLoader::uninstall();
    }

    void translationReplacesTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(OSTRADA_BINARY_DIR
                                               "/test-translations/ostrada_test.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));

        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("D'accord"));
        QCOMPARE(LocalizedStrings::NewPassword(), QStringLiteral("Nouveau mot de passe\n"));
        QCOMPARE(LocalizedStrings::Delete(QStringLiteral("a.sql")),
                 QStringLiteral("Supprimer a.sql ?"));
        QCOMPARE(LocalizedStrings::CheckedOutSuccess(), QStringLiteral("Fichier extrait."));
        QCOMPARE(LocalizedStrings::FileCheckedOut(), QStringLiteral("Fichier extrait."));
        QCOMPARE(LocalizedStrings::iOS7Style(), QStringLiteral("iOS7 Aspect"));
        QCOMPARE(LocalizedStrings::Cancel(), QStringLiteral("Cancel"));

        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("Ok"));
    }

private:
    static QStringList englishKeys()
    {
        QFile file(QStringLiteral(OSTRADA_SOURCE_DIR "/resources/translations/ostrada_en.ts"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList keys;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement
                && xml.name() == QLatin1String("source"))
                keys << xml.readElementText();
        }
        return keys;
    }
};

QTEST_GUILESS_MAIN(TestLocalizedStrings)
#include "tst_localizedstrings.moc"
