/*
 * Tests the bridge's wire model: how requests, filters and result tables are written as JSON
 * dictionaries, how paged and single replies are read back, how rows and tables look up cells, and
 * how records map to and from dictionaries through their meta-objects. Each test function runs
 * once per global data row. init() sets the process-wide reply reader mode before every row, so
 * every MatrixResponse read in that row uses that mode. The helpers json, raw and written build
 * fixtures and normalise written output. describe renders everything a reply read produced, so two
 * readers of the same bytes can be compared as plain text.
 */
#include "support/Waits.h"

#include "bridge/CellStore.h"
#include "bridge/FilterExtended.h"
#include "bridge/JSONConverter.h"
#include "bridge/LargeBlockCache.h"
#include "bridge/MatrixReplyDocumentReader.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/MatrixRequest.h"
#include "bridge/MatrixResponse.h"
#include "bridge/PodBuffer.h"
#include "bridge/Query.h"
#include "bridge/SingleRequest.h"
#include "bridge/SingleResponse.h"
#include "platform/Exception.h"
#include "support/FreshAppRoot.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>
#include <QtConcurrent>

// JSON written with single quotes for readability (no apostrophes in values).
static QJsonObject json(const char *text)
{
    QByteArray data(text);
    // Every single quote becomes a double quote, escaped ones included: a fixture's \' turns into
    // \", which is how the "escapes" rows put a quote inside a value.
    data.replace('\'', '"');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // qFatal ends the whole process, so a malformed fixture stops the run instead of failing one
    // row; a valid top level that is not an object still comes back as an empty object.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

static QByteArray jsonBytes(const char *text)
{
    // Parsing and re-serialising normalises the bytes: QJsonObject keeps its keys sorted and
    // toJson indents by default, so the written order is lost; rows that depend on member order,
    // duplicates or spacing use raw instead.
    return QJsonDocument(json(text)).toJson();
}

// The same without parsing: the bytes exactly as written.
static QByteArray raw(const char *text)
{
    // Same quote swap with no parse, so member order, repeated keys, white space and even invalid
    // JSON reach the reader exactly as written.
    QByteArray data(text);
    data.replace('\'', '"');
    return data;
}

static QJsonObject written(const QVariantMap &dictionary)
{
    // What goes on the wire: the dictionary written as JSON and parsed back.
    return QJsonDocument::fromJson(JSONConverter::ToJSON(dictionary)).object();
}

// A record of another part of the system that answers toDictionary.
class WorkItemRecord : public QObject
{
    Q_OBJECT
public:
    // Invokable, so it can be called by name through the meta-object; the paged-request test
    // expects exactly this map in the place of the QObject pointer.
    Q_INVOKABLE QVariantMap toDictionary() const
    {
        return { { QStringLiteral("Title"), QStringLiteral("Fix it") },
            { QStringLiteral("Id"), 7 } };
    }
};

// Records for the generic mapping: a gadget and a QObject, each with one
// NSNumber property, and a subclass to check that only own properties count.
class Account
{
    // The class info names "amount" as the number property. The generic mapping tests expect text
    // such as "1,234" to be converted only for properties listed this way, and expect
    // propertiesOfClass to report it as "NSNumber" while the other QVariant, note, is reported as
    // "id".
    Q_GADGET
    Q_CLASSINFO("NSNumber", "amount")
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariant amount MEMBER amount)
    Q_PROPERTY(QVariant note MEMBER note)
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(quint64 size MEMBER size)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(QVariantList items MEMBER items)
public:
    QString name;
    // Left invalid by default; dictionaryFromClass is expected to leave invalid, null and
    // JSON-null values out of its map.
    QVariant amount;
    QVariant note;
    // count, size and active have fixed defaults, so dictionaryFromClass always has a value for
    // them; the test expects count, size, active and items in its map even when only count was
    // set.
    qint64 count = 0;
    quint64 size = 0;
    bool active = false;
    QVariantList items;
};

// Its own class info lists only "rate". The tests expect "rate" to be converted from text while
// the inherited "amount" takes "1,500" unchanged, and expect propertiesOfClass to report "rate"
// alone.
class SavingsAccount : public Account
{
    Q_GADGET
    Q_CLASSINFO("NSNumber", "rate")
    Q_PROPERTY(QVariant rate MEMBER rate)
public:
    QVariant rate;
};

// A QObject record for the mapping that builds an instance from a meta-object alone, and for
// JSONConverter::FromJSON<AccountObject>.
class AccountObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("NSNumber", "amount")
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariant amount MEMBER amount)
public:
    // Qt can construct a QObject from its meta-object only through an invokable constructor, and
    // the tests create AccountObject from &AccountObject::staticMetaObject.
    Q_INVOKABLE AccountObject() = default;
    QString name;
    QVariant amount;
};

// Translates the operator and and/or texts as a German string table would.
class GermanTexts : public QTranslator
{
public:
    // Answers only for the "LocalizedStrings" context and three source texts. An empty result
    // leaves Qt on the source text, so "Or" and "Equal To" stay English while "And" shows as
    // "Und".
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "LocalizedStrings") != 0)
            return {};
        static const QHash<QByteArray, QString> texts = {
            { "Contains", QStringLiteral("Enthält") },
            { "And", QStringLiteral("Und") },
            { "Not Equal To", QStringLiteral("Ungleich") },
        };
        // QHash::value gives an empty QString for any source text not listed, which counts as no
        // translation.
        return texts.value(source);
    }
    // QTranslator::isEmpty reports true when no file is loaded; this override reports the table in
    // code as non-empty.
    bool isEmpty() const override { return false; }
};

// Builds a table whose rows are numbered 1, 2, … in the order given, each inner list becoming that
// row's cells. For example, two lists give rows with Order 1 and Order 2, which is why an empty
// second list is written as {'Order': 2, 'Columns': []}.
static ResponseTable tableOf(
    const QList<ResponseColumn> &columns, const QList<QList<ResponseRowColumn>> &rows)
{
    ResponseTable table;
    table.setColumns(columns);
    quint64 order = 1;
    for (const auto &cells : rows) {
        ResponseRow row;
        row.setOrder(order++);
        row.setColumns(cells);
        table.appendRow(row);
    }
    return table;
}

class TestWireModel : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase; a failed setUp fails the whole case before any test runs.
    FreshAppRoot m_appRoot;

private slots:
    // Every test runs on each road that this build reads replies on: the
    // one-pass reading (where the build has it) and simdjson's document.
    void initTestCase_data()
    {
        // A global data column: QtTest runs every test function once per row added here and
        // exposes the value through QFETCH_GLOBAL.
        QTest::addColumn<bool>("onePass");
        if (MatrixReplyDocumentReader::onePassBuilt())
            QTest::newRow("one pass") << true;
        QTest::newRow("document") << false;
    }
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        // A fixed English default locale, so LocalizedStrings and the locale-dependent number rule
        // give the same texts on every machine; numberRule changes it and puts it back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init()
    {
        QFETCH_GLOBAL(bool, onePass);
        // The reader mode is process-wide state, so it is set before every function and row, not
        // once per case.
        MatrixReplyDocumentReader::setOnePassUsed(onePass);
    }
    // After the last row, which is "document", the mode is left as one-pass again.
    void cleanupTestCase() { MatrixReplyDocumentReader::setOnePassUsed(true); }

    // --- writing --------------------------------------------------------
    void writesSingleRequest_data();
    void writesSingleRequest();
    void writesPagedRequest_data();
    void writesPagedRequest();
    void writesFilters_data();
    void writesFilters();
    void filterTranslationFollowsTheTextTable();
    void writesCompletePagedRequest();
    void writesResultTableBack();
    void toJsonIsPrettyPrinted();

    // --- reading --------------------------------------------------------
    void readsCompletePagedReply();
    void readsNullsAsNoValue();
    void readingFailures_data();
    void readingFailures();
    void readsDataThatIsNotJsonAsEmptyReply();
    void fastReaderAgreesWithDocumentReader_data();
    void fastReaderAgreesWithDocumentReader();
    void textThatIsNotJsonIsRefusedWherever_data();
    void textThatIsNotJsonIsRefusedWherever();
    // Uses the agreement rows unchanged, so every reply checked for equal descriptions is also
    // checked for equal cell value types.
    void fastReaderKeepsCellValueTypes_data() { fastReaderAgreesWithDocumentReader_data(); }
    void fastReaderKeepsCellValueTypes();
    void bothReadersFailAlike_data();
    void bothReadersFailAlike();
    void readBodyTellsWhatTheBytesHold_data();
    void readBodyTellsWhatTheBytesHold();
    void readsFromSeveralThreadsAtOnce_data();
    void readsFromSeveralThreadsAtOnce();
    void largePagesShareAParserThatIsReleasedWhenIdle();
    void largeBuffersKeepTheirValues_data();
    void largeBuffersKeepTheirValues();
    void largeBlocksAreTakenAgainAndReleasedWhenIdle();
    void readsSingleReply_data();
    void readsSingleReply();
    void singleReplyWithNullSuccessFails();
    void keysAreComparedAsWritten_data();
    void keysAreComparedAsWritten();
    void pageNumbersAreReadExactly_data();
    void pageNumbersAreReadExactly();
    void pageNumbersAreFoundAsWritten_data();
    void pageNumbersAreFoundAsWritten();

    // --- rows and tables -----------------------------------------------
    void toDictionaryEdgeCases();
    void fastLookupAgreesWithToDictionary();
    void setColumnValue();
    void columnLookups();
    void getRowsForColumn();
    void readByNameFollowsTheNameAndTheTable();
    void textCellsReadAsStored();
    void emptyTextIsNeverNull_data();
    void emptyTextIsNeverNull();

    // --- generic mapping -------------------------------------------------
    void numberRule_data();
    void numberRule();
    void numberRuleOnQObject();
    void propertiesOfClass();
    void dictionaryFromClassLeavesNilOut();
    void classFromDictionarySkipsUnknownAndRejectsBadValues();
    void jsonConverter();
    void recordsRoundTrip();
};

// ---------------------------------------------------------------------------

