#include <QtTest>

#include "LocalizedStrings.h"

class TestLocalizedStrings : public QObject
{
    Q_OBJECT
private slots:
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
        QTest::newRow("iOS7Style") << LocalizedStrings::iOS7Style() << QStringLiteral("iOS7 Style");
    }
    void fallsBackToEnglishKey()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestLocalizedStrings)
#include "tst_localizedstrings.moc"
