/*
 * Qt Test suite for the record store: each slot gets a renewed app root and a fresh
 * ManagedObjectContext set as current, then creates Bridge and Server records through their static
 * helpers, saves, reopens and checks what comes back. RawStore, a second plain SQLite connection
 * to the same file, checks what is really on disk and plants triggers or bad files to force
 * failures. Failures are counted through the alerts AlertCenter shows, which only works because
 * init and cleanup dismiss all alerts and clear the current context around every slot. The same
 * executable also serves as the child writer for the crash test: main sends --child-writer to
 * runChildWriter, and the test starts and kills that child round after round.
 */
#include "support/Waits.h"

#include "bridge/Bridge.h"
#include "bridge/ClassInheritsFrom.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/ManagedObjectModel.h"
#include "bridge/Server.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "support/FreshAppRoot.h"
#include "utilities/LocalizedStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many bridges and how many servers the child writer keeps in each generation; the crash test
// compares the stored counts with this value, so both sides rely on the same constant.
constexpr int kWriterRecords = 10;

// A second, plain SQLite connection to a store file, to look at what is
// really on disk (and to meddle with it) behind the context's back.
class RawStore
{
public:
    // Each instance registers its own Qt connection name, raw-1, raw-2 and so on, taken from the
    // static counter, so several RawStores can be open at once without sharing a name; m_ok keeps
    // whether the open worked, which callers can only learn through isOpen.
    explicit RawStore(const QString &path)
        : m_name(QStringLiteral("raw-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_ok = db.open();
    }
    // The inner block lets the QSqlDatabase handle go out of scope before removeDatabase, because
    // Qt warns about a connection that is still referenced when it is removed.
    ~RawStore()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_ok; }

    // Runs one statement and answers whether it worked; the SQLite message is written only on
    // failure and only if error is given, so callers that just assert success pass nothing.
    bool exec(const QString &sql, QString *error = nullptr) const
    {
        // The false fetches the named connection without trying to open it again; if the open
        // failed, the query simply fails.
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        const bool ok = query.exec(sql);
        if (!ok && error)
            *error = query.lastError().text();
        return ok;
    }
    // Collects column 0 of every result row. A failing query does not give an empty list but a
    // one-element list holding "error: " plus the SQLite message, so a QCOMPARE against the
    // expected values fails and prints the reason.
    QVariantList column(const QString &sql) const
    {
        QVariantList values;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql))
            return { QStringLiteral("error: ") + query.lastError().text() };
        while (query.next())
            values.append(query.value(0));
        return values;
    }
    QStringList texts(const QString &sql) const
    {
        QStringList list;
        for (const QVariant &v : column(sql))
            list.append(v.toString());
        return list;
    }

private:
    // Shared by all instances and only ever incremented, so names stay unique for the whole
    // process even after earlier RawStores are destroyed.
    static inline int s_count = 0;
    QString m_name;
    bool m_ok = false;
};

// Returns the permission bits of path, masked with 07777, or -1 when stat fails; a file readable
// and writable only by its owner gives 0600, which the tests compare against octal literals.
int fileMode(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Number of alerts now visible; tests read it as a running tally of reported failures since init
// dismissed everything.
int alertCount()
{
    return int(AlertCenter::instance()->visibleAlerts().size());
}

// The child side of the crash test: saves generation after generation (each
// one deletes a bridge, edits the others, adds new ones and does the same to
// the servers) until it is killed; after each save it reports "saved <n>".
int runChildWriter(const QString &path)
{
    // Exit code 2 means the store did not open and 3 that a save failed; in the normal case the
    // loop never returns and the parent kills the process.
    ManagedObjectContext context(path);
    if (!context.isOpen())
        return 2;
    // Bridge and Server helpers work on the current context, so it must be set before any of them
    // is called.
    ManagedObjectContext::setCurrent(&context);
    QList<Bridge *> bridges = Bridge::GetBridges();
    // Resumes numbering from the stored generation, since every bridge of a saved generation
    // carries the same server text; an empty store starts at 0, so the first save is generation 1,
    // and a restarted child never reuses a number the parent has seen.
    qlonglong generation = bridges.isEmpty() ? 0 : bridges.first()->server().toLongLong();
    // "ready" only marks that the store opened; the parent waits for "saved " lines instead.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        const QString tag = QString::number(++generation);
        // Both lists first: listing rolls back whatever is unsaved.
        bridges = Bridge::GetBridges();
        // Only servers of type 6 are listed, which is why new ones get type 6 below.
        QList<Server *> servers = Server::GetServer(6);
        // Dropping the first bridge and topping the list back up means every generation deletes,
        // inserts and edits, so a torn commit shows up as a wrong count or a mix of tags.
        if (!bridges.isEmpty())
            context.deleteObject(bridges.takeFirst());
        while (bridges.size() < kWriterRecords)
            bridges.append(Bridge::Add());
        for (Bridge *bridge : std::as_const(bridges)) {
            bridge->setServer(tag);
            bridge->setUserid(QStringLiteral("user-") + tag);
        }
        if (!servers.isEmpty())
            context.deleteObject(servers.takeFirst());
        while (servers.size() < kWriterRecords) {
            Server *server = Server::Add();
            // Without type 6 the new servers would never show up in the next round's GetServer(6)
            // nor in the parent's check, and unseen servers would pile up.
            server->setType(6);
            servers.append(server);
        }
        for (Server *server : std::as_const(servers))
            server->setName(tag);
        // One save covers the whole generation, so the parent may see either all of it or none of
        // it.
        if (!context.save())
            return 3;
        // Printed only after save returned true, so "saved n" means generation n is committed; the
        // flush stops the line from waiting in stdio's pipe buffer when the child is killed.
        std::printf("saved %lld\n", generation);
        std::fflush(stdout);
    }
}

} // namespace