void TestWireModel::writesSingleRequest_data()
{
    QTest::addColumn<SingleRequest>("request");
    QTest::addColumn<QJsonObject>("expected");

    // A default request writes only an empty Parameters list; Type, Method and Id are left out
    // while unset.
    QTest::newRow("nothing set") << SingleRequest() << json("{'Parameters': []}");

    SingleRequest login;
    login.setType(QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"));
    login.setMethod(QStringLiteral("GetToken"));
    login.setParameters({ QStringLiteral("db1"), 3306, QStringLiteral("root") });
    // The constructor-free request is filled in by setters; with no Id set, the expected JSON has
    // no Id key at all.
    QTest::newRow("no Id unless set")
        << login
        << json("{'Type': 'Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql',"
                " 'Method': 'GetToken', 'Parameters': ['db1', 3306, 'root']}");

    SingleRequest withId = login;
    withId.setId(QStringLiteral("RS-1"));
    // An empty parameter list is still written, as [], unlike an unset Type or Method.
    withId.setParameters({});
    QTest::newRow("Id when set, empty parameters")
        << withId
        << json("{'Type': 'Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql',"
                " 'Method': 'GetToken', 'Id': 'RS-1', 'Parameters': []}");

    // The ResponseColumn arguments map to Name, Header, Order, Type and Length: ("ID", "Id", 1,
    // "int", 4) is written as {'Name': 'ID', 'Header': 'Id', 'Type': 'int', 'Length': 4, 'Order':
    // 1}.
    ResponseTable table = tableOf({ ResponseColumn(QStringLiteral("ID"), QStringLiteral("Id"), 1,
                                      QStringLiteral("int"), 4) },
        { { ResponseRowColumn(1, 5) } });
    table.setName(QStringLiteral("T"));
    SingleRequest nested;
    nested.setMethod(QStringLiteral("Save"));
    nested.setTable(table); // carried, never written
    // A ResponseTable given as a parameter is written as its dictionary; the table's Name "T" does
    // not appear in the expected output, since a table's dictionary has no Name key.
    nested.setParameters({ QStringLiteral("token"), QVariant::fromValue(table) });
    QTest::newRow("result table nested in parameters")
        << nested
        << json("{'Method': 'Save', 'Parameters': ['token', {"
                "'Columns': [{'Name': 'ID', 'Header': 'Id', 'Type': 'int', 'Length': 4,"
                " 'Order': 1}],"
                "'Rows': [{'Order': 1, 'Columns': [{'Column': 1, 'Value': 5}]}]}]}");
}

void TestWireModel::writesSingleRequest()
{
    QFETCH(SingleRequest, request);
    QFETCH(QJsonObject, expected);
    // Both roads, the dictionary written by JSONConverter and the request's own ToJSON, must give
    // the same object; comparing QJsonObjects ignores key order.
    QCOMPARE(written(request.toDictionary()), expected);
    QCOMPARE(QJsonDocument::fromJson(request.ToJSON()).object(), expected);
}

void TestWireModel::writesPagedRequest_data()
{
    QTest::addColumn<MatrixRequest>("request");
    QTest::addColumn<QJsonObject>("expected");

    // Unlike SingleRequest, a default MatrixRequest writes no Parameters key, but always writes
    // PageSize and Tables.
    QTest::newRow("no tables, no parameters")
        << MatrixRequest() << json("{'PageSize': 0, 'Tables': []}");

    MatrixRequest all;
    // -1 is written unchanged; the row name reads it as "all rows".
    all.setPageSize(-1);
    all.setType(QStringLiteral("Q.Type"));
    all.setMethod(QStringLiteral("Execute"));
    all.setParameters({});
    // A default RequestTable writes PageSize 0, Page 0 and empty Filters and Sorts, and no Name.
    RequestTable bare;
    QTest::newRow("all rows, empty parameters")
        << all
        << json("{'PageSize': -1, 'Type': 'Q.Type', 'Method': 'Execute',"
                " 'Parameters': [], 'Tables': []}");

    MatrixRequest withTable;
    withTable.setPageSize(10);
    withTable.appendTable(bare);
    QTest::newRow("table without name")
        << withTable
        << json("{'PageSize': 10, 'Tables': [{'PageSize': 0, 'Page': 0, 'Filters': [],"
                " 'Sorts': []}]}");

    // A record among paged parameters is written as its dictionary rather
    // than breaking the write.
    auto *item = new WorkItemRecord;
    // The data rows hold only the raw pointer, so the test object owns the record and keeps it
    // alive until the rows have run.
    item->setParent(this);
    MatrixRequest record;
    // Stored as QObject *, so the writer sees an object pointer, not a known value type, and must
    // still write it as a dictionary.
    record.setParameters({ QStringLiteral("token"), QVariant::fromValue<QObject *>(item) });
    QTest::newRow("record among paged parameters")
        << record
        << json("{'PageSize': 0, 'Parameters': ['token', {'Title': 'Fix it', 'Id': 7}],"
                " 'Tables': []}");
}

void TestWireModel::writesPagedRequest()
{
    QFETCH(MatrixRequest, request);
    QFETCH(QJsonObject, expected);
    QCOMPARE(written(request.toDictionary()), expected);
}

void TestWireModel::writesFilters_data()
{
    QTest::addColumn<QString>("andOr");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QJsonObject>("expected");

    // The start of every filter's expected object, with no closing brace: an unset Column, Value
    // and SQL are written as null. Each row appends to it.
    const char *unset = "{'Column': null, 'Value': null, 'SQL': null";
    // Each pair is the operator's display text in the current locale and the word expected on the
    // wire.
    const QList<std::pair<QString, QString>> words = {
        { LocalizedStrings::EqualTo(), QStringLiteral("Equal To") },
        { LocalizedStrings::NotEqualTo(), QStringLiteral("Not Equal To") },
        { LocalizedStrings::GreaterThan(), QStringLiteral("Greater Than") },
        { LocalizedStrings::GreaterThanOrEqualTo(), QStringLiteral("Greater Than or Equal To") },
        { LocalizedStrings::LessThan(), QStringLiteral("Less Than") },
        { LocalizedStrings::LessThanOrEqualTo(), QStringLiteral("Less Than or Equal To") },
        { LocalizedStrings::Contains(), QStringLiteral("Contains") },
        { LocalizedStrings::NotContains(), QStringLiteral("Not Contains") },
    };
    for (const auto &[text, wire] : words) {
        // Closes the object started in unset, then adds the two keys this row expects.
        QJsonObject expected = json((QByteArray(unset) + "}").constData());
        expected.insert(QStringLiteral("Operator"), wire);
        expected.insert(QStringLiteral("AndOr"), QStringLiteral("Or"));
        QTest::newRow(qPrintable(wire)) << LocalizedStrings::Or() << text << expected;
    }
    // An empty operator text matches no display text and is left out, while AndOr still maps
    // "And".
    QTest::newRow("empty operator is left out")
        << LocalizedStrings::And() << QString("")
        << json("{'AndOr': 'And', 'Column': null, 'Value': null, 'SQL': null}");
    // The display text for None matches no operator, so no Operator key is written.
    QTest::newRow("None is not an operator")
        << LocalizedStrings::And() << LocalizedStrings::None()
        << json("{'AndOr': 'And', 'Column': null, 'Value': null, 'SQL': null}");
    QTest::newRow("unset and/or and operator")
        << QString() << QString() << json("{'Column': null, 'Value': null, 'SQL': null}");
    // Mapping goes from display text to wire word only, with exact matching: lower-case "and" and
    // "contains" match nothing, so neither key is written.
    QTest::newRow("wire words are not display texts in reverse")
        << QStringLiteral("and") << QStringLiteral("contains")
        << json("{'Column': null, 'Value': null, 'SQL': null}");
}

void TestWireModel::writesFilters()
{
    QFETCH(QString, andOr);
    QFETCH(QString, op);
    QFETCH(QJsonObject, expected);
    Filter filter;
    filter.setAndOr(andOr);
    filter.setOperator(op);
    // The header is set on every filter, but no expected object contains Header: it never reaches
    // the wire.
    filter.setHeader(QStringLiteral("Never sent"));
    RequestTable table;
    table.setFilters({ filter });
    const QJsonObject wire = written(table.toDictionary());
    // Read through the table's dictionary, so the filter must also be written correctly when
    // nested in a RequestTable.
    QCOMPARE(wire.value(QStringLiteral("Filters")).toArray().first().toObject(), expected);

    // Set texts travel as they are, empty ones as empty texts.
    filter.setColumn(QStringLiteral("NAME"));
    // An empty Value is written as "", not null; only unset texts become null.
    filter.setValue(QString(""));
    filter.setSQL(QStringLiteral("x"));
    QJsonObject withTexts = expected;
    withTexts.insert(QStringLiteral("Column"), QStringLiteral("NAME"));
    withTexts.insert(QStringLiteral("Value"), QString(""));
    withTexts.insert(QStringLiteral("SQL"), QStringLiteral("x"));
    QCOMPARE(written(filter.toDictionary()), withTexts);
}

void TestWireModel::filterTranslationFollowsTheTextTable()
{
    GermanTexts german;
    // While installed, LocalizedStrings returns the German texts, so filters must be matched
    // against "Und" and "Enthält" instead of the English ones.
    QCoreApplication::installTranslator(&german);
    Filter filter;
    filter.setAndOr(QStringLiteral("Und"));
    filter.setOperator(QStringLiteral("Enthält"));
    const QJsonObject wire = written(filter.toDictionary());
    // With the translator in place, "And" and "Not Equal To" are no longer display texts, so both
    // keys are expected to be missing.
    Filter english;
    english.setAndOr(QStringLiteral("And"));
    english.setOperator(QStringLiteral("Not Equal To")); // shown as "Ungleich" now
    const QJsonObject untranslated = written(english.toDictionary());
    // Removed before any QCOMPARE, since a failing compare returns early and would otherwise leave
    // German texts installed for every later test.
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(wire.value(QStringLiteral("AndOr")).toString(), QStringLiteral("And"));
    QCOMPARE(wire.value(QStringLiteral("Operator")).toString(), QStringLiteral("Contains"));
    QVERIFY(!untranslated.contains(QStringLiteral("AndOr")));
    QVERIFY(!untranslated.contains(QStringLiteral("Operator")));
}

void TestWireModel::writesCompletePagedRequest()
{
    Filter filter;
    filter.setAndOr(LocalizedStrings::And());
    filter.setHeader(QStringLiteral("Database"));
    filter.setColumn(QStringLiteral("SCHEMA_NAME"));
    filter.setOperator(LocalizedStrings::Contains());
    filter.setValue(QStringLiteral("sales"));
    filter.setSQL(QStringLiteral("And Database Contains sales"));
    // Sort(column, ascending, header); the expected Sorts entry has Column and Ascending only, so
    // a sort's header is not sent within a request table.
    Sort sort(QStringLiteral("SCHEMA_NAME"), true, QStringLiteral("Database"));

    RequestTable table;
    table.setName(QStringLiteral("Table0"));
    table.setPageSize(25);
    table.setPage(2);
    table.setFilters({ filter });
    table.setSorts({ sort });

    MatrixRequest request;
    request.setPageSize(25);
    request.setType(QStringLiteral("Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql"));
    request.setMethod(QStringLiteral("GetDatabases"));
    request.setParameters({ QStringLiteral("APP-TOKEN"), QStringLiteral("db1") });
    request.setId(QStringLiteral("b7c1"));
    request.setTables({ table });

    const QJsonObject expected
        = json("{'PageSize': 25,"
               " 'Type': 'Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql',"
               " 'Method': 'GetDatabases',"
               " 'Parameters': ['APP-TOKEN', 'db1'],"
               " 'Id': 'b7c1',"
               " 'Tables': [{'Name': 'Table0', 'PageSize': 25, 'Page': 2,"
               "   'Filters': [{'AndOr': 'And', 'Column': 'SCHEMA_NAME', 'Operator': 'Contains',"
               "                'Value': 'sales', 'SQL': 'And Database Contains sales'}],"
               "   'Sorts': [{'Column': 'SCHEMA_NAME', 'Ascending': true}]}]}");
    // Only the ToJSON road is checked here; the member order in the expected text does not matter,
    // because QJsonObject comparison ignores it.
    QCOMPARE(QJsonDocument::fromJson(request.ToJSON()).object(), expected);
}

void TestWireModel::writesResultTableBack()
{
    // A column with only Order and Hide set is written as {'Length': 0, 'Order': 2}: null texts
    // are left out, Length is always written, and Hide never is.
    ResponseColumn bare;
    bare.setOrder(2);
    bare.setHide(QStringLiteral("Y"));
    ResponseTable table = tableOf({ ResponseColumn(QStringLiteral("NAME"), QStringLiteral("Name"),
                                        1, QStringLiteral("varchar"), 64),
                                      bare },
        { { ResponseRowColumn(1, QStringLiteral("a")), ResponseRowColumn(2, QVariant()) }, {} });
    table.setName(QStringLiteral("Table0"));
    // CurrentPage and TotalPages are set but are not in the expected dictionary: a table written
    // back carries only Columns and Rows.
    table.setCurrentPage(3);
    table.setTotalPages(9);

    const QJsonObject expected
        = json("{'Columns': [{'Name': 'NAME', 'Header': 'Name', 'Type': 'varchar', 'Length': 64,"
               "              'Order': 1},"
               "             {'Length': 0, 'Order': 2}],"
               " 'Rows': [{'Order': 1, 'Columns': [{'Column': 1, 'Value': 'a'}, {'Column': 2}]},"
               "          {'Order': 2, 'Columns': []}]}");
    QCOMPARE(written(table.toDictionary()), expected);
    // A ResponseTable held in a QVariant must be recognised as a value that has a dictionary form,
    // which lets it be written when nested among parameters.
    QVERIFY(RunTime::answersToDictionary(QVariant::fromValue(table)));
}

void TestWireModel::toJsonIsPrettyPrinted()
{
    SingleRequest request;
    request.setMethod(QStringLiteral("M"));
    const QByteArray text = request.ToJSON();
    // The indented format puts members on separate lines.
    QVERIFY(text.contains('\n'));
    // A byte comparison, not an object one: spacing, indentation and key order must be exactly
    // what QJsonDocument::toJson writes.
    QCOMPARE(text, QJsonDocument(json("{'Method': 'M', 'Parameters': []}")).toJson());
}

// ---------------------------------------------------------------------------

static const char *completeReply
    = "{'Success': true, 'Message': '', 'Id': 'b7c1',"
      " 'Tables': [{'Name': 'Table0', 'CurrentPage': 2, 'TotalPages': 5,"
      "   'Columns': [{'Name': 'SCHEMA_NAME', 'Header': 'Database', 'Type': 'varchar',"
      "                'Order': 1, 'Length': 64, 'Hide': 'N'},"
      "               {'Name': 'SIZE', 'Header': 'Size', 'Type': 'bigint', 'Order': 2,"
      "                'Length': 8, 'Hide': 'N'},"
      "               {'Name': 'QDGUDPIMAGE', 'Header': '', 'Type': 'varchar', 'Order': 3,"
      "                'Length': 10, 'Hide': 'Y'}],"
      "   'Rows': [{'Order': 26, 'Columns': [{'Column': 1, 'Value': 'sales'},"
      "                                      {'Column': 2, 'Value': 1048576},"
      "                                      {'Column': 3, 'Value': 'db.png'}]},"
      "            {'Order': 27, 'Columns': [{'Column': 1, 'Value': 'hr'},"
      "                                      {'Column': 2, 'Value': 2.5}]}]}]}";

void TestWireModel::readsCompletePagedReply()
{
    MatrixResponse response;
    // jsonBytes sorts the members, so Columns comes before Rows and Message before Success in the
    // bytes read.
    response.FromJSON(jsonBytes(completeReply));
    QVERIFY(response.Success());
    QCOMPARE(response.Message(), QString(""));
    QCOMPARE(response.Id(), QStringLiteral("b7c1"));
    QCOMPARE(response.Tables().size(), 1);

    const ResponseTable &table = response.Tables().first();
    QCOMPARE(table.Name(), QStringLiteral("Table0"));
    // Page numbers are unsigned, hence the u suffix in the compares.
    QCOMPARE(table.CurrentPage(), 2u);
    QCOMPARE(table.TotalPages(), 5u);
    QCOMPARE(table.columnCount(), 3);
    const ResponseColumn &image = table.Columns().at(2);
    QCOMPARE(image.Name(), QStringLiteral("QDGUDPIMAGE"));
    QCOMPARE(image.Order(), 3u);
    QCOMPARE(image.Length(), 10u);
    // The third column has Hide 'Y'; both isHidden and isTechnical are expected to be true for it,
    // and isHidden false for the first column with Hide 'N'.
    QVERIFY(image.isHidden());
    QVERIFY(image.isTechnical());
    QVERIFY(!table.Columns().at(0).isHidden());

    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.Rows().at(0).Order(), 26u);
    QCOMPARE(table.value(0, QStringLiteral("SCHEMA_NAME")), QVariant(QStringLiteral("sales")));
    // A text read from the store is a value like any other, never a null one.
    QVERIFY(!table.value(0, QStringLiteral("SCHEMA_NAME")).isNull());
    QVERIFY(!table.value(0, 0).isNull());
    QCOMPARE(table.value(0, QStringLiteral("SIZE")).toLongLong(), 1048576);
    // Read by position: row 1, column index 1, is SIZE, whose value 2.5 stays a double.
    QCOMPARE(table.value(1, 1).toDouble(), 2.5);
    // Row 1 ("hr") has no cell for column 3, so the read gives an invalid QVariant, not an empty
    // string.
    QVERIFY(!table.value(1, QStringLiteral("QDGUDPIMAGE")).isValid());
    const QVariantMap first = table.rowDictionary(0);
    // A hidden column still appears in the row dictionary when its row has a cell for it.
    QCOMPARE(first.value(QStringLiteral("QDGUDPIMAGE")).toString(), QStringLiteral("db.png"));
    // Row 1 has cells for columns 1 and 2 only, so its dictionary has two keys, in QVariantMap's
    // sorted order.
    QCOMPARE(table.Rows().at(1).ToDictionary(table.Columns()).keys(),
        QStringList({ QStringLiteral("SCHEMA_NAME"), QStringLiteral("SIZE") }));

    // The same reply handed over as a dictionary reads the same.
    MatrixResponse fromMap;
    // The same reply given as a QVariantMap must produce the same table, compared through both
    // tables' written dictionaries.
    fromMap.FromDictionary(json(completeReply).toVariantMap());
    QCOMPARE(written(fromMap.Tables().first().toDictionary()), written(table.toDictionary()));
    MatrixResponse fromVariant;
    // A QVariant holding the QJsonObject is a third road in; only row 1's dictionary is compared.
    fromVariant.FromVariant(QVariant(json(completeReply)));
    QCOMPARE(fromVariant.Tables().first().rowDictionary(1), table.rowDictionary(1));
}

