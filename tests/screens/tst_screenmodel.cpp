/*
 * Tests the screen data model. Button sets are checked through BitManager, and integer arrays are
 * converted to variant lists. New ScreenData and BridgeScreenData records start empty, and method
 * names are normalised. Class names resolve late through ClassRegistry, OrderedDictionary keeps
 * insertion order, and Parent chains decide the next segue and which screens lie above a node.
 * Each test builds its own objects; the one that registers a class with ClassRegistry unregisters
 * it again before it ends.
 */
#include <QtTest>

#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/Numbers.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FreshAppRoot.h"
#include "utilities/OrderedDictionary.h"

// Stands for a class of a later subsystem that a screen table names.
class LateRowPresenter : public QObject
{
    Q_OBJECT
public:
    // The invokable constructor lets QMetaObject::newInstance build this class once it is
    // registered.
    Q_INVOKABLE explicit LateRowPresenter(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

class TestScreenModel : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    void buttonVector_data()
    {
        // Each row gives input codes and the sorted, distinct codes expected; the rows treat 44 as
        // inside the set and 45 as past it.
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<QList<quint32>>("expected");
        QTest::newRow("none") << QList<quint32> {} << QList<quint32> {};
        QTest::newRow("order does not matter")
            << QList<quint32> { 35, 4, 1 } << QList<quint32> { 1, 4, 35 };
        QTest::newRow("repeated code set once")
            << QList<quint32> { 2, 2, 2 } << QList<quint32> { 2 };
        QTest::newRow("code 0 is no button")
            << QList<quint32> { 0, 12 } << QList<quint32> { 0, 12 };
        QTest::newRow("highest code") << QList<quint32> { 44 } << QList<quint32> { 44 };
        QTest::newRow("codes past the set are ignored")
            << QList<quint32> { 45, 1000, 7 } << QList<quint32> { 7 };
    }
    void buttonVector()
    {
        QFETCH(QList<quint32>, codes);
        QFETCH(QList<quint32>, expected);
        const auto set = BitManager::createButtonVector(codes.constData(), int(codes.size()));
        QCOMPARE(set->capacity(), BUTTON_SET_CAPACITY);
        QCOMPARE(set->setBits(), expected);
        // Code 0 never shows a button, so a set listing it shows the same buttons.
        for (quint32 code = 1; code < BUTTON_SET_CAPACITY; ++code)
            QCOMPARE(set->getBit(code), expected.contains(code));
    }

    void bitOperations()
    {
        // A capacity of 10 allows codes 0 to 9, so 10 and 4000000000 are out of range; resetting
        // an unset bit leaves it unset.
        BitManager bits(10);
        QVERIFY(!bits.getBit(3));
        bits.resetBit(3);
        QVERIFY(!bits.getBit(3));
        const quint32 some[] = { 1, 3, 9 };
        bits.setBit(some, 3);
        QCOMPARE(bits.setBits(), (QList<quint32> { 1, 3, 9 }));
        const quint32 two[] = { 3, 9 };
        bits.resetBit(two, 2);
        QCOMPARE(bits.setBits(), QList<quint32> { 1 });
        // Out of range: nothing is written, nothing reads as set.
        bits.setBit(10);
        bits.setBit(4000000000u);
        QVERIFY(!bits.getBit(10));
        QVERIFY(!bits.getBit(4000000000u));
        // A null code array writes nothing even when a count is given.
        bits.setBit(nullptr, 5);
        QCOMPARE(bits.setBits(), QList<quint32> { 1 });
    }

    void numbers()
    {
        const qint32 widths[] = { 100, -40, 0 };
        // Signs and zero survive the conversion, and a count of 0 gives an empty list.
        QCOMPARE(Numbers::createNSNumberArray(widths, 3), (QVariantList { 100, -40, 0 }));
        QCOMPARE(Numbers::createNSNumberArray(widths, 0), QVariantList());
    }

    void newRecordIsEmpty()
    {
        BridgeScreenData record;
        // Text fields of a new record are null, not just empty, and it has no controller, views or
        // button set.
        QVERIFY(record.title().isNull());
        QVERIFY(record.id().isNull());
        QVERIFY(record.childscreen().isNull());
        QVERIFY(record.childScreens().isEmpty());
        QVERIFY(!record.dataController());
        QVERIFY(record.dataControllerClass().isNull());
        QVERIFY(!record.rowView());
        QVERIFY(!record.detailViewController());
        QVERIFY(!record.buttonBits());
        QVERIFY(!record.hasButton(BUTTON_ADD));
        QVERIFY(!record.contentismenu());
        QVERIFY(!record.disclosure());
        QVERIFY(!record.searchbarBookmark());
        QVERIFY(record.bridgeParameters().isEmpty());
        QVERIFY(record.determinBridgeParameters().isNull());
    }

    void nextSegueFrom()
    {
        QCOMPARE(ScreenData::nextSegueFrom(SEGUE_MENU), QStringLiteral("Menu"));
        // A null segue maps to a null one.
        QVERIFY(ScreenData::nextSegueFrom(QString()).isNull());
    }

    void operationNamesDropTheColon()
    {
        BridgeScreenData record;
        // A trailing colon is dropped when the name is set; a name without one is kept as given.
        record.setToolbarMethod(QStringLiteral("runService:"));
        record.setDetermineChildScreen(QStringLiteral("childFor"));
        QCOMPARE(record.toolbarMethod(), QStringLiteral("runService"));
        QCOMPARE(record.determineChildScreen(), QStringLiteral("childFor"));
    }

    void classesResolveLazilyByName()
    {
        ScreenData record;
        // The class name is stored before the class is registered: the name is readable at once,
        // but rowView stays null until registration and becomes null again after unregistering, so
        // the class is looked up on each call.
        record.setRowView("LateRowPresenter");
        QCOMPARE(record.rowViewClass().name(), QStringLiteral("LateRowPresenter"));
        QVERIFY(!record.rowView());
        ClassRegistry::registerClass(&LateRowPresenter::staticMetaObject);
        QCOMPARE(record.rowView(), &LateRowPresenter::staticMetaObject);
        std::unique_ptr<QObject> made(record.rowView()->newInstance());
        QVERIFY(qobject_cast<LateRowPresenter *>(made.get()));
        ClassRegistry::unregisterClass(QStringLiteral("LateRowPresenter"));
        QVERIFY(!record.rowView());
        QVERIFY(!ClassRegistry::lookup(QStringLiteral("NoSuchClass")));
    }

    void orderedDictionaryKeepsInsertionOrder()
    {
        // Reinserting Z keeps its first position but takes the new value 9; the placeholder key is
        // later removed and the remaining order closes up.
        OrderedDictionary<QString, QString> map { { QStringLiteral("Z"), QStringLiteral("1") },
            { PLACEHOLDER_PARAM, PLACEHOLDER_PARAM },
            { QStringLiteral("A"), QStringLiteral("2") } };
        map.insert(QStringLiteral("M"), QStringLiteral("3"));
        map.insert(QStringLiteral("Z"), QStringLiteral("9")); // keeps its place
        QCOMPARE(map.keys(),
            (QStringList { QStringLiteral("Z"), PLACEHOLDER_PARAM, QStringLiteral("A"),
                QStringLiteral("M") }));
        QCOMPARE(map.value(QStringLiteral("Z")), QStringLiteral("9"));
        QVERIFY(map.remove(PLACEHOLDER_PARAM));
        QCOMPARE(map.keys(),
            (QStringList { QStringLiteral("Z"), QStringLiteral("A"), QStringLiteral("M") }));
        QCOMPARE(map.value(QStringLiteral("M")), QStringLiteral("3"));
        QVERIFY(!map.contains(PLACEHOLDER_PARAM));
    }

    void parentChain()
    {
        ScreenData top, middle, own;
        top.setId(QStringLiteral("TOP"));
        top.setToSegue(SEGUE_MENUS1);
        middle.setId(QStringLiteral("MIDDLE"));
        own.setId(QStringLiteral("OWN"));
        own.setToSegue(SEGUE_MENU);

        // The chain runs third to second to first, so third sees OWN, MIDDLE and TOP, while first
        // sees nothing below it.
        Parent first, second, third;
        first.setScreen(&top);
        second.setScreen(&middle);
        second.setParentNode(&first);
        third.setScreen(&own);
        third.setParentNode(&second);

        QVERIFY(third.isParentScreen(QStringLiteral("OWN")));
        QVERIFY(third.isParentScreen(QStringLiteral("TOP")));
        QVERIFY(!third.isParentScreen(QStringLiteral("ELSEWHERE")));
        QVERIFY(!first.isParentScreen(QStringLiteral("MIDDLE")));
        // The node above has no segue: the node's own screen's segue.
        QCOMPARE(third.nextSegue(), QStringLiteral("Menu"));
        // The node above has one: that one.
        QCOMPARE(second.nextSegue(), QStringLiteral("Menus1"));
        // No node above: the own screen's segue.
        QCOMPARE(first.nextSegue(), QStringLiteral("Menus1"));
    }

    void parentLinksAreWeak()
    {
        auto top = std::make_unique<Parent>();
        auto record = std::make_unique<ScreenData>();
        record->setId(QStringLiteral("GONE"));
        Parent node;
        node.setParentNode(top.get());
        top->setScreen(record.get());
        QVERIFY(node.isParentScreen(QStringLiteral("GONE")));
        // Destroying the screen clears top's link to it, and destroying top clears node's parent
        // link. With neither a screen nor a parent, nextSegue is null.
        record.reset();
        QVERIFY(!top->screen());
        QVERIFY(!node.isParentScreen(QStringLiteral("GONE")));
        top.reset();
        QVERIFY(!node.parentNode());
        QVERIFY(node.nextSegue().isNull());
    }
};

// Runs with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestScreenModel)
#include "tst_screenmodel.moc"