// Each private slot is one test case; init and cleanup run around every one, so no slot may rely
// on state left by another.
class TestStore : public QObject
{
    Q_OBJECT

private:
    // The file the context under test uses inside the app root; RawStore opens the same path to
    // look at what was written.
    QString storePath() const
    {
        return m_appRoot.filePath(QStringLiteral("Private Documents/Ostrada.sqlite"));
    }
    // Clears the current pointer before destroying the old context, so no helper can reach a
    // deleted object, then opens a fresh context on the same file; tests call this to prove that
    // values come from disk and not from memory.
    void reopen()
    {
        ManagedObjectContext::setCurrent(nullptr);
        m_context.reset();
        m_context = std::make_unique<ManagedObjectContext>(storePath());
        ManagedObjectContext::setCurrent(m_context.get());
    }
    // Passes on a null from Add, which happens when no context can be used; callers that
    // dereference the result count on a working store.
    Bridge *addBridge(const QString &server)
    {
        Bridge *bridge = Bridge::Add();
        if (bridge)
            bridge->setServer(server);
        return bridge;
    }
    Server *addServer(const QString &name, int type)
    {
        Server *server = Server::Add();
        if (server) {
            server->setName(name);
            server->setType(type);
        }
        return server;
    }
    // Tells error alerts apart from informational ones by their title; false when no alert is
    // showing.
    bool lastAlertIsError()
    {
        Alert *alert = AlertCenter::instance()->lastAlert();
        return alert && alert->title == LocalizedStrings::Error();
    }