void TestWireModel::readsNullsAsNoValue()
{
    MatrixResponse response;
    // Success 1 counts as true, top-level Rows is not read for a paged reply, an unknown Extra
    // member of a table is accepted, and a column with Order 0 matches cells with Column 0.
    response.FromJSON(
        jsonBytes("{'Success': 1, 'Message': null, 'Id': null, 'Rows': ['ignored'],"
                  " 'Tables': [{'Name': null, 'CurrentPage': 1, 'TotalPages': 1, 'Extra': 1,"
                  "   'Columns': [{'Name': 'A', 'Header': null, 'Order': 0}],"
                  "   'Rows': [{'Order': 1, 'Columns': [{'Column': 0, 'Value': null}]},"
                  "            {'Order': 2, 'Columns': [{'Column': 0}]},"
                  "            {'Order': 3}]}]}"));
    QVERIFY(response.Success());
    // A JSON null reads as a null QString, unlike an empty text, which the complete reply reads as
    // "".
    QVERIFY(response.Message().isNull());
    QVERIFY(response.Id().isNull());
    QVERIFY(response.Rows().isEmpty());
    const ResponseTable &table = response.Tables().first();
    QVERIFY(table.Name().isNull());
    QVERIFY(table.Columns().first().Header().isNull());
    // A null Value and a missing Value both leave the cell without a value.
    QVERIFY(!table.Rows().at(0).Columns().first().hasValue());
    QVERIFY(!table.Rows().at(1).Columns().first().hasValue());
    // A row with no Columns member reads as a row with no cells, not a failure.
    QVERIFY(table.Rows().at(2).Columns().isEmpty());
    for (int row = 0; row < 3; ++row) {
        QVERIFY(!table.value(row, QStringLiteral("A")).isValid());
        // Cells with no value are left out of the dictionary, so every row's dictionary is empty.
        QVERIFY(table.rowDictionary(row).isEmpty());
    }
}

void TestWireModel::readingFailures_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reasonPart");

    // Wraps a table body in a reply with Success true; the body goes through jsonBytes, so it must
    // be valid JSON and its members come out sorted.
    auto table = [](const char *body) {
        return jsonBytes((QByteArray("{'Success': true, 'Tables': [") + body + "]}").constData());
    };
    QTest::newRow("no CurrentPage") << table("{'TotalPages': 1}") << "\"CurrentPage\"";
    QTest::newRow("no TotalPages") << table("{'CurrentPage': 1}") << "\"TotalPages\"";
    QTest::newRow("null CurrentPage")
        << table("{'CurrentPage': null, 'TotalPages': 1}") << "\"CurrentPage\" is null";
    // Rows, columns, cells and tables are counted from 1 in reasons: the first row is "row 1".
    QTest::newRow("row without Order")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Columns': []}]}")
        << "row 1 has no \"Order\"";
    QTest::newRow("null row Order")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': null}]}")
        << "\"Order\" is null";
    QTest::newRow("null column Order") << table(
        "{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Name': 'A',"
        " 'Order': null}]}") << "column 1: \"Order\" is null";
    QTest::newRow("null column Length")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Length': null}]}")
        << "\"Length\" is null";
    QTest::newRow("null cell Column")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns':"
                 " [{'Column': 0, 'Value': 1}, {'Column': null, 'Value': 2}]}]}")
        << "cell 2: \"Column\" is null";
    // Unlike a table, which accepts unknown members, a column with an unknown key fails and the
    // key is named.
    QTest::newRow("unknown column key") << table(
        "{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Name': 'A',"
        " 'Width': 10}]}") << "unknown key \"Width\"";
    QTest::newRow("unknown cell key")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns':"
                 " [{'Column': 0, 'Text': 'x'}]}]}")
        << "unknown key \"Text\"";
    // A text in a number's place is refused, not converted, even when it holds digits.
    QTest::newRow("text as a number")
        << table("{'CurrentPage': '2', 'TotalPages': 1}") << "\"CurrentPage\" is not a number";
    QTest::newRow("rows not a list")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': {}}") << "\"Rows\" is not a list";
    QTest::newRow("cell not an object")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns': [3]}]}")
        << "cell 1 is not an object";
    // The first table reads and the second lacks TotalPages; the reason names which table.
    QTest::newRow("second table fails")
        << table("{'CurrentPage': 1, 'TotalPages': 1}, {'CurrentPage': 1}") << "table 2";
    // A null Success fails the whole read, while a missing one reads as false.
    QTest::newRow("null Success") << jsonBytes("{'Success': null}") << "\"Success\" is null";
    QTest::newRow("list as Success")
        << jsonBytes("{'Success': [true]}") << "\"Success\" is not a boolean";
    QTest::newRow("object as Message")
        << jsonBytes("{'Message': {'text': 'x'}}") << "the reply: \"Message\" is not a text";
    QTest::newRow("tables not a list")
        << jsonBytes("{'Tables': 'T'}") << "\"Tables\" is not a list";
    // A list in the place of a table; the reason counts from 1 and names the table.
    QTest::newRow("table not an object") << table("[]") << "table 1 is not an object";
    QTest::newRow("column not an object")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{}, null]}")
        << "table 1, column 2 is not an object";
    QTest::newRow("list as column Name")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Name': []}]}")
        << "column 1: \"Name\" is not a text";
    QTest::newRow("row not an object")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1}, 2]}")
        << "table 1, row 2 is not an object";
    QTest::newRow("text as cell Column")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns':"
                 " [{'Column': '1', 'Value': 2}]}]}")
        << "table 1, row 1, cell 1: \"Column\" is not a number";
    QTest::newRow("cells not a list")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns': 3}]}")
        << "row 1: \"Columns\" is not a list";
    // Several faults: the first in reading order is named, wherever it stands
    // in the text.
    QTest::newRow("page checked before rows")
        << table("{'Rows': [{'Columns': []}], 'TotalPages': 1}") << "has no \"CurrentPage\"";
    // Zed is unknown, Length is null and Order is a list. jsonBytes writes them as Length, Order,
    // Zed, yet the reason names Order: the fields are checked in a fixed order, not in text order.
    QTest::newRow("column fields in their order") << table(
        "{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Zed': 1, 'Length': null,"
        " 'Order': []}]}") << "column 1: \"Order\" is not a number";
    // Two unknown keys, Width and Zed: the one that sorts first, Width, is named, whatever the
    // position of each in the text.
    QTest::newRow("least unknown key named") << table(
        "{'CurrentPage': 1, 'TotalPages': 1, 'Columns': [{'Zed': 1, 'Name': 'A',"
        " 'Width': 2}]}") << "unknown key \"Width\"";
    // The key is given with a JSON escape, and the reason shows the key after unescaping, not the
    // escape sequence.
    QTest::newRow("escaped unknown key")
        << table("{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1, 'Columns':"
                 " [{'Column': 0, 'Val\\u00fce': 1}]}]}")
        << "unknown key \"Val\u00fce\"";
}

void TestWireModel::readingFailures()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, reasonPart);

    MatrixResponse response;
    // Loaded with a good reply first, so the end of the test can show that a failed read leaves
    // the earlier content in place.
    response.FromJSON(jsonBytes(completeReply));
    try {
        response.FromJSON(reply);
        // Reached only when no exception was thrown.
        QFAIL("the reply was read");
    } catch (const Exception &e) {
        // Failures of a paged read carry MatrixResponse's own exception name; the single reply's
        // failures carry RunTime's mapping name instead.
        QCOMPARE(e.name(), QString::fromLatin1(MatrixResponse::ReadExceptionName));
        QVERIFY2(e.reason().contains(reasonPart), qPrintable(e.reason()));
        // Every reason starts with the same fixed opening text, followed by where the fault is.
        QVERIFY(e.reason().startsWith(QStringLiteral("The bridge reply cannot be read")));
    }
    // Nothing of the failed reply is kept.
    QCOMPARE(response.Id(), QStringLiteral("b7c1"));
    QCOMPARE(response.Tables().size(), 1);
    QCOMPARE(response.Tables().first().rowCount(), 2);
}

void TestWireModel::readsDataThatIsNotJsonAsEmptyReply()
{
    for (const QByteArray &data :
        { QByteArray(), QByteArray(" "), QByteArray("{broken"), QByteArray("[1, 2]") }) {
        MatrixResponse response;
        response.FromJSON(data);
        QVERIFY(!response.Success());
        QVERIFY(response.Tables().isEmpty());
        QVERIFY(response.Message().isNull());
    }
    MatrixResponse response;
    // An invalid QVariant reads as an unsuccessful reply, not a failure.
    response.FromVariant(QVariant());
    QVERIFY(!response.Success());

    // The transport tells a body that does not parse from a reply.
    MatrixResponse kept;
    kept.FromJSON(jsonBytes(completeReply));
    // Cut-off text is not JSON: tryFromJSON returns false and, as the next compare shows, keeps
    // the tables read before.
    QVERIFY(!kept.tryFromJSON(QByteArray("{\"Success\": true,")));
    // A byte that no valid UTF-8 text contains makes the body not JSON as well.
    QVERIFY(!kept.tryFromJSON(QByteArray("{\"a\": \"\xff\"}")));
    QCOMPARE(kept.Tables().size(), 1);
    // An array is valid JSON, so tryFromJSON returns true and the receiver becomes an empty reply;
    // false is kept for bytes that do not parse at all.
    QVERIFY(kept.tryFromJSON(QByteArray("[]")));
    QVERIFY(kept.Tables().isEmpty());
}

// Everything a reply reading yields, with value types and nil-ness spelled out.
static QString describe(const MatrixResponse &response)
{
    auto text = [](const QString &t) {
        // Tells null from empty: a null text shows as <nil>, an empty one as "".
        return t.isNull() ? QStringLiteral("<nil>") : QLatin1Char('"') + t + QLatin1Char('"');
    };
    auto value = [](const QVariant &v) {
        if (!v.isValid())
            return QStringLiteral("<nil>");
        // Doubles are printed with 17 significant digits, enough to tell any two distinct doubles
        // apart; the type name is added, so a double 2 and an integer 2 do not describe alike.
        const QString shown = v.metaType().id() == QMetaType::Double
            ? QString::number(v.toDouble(), 'g', 17)
            : v.toString();
        return QStringLiteral("%1(%2)").arg(QLatin1StringView(v.typeName()), shown);
    };
    QStringList out;
    out << QStringLiteral("Success %1 Message %2 Id %3")
               .arg(response.Success())
               .arg(text(response.Message()), text(response.Id()));
    for (const ResponseTable &table : response.Tables()) {
        out << QStringLiteral("Table %1 %2/%3")
                   .arg(text(table.Name()))
                   .arg(table.CurrentPage())
                   .arg(table.TotalPages());
        // Order and Length are printed with the texts, so a misread number in a column shows up,
        // not only in cells.
        for (const ResponseColumn &c : table.Columns())
            out << QStringLiteral(" Column %1 %2 %3 %4 %5 %6")
                       .arg(text(c.Name()), text(c.Header()), text(c.Type()))
                       .arg(c.Order())
                       .arg(c.Length())
                       .arg(text(c.Hide()));
        for (int r = 0; r < table.rowCount(); ++r) {
            const ResponseRow &row = table.Rows().at(r);
            QStringList cells;
            for (const ResponseRowColumn &cell : row.Columns())
                cells << QStringLiteral("%1=%2").arg(cell.Column()).arg(value(cell.Value()));
            QStringList named;
            // For every column, the value is also read through table.value by name, so the readers
            // must agree on name lookups, repeated names included, and not only on stored cells.
            for (const ResponseColumn &c : table.Columns())
                named << value(table.value(r, c.Name()));
            out << QStringLiteral(" Row %1 [%2] {%3}")
                       .arg(row.Order())
                       .arg(cells.join(u' '), named.join(u' '));
        }
    }
    return out.join(u'\n');
}

void TestWireModel::fastReaderAgreesWithDocumentReader_data()
{
    QTest::addColumn<QByteArray>("reply");
    // Whether MatrixReplyParser::parse takes the bytes itself; false rows are ones it hands over
    // to QJsonDocument, and both must still give the same description.
    QTest::addColumn<bool>("readInOnePass");

    QTest::newRow("complete reply, pretty") << jsonBytes(completeReply) << true;
    QTest::newRow("complete reply, compact")
        << QJsonDocument(json(completeReply)).toJson(QJsonDocument::Compact) << true;
    // Builds a reply through raw, so member order and repeats survive. Column name A is used at
    // Order 0 and Order 4, so cells numbered 0 and 4 both belong to the name A.
    auto reply = [](const char *rows, const char *extra = "") {
        return raw((QByteArray("{'Success': false, 'Message': null, 'Tables': [{"
                               "'CurrentPage': 1, 'TotalPages': 1, ")
            + extra
            + "'Columns': [{'Name': 'A', 'Order': 0}, {'Name': 'B', 'Order': 1},"
              " {'Name': 'A', 'Order': 4}], 'Rows': ["
            + rows + "]}]}")
                       .constData());
    };
    QTest::newRow("escapes") << reply(
        "{'Order': 1, 'Columns': ["
        "{'Column': 0, 'Value': 'q\\'b\\\\s\\/f\\b\\f\\n\\r\\t'},"
        "{'Column': 1, 'Value': '\\u00e9\\u4e2d\\ud83d\\ude00 end'}]}")
                             << true;
    QTest::newRow("raw UTF-8") << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': "
                                        "'Gr\xc3\xbc\xc3\x9f\xe4\xb8\xad\xf0\x9f\x98\x80'}]}")
                               << true;
    // Integers, decimals, exponent forms, -0.0, very large and very small magnitudes, and numbers
    // beyond the 64-bit signed range. Row 1 gives column 0 twice, so the later 123456789012345678
    // is what a read of A returns.
    QTest::newRow("numbers") << reply(
        "{'Order': 1, 'Columns': [{'Column': 0, 'Value': 0},"
        " {'Column': 1, 'Value': -5}, {'Column': 0, 'Value': 123456789012345678}]},"
        "{'Order': 2, 'Columns': [{'Column': 0, 'Value': 1.5},"
        " {'Column': 1, 'Value': -2.5e3}, {'Column': 4, 'Value': 1E2}]},"
        "{'Order': 3, 'Columns': [{'Column': 0, 'Value': 0.1},"
        " {'Column': 1, 'Value': 1e-7}]},"
        "{'Order': 4, 'Columns': [{'Column': 0, 'Value': 1.0},"
        " {'Column': 1, 'Value': -0.0}, {'Column': 4, 'Value': 1e300}]},"
        "{'Order': 5, 'Columns': [{'Column': 0, 'Value': 9.3e18},"
        " {'Column': 1, 'Value': -9.2e18}, {'Column': 4, 'Value': 4.5e15}]}")
                             << true;
    // true, false and null values, a cell without Column, an empty cell object, and a row without
    // Columns.
    QTest::newRow("literals and missing members") << reply(
        "{'Order': 1, 'Columns': [{'Column': 0, 'Value': true},"
        " {'Column': 1, 'Value': false}, {'Column': 4, 'Value': null}]},"
        "{'Order': 2, 'Columns': [{'Value': 'no column'}, {'Column': 1}, {}]},"
        "{'Order': 3}") << true;
    // Unknown members at the table and row level, with nested lists and objects inside, must be
    // passed over without changing anything read.
    QTest::newRow("unknown members skipped") << reply(
        "{'Order': 1, 'Extra': {'a': [1, {'b': null}], 'c': '\\u0041'},"
        " 'Columns': [{'Column': 4, 'Value': 'x'}, {'Column': 0, 'Value': 'y'}]}",
        "'Skip': [[], {}, -0.5e+3, 's'], ") << true;
    // Rows come before Columns in the text, so a reader cannot depend on knowing the columns
    // first. A top-level Rows is not read, and Id '' stays an empty, non-null text.
    QTest::newRow("rows before columns")
        << raw("{'Tables': [{'Rows': [{'Order': 9, 'Columns': [{'Column': 2, 'Value': 1}]}],"
               " 'CurrentPage': 3, 'TotalPages': 4, 'Columns': [{'Order': 2, 'Name': 'Z',"
               " 'Header': null, 'Type': 'int', 'Length': 4, 'Hide': 'N'}]}],"
               " 'Success': true, 'Rows': ['top-level rows are not read'], 'Id': ''}")
        << true;
    // Members in a different order at every level, a null Columns in a row, and Success given as
    // the text 'yes'.
    QTest::newRow("members in another order")
        << raw("{'Tables': [{'Rows': [{'Columns': [{'Value': 'v', 'Column': 1}, {'Value': 2}],"
               " 'Order': 2}, {'Columns': null, 'Order': 3}], 'TotalPages': 1,"
               " 'Columns': [{'Order': 1, 'Hide': 'Y', 'Name': 'A'}], 'CurrentPage': 1,"
               " 'Name': 'T'}], 'Id': 'x', 'Message': 'm', 'Success': 'yes'}")
        << true;
    QTest::newRow("no tables") << raw("{'Success': true, 'Tables': []}") << true;
    QTest::newRow("empty object") << raw(" {} ") << true;
    // A 19-digit integer beyond the signed 64-bit range, and -0 written as an integer.
    QTest::newRow("number past 18 digits") << reply(
        "{'Order': 1, 'Columns': [{'Column': 0, 'Value': 9999999999999999999},"
        " {'Column': 1, 'Value': -0}]}") << true;
    // 2^63 - 1, -2^63, 2^63, and 2^64 - 1 both as a row Order and as a value; every road must give
    // QJsonDocument's types and values for them.
    QTest::newRow("integers at the 64-bit limits") << reply(
        "{'Order': 1, 'Columns': [{'Column': 0, 'Value': 9223372036854775807},"
        " {'Column': 1, 'Value': -9223372036854775808},"
        " {'Column': 4, 'Value': 9223372036854775808}]},"
        "{'Order': 18446744073709551615, 'Columns': [{'Column': 0, 'Value': 18446744073709551615},"
        " {'Column': 1, 'Value': -9.223372036854775808e18}]}")
                                                   << true;
    // The installed simdjson's one-pass reader misreads these; every road
    // must give what QJsonDocument gives.
    QTest::newRow("20 or more digits after 0.")
        << QByteArray(R"({"Success":true,"Id":0.1234567890123456789012})") << true;
    // Over 20 digits after "0." in cell values, including one with an exponent.
    QTest::newRow("20 digits after 0. in cells")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': 0.99999999999999999999},"
                 " {'Column': 1, 'Value': -0.01234567890123456789012},"
                 " {'Column': 4, 'Value': 0.1234567890123456789012e2}]}")
        << true;
    // A number or a text in Success's place; all roads must interpret them alike.
    QTest::newRow("success as number") << raw("{'Success': 1}") << true;
    QTest::newRow("success as zero") << raw("{'Success': 0.0, 'Message': 'm'}") << true;
    QTest::newRow("success as text") << raw("{'Success': ' yes', 'Id': 7}") << true;
    QTest::newRow("success as signed text") << raw("{'Success': '-1'}") << true;
    // Cell values that are a list and an object; the object repeats the key k.
    QTest::newRow("nested cell value")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': [1, 'a', null, 2.0, 1e300]},"
                 " {'Column': 1, 'Value': {'k': 2, 'k': {'n': null}, 'a': [true]}}]}")
        << true;
    // A fractional row Order is read, not refused, and all roads must agree on the result.
    QTest::newRow("fractional order") << reply("{'Order': 1.7, 'Columns': []}") << true;
    // Booleans, fractions, negatives and exponents in the places of texts and whole numbers. The
    // test expects every road to read these without failing, and to agree.
    QTest::newRow("numbers in other forms")
        << raw("{'Tables': [{'CurrentPage': 10, 'TotalPages': true, 'Columns': [{'Name': 5,"
               " 'Header': 2.5, 'Type': false, 'Order': 2.0, 'Length': -3, 'Hide': 1e2}],"
               " 'Rows': [{'Order': -2.5, 'Columns': [{'Column': 2E0, 'Value': -1.5e-3},"
               " {'Column': false, 'Value': 1e-310}]}]}]}")
        << true;
    // Cell column numbers that are negative, 2^63, 1.0 and true.
    QTest::newRow("cells numbered otherwise") << reply(
        "{'Order': 1, 'Columns': [{'Column': -1, 'Value': 'negative'},"
        " {'Column': 9223372036854775808, 'Value': 'unsigned'}, {'Column': 1.0, 'Value': 2},"
        " {'Column': true, 'Value': 3}]}") << true;
    // A key written with an escape must be recognised as Success itself.
    QTest::newRow("escaped key") << raw("{'Succ\\u0065ss': true}") << true;
    // A repeated top-level key: every road must settle on the same one.
    QTest::newRow("duplicate key") << raw("{'Id': 'a', 'Id': 'b'}") << true;
    // The first CurrentPage and Column are null, which would fail a read. The test expects the
    // read to succeed, so the later member replaces the earlier one. The same happens with Rows 5
    // followed by a list.
    QTest::newRow("repeated keys in tables, columns and cells")
        << raw("{'Tables': [{'CurrentPage': null, 'CurrentPage': 2, 'TotalPages': 3, 'Rows': 5,"
               " 'Rows': [{'Order': 1, 'Columns': [{'Column': null, 'Column': 4, 'Value': 1,"
               " 'Value': 'last'}]}], 'Columns': [{'Name': 'X', 'Order': 1, 'Order': 4}]}]}")
        << true;
    QTest::newRow("NUL, noncharacters and byte order mark") << QByteArray("\xEF\xBB\xBF")
            + reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': 'a\\u0000b'},"
                    " {'Column': 1, 'Value': '\xEF\xBF\xBE\xEF\xB7\x90\\uFFFF'}]}")
                                                            << true;
    // Left to QJsonDocument, which takes a few texts that simdjson refuses;
    // the results must still be the same.
    QTest::newRow("lone surrogate")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': '\\ud800x'}]}") << false;
    QTest::newRow("lone low surrogate")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': '\\udc00'}]}") << false;
    QTest::newRow("raw control character")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': 'a\tb\x01'}]}") << false;
    QTest::newRow("number cut after the point")
        << reply("{'Order': 1., 'Columns': [{'Column': 0, 'Value': .5}]}") << false;
    QTest::newRow("integer past 64 bits")
        << reply("{'Order': 1, 'Columns': [{'Column': 0, 'Value': 18446744073709551616}]}")
        << false;
    // A top-level array is not a reply; QJsonDocument's object() is empty, so both roads give an
    // empty reply.
    QTest::newRow("top level array") << raw("[1]") << false;
    QTest::newRow("white space everywhere") << QByteArray(
        "\r\n{ \"Success\"\t:\ttrue ,\n\"Tables\" : [ { \"CurrentPage\" : 1 ,"
        " \"TotalPages\" :\r\n2, \"Columns\": [ { \"Name\" : \"A\" , \"Order\" : 1 } ] ,"
        " \"Rows\" : [ { \"Order\" : 1 , \"Columns\" : [ { \"Column\" : 1 ,"
        " \"Value\" : \"x \" } , {\"Column\"\n:\n1\n,\n\"Value\"\n:\n-2.5e1\n} ,"
        "{\"Column\":1,\"Value\":true } ] } ] } ] }\n\t ")
                                            << true;
    // Escapes in Message, Id, table and column names, a header and unknown keys, not only in cell
    // values.
    QTest::newRow("escaped texts outside the cells")
        << raw("{'Message': 'line\\nnext \\'q\\'', 'Id': '\\u0041\\u00e9', 'Sk\\u0069p': 1,"
               " 'Tables': [{'Name': 'T\\t1', 'CurrentPage': 1, 'TotalPages': 1, 'Columns':"
               " [{'Name': 'N\\u00e4me', 'Header': '\\/h', 'Order': 1}], 'Rows': [{'Order': 1,"
               " 'Columns': [{'Column': 1, 'Value': 'a\\\\b'}], 'O\\u0074her': ['\\u00ff']}]}]}")
        << true;
    // Texts longer than 64 bytes with escapes and multi-byte characters in them.
    QTest::newRow("long escaped and wide texts") << reply(
        "{'Order': 1, 'Columns': [{'Column': 0, 'Value': 'first line of a longer text that"
        " runs past sixty-four bytes\\nsecond line of it, with a \\'quote\\' and a tab\\t"
        " and \\u00e9 and \\ud83d\\ude00 too'}, {'Column': 1, 'Value':"
        " '\xc3\xa4\xc3\xb6 a wide text, also longer than the sixty-four bytes of a"
        " block \\\\ with a backslash'}]}") << true;
    QTest::newRow("deeply nested member passed over") << [] {
        // Fifty lists and fifty objects, alternating, opened in order and closed in reverse. i = 0
        // opens "[" and closes last with "]", and i = 99 opens "{\"k\": " and closes first with
        // "}", so the text is balanced.
        QByteArray deep;
        for (int i = 0; i < 100; ++i)
            deep += i % 2 ? "{\"k\": " : "[";
        deep += "0";
        for (int i = 99; i >= 0; --i)
            deep += i % 2 ? "}" : "]";
        return QByteArray("{\"Deep\": ") + deep + ", \"Success\": true}";
    }() << true;
}

// Text that is not JSON, wherever it stands, is refused by every road,
// never read in part.
void TestWireModel::textThatIsNotJsonIsRefusedWherever_data()
{
    QTest::addColumn<QByteArray>("reply");

    const char *const tokens[] = { "01", "01.5", "-00e1", "-", "+1", "1e", "1e+", "--1", "0x1",
        "tru", "truex", "nul", "nulll", "falsee", "1 2", "'a' 'b'", "'\\u12'", "Infinity", "NaN",
        "[1,]", "[1 2]", "{'a':1,}", "{'a'}", "{1:2}", "{'a' 1}", "]" };
    for (const char *token : tokens) {
        const QByteArray value = raw(token);
        // The bad token as a cell value, where a reader must parse it.
        QTest::newRow(qPrintable(QStringLiteral("cell value %1").arg(token)))
            << "{\"Tables\": [{\"CurrentPage\": 1, \"TotalPages\": 1, \"Rows\": [{\"Order\": 1,"
               " \"Columns\": [{\"Column\": 1, \"Value\": "
                + value + "}]}]}]}";
        // The same token inside a member that is not read, so a reader cannot skip it unchecked.
        QTest::newRow(qPrintable(QStringLiteral("member passed over %1").arg(token)))
            << "{\"Success\": true, \"Other\": [" + value + "], \"Id\": \"x\"}";
    }
    // Text after a complete object, a second object, an extra brace, an unterminated text and a
    // missing value.
    QTest::newRow("after the reply") << QByteArray("{\"Success\": true} x");
    QTest::newRow("a second reply") << QByteArray("{\"Success\": true}{}");
    QTest::newRow("brace too many") << QByteArray("{\"Success\": true}}");
    QTest::newRow("unclosed text") << QByteArray("{\"Success\": \"yes}");
    QTest::newRow("cell cut short") << QByteArray(
        "{\"Tables\": [{\"CurrentPage\": 1, \"TotalPages\": 1, \"Rows\": [{\"Order\": 1,"
        " \"Columns\": [{\"Column\": 1, \"Value\": }]}]}]}");
}

void TestWireModel::textThatIsNotJsonIsRefusedWherever()
{
    QFETCH(QByteArray, reply);

    // The one-pass parser must give no reply at all.
    QVERIFY(!MatrixReplyParser::parse(reply).has_value());
    MatrixResponse response;
    // The receiver is fresh, so its empty Tables shows nothing was kept from the refused bytes.
    QVERIFY(!response.tryFromJSON(reply));
    QVERIFY(response.Tables().isEmpty());
}

void TestWireModel::fastReaderAgreesWithDocumentReader()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, readInOnePass);

    // Shows whether this row's bytes are taken by the simdjson road or left to QJsonDocument.
    QCOMPARE(MatrixReplyParser::parse(reply).has_value(), readInOnePass);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    // Every row must be valid for QJsonDocument, since its object is the reference.
    QCOMPARE(error.error, QJsonParseError::NoError);

    MatrixResponse fast;
    // tryFromJSON takes whichever road the global mode selects, while careful goes straight
    // through FromJsonObject.
    QVERIFY(fast.tryFromJSON(reply));
    MatrixResponse careful;
    careful.FromJsonObject(document.object());
    QCOMPARE(describe(fast), describe(careful));
}

void TestWireModel::fastReaderKeepsCellValueTypes()
{
    QFETCH(QByteArray, reply);

    MatrixResponse fast;
    QVERIFY(fast.tryFromJSON(reply));
    MatrixResponse careful;
    careful.FromJsonObject(QJsonDocument::fromJson(reply).object());
    QCOMPARE(fast.Tables().size(), careful.Tables().size());
    for (qsizetype t = 0; t < fast.Tables().size(); ++t) {
        const QList<ResponseRow> &rows = fast.Tables().at(t).Rows();
        const QList<ResponseRow> &expected = careful.Tables().at(t).Rows();
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows.at(r).Columns().size(), expected.at(r).Columns().size());
            for (qsizetype c = 0; c < rows.at(r).Columns().size(); ++c) {
                const QVariant value = rows.at(r).Columns().at(c).Value();
                const QVariant wanted = expected.at(r).Columns().at(c).Value();
                // The type must match, not just the text: an integer cell must not come back as a
                // double, or the reverse.
                QCOMPARE(value.metaType(), wanted.metaType());
                QCOMPARE(value, wanted); // lists and maps compare element by element
            }
        }
    }
}

void TestWireModel::bothReadersFailAlike_data()
{
    readingFailures_data();
}

void TestWireModel::bothReadersFailAlike()
{
    QFETCH(QByteArray, reply);

    // Gives the reason of the Exception a read throws, or an empty text when it throws none.
    auto reasonOf = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const Exception &e) {
            return e.reason();
        }
        return QString();
    };
    MatrixResponse response;
    // Both reads use the same receiver, which a failed read leaves as it was, so the second read
    // starts from the same state.
    const QString fast = reasonOf([&] { response.tryFromJSON(reply); });
    const QString careful
        = reasonOf([&] { response.FromJsonObject(QJsonDocument::fromJson(reply).object()); });
    // Each row is one that must fail, so an empty reason means the bytes road read a reply it
    // should have refused.
    QVERIFY(!fast.isEmpty());
    // The reason text, location included, must be the same on both roads.
    QCOMPARE(fast, careful);
}