    FreshAppRoot m_appRoot;
    std::unique_ptr<ManagedObjectContext> m_context;

private slots:
    // The root is set up once; init renews it for each slot.
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }

    // Dismissing first lets the zero-count check pass; the slots after it expect an empty store,
    // because they check ids starting at 2 and counts from zero.
    void init()
    {
        AlertCenter::instance()->dismissAll();
        QVERIFY(m_appRoot.renew());
        reopen();
        QVERIFY(m_context->isOpen());
        QCOMPARE(alertCount(), 0);
    }

    // Clears current before the reset, for the same reason as reopen, and dismisses alerts so the
    // next slot counts from zero.
    void cleanup()
    {
        ManagedObjectContext::setCurrent(nullptr);
        m_context.reset();
        AlertCenter::instance()->dismissAll();
    }

    // Round-trips every kind of value through a reopen: set text, an empty but set string, true
    // and false, and fields never set, which must come back unset rather than as some default.
    void recordsSurviveRestart()
    {
        Bridge *bridge = addBridge(QStringLiteral("bridge.example"));
        bridge->setPassword(QStringLiteral("0c9669ec677a29edba9daea8a68227df"));
        bridge->setUserid(QStringLiteral("")); // empty, not unset
        bridge->setSsl(true);
        Server *server = addServer(QStringLiteral("Build machine"), 6);
        server->setWinauth(false);
        server->setPort(3306);
        server->setDatabase(QStringLiteral("db"));
        QVERIFY(m_context->save());

        reopen();
        const QList<Bridge *> bridges = Bridge::GetBridges();
        QCOMPARE(bridges.size(), 1);
        Bridge *stored = bridges.first();
        // The first record is id 2, as addNumbersRecordsAndSetsDefaults also expects; port 12345
        // and timeout 15 were never set here and are defaults that Add fills in.
        QCOMPARE(stored->id(), QVariant(2));
        QCOMPARE(stored->port(), QVariant(12345));
        QCOMPARE(stored->timeout(), QVariant(15));
        QCOMPARE(stored->server(), QStringLiteral("bridge.example"));
        QCOMPARE(stored->password(), QStringLiteral("0c9669ec677a29edba9daea8a68227df"));
        // Empty and null are kept apart: the empty userid must not come back unset.
        QVERIFY(!stored->userid().isNull());
        QVERIFY(stored->userid().isEmpty());
        QCOMPARE(stored->ssl(), QVariant(true));

        const QList<Server *> servers = Server::GetServer(6);
        QCOMPARE(servers.size(), 1);
        QCOMPARE(servers.first()->name(), QStringLiteral("Build machine"));
        QCOMPARE(servers.first()->winauth(), QVariant(false)); // NO, not unset
        QCOMPARE(servers.first()->port(), QVariant(3306));
        // ssl and domain were never set on the server, so they must still be invalid or null after
        // the reload.
        QVERIFY(!servers.first()->ssl().isValid());
        QVERIFY(servers.first()->domain().isNull());
        // Loading records must not count as a change by itself.
        QVERIFY(!m_context->hasChanges());

        // The file's user_version must hold the schema version the context writes.
        RawStore raw(storePath());
        QCOMPARE(raw.column(QStringLiteral("PRAGMA user_version")),
            QVariantList { ManagedObjectContext::SchemaVersion });
    }

    // Shows that listing discards every kind of pending change (edits, inserts and deletes), while
    // the static rollback undoes edits.
    void unsavedChangesAreRolledBack()
    {
        Bridge *kept = addBridge(QStringLiteral("kept"));
        addServer(QStringLiteral("kept server"), 6);
        QVERIFY(m_context->save());

        kept->setServer(QStringLiteral("edited"));
        addBridge(QStringLiteral("abandoned"));
        addServer(QStringLiteral("abandoned server"), 6);
        QVERIFY(m_context->hasChanges());
        // Count includes unsaved inserts: the saved "kept" plus the unsaved "abandoned" make 2.
        QCOMPARE(Bridge::Count(), 2); // unsaved records count

        // GetBridges rolls back before listing, so kept's edit is undone and the abandoned bridge
        // and server are gone.
        const QList<Bridge *> bridges = Bridge::GetBridges();
        QCOMPARE(bridges, QList<Bridge *> { kept });
        QCOMPARE(kept->server(), QStringLiteral("kept"));
        QCOMPARE(Server::GetServer(6).size(), 1);
        QVERIFY(!m_context->hasChanges());

        // A pending delete is undone too, and the general rollback restores edits.
        m_context->deleteObject(kept);
        // The listing also undoes the pending delete, so kept is still listed.
        QVERIFY(Bridge::GetBridges().contains(kept));
        kept->setTimeout(99);
        // The static rollback acts on the current context and brings timeout back from 99 to its
        // default 15.
        ManagedObjectContext::rollback();
        QCOMPARE(kept->timeout(), QVariant(15));

        reopen();
        QCOMPARE(Bridge::GetBridges().size(), 1);
        QCOMPARE(Bridge::GetBridges().first()->server(), QStringLiteral("kept"));
    }

    // Saving or committing with nothing pending must succeed with no alert, even after a setter
    // that writes the value already stored.
    void saveWithoutChangesAnswersYes()
    {
        QVERIFY(!m_context->hasChanges());
        QVERIFY(m_context->save());
        QVERIFY(ManagedObjectContext::commit());
        Bridge *bridge = addBridge(QStringLiteral("same"));
        QVERIFY(m_context->save());
        bridge->setServer(QStringLiteral("same")); // the same value is no change
        QVERIFY(!m_context->hasChanges());
        QVERIFY(m_context->save());
        QCOMPARE(alertCount(), 0);
    }

    // Add inserts into the current context at once and fills in defaults; in the empty store
    // bridges are numbered 2, then 3.
    void addNumbersRecordsAndSetsDefaults()
    {
        Bridge *first = Bridge::Add();
        QVERIFY(first);
        QCOMPARE(first->id(), QVariant(2)); // counted after its own insert
        QCOMPARE(first->port(), QVariant(12345));
        QCOMPARE(first->timeout(), QVariant(15));
        QVERIFY(!first->ssl().isValid());
        QVERIFY(first->server().isNull());
        QVERIFY(first->isInserted());
        QCOMPARE(Bridge::Add()->id(), QVariant(3));
        // Both unsaved bridges count, so 2.
        QCOMPARE(Bridge::Count(), 2);

        Server *server = Server::Add();
        // Servers are numbered apart from bridges: the first server is also 2, even though bridges
        // already took 2 and 3.
        QCOMPARE(server->id(), QVariant(2));
        // Unlike Bridge, Server gets no defaults for port or type.
        QVERIFY(!server->port().isValid());
        QVERIFY(!server->type().isValid());
        QVERIFY(server->name().isNull());
        QCOMPARE(Server::Count(), 1);
    }

    void deleteRemovesAndSaves()
    {
        Bridge *gone = addBridge(QStringLiteral("gone"));
        addBridge(QStringLiteral("stays"));
        Server *server = addServer(QStringLiteral("s"), 1);
        QVERIFY(m_context->save());

        // Delete removes and saves at once, so nothing is pending. The pointer to the deleted
        // bridge stays usable: isDataOK on it answers false and shows one Information alert saying
        // the data changed, while a live bridge passes without any alert.
        QVERIFY(Bridge::Delete(gone));
        QVERIFY(!m_context->hasChanges());
        QCOMPARE(Bridge::Count(), 1);
        QCOMPARE(alertCount(), 0);
        QVERIFY(!gone->isDataOK());
        QCOMPARE(alertCount(), 1);
        Alert *alert = AlertCenter::instance()->lastAlert();
        QCOMPARE(alert->message, LocalizedStrings::DataHasChanged());
        QCOMPARE(alert->title, LocalizedStrings::Information());
        AlertCenter::instance()->dismissAll();
        QVERIFY(Bridge::GetBridges().first()->isDataOK());
        QCOMPARE(alertCount(), 0);

        // The server's delete is saved too, as the count after the reopen shows.
        QVERIFY(Server::Delete(server));
        reopen();
        QCOMPARE(Bridge::GetBridges().size(), 1);
        QCOMPARE(Bridge::GetBridges().first()->server(), QStringLiteral("stays"));
        QCOMPARE(Server::Count(), 0);

        // deleteEntity removes all records of the named entity and answers false for a name it
        // does not know.
        QVERIFY(ManagedObject::deleteEntity(QStringLiteral("Bridge")));
        QCOMPARE(Bridge::Count(), 0);
        QVERIFY(!ManagedObject::deleteEntity(QStringLiteral("Nothing")));
    }

    void dictionaryForm()
    {
        Bridge *bridge = addBridge(QStringLiteral("host"));
        bridge->setUserid(QStringLiteral(""));
        const QVariantMap dictionary = bridge->toDictionary();
        // QVariantMap keys come back sorted, and upper-case M sorts before the lower-case names,
        // so ManageObjectName, which holds the entity name, comes first.
        const QStringList keys { "ManageObjectName", "id", "password", "port", "server", "ssl",
            "timeout", "userid" };
        QCOMPARE(dictionary.keys(), keys);
        QCOMPARE(dictionary.value("ManageObjectName"), QVariant(QStringLiteral("Bridge")));
        QCOMPARE(dictionary.value("port"), QVariant(12345));
        // Unset properties appear as a nullptr_t QVariant, which becomes JSON null, while the
        // empty but set userid stays an empty string.
        QCOMPARE(dictionary.value("password").metaType(), QMetaType::fromType<std::nullptr_t>());
        QCOMPARE(dictionary.value("ssl").metaType(), QMetaType::fromType<std::nullptr_t>());
        QCOMPARE(dictionary.value("userid"), QVariant(QStringLiteral("")));

        const QJsonArray json
            = QJsonDocument::fromJson(ManagedObject::toJSON(QList<Bridge *> { bridge })).array();
        QCOMPARE(json.size(), 1);
        QVERIFY(json.at(0).toObject().value("password").isNull());
        QCOMPARE(json.at(0).toObject().value("port").toInt(), 12345);

        // fromDictionary returns a new object owned by the caller, hence the unique_ptr; it is put
        // in no context, and nulls in the map come back as unset values.
        std::unique_ptr<ManagedObject> copy(ManagedObject::fromDictionary(dictionary));
        auto *copied = qobject_cast<Bridge *>(copy.get());
        QVERIFY(copied);
        QVERIFY(!copied->managedObjectContext()); // made, not inserted
        QCOMPARE(copied->server(), QStringLiteral("host"));
        QCOMPARE(copied->port(), QVariant(12345));
        QVERIFY(copied->password().isNull());
        QVERIFY(!copied->ssl().isValid());

        QString why;
        // An unknown entity name fails and fills the optional reason; a value of the wrong kind,
        // text for port, also makes it fail.
        QVERIFY(!ManagedObject::fromDictionary({ { "ManageObjectName", "Nope" } }, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(
            !ManagedObject::fromDictionary({ { "ManageObjectName", "Bridge" }, { "port", "x" } }));
    }

    // fromJSON inserts every element and saves them itself: nothing is left pending, and after a
    // reopen both records hold their JSON values.
    void fromJSONInsertsAndSaves()
    {
        const QByteArray data
            = "[{\"ManageObjectName\":\"Bridge\",\"server\":\"a\",\"port\":8080,"
              "\"ssl\":true,\"password\":null},"
              "{\"ManageObjectName\":\"Server\",\"name\":\"b\",\"type\":6,\"winauth\":false}]";
        const QList<ManagedObject *> made = ManagedObject::fromJSON(data);
        QCOMPARE(made.size(), 2);
        QVERIFY(!m_context->hasChanges());
        reopen();
        QCOMPARE(Bridge::GetBridges().first()->port(), QVariant(8080));
        QCOMPARE(Bridge::GetBridges().first()->ssl(), QVariant(true));
        QCOMPARE(Server::GetServer(6).first()->name(), QStringLiteral("b"));
    }

    // Each row fails at a different stage: parsing, the top-level type, the element type, the
    // entity name, and a bad value in the second element after a good first one.
    void fromJSONRejectsBadData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not JSON") << QByteArray("{{");
        QTest::newRow("not an array") << QByteArray("{\"ManageObjectName\":\"Bridge\"}");
        QTest::newRow("element not an object") << QByteArray("[1]");
        QTest::newRow("unknown entity") << QByteArray("[{\"ManageObjectName\":\"Nope\"}]");
        QTest::newRow("wrong kind of value")
            << QByteArray("[{\"ManageObjectName\":\"Bridge\",\"server\":\"ok\"},"
                          "{\"ManageObjectName\":\"Bridge\",\"port\":\"eighty\"}]");
    }
    // Failure must be all or nothing: an empty result, exactly one error alert, nothing pending
    // and no bridge stored, so the good first element of the last row must not survive either.
    void fromJSONRejectsBadData()
    {
        QFETCH(QByteArray, data);
        QVERIFY(ManagedObject::fromJSON(data).isEmpty());
        QCOMPARE(alertCount(), 1);
        QVERIFY(lastAlertIsError());
        QVERIFY(!m_context->hasChanges());
        QCOMPARE(Bridge::Count(), 0);
    }

    // A trigger added over the raw connection makes the database refuse the insert; fromJSON must
    // then show an error and take back the records it inserted instead of leaving them pending.
    void fromJSONTakesRecordsBackWhenSaveFails()
    {
        RawStore raw(storePath());
        QVERIFY(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Bridge\" "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QVERIFY(ManagedObject::fromJSON("[{\"ManageObjectName\":\"Bridge\"}]").isEmpty());
        QVERIFY(lastAlertIsError());
        QVERIFY(!m_context->hasChanges()); // a later save must not write them
    }

    // One save holds an edit, a bridge insert, a server insert and a delete; when a trigger
    // refuses the server insert, the whole save must fail as one unit and keep every change
    // pending for a retry.
    void failedSaveWritesNothingAndKeepsChanges()
    {
        Bridge *a = addBridge(QStringLiteral("a"));
        Server *s = addServer(QStringLiteral("s"), 1);
        QVERIFY(m_context->save());

        a->setServer(QStringLiteral("a2"));
        addBridge(QStringLiteral("b"));
        addServer(QStringLiteral("s2"), 1);
        m_context->deleteObject(s);

        RawStore raw(storePath());
        QVERIFY(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Server\" "
                                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
        QVERIFY(!m_context->save());
        QCOMPARE(alertCount(), 1);
        QVERIFY(lastAlertIsError());
        // The alert carries the SQLite message raised by the trigger.
        QVERIFY(AlertCenter::instance()->lastAlert()->message.contains("refused by the test"));
        QVERIFY(m_context->hasChanges());
        // The bridge edit and insert ran before the failing server insert:
        // neither may be on disk.
        QCOMPARE(raw.texts(QStringLiteral("SELECT server FROM Bridge")), QStringList { "a" });
        // The pending delete of s must not reach the disk either.
        QCOMPARE(raw.texts(QStringLiteral("SELECT name FROM Server")), QStringList { "s" });

        // With the trigger gone the same pending changes save: a becomes a2, b is added, and s is
        // replaced by s2.
        QVERIFY(raw.exec(QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY(m_context->save());
        QCOMPARE(
            raw.texts(QStringLiteral("SELECT server FROM Bridge")), (QStringList { "a2", "b" }));
        QCOMPARE(raw.texts(QStringLiteral("SELECT name FROM Server")), QStringList { "s2" });
    }

    // setPort takes any QVariant, and its kind is only checked at save: text that is not a number
    // fails with an error and stays pending, while a number padded with spaces is stored as the
    // integer 8080.
    void valueOfWrongKindFailsTheSave()
    {
        Bridge *bridge = addBridge(QStringLiteral("x"));
        bridge->setPort(QStringLiteral("eighty"));
        QVERIFY(!bridge->Save());
        QVERIFY(lastAlertIsError());
        QVERIFY(m_context->hasChanges());
        bridge->setPort(QStringLiteral(" 8080 ")); // numeric text is taken as the number
        QVERIFY(bridge->Save());
        QCOMPARE(bridge->port(), QVariant(8080));
        RawStore raw(storePath());
        QCOMPARE(raw.column(QStringLiteral("SELECT port FROM Bridge")), QVariantList { 8080 });
    }

    void serverListByType()
    {
        addServer(QStringLiteral("Win1"), 6);
        addServer(QStringLiteral("My"), 1);
        addServer(QStringLiteral("Win2"), 6);
        QVERIFY(m_context->save());
        // Never saved, so the listing's rollback drops it and it is not among the names.
        addServer(QStringLiteral("unsaved"), 6);

        QStringList names;
        for (Server *server : Server::GetServer(6))
            names.append(server->name());
        QCOMPARE(names, (QStringList { "Win1", "Win2" }));
        QCOMPARE(Server::GetServer(5).size(), 0);
    }

    void searchBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("upper case inside") << "abc"
                                           << "xABCy" << true;
        QTest::newRow("accented") << "abc" << QString::fromUtf8("x\u00C0BCy") << true;
        QTest::newRow("accent in the text") << QString::fromUtf8("\u00E0bc") << "ABC" << true;
        QTest::newRow("letters apart") << "abc"
                                       << "ab c" << false;
        QTest::newRow("unset name") << "abc" << QString() << false;
    }
    // The predicate from searchBlock is applied to a Server on the stack that was never put in a
    // context, so matching only reads the name.
    void searchBlock()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        Server server;
        server.setName(name);
        QCOMPARE(Server::searchBlock(text)(&server), matches);
    }

    // commit saves the three servers; the named template ServersOfType then takes TYPE as its
    // variable, and may also take a list of property and ascending-flag pairs plus a limit.
    void contextHelpers()
    {
        addServer(QStringLiteral("b"), 6);
        addServer(QStringLiteral("a"), 6);
        addServer(QStringLiteral("c"), 1);
        QVERIFY(ManagedObjectContext::commit());

        const QString byType = QStringLiteral("ServersOfType");
        QCOMPARE(ManagedObjectContext::executchFetchRequest(byType, { { "TYPE", 6 } }).size(), 2);
        QCOMPARE(ManagedObjectContext::countFetchRequest(byType, { { "TYPE", 1 } }), 1);
        // Sorted by name with true and limited to 1, the two type-6 servers b and a give just a.
        const QList<ManagedObject *> firstByName = ManagedObjectContext::executchFetchRequest(
            byType, { { "TYPE", 6 } }, { { QStringLiteral("name"), true } }, 1);
        QCOMPARE(firstByName.size(), 1);
        QCOMPARE(firstByName.first()->property("name"), QVariant(QStringLiteral("a")));
        // A template used without its variable, or an unknown one, finds nothing.
        QCOMPARE(ManagedObjectContext::countFetchRequest(byType), 0);
        QVERIFY(ManagedObjectContext::executchFetchRequest(QStringLiteral("Nope")).isEmpty());

        // Distinct values of type over the three servers are expected as 6, 1. A column name
        // carrying extra SQL must return nothing, and the Count of 3 just after shows the table is
        // still there.
        QCOMPARE(
            ManagedObjectContext::getDistinctValues("type", "Server"), (QVariantList { 6, 1 }));
        QVERIFY(ManagedObjectContext::getDistinctValues(
            "type\" FROM Server; DROP TABLE Server; --", "Server")
                    .isEmpty());
        QCOMPARE(Server::Count(), 3);

        // addEntity makes an object of the named class without inserting it; insertEntity adds it
        // to the current context, rollback detaches it again, and Save puts it back into the
        // current context and stores it.
        ManagedObject *made = ManagedObjectContext::addEntity(QStringLiteral("Bridge"));
        QVERIFY(qobject_cast<Bridge *>(made));
        QVERIFY(!m_context->hasChanges());
        ManagedObjectContext::insertEntity(made);
        QVERIFY(made->isInserted());
        QVERIFY(m_context->hasChanges());
        ManagedObjectContext::rollback();
        QVERIFY(!m_context->hasChanges());
        QVERIFY(!made->managedObjectContext());
        QVERIFY(made->Save()); // goes into the current context again
        QCOMPARE(Bridge::Count(), 1);
        QVERIFY(!ManagedObjectContext::addEntity(QStringLiteral("Nope")));
    }

    // Builds a store laid out as an earlier schema had it: only a Server table with Z_PK, name and
    // type, no Bridge table and no user_version. Opening it must add what is missing, keep the old
    // row and set user_version.
    void olderStoreIsMigrated()
    {
        const QString path = m_appRoot.filePath(QStringLiteral("old/Ostrada.sqlite"));
        QVERIFY(QDir().mkpath(m_appRoot.filePath(QStringLiteral("old"))));
        {
            // The scope closes the raw connection before the context opens the file.
            RawStore raw(path);
            QVERIFY(
                raw.exec(QStringLiteral("CREATE TABLE \"Server\" (\"Z_PK\" INTEGER PRIMARY "
                                        "KEY AUTOINCREMENT, \"name\" TEXT, \"type\" INTEGER)")));
            QVERIFY(raw.exec(QStringLiteral("INSERT INTO Server (name, type) VALUES ('old', 6)")));
        }
        ManagedObjectContext old(path);
        ManagedObjectContext::setCurrent(&old);
        QVERIFY(old.isOpen());
        const QList<Server *> servers = Server::GetServer(6);
        QCOMPARE(servers.size(), 1);
        QCOMPARE(servers.first()->name(), QStringLiteral("old"));
        QVERIFY(!servers.first()->ssl().isValid());
        servers.first()->setSsl(true);
        QVERIFY(addBridge(QStringLiteral("new")));
        QVERIFY(old.save());
        RawStore raw(path);
        QCOMPARE(raw.column(QStringLiteral("PRAGMA user_version")),
            QVariantList { ManagedObjectContext::SchemaVersion });
        QCOMPARE(raw.column(QStringLiteral("SELECT ssl FROM Server")), QVariantList { 1 });
        // Points current back at the slot's context before old is destroyed at the end of the
        // scope.
        ManagedObjectContext::setCurrent(m_context.get());
    }

    void unopenableStoreReportsFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder where the file should be") << "folder";
        QTest::newRow("parent is a file") << "parent file";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("newer schema") << "newer";
        QTest::newRow("read-only folder") << "read-only";
    }
    // For each way of spoiling the path the context must fail to open, show one error alert that
    // names the path, and make every later operation fail visibly.
    void unopenableStoreReportsFailure()
    {
        QFETCH(QString, kind);
        // The process's effective user is root, who can write into a folder without write
        // permission, so that row could not fail.
        if (kind == "read-only" && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");

        const QString folder = m_appRoot.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/Ostrada.sqlite");
        const QByteArray garbage = QByteArray("this is not a store. ").repeated(100);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "parent file") {
            QFile file(folder + QStringLiteral("/file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The path now runs through a regular file, so no store can be created there.
            path = file.fileName() + QStringLiteral("/Ostrada.sqlite");
        } else if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        } else if (kind == "newer") {
            RawStore raw(path);
            // A user_version of 99 stands for a schema newer than the one the context writes.
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 99")));
        } else {
            // The owner may list and enter the folder but not create files in it.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        ManagedObjectContext broken(path);
        ManagedObjectContext::setCurrent(&broken);
        QVERIFY(!broken.isOpen());
        QCOMPARE(alertCount(), 1);
        QVERIFY(lastAlertIsError());
        QVERIFY(AlertCenter::instance()->lastAlert()->message.contains(path));

        // Nothing may report a success that did not happen.
        QCOMPARE(Bridge::Add(), nullptr);
        QCOMPARE(Server::Add(), nullptr);
        // Each failed Add shows one error alert: 1 from the open plus 2 makes 3.
        QCOMPARE(alertCount(), 3);
        Bridge loose;
        QVERIFY(!loose.Save());
        QVERIFY(!broken.save());
        QVERIFY(!ManagedObjectContext::commit());
        QVERIFY(ManagedObject::fromJSON("[{\"ManageObjectName\":\"Bridge\"}]").isEmpty());
        // Four more failures (the loose Save, save, commit and fromJSON) with one alert each: 3 +
        // 4 = 7.
        QCOMPARE(alertCount(), 7);
        QVERIFY(lastAlertIsError());
        QVERIFY(Bridge::GetBridges().isEmpty());
        // GetBridges just answers empty, while Bridge::Count is expected to throw Exception.
        QVERIFY_THROWS_EXCEPTION(Exception, Bridge::Count());
        ManagedObjectContext::setCurrent(m_context.get());

        // What was there is left alone.
        if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        } else if (kind == "newer") {
            RawStore raw(path);
            QCOMPARE(raw.column(QStringLiteral("PRAGMA user_version")), QVariantList { 99 });
        }
        // Gives the owner write access back, which the read-only row took away.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // With no current context, first use asks the provider once and keeps its answer: the add and
    // the commit together make one call, and current stays set after the provider is cleared.
    void currentContextComesFromTheProviderOnFirstUse()
    {
        ManagedObjectContext::setCurrent(nullptr);
        int calls = 0;
        ManagedObjectContext::setCurrentProvider([&] {
            ++calls;
            return m_context.get();
        });
        QVERIFY(addBridge(QStringLiteral("lazy")));
        QVERIFY(ManagedObjectContext::commit());
        QCOMPARE(calls, 1);
        ManagedObjectContext::setCurrentProvider({});
        QCOMPARE(ManagedObjectContext::current(), m_context.get());
    }

    // With no current context, Add and commit each fail with one error alert, 2 in all.
    void noCurrentContextReportsFailure()
    {
        ManagedObjectContext::setCurrent(nullptr);
        QCOMPARE(Bridge::Add(), nullptr);
        QVERIFY(!ManagedObjectContext::commit());
        QCOMPARE(alertCount(), 2);
        QVERIFY(lastAlertIsError());
        QCOMPARE(Server::Count(), 0);
        QVERIFY_THROWS_EXCEPTION(Exception, Bridge::Count());
    }

    // After a save the store's folder must be 0700, and the database and its -wal and -shm files
    // must all exist and be 0600; the side files only exist when SQLite runs in WAL mode.
    void storeIsPrivateToTheUser()
    {
        addBridge(QStringLiteral("secret holder"))->setPassword(QStringLiteral("md5"));
        QVERIFY(m_context->save());
        const QString folder = QFileInfo(storePath()).absolutePath();
        QCOMPARE(fileMode(folder), 0700);
        for (const QString &suffix :
            { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            QVERIFY2(QFileInfo::exists(storePath() + suffix), qPrintable(suffix));
            QCOMPARE(fileMode(storePath() + suffix), 0600);
        }

        // A store left readable by an earlier release is closed up on open.
        const QString loose = m_appRoot.filePath(QStringLiteral("loose.sqlite"));
        {
            QFile file(loose);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(::chmod(QFile::encodeName(loose).constData(), 0644) == 0);
        // An existing 0644 file is tightened to 0600 just by being opened.
        ManagedObjectContext context(loose);
        QVERIFY(context.isOpen());
        QCOMPARE(fileMode(loose), 0600);
    }

    // ClassInheritsFrom(a, b) is true when a is b or descends from it, up to QObject, and false
    // for a subclass, a sibling or a null on either side.
    void classInheritsFrom_data()
    {
        QTest::addColumn<const QMetaObject *>("a");
        QTest::addColumn<const QMetaObject *>("b");
        QTest::addColumn<bool>("inherits");
        const QMetaObject *bridge = &Bridge::staticMetaObject;
        const QMetaObject *record = &ManagedObject::staticMetaObject;
        QTest::newRow("itself") << bridge << bridge << true;
        QTest::newRow("superclass") << bridge << record << true;
        QTest::newRow("root class") << bridge << &QObject::staticMetaObject << true;
        QTest::newRow("subclass") << record << bridge << false;
        QTest::newRow("sibling") << bridge << &Server::staticMetaObject << false;
        QTest::newRow("no class") << static_cast<const QMetaObject *>(nullptr) << bridge << false;
        QTest::newRow("no superclass")
            << bridge << static_cast<const QMetaObject *>(nullptr) << false;
    }
    void classInheritsFrom()
    {
        QFETCH(const QMetaObject *, a);
        QFETCH(const QMetaObject *, b);
        QFETCH(bool, inherits);
        QCOMPARE(ClassInheritsFrom(a, b), inherits);
    }

    // A writer killed at random moments must leave a store that opens, passes
    // SQLite's integrity check and holds one whole generation of records: the
    // last one it reported saved, or the one it was committing when killed.
    void killedWriterLeavesOldOrNewRecords()
    {
        // All 20 rounds share one path, so each child resumes from the generation the previous
        // round left.
        const QString path = m_appRoot.filePath(QStringLiteral("crash/Ostrada.sqlite"));
        // A fixed seed makes the kill delays the same from run to run.
        QRandomGenerator random(20240613);
        qlonglong seen = 0;
        for (int round = 0; round < 20; ++round) {
            QProcess child;
            // The test binary starts itself; main sends --child-writer to runChildWriter.
            child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--child-writer"), path });
            QVERIFY(child.waitForStarted());
            // Killed only after its first save of the round, so that every round
            // kills it among saves whatever the machine's load.
            QByteArray output;
            while (!output.contains("saved ")) {
                QVERIFY2(child.waitForReadyRead(testTimeout()), "the writer did not save");
                output += child.readAllStandardOutput();
            }
            // bounded leaves out its upper bound, so the delay is 5 to 59 ms.
            QThread::msleep(random.bounded(5, 60));
            // On Unix kill sends SIGKILL, so the child gets no chance to clean up or flush.
            child.kill();
            QVERIFY(child.waitForFinished(testTimeout()));
            // Collects lines still in the pipe after the child died.
            output += child.readAllStandardOutput();
            // Starts from seen, so a round whose lines were lost still expects at least the last
            // stored generation; the highest "saved n" wins, so "saved 41" and "saved 42" give 42,
            // and mid(6) skips the "saved " prefix.
            qlonglong reported = seen;
            for (const QByteArray &line : output.split('\n')) {
                if (line.startsWith("saved "))
                    reported = qMax(reported, line.mid(6).toLongLong());
            }

            {
                // Runs the integrity check over a raw connection, which closes at the end of the
                // scope before the context reads the file.
                RawStore raw(path);
                QVERIFY(raw.isOpen());
                const QStringList check = raw.texts(QStringLiteral("PRAGMA integrity_check"));
                QCOMPARE(check, QStringList { "ok" });
            }
            ManagedObjectContext reader(path);
            ManagedObjectContext::setCurrent(&reader);
            QVERIFY(reader.isOpen());
            QSet<QString> generations;
            const QList<Bridge *> bridges = Bridge::GetBridges();
            for (Bridge *bridge : bridges) {
                generations.insert(bridge->server());
                // Each bridge's userid must carry the same tag as its server, so the edits to one
                // bridge were not split.
                QCOMPARE(bridge->userid(), QStringLiteral("user-") + bridge->server());
            }
            const QList<Server *> servers = Server::GetServer(6);
            for (Server *server : servers)
                generations.insert(server->name());
            ManagedObjectContext::setCurrent(m_context.get());

            // An empty store is only allowed while nothing has ever been reported saved, since
            // reported also carries seen from earlier rounds.
            if (bridges.isEmpty()) {
                QCOMPARE(reported, 0);
                QVERIFY(servers.isEmpty());
                continue;
            }
            // Bridges and servers of a stored generation all carry one tag; two tags would mean a
            // half-written save.
            QCOMPARE(generations.size(), 1); // never a half-saved mix
            QCOMPARE(bridges.size(), kWriterRecords);
            QCOMPARE(servers.size(), kWriterRecords);
            // All tags are equal, so any one of them gives the stored generation.
            const qlonglong stored = generations.values().first().toLongLong();
            // One ahead is allowed: the kill can land after the commit but before "saved" reached
            // the pipe.
            QVERIFY2(stored == reported || stored == reported + 1,
                qPrintable(QStringLiteral("stored %1, reported %2").arg(stored).arg(reported)));
            // Carried into the next round as the lowest generation it may find.
            seen = stored;
        }
        // At least one round must have found a saved generation, or the test proved nothing.
        QVERIFY2(seen > 0, "the writer never saved");
    }
};

// The child branch returns before QTest::qExec ever sees the arguments.
int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child-writer") == 0) {
        // The child needs its own QCoreApplication before it opens the store through Qt.
        QCoreApplication app(argc, argv);
        return runChildWriter(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store.moc"