void TestWireModel::readBodyTellsWhatTheBytesHold_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<MatrixResponse::BodyKind>("kind");
    QTest::addColumn<QString>("parseError"); // QJsonDocument's words; empty: none

    using Kind = MatrixResponse::BodyKind;
    // A byte order mark before the object is passed over, so the body is still an object.
    QTest::newRow("object") << raw("{'Success': true}") << Kind::Object << QString();
    QTest::newRow("object after a byte order mark")
        << QByteArray("\xEF\xBB\xBF{}") << Kind::Object << QString();
    // A list is JSON but not a reply.
    QTest::newRow("list") << raw("[{'Success': true}]") << Kind::OtherJson << QString();
    // The expected texts are QJsonParseError::errorString wording; empty bytes and a lone number
    // or text all give "illegal value".
    QTest::newRow("empty") << QByteArray() << Kind::NotJson << "illegal value";
    QTest::newRow("number alone") << QByteArray("1") << Kind::NotJson << "illegal value";
    QTest::newRow("text alone") << raw("'x'") << Kind::NotJson << "illegal value";
    QTest::newRow("cut short") << raw("{'Success': true,") << Kind::NotJson
                               << "unterminated object";
    QTest::newRow("invalid UTF-8")
        << QByteArray("{\"a\": \"\xC0\x80\"}") << Kind::NotJson << "invalid UTF8 string";
    // A second object after the first makes the body not JSON.
    QTest::newRow("text after the object")
        << raw("{} {}") << Kind::NotJson << "garbage at the end of the document";
    // A bad literal or number inside a member that is passed over still makes the whole body not
    // JSON.
    QTest::newRow("bad literal in a member passed over")
        << raw("{'Extra': [1, {'a': tru}], 'Success': true}") << Kind::NotJson << "illegal value";
    QTest::newRow("bad number in a row's member passed over") << raw(
        "{'Tables': [{'CurrentPage': 1, 'TotalPages': 1, 'Rows': [{'Order': 1,"
        " 'Extra': {'k': [1, -]}}]}]}") << Kind::NotJson << "illegal number";
    // Nesting 100 deep inside an unread member is accepted.
    QTest::newRow("deep member passed over")
        << QByteArray("{\"Extra\": " + QByteArray(100, '[') + QByteArray(100, ']') + "}")
        << Kind::Object << QString();
    // Nesting 200000 deep is refused with QJsonDocument's "too deeply nested document" wording.
    QTest::newRow("member passed over nested past any limit")
        << QByteArray("{\"Extra\": " + QByteArray(200000, '[') + QByteArray(200000, ']') + "}")
        << Kind::NotJson << "too deeply nested document";
    // 1e400 is beyond the double range, so the body is refused with "illegal number".
    QTest::newRow("number past the double range")
        << raw("{'a': 1e400}") << Kind::NotJson << "illegal number";
    // QJsonDocument refuses a number that rounds to zero; it reads as 0 here.
    QTest::newRow("number below the double range")
        << raw("{'a': 1e-400}") << Kind::Object << QString();
}

void TestWireModel::readBodyTellsWhatTheBytesHold()
{
    QFETCH(QByteArray, body);
    QFETCH(MatrixResponse::BodyKind, kind);
    QFETCH(QString, parseError);

    MatrixResponse response;
    response.FromJSON(jsonBytes(completeReply));
    QJsonParseError error;
    // Preset to a failure code, so the test sees readBody write NoError when the body is readable
    // rather than leave the error untouched.
    error.error = QJsonParseError::GarbageAtEnd;
    // For an object or other JSON, the receiver takes the new body; none of these bodies has
    // tables, so the count falls from 1 to 0.
    QCOMPARE(response.readBody(body, &error), kind);
    QCOMPARE(error.error == QJsonParseError::NoError, parseError.isEmpty());
    if (!parseError.isEmpty())
        QCOMPARE(error.errorString(), parseError);
    // Bytes that are not JSON leave the receiver as it was.
    QCOMPARE(response.Tables().size(), kind == MatrixResponse::BodyKind::NotJson ? 1 : 0);
}

// Each thread reads with its own parser: replies read at the same time do not
// mix. Pages larger than the parser a thread keeps are read with parsers of
// their own, at the same time as small ones with the kept parsers.
void TestWireModel::readsFromSeveralThreadsAtOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("large"); // odd replies get a text this long; 0: none
    QTest::addColumn<int>("passes");
    // 32 small replies, each read 20 times on the pool.
    QTest::newRow("small pages") << 32 << 0 << 20;
    // 16 replies where each odd one carries a text over 200000 characters.
    QTest::newRow("pages past the kept parser") << 16 << 200000 << 4;
}

void TestWireModel::readsFromSeveralThreadsAtOnce()
{
    QFETCH(int, count);
    QFETCH(int, large);
    QFETCH(int, passes);
    // The length of the text put into reply i. With large = 200000, i = 3 gives 200003 and i = 2
    // gives 100; with large = 0, i = 5 gives 250 and i = 0 gives an empty text.
    auto size = [large](int i) { return large && i % 2 ? large + i : i * 50; };
    QList<QByteArray> replies;
    for (int i = 0; i < count; ++i) {
        QByteArray reply = jsonBytes(completeReply);
        // Each reply's Id becomes its index, so a result from another thread's reply would be
        // noticed.
        reply.replace("b7c1", QByteArray::number(i));
        // "sales" occurs once in the complete reply, as the first row's SCHEMA_NAME, so the text
        // replaces exactly that cell.
        reply.replace("sales", QByteArray(size(i), 'x'));
        replies.append(reply);
    }
    // blockingMapped runs the reads on the global thread pool and returns results in input order,
    // so result i belongs to reply i.
    const QList<QString> read = QtConcurrent::blockingMapped(
        replies, [passes](const QByteArray &r) {
            QString result;
            for (int pass = 0; pass < passes; ++pass) {
                // A new response for each pass; only the last pass's result is returned, but every
                // pass reads the same bytes again.
                MatrixResponse response;
                response.FromJSON(r);
                result = response.Id() + u' '
                    + response.Tables().first().value(0, QStringLiteral("SCHEMA_NAME")).toString();
            }
            return result;
        });
    for (int i = 0; i < replies.size(); ++i)
        QCOMPARE(read.at(i), QString::number(i) + u' ' + QString(size(i), u'x'));
}

// Large pages one after another are read with one kept parser, which grows
// to the largest and reads a smaller one after it; once no page has come for
// the time it is kept, it is freed.
void TestWireModel::largePagesShareAParserThatIsReleasedWhenIdle()
{
    // Kept for an hour, so the parser cannot be freed between the three pages, whatever the
    // machine's speed.
    MatrixReplyParser::setLargeParserKeptFor(std::chrono::hours(1));
    auto page = [](int textSize, int id) {
        QByteArray reply = jsonBytes(completeReply);
        reply.replace("b7c1", QByteArray::number(id));
        reply.replace("sales", QByteArray(textSize, char('a' + id)));
        return reply;
    };
    // The sizes grow and then shrink, so the last page must be read with a parser already larger
    // than it needs.
    const QList<int> sizes { 300000, 700000, 250000 };
    size_t largest = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const QByteArray bytes = page(sizes.at(i), i);
        MatrixResponse response;
        QVERIFY(response.tryFromJSON(bytes));
        QCOMPARE(response.Id(), QString::number(i));
        QCOMPARE(response.Tables().first().value(0, QStringLiteral("SCHEMA_NAME")).toString(),
            QString(sizes.at(i), QChar(u'a' + i)));
        largest = std::max(largest, size_t(bytes.size()));
        // The kept capacity must cover the largest page read so far; after the 250000 page it is
        // still at least the 700000 page's size.
        QVERIFY(MatrixReplyParser::keptLargeParserCapacity() >= largest);
    }

    // A short keep time; the next read restarts it.
    MatrixReplyParser::setLargeParserKeptFor(std::chrono::milliseconds(20));
    MatrixResponse last;
    QVERIFY(last.tryFromJSON(page(300000, 3)));
    QCOMPARE(last.Id(), QStringLiteral("3"));
    // QTRY_COMPARE polls until the kept parser has been freed or QtTest's default timeout runs
    // out.
    QTRY_COMPARE(MatrixReplyParser::keptLargeParserCapacity(), size_t(0));
    // Leaves a ten-second keep time for whatever reads next in the process.
    MatrixReplyParser::setLargeParserKeptFor(std::chrono::seconds(10));
}

// A buffer moves between malloc's blocks and the cache's as it grows and
// shrinks across the threshold, and keeps every value each time.
void TestWireModel::largeBuffersKeepTheirValues_data()
{
    QTest::addColumn<QList<qsizetype>>("sizes"); // each step: grow (+) or squeeze to (-)

    // The number of quint64 elements that fills Threshold bytes, so a count of Large * 2 is twice
    // the threshold in bytes.
    constexpr qsizetype Large = qsizetype(LargeBlockCache::Threshold / sizeof(quint64));
    QTest::newRow("small to large") << QList<qsizetype> { 100, Large * 2 };
    QTest::newRow("large to larger") << QList<qsizetype> { Large * 2, Large * 5 };
    QTest::newRow("large squeezed to small") << QList<qsizetype> { Large * 3, -100 };
    // Grown past the threshold, squeezed to half, then grown to three Large: the last step grows a
    // buffer that is still large.
    QTest::newRow("large squeezed, then grown in its block")
        << QList<qsizetype> { Large * 4, -Large * 2, Large * 3 };
}

void TestWireModel::largeBuffersKeepTheirValues()
{
    QFETCH(QList<qsizetype>, sizes);

    PodBuffer<quint64> buffer;
    for (const qsizetype step : sizes) {
        if (step > 0) {
            // Element i holds i * 7, so any index's expected value can be computed.
            while (buffer.size() < size_t(step))
                buffer.push_back(buffer.size() * 7);
        } else {
            // A squeeze step copies the first -step elements into a new buffer, squeezes it, and
            // moves it into place. For example, {Large * 3, -100} leaves 100 elements holding 0 to
            // 693.
            PodBuffer<quint64> kept;
            kept.append(buffer.data(), size_t(-step));
            kept.squeeze();
            buffer = std::move(kept);
        }
        // Checks every 997th element and the last, not all of them, for each step.
        for (size_t i = 0; i < buffer.size(); i += 997)
            QCOMPARE(buffer[i], quint64(i * 7));
        QCOMPARE(buffer.back(), quint64((buffer.size() - 1) * 7));
    }
    // A copy made after the last step must hold every element of the buffer.
    const PodBuffer<quint64> copy = buffer;
    QCOMPARE(copy.size(), buffer.size());
    QVERIFY(std::equal(copy.data(), copy.data() + copy.size(), buffer.data()));
}

// The blocks of a page let go are what the next page of the same size gets;
// once none has been taken or let go for the time they are kept, they go.
void TestWireModel::largeBlocksAreTakenAgainAndReleasedWhenIdle()
{
    // Kept for an hour, so no block is released during the first part.
    LargeBlockCache::setKeptFor(std::chrono::hours(1));
    const size_t bytes = 3 * LargeBlockCache::Threshold;
    LargeBlockCache::Block first = LargeBlockCache::take(bytes);
    QVERIFY(first.size >= bytes);
    // Writes every byte of the requested size before giving the block back.
    std::memset(first.data, 1, bytes);
    LargeBlockCache::give(first);
    // The given block is counted as kept.
    QVERIFY(LargeBlockCache::residentKept() >= bytes);

    // A slightly smaller request is served by the same block that was just given back.
    const LargeBlockCache::Block again = LargeBlockCache::take(bytes - 4096);
    QCOMPARE(again.data, first.data);
    // Twice the size does not fit in the kept block, so a different block is taken.
    const LargeBlockCache::Block larger = LargeBlockCache::take(bytes * 2);
    QVERIFY(larger.data != first.data);
    LargeBlockCache::give(again);
    LargeBlockCache::give(larger);

    LargeBlockCache::setKeptFor(std::chrono::milliseconds(20));
    // Taking and giving back one block restarts the idle wait with the new 20 ms keep time.
    LargeBlockCache::give(LargeBlockCache::take(bytes)); // starts the wait again
    // Polled until every kept block has been released.
    QTRY_COMPARE(LargeBlockCache::residentKept(), size_t(0));
    LargeBlockCache::setKeptFor(std::chrono::seconds(10));
}

void TestWireModel::readsSingleReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariantList>("rows");
    QTest::addColumn<QString>("id");

    // A single reply carries Rows as a plain list; the unknown member Other is ignored.
    QTest::newRow("login") << jsonBytes(
        "{'Success': true, 'Message': '', 'Rows': ['TOKEN', 2], 'Id': 'x',"
        " 'Other': {'a': 1}}")
                           << true << QString("") << QVariantList { QStringLiteral("TOKEN"), 2 }
                           << "x";
    // Success 0 counts as false, and an unset Id reads as a null text.
    QTest::newRow("number success, failure message")
        << jsonBytes("{'Success': 0, 'Message': 'Access denied'}") << false << "Access denied"
        << QVariantList() << QString();
    // An empty object reads as unsuccessful, with null texts and no rows.
    QTest::newRow("nothing") << jsonBytes("{}") << false << QString() << QVariantList()
                             << QString();
    // A null Message stays null, and a null Rows reads as an empty list.
    QTest::newRow("null message") << jsonBytes("{'Success': 1, 'Message': null, 'Rows': null}")
                                  << true << QString() << QVariantList() << QString();
}

void TestWireModel::readsSingleReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(QVariantList, rows);
    QFETCH(QString, id);

    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    // Four roads in: the object, its QVariantMap, the map in a QVariant, and JSONConverter from
    // the raw bytes. Every road must give the same fields.
    for (const SingleResponse &response : { SingleResponse::fromJsonObject(object),
             SingleResponse::fromDictionary(object.toVariantMap()),
             SingleResponse::fromVariant(QVariant(object.toVariantMap())),
             *JSONConverter::FromJSON<SingleResponse>(reply) }) {
        QCOMPARE(response.Success(), success);
        QCOMPARE(response.Message(), message);
        // Checked separately because QString's == treats a null text and an empty one as equal, so
        // the compare above cannot tell them apart.
        QCOMPARE(response.Message().isNull(), message.isNull());
        QCOMPARE(response.Rows(), rows);
        QCOMPARE(response.Id(), id);
    }
}

void TestWireModel::singleReplyWithNullSuccessFails()
{
    try {
        SingleResponse::fromJsonObject(json("{'Success': null, 'Message': 'm'}"));
        QFAIL("read");
    } catch (const Exception &e) {
        // A single reply fails with RunTime's mapping exception, and its reason names the field.
        QCOMPARE(e.name(), QString::fromLatin1(RunTime::MappingExceptionName));
        QVERIFY2(e.reason().contains(QStringLiteral("\"Success\"")), qPrintable(e.reason()));
    }
    // An invalid QVariant gives an unsuccessful reply, not an exception.
    QVERIFY(!SingleResponse::fromVariant(QVariant()).Success());
}

// Keys are told apart, and ordered, by their UTF-8 bytes on every road, and
// texts keep a leading byte order mark: a key with a mark is another key.
void TestWireModel::keysAreComparedAsWritten_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("failure"); // empty: the reply reads

    // Builds a reply from raw bytes with no quote swap and no parse, so byte order marks and key
    // order stay as written.
    auto table = [](const char *body) {
        return QByteArray(
                   "{\"Success\": true, \"Tables\": [{\"CurrentPage\": 1, \"TotalPages\": 1, ")
            + body + "}]}";
    };
    // A key starting with a byte order mark is a different key, so only the plain Success false
    // counts.
    QTest::newRow("mark before a key, written raw")
        << QByteArray("{\"\xEF\xBB\xBFSuccess\": true, \"Success\": false}") << false << QString()
        << QString();
    QTest::newRow("mark before a key, escaped")
        << QByteArray("{\"\\uFEFFSuccess\": true, \"Success\": false}") << false << QString()
        << QString();
    // With only the marked key present, Success counts as missing and reads as false.
    QTest::newRow("mark before the only Success")
        << QByteArray("{\"\xEF\xBB\xBFSuccess\": true, \"Message\": \"m\"}") << false << "m"
        << QString();
    // In a cell, the marked key is unknown, so the read fails and the reason shows the key with
    // its mark.
    QTest::newRow("mark before a cell key")
        << table("\"Rows\": [{\"Order\": 1, \"Columns\": [{\"Column\": 0, "
                 "\"\xEF\xBB\xBFValue\": 1}]}]")
        << false << QString() << QStringLiteral("unknown key \"\uFEFFValue\"");
    // Both keys are unknown. A four-byte UTF-8 key is above U+FFFF: by code points it sorts after
    // U+FF61, while a UTF-16 comparison would put its surrogate pair first. The test expects
    // U+FF61 to be named.
    QTest::newRow("least unknown key by code points")
        << table("\"Columns\": [{\"Name\": \"A\", \"\xF0\x9F\x98\x80\": 1, \"\xEF\xBD\xA1\": 2}]")
        << false << QString() << QStringLiteral("unknown key \"\uFF61\"");
    // Marks inside texts are kept: two at the start of Message, one in a column name, a cell
    // value, a text in a list and a map key.
    QTest::newRow("marks kept in texts")
        << QByteArray("{\"Success\": true, \"Message\": \"\xEF\xBB\xBF\xEF\xBB\xBFm\", "
                      "\"Tables\": [{\"CurrentPage\": 1, \"TotalPages\": 1, \"Columns\": "
                      "[{\"Name\": \"\\uFEFFA\", \"Order\": 0}], \"Rows\": [{\"Order\": 1, "
                      "\"Columns\": [{\"Column\": 0, \"Value\": \"\xEF\xBB\xBFraw\"}, "
                      "{\"Column\": 0, \"Value\": [\"\\uFEFFesc\", {\"\xEF\xBB\xBFk\": 1}]}]}]}]}")
        << true << QStringLiteral("\uFEFF\uFEFFm") << QString();
}

void TestWireModel::keysAreComparedAsWritten()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(QString, failure);

    // Gives the failure reason or the full description, so a single compare covers both outcomes.
    auto outcome = [](const std::function<void(MatrixResponse &)> &read) {
        MatrixResponse response;
        try {
            read(response);
        } catch (const Exception &e) {
            return e.reason();
        }
        return describe(response);
    };
    // QVERIFY inside the lambda returns from the lambda only; the failure it records still fails
    // the test.
    const QString fast = outcome([&](MatrixResponse &r) { QVERIFY(r.tryFromJSON(reply)); });
    const QString careful = outcome(
        [&](MatrixResponse &r) { r.FromJsonObject(QJsonDocument::fromJson(reply).object()); });
    QCOMPARE(fast, careful);
    // Failing rows end here, once the reason has been checked.
    if (!failure.isEmpty()) {
        QVERIFY2(fast.contains(failure), qPrintable(fast));
        return;
    }
    MatrixResponse paged;
    QVERIFY(paged.tryFromJSON(reply));
    QCOMPARE(paged.Success(), success);
    QCOMPARE(paged.Message(), message);
    const SingleResponse single
        = SingleResponse::fromJsonObject(QJsonDocument::fromJson(reply).object());
    QCOMPARE(single.Success(), success);
    QCOMPARE(single.Message(), message);
    QCOMPARE(JSONConverter::FromJSON<SingleResponse>(reply)->Success(), success);
    // Only the last row has tables; its marks must survive in a column name, a cell value and a
    // nested list and map.
    if (!paged.Tables().isEmpty()) {
        const ResponseTable &table = paged.Tables().first();
        QCOMPARE(table.Columns().first().Name(), QStringLiteral("\uFEFFA"));
        QCOMPARE(
            table.Rows().first().Columns().first().Value(), QVariant(QStringLiteral("\uFEFFraw")));
        const QVariantList nested = table.value(0, 0).toList();
        QCOMPARE(nested.first(), QVariant(QStringLiteral("\uFEFFesc")));
        QCOMPARE(nested.last().toMap().firstKey(), QStringLiteral("\uFEFFk"));
    }
}

// ---------------------------------------------------------------------------

void TestWireModel::toDictionaryEdgeCases()
{
    // Three columns with no header and orders 1 to 3.
    const QList<ResponseColumn> columns = { ResponseColumn(QStringLiteral("A"), {}, 1),
        ResponseColumn(QStringLiteral("B"), {}, 2), ResponseColumn(QStringLiteral("C"), {}, 3) };
    ResponseRow row;
    row.setColumns({ ResponseRowColumn(1, QStringLiteral("first")),
        ResponseRowColumn(9, QStringLiteral("no column")),
        ResponseRowColumn(1, QStringLiteral("later")),
        ResponseRowColumn(2, QStringLiteral("gone")), ResponseRowColumn(2, {}) });
    // Cell 9 matches no column and is dropped. Column 1 appears twice, so "later" replaces
    // "first". Column 2's "gone" is removed by the later empty cell, and C has no cell, so only A
    // remains.
    const QVariantMap dictionary = row.ToDictionary(columns);
    QCOMPARE(dictionary, QVariantMap({ { QStringLiteral("A"), QStringLiteral("later") } }));
    QCOMPARE(row.GetColumnValue(QStringLiteral("A"), columns), QVariant(QStringLiteral("later")));
    QVERIFY(!row.GetColumnValue(QStringLiteral("B"), columns).isValid());
    QVERIFY(!row.GetColumnValue(QStringLiteral("C"), columns).isValid());
    // A name that is no column reads as invalid, the same as a column without a value.
    QVERIFY(!row.GetColumnValue(QStringLiteral("Z"), columns).isValid());
}

// Rows of every layout: in order, shuffled, repeated and missing cells,
// numbering from 0, and a repeated column name.
void TestWireModel::fastLookupAgreesWithToDictionary()
{
    // Columns numbered from 0, with B repeated at order 5, so the order 5 cells are also read
    // under B.
    const QList<ResponseColumn> columns = { ResponseColumn(QStringLiteral("A"), {}, 0),
        ResponseColumn(QStringLiteral("B"), {}, 1), ResponseColumn(QStringLiteral("C"), {}, 2),
        ResponseColumn(QStringLiteral("B"), {}, 5) };
    const QList<QList<ResponseRowColumn>> rows = {
        { { 0, 10 }, { 1, 11 }, { 2, 12 } },
        { { 2, 22 }, { 0, 20 }, { 1, 21 } },
        { { 0, 30 }, { 0, 31 }, { 1, 32 } },
        { { 1, 40 }, { 5, QVariant() } },
        { { 1, 50 }, { 7, 51 } },
        { { 5, 60 } },
        {},
        { { 3, 80 }, { 4, 81 }, { 5, 82 }, { 6, 83 } },
    };
    ResponseTable table = tableOf(columns, rows);
    // For every row and column, the read by name, by position and through GetColumnValue must all
    // equal the row's ToDictionary value, including whether the name is present at all.
    for (int r = 0; r < table.rowCount(); ++r) {
        const QVariantMap expected = table.Rows().at(r).ToDictionary(columns);
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = columns.at(c).Name();
            const QVariant byName = table.value(r, name);
            QCOMPARE(byName.isValid(), expected.contains(name));
            QCOMPARE(byName, expected.value(name));
            // A read by position goes by that column's name: position 3 is the second B, so it
            // reads whatever B reads.
            QCOMPARE(table.value(r, c), byName);
            QCOMPARE(table.Rows().at(r).GetColumnValue(name, columns), byName);
        }
    }
    // Row 2 gives column 0 twice; the later value, 31, wins.
    QCOMPARE(table.value(2, QStringLiteral("A")), QVariant(31));
    // The later "B" column's empty cell removes the name, as in ToDictionary.
    QVERIFY(!table.value(3, QStringLiteral("B")).isValid());
    // Row 4's cell 7 has no column, so B keeps 50.
    QCOMPARE(table.value(4, QStringLiteral("B")), QVariant(50));
    // Row 7 has cells 3 to 6; only cell 5 belongs to a column, the second B.
    QCOMPARE(table.value(7, QStringLiteral("B")), QVariant(82));
    QVERIFY(!table.value(99, QStringLiteral("A")).isValid());
    QVERIFY(!table.value(0, 99).isValid());
    // With B repeated, indexOfColumn gives the first position.
    QCOMPARE(table.indexOfColumn(QStringLiteral("B")), 1);

    // A copy reads the same and changing the copy leaves the original alone.
    ResponseTable copy = table;
    // Setting a value in the copy must not reach the original, which still reads 10.
    copy.setValue(0, QStringLiteral("A"), QStringLiteral("changed"));
    QCOMPARE(copy.value(0, QStringLiteral("A")), QVariant(QStringLiteral("changed")));
    QCOMPARE(table.value(0, QStringLiteral("A")), QVariant(10));
    // New columns are seen.
    copy.appendColumn(ResponseColumn(QStringLiteral("D"), {}, 6));
    QCOMPARE(copy.value(7, QStringLiteral("D")), QVariant(83));
}

void TestWireModel::setColumnValue()
{
    // A appears twice, at orders 1 and 3.
    const QList<ResponseColumn> columns = { ResponseColumn(QStringLiteral("A"), {}, 1),
        ResponseColumn(QStringLiteral("B"), {}, 2), ResponseColumn(QStringLiteral("A"), {}, 3) };
    ResponseRow empty;
    // A row with no cell for the column gets a new cell numbered with the column's order, 2.
    empty.SetColumnValue(QStringLiteral("B"), QStringLiteral("x"), columns);
    QCOMPARE(
        empty.Columns(), QList<ResponseRowColumn>({ ResponseRowColumn(2, QStringLiteral("x")) }));

    ResponseRow row;
    row.setColumns({ ResponseRowColumn(2, QStringLiteral("b1")), ResponseRowColumn(1, 1),
        ResponseRowColumn(2, QStringLiteral("b2")) });
    // The setter changes the first cell for B while the getter reads the last, so after setting,
    // the read still gives "b2".
    row.SetColumnValue(QStringLiteral("B"), QStringLiteral("set"), columns); // first cell
    QCOMPARE(row.Columns().at(0).Value(), QVariant(QStringLiteral("set")));
    QCOMPARE(row.GetColumnValue(QStringLiteral("B"), columns), QVariant(QStringLiteral("b2")));
    // For a repeated name, the first column, order 1, is used, so the cell with Column 1 takes 5.
    row.SetColumnValue(QStringLiteral("A"), 5, columns); // first column of the name
    QCOMPARE(row.Columns().at(1).Value(), QVariant(5));
    // An unknown name appends a cell numbered 0, not a failure.
    row.SetColumnValue(QStringLiteral("Unknown"), 0.5, columns); // column number 0
    QCOMPARE(row.Columns().size(), 4);
    QCOMPARE(row.Columns().last(), ResponseRowColumn(0, 0.5));
    QCOMPARE(row.valueForColumn(0), QVariant(0.5));
    QCOMPARE(row.valueForColumn(2), QVariant(QStringLiteral("b2")));

    ResponseTable table = tableOf(columns, { { ResponseRowColumn(1, 1) } });
    // On a table, setValue adds B's cell to a row that had only A's.
    table.setValue(0, QStringLiteral("B"), 7);
    QCOMPARE(table.value(0, QStringLiteral("B")), QVariant(7));
}

void TestWireModel::columnLookups()
{
    const ResponseTable table
        = tableOf({ ResponseColumn(QStringLiteral("N1"), QStringLiteral("Name"), 1),
                      ResponseColumn(QStringLiteral("N2"), QStringLiteral("Name"), 2),
                      ResponseColumn(QStringLiteral("T"), QString(), 3) },
            {});
    // Two columns share the header "Name"; the first one's name is returned.
    QCOMPARE(table.columnForHeader(QStringLiteral("Name")), QStringLiteral("N1"));
    QVERIFY(table.columnForHeader(QStringLiteral("Missing")).isNull());
    QVERIFY(table.isColumnExists(QStringLiteral("N2")));
    // isColumnExists matches column names only, not headers.
    QVERIFY(!table.isColumnExists(QStringLiteral("Name")));
    QCOMPARE(table.indexOfColumn(QStringLiteral("T")), 2);
    QCOMPARE(table.indexOfColumn(QStringLiteral("X")), -1);
}

void TestWireModel::getRowsForColumn()
{
    const ResponseTable table = tableOf(
        { ResponseColumn(QStringLiteral("A"), {}, 1), ResponseColumn(QStringLiteral("B"), {}, 2) },
        { { { 1, 1 }, { 2, 2 } }, { { 1, 3 } }, { { 2, 4 } } });
    // One entry per row, in row order, with an invalid QVariant where the row has no cell: A gives
    // 1, 3 and nothing.
    QCOMPARE(table.GetRowsForColumn(QStringLiteral("A")), QVariantList({ 1, 3, QVariant() }));
    QCOMPARE(table.GetRowsForColumn(QStringLiteral("B")), QVariantList({ 2, QVariant(), 4 }));
    QCOMPARE(table.GetRowsForColumn(QStringLiteral("Z")),
        QVariantList({ QVariant(), QVariant(), QVariant() }));
}

// A name reads its own column whatever QString holds it: the same name object
// read from another table, or changed in place, still reads its own column.
void TestWireModel::readByNameFollowsTheNameAndTheTable()
{
    const ResponseTable first = tableOf(
        { ResponseColumn(QStringLiteral("A"), {}, 1), ResponseColumn(QStringLiteral("B"), {}, 2) },
        { { { 1, 10 }, { 2, 20 } } });
    const ResponseTable second = tableOf(
        { ResponseColumn(QStringLiteral("B"), {}, 1), ResponseColumn(QStringLiteral("A"), {}, 2) },
        { { { 1, 30 }, { 2, 40 } } });
    QString name = QString::fromLatin1("A");
    // The same QString object is used twice against two tables where A sits at different
    // positions; each read must resolve by the characters, whatever the earlier read found.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(first.value(0, name), QVariant(10));
        QCOMPARE(second.value(0, name), QVariant(40));
    }
    // The name is the only holder of its characters, so changing it in place keeps the same buffer
    // address. The expected 20 and 30 show that the lookup goes by the new text, not by where it
    // is stored.
    const QChar *before = name.constData();
    name[0] = u'B'; // the only holder: changed where it lies
    QCOMPARE(name.constData(), before);
    QCOMPARE(first.value(0, name), QVariant(20));
    QCOMPARE(second.value(0, name), QVariant(30));
    name[0] = u'C';
    QCOMPARE(first.value(0, name), QVariant());
    // The column's own name object reads as well.
    QCOMPARE(first.value(0, first.Columns().at(1).Name()), QVariant(20));

    // Names that differ only inside, or only in length, or not at all
    // (an empty name and a missing one are the same name).
    const QStringList names = { QStringLiteral("COL_A_NAME"), QStringLiteral("COL_B_NAME"),
        QStringLiteral("COL_AB_NAME"), QStringLiteral("COL_NAME"), QStringLiteral("COL"),
        QStringLiteral("CO"), QString(), QStringLiteral("COL_C_NAME") };
    QList<ResponseColumn> columns;
    QList<ResponseRowColumn> cells;
    // Column c has order c + 1, and its cell holds c, so a read returns the column's index.
    for (int c = 0; c < names.size(); ++c) {
        columns.append(ResponseColumn(names.at(c), {}, quint64(c + 1)));
        cells.append(ResponseRowColumn(quint64(c + 1), c));
    }
    const ResponseTable many = tableOf(columns, { cells });
    // The last name is checked below with a literal.
    for (int c = 0; c < names.size() - 1; ++c) {
        // A copy of the name's characters, not the column's own text.
        const QString asked = QString(names.at(c).constData(), names.at(c).size());
        QCOMPARE(many.value(0, asked), QVariant(c));
    }
    // An empty literal finds the column whose name is null, index 6.
    QCOMPARE(many.value(0, QStringLiteral("")), QVariant(6));
    QCOMPARE(many.value(0, QStringLiteral("COL_C_NAME")), QVariant(7));
    QCOMPARE(many.value(0, QStringLiteral("COL_D_NAME")), QVariant());
    // A prefix of an existing name matches nothing.
    QCOMPARE(many.value(0, QStringLiteral("C")), QVariant());
}

// Texts of every length around the widths that are read a block at a time,
// with the upper half of Latin-1, and the empty text (empty, not null).
void TestWireModel::textCellsReadAsStored()
{
    QStringList texts = { QString(""), QStringLiteral("é") };
    // Lengths around 8, 16 and 32.
    for (const int length : { 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 100 }) {
        QString text;
        for (int i = 0; i < length; ++i)
            text.append(QChar(i % 3 == 0 ? 0xa0 + (i * 7) % 0x60 : 'a' + i % 26));
        texts.append(text);
    }
    // A character outside Latin-1, so texts of both widths are covered.
    texts.append(QStringLiteral("wide \u20ac"));
    auto store = CellStore::make();
    store->appendRow(1);
    QList<ResponseColumn> columns;
    for (int c = 0; c < texts.size(); ++c) {
        columns.append(ResponseColumn(QStringLiteral("T%1").arg(c), {}, quint64(c + 1)));
        // Text c goes into row 0 under column number c + 1, matching column Tc's order.
        store->appendText(0, quint64(c + 1), QStringView(texts.at(c)));
    }
    ResponseTable table;
    table.setColumns(columns);
    // The table reads its cells from the store, not from ResponseRow cells.
    table.setCellStore(store);
    for (int c = 0; c < texts.size(); ++c) {
        const QVariant value = table.value(0, QStringLiteral("T%1").arg(c));
        // Every text, the empty one included, must come back as a non-null QString equal to what
        // was stored, both by name and by position.
        QCOMPARE(value.typeId(), QMetaType::QString);
        QVERIFY(!value.isNull());
        QCOMPARE(value.toString(), texts.at(c));
        QVERIFY(!value.toString().isNull());
        QCOMPARE(table.value(0, c), value);
    }
}

// The reply with a member that only QJsonDocument takes (a lone surrogate
// escape) before the others: the same reply, read by the Qt reader.
static QByteArray forQJsonDocument(QByteArray reply)
{
    return reply.insert(reply.indexOf('{') + 1, "\"Other\": \"\\ud800\", ");
}

// What a reading gave: the tables' pages, or the reason it failed.
static QString pagesOrFailure(const std::function<MatrixReplyParser::Reply()> &read)
{
    // Gives "current/total" for each table, joined by spaces, for example "2/5 1/1", or the reason
    // text when the read throws.
    try {
        QStringList pages;
        for (const ResponseTable &table : read().tables)
            pages << QStringLiteral("%1/%2").arg(table.CurrentPage()).arg(table.TotalPages());
        return pages.join(u' ');
    } catch (const Exception &e) {
        return e.reason();
    }
}

static MatrixReplyParser::Reply readBody(const QByteArray &body)
{
    MatrixResponse response;
    // Any body that is not an object stops the run.
    if (response.readBody(body) != MatrixResponse::BodyKind::Object)
        qFatal("bad fixture: %s", body.constData());
    // A Reply is built from the fields of the response that readBody filled.
    return { response.Success(), response.Message(), response.Id(), response.Tables() };
}

// A page number is read exactly as it is written, or refused as a text in
// its place is, on every road: simdjson's (the one pass and the document),
// the Qt reader that readBody leaves the bytes to when simdjson does not take
// them, and FromJsonObject, which has only the numbers QJsonDocument kept.
void TestWireModel::pageNumbersAreReadExactly_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("page"); // empty: refused
    QTest::addColumn<QString>("pageInObject"); // from QJsonDocument's object
    QTest::addColumn<bool>("simdjsonTakes");

    const QString refused;
    // A number read exactly as written. With inObject false, FromJsonObject refuses it, since
    // QJsonDocument holds it only as a double that has lost digits.
    auto exact = [&](const char *written, bool inObject = true) {
        QTest::newRow(written) << QByteArray(written) << QString::fromLatin1(written)
                               << (inObject ? QString::fromLatin1(written) : refused) << true;
    };
    exact("0");
    exact("1");
    exact("9223372036854775807"); // 2^63 - 1, the last that QJsonDocument keeps whole
    // QJsonDocument keeps these as doubles, which have lost their last digits.
    exact("9223372036854775808", false);
    exact("9223372036854775809", false);
    exact("9223372036854777000", false);
    exact("18446744073709551615", false); // 2^64 - 1
    // -0 is taken, and reads as 0 on every road.
    QTest::newRow("-0") << QByteArray("-0") << QStringLiteral("0") << QStringLiteral("0") << true;

    // Refused on the byte roads. inObject gives what FromJsonObject reads, and simdjson false
    // marks bytes that parse leaves to QJsonDocument.
    auto refuse = [&](const char *written, const QString &inObject = {}, bool simdjson = true) {
        QTest::newRow(written) << QByteArray(written) << refused << inObject << simdjson;
    };
    refuse("18446744073709551616", {}, false); // 2^64: past what simdjson reads
    refuse("100000000000000000000", {}, false);
    // A negative page number is refused, even -0's neighbours.
    refuse("-1");
    refuse("-9223372036854775808");
    refuse("-18446744073709551615", {}, false);
    // Fractions and exponent forms that are not whole are refused.
    refuse("1.5");
    refuse("1e-1");
    // 2e19 is above 2^64 - 1 as well as in exponent form.
    refuse("2e19");
    refuse("1.8446744073709551615e19");
    // Whole numbers in other forms: simdjson's document holds them as doubles
    // and cannot tell 3.0 from 3.0000000000000001, so no road takes them;
    // QJsonDocument has made integers of them in its object.
    refuse("3.0", QStringLiteral("3"));
    refuse("1e3", QStringLiteral("1000"));
    refuse("1E1", QStringLiteral("10"));
    refuse("1.5e1", QStringLiteral("15"));
    refuse("1.0000000000000001", QStringLiteral("1"));
    // Above 2^63 in exponent form: refused everywhere, QJsonDocument's object included.
    refuse("9.223372036854775809e18");
}

void TestWireModel::pageNumbersAreReadExactly()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, page);
    QFETCH(QString, pageInObject);
    QFETCH(bool, simdjsonTakes);

    // Each written number is tried as CurrentPage and as TotalPages in turn, with the other field
    // set to 1.
    for (const char *field : { "CurrentPage", "TotalPages" }) {
        const bool current = qstrcmp(field, "CurrentPage") == 0;
        const QByteArray reply
            = "{\"Success\": true, \"Tables\": [{\"Name\": \"T\", \"CurrentPage\": "
            + (current ? written : "1") + ", \"TotalPages\": " + (current ? "1" : written) + "}]}";
        // An empty expectation means the localised "not a number" reason for table 1; otherwise
        // the pages text. For example, "0" as TotalPages is expected as "1/0".
        auto expected = [&](const QString &value) {
            if (value.isEmpty())
                return LocalizedStrings::ReplyNotReadable(
                    QStringLiteral("table 1: \"%1\" is not a number")
                        .arg(QLatin1StringView(field)));
            return current ? value + QStringLiteral("/1") : QStringLiteral("1/") + value;
        };

        std::optional<MatrixReplyParser::Reply> parsed;
        // parse may throw for a value it takes but refuses; a reply it does not take becomes an
        // empty Reply, which gives "".
        const QString bySimdjson = pagesOrFailure([&] {
            parsed = MatrixReplyParser::parse(reply);
            return parsed.value_or(MatrixReplyParser::Reply());
        });
        // When simdjson does not take the bytes, only their refusal by parse is checked.
        if (simdjsonTakes)
            QCOMPARE(bySimdjson, expected(page));
        else
            QVERIFY2(!parsed, field);
        QCOMPARE(pagesOrFailure([&] { return readBody(reply); }), expected(page));
        // Forced onto the QJsonDocument road, readBody must still read the number exactly, the
        // large ones included, so the page numbers come from the bytes, not from QJsonDocument's
        // doubles.
        QCOMPARE(
            pagesOrFailure([&] { return readBody(forQJsonDocument(reply)); }), expected(page));
        // FromJsonObject has only the numbers QJsonDocument kept, hence the separate pageInObject
        // expectation.
        QCOMPARE(pagesOrFailure([&] {
            MatrixResponse response;
            response.FromJsonObject(QJsonDocument::fromJson(reply).object());
            return MatrixReplyParser::Reply { true, {}, {}, response.Tables() };
        }),
            expected(pageInObject));
    }
}

// The Qt reader finds each table's page numbers in the bytes as QJsonDocument
// reads them: the last of repeated keys, escaped keys, the last "Tables",
// and nothing from members that only look like them.
void TestWireModel::pageNumbersAreFoundAsWritten_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("pages"); // or the failure

    // 2^63 + 1, which a double cannot hold exactly.
    const QString big = QStringLiteral("9223372036854775809");
    QTest::newRow("two tables") << raw("{'Tables': [{'CurrentPage': 9223372036854775809,"
                                       " 'TotalPages': 18446744073709551615}, {'TotalPages': 3,"
                                       " 'CurrentPage': 2}]}")
                                << big + QStringLiteral("/18446744073709551615 2/3");
    // The later, numeric CurrentPage replaces the text before it.
    QTest::newRow("repeated key, the last a number") << raw(
        "{'Tables': [{'CurrentPage': 'x', 'CurrentPage': 9223372036854775809,"
        " 'TotalPages': 1}]}") << big + QStringLiteral("/1");
    // The last CurrentPage, 3.0, is not taken, and the exact number written before it is not used
    // in its place.
    QTest::newRow("repeated key, the last not whole")
        << raw("{'Tables': [{'CurrentPage': 9223372036854775809, 'TotalPages': 1,"
               " 'CurrentPage': 3.0}]}")
        << LocalizedStrings::ReplyNotReadable(
               QStringLiteral("table 1: \"CurrentPage\" is not a number"));
    QTest::newRow("repeated key, the last a text")
        << raw("{'Tables': [{'CurrentPage': 2, 'CurrentPage': '2', 'TotalPages': 1}]}")
        << LocalizedStrings::ReplyNotReadable(
               QStringLiteral("table 1: \"CurrentPage\" is not a number"));
    // Escapes that spell the same keys. The escaped Tables comes first, so the plain Tables that
    // follows replaces it. In that table, the escaped CurrentPage after 1.5 wins, and the escaped
    // TotalPages gives 7.
    QTest::newRow("escaped keys") << raw(
        "{'T\\u0061bles': [{'Curr\\u0065ntPage': 9223372036854775809,"
        " 'TotalPage\\u0073': 5, 'CurrentPage': 1.5}], 'Tables': [{'CurrentPage': 1.5,"
        " 'Curr\\u0065ntPage': 9223372036854775809, 'Tot\\u0061lPages': 7}]}")
                                  << big + QStringLiteral("/7");
    // A repeated Tables: the last one counts, and its 1.5 in the first is never read.
    QTest::newRow("the last of repeated tables") << raw(
        "{'Tables': [{'CurrentPage': 1.5}], 'Id': 'x', 'Tables': [{'CurrentPage': 4,"
        " 'TotalPages': 9223372036854775809}]}") << QStringLiteral("4/") + big;
    // The same key names inside Other, as a table name, a column name, a cell value, an unread
    // member and Tail, plus '}' and ']' inside texts. None may be taken for the table's page
    // numbers.
    QTest::newRow("look-alikes in other members") << raw(
        "{'Other': {'Tables': [{'CurrentPage': 1.5, 'TotalPages': -1}]}, 'Tables': [{'Name':"
        " 'CurrentPage', 'Columns': [{'Name': 'TotalPages', 'Order': 1}], 'Rows': [{'Order':"
        " 1, 'Columns': [{'Column': 1, 'Value': {'CurrentPage': 1e3}}]}],"
        " 'Extra': [[{'TotalPages': 0.5}], '}', ']'], 'CurrentPage': 9223372036854775809,"
        " 'TotalPages': 2}],"
        " 'Tail': {'CurrentPage': 1.5}}") << big + QStringLiteral("/2");
    // A table that is not an object fails on this road too.
    QTest::newRow("a table that is no object")
        << raw("{'Tables': [{'CurrentPage': 1, 'TotalPages': 1}, 5]}")
        << LocalizedStrings::ReplyNotReadable(QStringLiteral("table 2 is not an object"));
    // A byte order mark, carriage returns and tabs around the members.
    QTest::newRow("white space and a byte order mark")
        << QByteArray("\xEF\xBB\xBF{ \"Tables\"\r\n:\t[ {\n\"CurrentPage\" : 9223372036854775809 ,"
                      "\"TotalPages\"\t:\t18446744073709551615\r\n} ] }\n")
        << big + QStringLiteral("/18446744073709551615");
}

void TestWireModel::pageNumbersAreFoundAsWritten()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, pages);

    QCOMPARE(pagesOrFailure([&] { return readBody(reply); }), pages);
    // The bytes given to the Qt reader as readBody gives them when simdjson
    // leaves them to QJsonDocument.
    QCOMPARE(pagesOrFailure([&] {
        // MatrixReplyParser::read given both the object and the bytes, as readBody gives them when
        // the bytes are left to QJsonDocument.
        return MatrixReplyParser::read(QJsonDocument::fromJson(reply).object(), reply);
    }),
        pages);
    const QByteArray forQt = forQJsonDocument(reply);
    // The inserted lone surrogate must keep parse from taking the bytes, so the next read really
    // goes through QJsonDocument.
    QVERIFY(!MatrixReplyParser::parse(forQt).has_value());
    QCOMPARE(pagesOrFailure([&] { return readBody(forQt); }), pages);
}

// An empty text reads as "", never as a null string, whatever else its table
// holds, on every road in and every way of reading a cell.
void TestWireModel::emptyTextIsNeverNull_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("simdjsonTakes"); // else QJsonDocument reads the bytes

    // Column A's cell is always ''; column B's value and an extra top-level member vary by row.
    auto reply = [](const char *other, const char *extra = "") {
        return raw((QByteArray("{'Success': true, ") + extra
            + "'Tables': [{'CurrentPage': 1, 'TotalPages': 1,"
              " 'Columns': [{'Name': 'A', 'Order': 1}, {'Name': 'B', 'Order': 2}],"
              " 'Rows': [{'Order': 1, 'Columns': [{'Column': 1, 'Value': ''},"
              " {'Column': 2, 'Value': "
            + other + "}]}]}]}")
                       .constData());
    };
    QTest::newRow("the table's only text") << reply("5") << true;
    QTest::newRow("beside a text") << reply("'x'") << true;
    QTest::newRow("beside a wide text") << reply("'\xc3\xa9'") << true;
    // A list as a cell value takes the document whatever the road.
    QTest::newRow("a reply in another shape") << reply("[1]") << true;
    // A lone surrogate escape: only QJsonDocument takes the reply.
    QTest::newRow("a reply for QJsonDocument") << reply("5", "'Other': '\\ud800', ") << false;
}

void TestWireModel::emptyTextIsNeverNull()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, simdjsonTakes);
    // Confirms which road each row's bytes take.
    QCOMPARE(MatrixReplyParser::parse(reply).has_value(), simdjsonTakes);

    MatrixResponse fromBytes; // the road in of the bridge client
    QVERIFY(fromBytes.tryFromJSON(reply));
    MatrixResponse fromObject;
    fromObject.FromJsonObject(QJsonDocument::fromJson(reply).object());
    for (const MatrixResponse *response : { &fromBytes, &fromObject }) {
        // QList::value gives a default table if none was read.
        const ResponseTable &table = response->Tables().value(0);
        const ResponseRow row = table.Rows().at(0);
        // Seven ways of reading the same empty cell.
        const QList<QPair<const char *, QVariant>> reads = {
            { "by name", table.value(0, QStringLiteral("A")) },
            { "by position", table.value(0, 0) },
            { "the cell", row.Columns().value(0).Value() },
            { "the row's dictionary", table.rowDictionary(0).value(QStringLiteral("A")) },
            { "the row by name", row.GetColumnValue(QStringLiteral("A"), table.Columns()) },
            { "the column's rows", table.GetRowsForColumn(QStringLiteral("A")).value(0) },
            { "the rows by order", table.Rows().valueForColumn(0, 1) },
        };
        for (const auto &[way, value] : reads) {
            // Each way must give a QString that is empty but not null; the name in the failure
            // message tells which way failed.
            QVERIFY2(value.typeId() == QMetaType::QString, way);
            QVERIFY2(!value.toString().isNull(), way);
            QVERIFY2(value.toString().isEmpty(), way);
        }
    }
}

// ---------------------------------------------------------------------------

void TestWireModel::numberRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("expected");

    const QVariant nil;
    // With en_US, grouped text for a number property becomes 1234.
    QTest::newRow("grouped text") << "en_US" << QVariant(QStringLiteral("1,234"))
                                  << QVariant(1234);
    QTest::newRow("decimal text") << "en_US" << QVariant(QStringLiteral("12.5")) << QVariant(12.5);
    // With de_DE, "." groups and "," marks the decimal.
    QTest::newRow("German grouping")
        << "de_DE" << QVariant(QStringLiteral("1.234,5")) << QVariant(1234.5);
    // Text with no number, or empty text, leaves the property invalid.
    QTest::newRow("no number") << "en_US" << QVariant(QStringLiteral("abc")) << nil;
    QTest::newRow("empty text") << "en_US" << QVariant(QString("")) << nil;
    // A JSON null, or a list, becomes 0 for a number property.
    QTest::newRow("JSON null") << "en_US" << QVariant::fromValue(nullptr) << QVariant(0);
    QTest::newRow("list") << "en_US" << QVariant(QVariantList { 1 }) << QVariant(0);
    // A number or a boolean is taken unchanged.
    QTest::newRow("number unchanged") << "en_US" << QVariant(42.5) << QVariant(42.5);
    QTest::newRow("boolean unchanged") << "en_US" << QVariant(true) << QVariant(true);
}

void TestWireModel::numberRule()
{
    QFETCH(QString, locale);
    QFETCH(QVariant, given);
    QFETCH(QVariant, expected);
    // The default locale is changed for this mapping only.
    QLocale::setDefault(QLocale(locale));
    Account account;
    // Starts from a non-empty value, so an invalid result shows the property was overwritten, not
    // left alone.
    account.amount = QStringLiteral("before");
    RunTime::classFromDictionary(QVariantMap { { QStringLiteral("amount"), given } }, account);
    // The English locale is restored before any compare, so a failure cannot leave another locale
    // for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(account.amount.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(account.amount.toDouble(), expected.toDouble());

    // The rule applies to number properties only: another QVariant property
    // takes the value as given.
    Account other;
    // note is not in the number list, so its text stays as given.
    RunTime::classFromDictionary(
        QVariantMap { { QStringLiteral("note"), QStringLiteral("1,234") } }, other);
    QCOMPARE(other.note, QVariant(QStringLiteral("1,234")));
}

void TestWireModel::numberRuleOnQObject()
{
    // Builds a new AccountObject from its meta-object alone and fills it from the map.
    auto object = RunTime::classFromDictionary(
        { { QStringLiteral("name"), QStringLiteral("x") },
            { QStringLiteral("amount"), QStringLiteral("2,000") },
            { QStringLiteral("objectName"), QStringLiteral("acc") } },
        &AccountObject::staticMetaObject);
    QVERIFY(object);
    auto *account = qobject_cast<AccountObject *>(object.get());
    QCOMPARE(account->name, QStringLiteral("x"));
    QCOMPARE(account->amount.toLongLong(), 2000);
    // objectName, a property QObject itself declares, is set from the map too.
    QCOMPARE(account->objectName(), QStringLiteral("acc"));

    // A QObject pointer in a QVariant: the mapping fills the existing object the pointer refers
    // to.
    QVariant record = QVariant::fromValue<QObject *>(account);
    RunTime::classFromDictionary(
        { { QStringLiteral("amount"), QVariant::fromValue(nullptr) } }, record);
    // JSON null becomes 0 in a number property of a QObject as well.
    QCOMPARE(account->amount.toInt(), 0);

    // Inherited number properties of a subclass follow the subclass's own list.
    SavingsAccount savings;
    // amount is inherited from Account and is not in SavingsAccount's list, so "1,500" stays text
    // there while rate becomes 1500.
    RunTime::classFromDictionary({ { QStringLiteral("amount"), QStringLiteral("1,500") },
                                     { QStringLiteral("rate"), QStringLiteral("1,500") } },
        savings);
    QCOMPARE(savings.amount, QVariant(QStringLiteral("1,500")));
    QCOMPARE(savings.rate.toInt(), 1500);
}

void TestWireModel::propertiesOfClass()
{
    // Each property maps to a type name: QString, the listed QVariant, another QVariant, qint64,
    // quint64, bool and QVariantList each get their own, as the expected map lists.
    const QVariantMap types = RunTime::propertiesOfClass(&Account::staticMetaObject);
    QCOMPARE(types,
        QVariantMap({ { QStringLiteral("name"), QStringLiteral("NSString") },
            { QStringLiteral("amount"), QStringLiteral("NSNumber") },
            { QStringLiteral("note"), QStringLiteral("id") },
            { QStringLiteral("count"), QStringLiteral("q") },
            { QStringLiteral("size"), QStringLiteral("Q") },
            { QStringLiteral("active"), QStringLiteral("B") },
            { QStringLiteral("items"), QStringLiteral("NSMutableArray") } }));
    // Only the subclass's own properties are listed.
    QCOMPARE(RunTime::propertiesOfClass(&SavingsAccount::staticMetaObject),
        QVariantMap({ { QStringLiteral("rate"), QStringLiteral("NSNumber") } }));
    QVERIFY(RunTime::propertiesOfClass(nullptr).isEmpty());
    // FilterExtended's own number and date properties are listed, while Operator, which it has
    // from Filter, is not.
    const QVariantMap extended = RunTime::propertiesOfClass(&FilterExtended::staticMetaObject);
    QCOMPARE(extended.value(QStringLiteral("yesnoValue")).toString(), QStringLiteral("NSNumber"));
    QCOMPARE(extended.value(QStringLiteral("dateValue")).toString(), QStringLiteral("NSDate"));
    QVERIFY(!extended.contains(QStringLiteral("Operator")));
    // quint64 is reported as "Q", as for Account's size.
    QCOMPARE(RunTime::propertiesOfClass(&ResponseColumn::staticMetaObject)
                 .value(QStringLiteral("Order")),
        QVariant(QStringLiteral("Q")));
}

void TestWireModel::dictionaryFromClassLeavesNilOut()
{
    Account account;
    // name is null, amount is invalid and note is JSON null, so all three are left out, while
    // count, size, active and items are in the map.
    account.count = 3;
    account.note = QVariant::fromValue(nullptr);
    QCOMPARE(RunTime::dictionaryFromClass(account),
        QVariantMap({ { QStringLiteral("count"), qint64(3) },
            { QStringLiteral("size"), quint64(0) }, { QStringLiteral("active"), false },
            { QStringLiteral("items"), QVariantList() } }));
    Filter filter;
    filter.setColumn(QStringLiteral("C"));
    // A filter with only Column set gives just that key, unlike its toDictionary, which writes
    // null for unset Value and SQL.
    QCOMPARE(RunTime::dictionaryFromClass(QVariant::fromValue(filter)),
        QVariantMap({ { QStringLiteral("Column"), QStringLiteral("C") } }));
}

void TestWireModel::classFromDictionarySkipsUnknownAndRejectsBadValues()
{
    Filter filter;
    // Mapping into a QVariant fills the variant's value, so the result is read back through
    // record, not through filter.
    QVariant record = QVariant::fromValue(filter);
    // The unknown key is skipped without failing, and a JSON null Value leaves Value null.
    RunTime::classFromDictionary({ { QStringLiteral("Operator"), QStringLiteral("Contains") },
                                     { QStringLiteral("NoSuchField"), 1 },
                                     { QStringLiteral("Value"), QVariant::fromValue(nullptr) } },
        record);
    QCOMPARE(record.value<Filter>().Operator(), QStringLiteral("Contains"));
    QVERIFY(record.value<Filter>().Value().isNull());

    Account account;
    // An invalid value for a bool property, or a list for a text property, throws.
    QVERIFY_THROWS_EXCEPTION(Exception,
        RunTime::classFromDictionary({ { QStringLiteral("active"), QVariant() } }, account));
    QVERIFY_THROWS_EXCEPTION(Exception,
        RunTime::classFromDictionary(
            { { QStringLiteral("name"), QVariantList { 1, 2 } } }, account));
}

void TestWireModel::jsonConverter()
{
    // Text that is not JSON, or empty text, gives an empty optional.
    QVERIFY(!JSONConverter::FromJSON(QByteArray("not json")).has_value());
    QVERIFY(!JSONConverter::FromJSON<SingleResponse>(QByteArray("")).has_value());
    // With a meta-object, JSONConverter's result for bytes that are not JSON tests as false.
    QVERIFY(!JSONConverter::FromJSON(QByteArray("x"), &AccountObject::staticMetaObject));
    QCOMPARE(JSONConverter::FromJSON(QByteArray("{\"a\": 1}"))->value(QStringLiteral("a")),
        QVariant(1));
    auto object = JSONConverter::FromJSON<AccountObject>(QByteArray("{\"name\": \"n\"}"));
    QCOMPARE(object->name, QStringLiteral("n"));

    Sort sort(QStringLiteral("C"), true, QStringLiteral("H"));
    // A Sort written on its own includes Header, unlike a sort inside a request table.
    QCOMPARE(QJsonDocument::fromJson(JSONConverter::ToJSON(sort)).object(),
        json("{'Column': 'C', 'Ascending': true, 'Header': 'H'}"));
    // The free ToJSON on the record writes name only; amount, unset, is left out.
    QCOMPARE(QJsonDocument::fromJson(ToJSON(*object)).object(), json("{'name': 'n'}"));
    QCOMPARE(
        JSONConverter::FromDictionary<Sort>({ { QStringLiteral("Column"), QStringLiteral("X") } })
            .Column(),
        QStringLiteral("X"));
}

void TestWireModel::recordsRoundTrip()
{
    FilterExtended extended;
    // The id is a UUID text in upper case.
    QCOMPARE(QUuid::fromString(extended.id()).isNull(), false);
    QCOMPARE(extended.id(), extended.id().toUpper());
    // A new FilterExtended gets a different id each time.
    QVERIFY(FilterExtended().id() != extended.id());
    extended.setNumericValue(3);
    // Only the plain filter's members are ever sent.
    QVERIFY(!written(extended.toDictionary()).contains(QStringLiteral("numericValue")));

    Query query;
    query.setQuery(QStringLiteral("select 1"));
    query.setNonQueryFlag(true);
    {
        QObject page;
        // The tag points to a QObject on the stack that is destroyed at the end of this block.
        query.setTag(&page);
        QCOMPARE(query.tag(), &page);
    }
    // After the page object is destroyed, the tag reads as null, not as a dangling pointer.
    QCOMPARE(query.tag(), nullptr);
    // With the flag set, nonquery reads "S".
    QCOMPARE(query.nonquery(), QStringLiteral("S"));
    // A round trip through dictionaryFromClass and classFromDictionary must keep the query text
    // and the flag.
    Query copy = RunTime::classFromDictionary<Query>(RunTime::dictionaryFromClass(query));
    QCOMPARE(copy.query(), QStringLiteral("select 1"));
    QCOMPARE(copy.nonquery(), QStringLiteral("S"));
}

// QTEST_GUILESS_MAIN runs the test object with a QCoreApplication; the .moc include supplies the
// meta-object code for the Q_OBJECT classes defined in this file.
QTEST_GUILESS_MAIN(TestWireModel)
#include "tst_wiremodel.moc"
