/*
 * Tests the application's file layer against a fresh application root that `init` renews before
 * every test, plus a temporary folder outside it. The file tests use the static `FileManager`
 * calls on `FileInfo` items under the documents folder: listing, making folders, removing entries
 * without following links, reading text in several encodings and writing it. The name checks
 * `isNameInside` and `isPlainWindowsFileName` are also covered. The cloud tests use the shared
 * `FolderCloudDocumentStore`, or a `ScriptedStore` set in its place, through `CloudDocuments`, and
 * count the alerts they raise. The thread tests hold pool threads, or delete a store while its
 * work runs, and check which answers still arrive.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"

#include "platform/AlertCenter.h"
#include "platform/CloudDocumentStore.h"
#include "platform/Exception.h"
#include "platform/FolderCloudDocumentStore.h"
#include "platform/Paths.h"
#include "platform/Saves.h"
#include "screens/FileInfo.h"
#include "tools/files/FileManager.h"
#include "utilities/CloudDocuments.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <memory>

namespace {

// Lists every entry, hidden and system ones included, without "." and "..", sorted by name, so a
// comparison with a literal list is stable and also catches stray hidden leftovers.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// True only when the file opened and every byte was written; `WriteOnly` truncates an existing
// file, and the `QFile` destructor closes it on return.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Joins the last alert as "title: message", for example "Information: Folder already exists.";
// with no alert it gives an empty string, which matches the empty "shown" rows of the data tables.
QString messageShown()
{
    Alert *alert = AlertCenter::instance()->lastAlert();
    return alert ? alert->title + QStringLiteral(": ") + alert->message : QString();
}

} // namespace

// A store whose documents and states a test decides, to show what the
// fetching and deleting operations make of each answer.
class ScriptedStore : public CloudDocumentStore
{
    Q_OBJECT
public:
    bool isAvailable() const override { return true; }
    void updateFiles() override { }
    bool doesFileExistInCloud(const QString &) override { return true; }
    void saveAndCloseDocument(const QString &, const QByteArray &, const ErrorHandler &) override
    {
    }
    // Answers through `later`, so the handler never runs inside this call; with `retrieveError`
    // set it yields no document and that error, otherwise a document built from the name with an
    // invalid `Error`.
    void retrieveCloudDocument(const QString &name, const DocumentHandler &handler) override
    {
        later([=, this] {
            if (retrieveError)
                handler(std::nullopt, retrieveError);
            else
                handler(CloudDocument { name, QStringLiteral("/store/") + name, "body" }, Error());
        });
    }
    // Records each asked name before answering, so a test can check that exactly "a.pdf" was asked
    // about; the answer carries the scripted state, its description and `stateError`.
    void documentState(const QString &name, const StateHandler &handler) override
    {
        asked.append(name);
        later([=, this] { handler(state, stateDescription(state), stateError); });
    }
    // Ignores the name and answers with whatever `deleteError` holds, an invalid `Error` by
    // default.
    void deleteDocument(const QString &, const ErrorHandler &handler) override
    {
        later([=, this] { handler(deleteError); });
    }

    // Posts the work as a queued call on this object, so it runs on a later turn of the event
    // loop; Qt drops the call if the object is deleted first.
    void later(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    }

    // Starts as `Normal`; a test overwrites it from its data column before any call.
    int state = Normal;
    Error retrieveError;
    Error stateError;
    Error deleteError;
    // Grows by one name for each `documentState` call, in call order.
    QStringList asked;
};

// A store's caller that counts its answers. A copy of it made off the main
// thread (a pool thread handing a result over) waits there until the test
// has deleted the store: the store goes at the very moment its result is
// on its way.
class HandOverGate
{
public:
    // Released once by each copy of the caller made off the main thread, so the test knows a pool
    // thread now holds the result.
    QSemaphore copiedOffMain;
    // Released by the test after it deletes the store; copies wait on it with a timeout, so a
    // missing release delays the test but cannot hang it.
    QSemaphore storeGone;
    // Atomic, because an answer could come from any thread; the test expects it to stay at zero.
    QAtomicInt answers;
};

class CountingCaller
{
public:
    explicit CountingCaller(std::shared_ptr<HandOverGate> gate)
        : m_gate(std::move(gate))
    {
    }
    // Copying is the hook: a copy on the main thread passes straight through, while a copy on a
    // pool thread signals `copiedOffMain` and then blocks until `storeGone` or the test timeout.
    CountingCaller(const CountingCaller &other)
        : m_gate(other.m_gate)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            m_gate->copiedOffMain.release();
            m_gate->storeGone.tryAcquire(1, testTimeout());
        }
    }
    CountingCaller &operator=(const CountingCaller &) = delete;
    // Counts every answer, whether or not the error is valid.
    void operator()(const Error &) const { m_gate->answers.ref(); }

private:
    std::shared_ptr<HandOverGate> m_gate;
};

class TestFileStore : public QObject
{
    Q_OBJECT

    QString documents(const QString &name = QString()) const
    {
        return name.isEmpty() ? Paths::documentsDirectory()
                              : QDir(Paths::documentsDirectory()).filePath(name);
    }

    // Setting the parent makes `fullName` resolve under that folder; tests compare it with
    // `documents(name)`.
    static FileInfo itemIn(const FileInfo &folder, const QString &name, bool isDir = false)
    {
        FileInfo item(name, isDir);
        item.setParent(folder);
        return item;
    }

private slots:
    // The root is set up once; `init` renews it, so each test starts with an empty documents
    // folder, which the exact `entriesOf` comparisons rely on.
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        // A new folder outside the application root for each test, used as a link target and as a
        // store folder.
        m_outside = std::make_unique<QTemporaryDir>();
        QVERIFY(m_outside->isValid());
    }

    // Runs after every test so later ones start clean.
    void cleanup()
    {
        // Alert counts in the next test must start at zero.
        AlertCenter::instance()->dismissAll();
        // Drops any store a test put in place, such as a `ScriptedStore`.
        CloudDocumentStore::setSharedInstance(nullptr);
        // Runs any deferred deletions now, so objects queued for deletion go before the outside
        // folder is removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_outside.reset();
    }

    void listsAFolderWithItsParent()
    {
        QVERIFY(writeFile(documents(QStringLiteral("query.sql")), "select 1"));
        QVERIFY(writeFile(documents(QStringLiteral(".hidden")), "x"));
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("reports")));
        const FileInfo home = FileManager::getHomeDirectory();
        QCOMPARE(home.name(), QStringLiteral("Documents"));
        QVERIFY(home.isDir() && !home.hasParent());
        QCOMPARE(home.fullName(), Paths::documentsDirectory());

        QMap<QString, FileInfo> byName;
        for (const FileInfo &item : FileManager::getHomeDirectoryContents())
            byName.insert(item.name(), item);
        // `QMap` keys come out sorted, and '.' sorts before letters, so ".hidden" is first; the
        // hidden file must be listed as well.
        QCOMPARE(byName.keys(), (QStringList { ".hidden", "query.sql", "reports" }));
        QVERIFY(byName.value(QStringLiteral("reports")).isDir());
        QVERIFY(!byName.value(QStringLiteral("query.sql")).isDir());
        QCOMPARE(byName.value(QStringLiteral("query.sql")).parent(), home);
        QCOMPARE(byName.value(QStringLiteral("query.sql")).fullName(),
            documents(QStringLiteral("query.sql")));

        // A folder that is not there is a failure of the file system.
        try {
            // A missing folder must throw; if `getChilds` returns normally, the following `QFAIL`
            // ends the test.
            FileManager::getChilds(itemIn(home, QStringLiteral("missing"), true));
            QFAIL("no exception");
        } catch (const Exception &exception) {
            QCOMPARE(exception.name(), QStringLiteral("KVXException"));
        }
    }

    void createsOneFolderAtATime()
    {
        const FileInfo home = FileManager::getHomeDirectory();
        FileInfo folder = itemIn(home, QStringLiteral("reports"), true);
        // Creation also fills in the item's full path under its parent.
        QVERIFY(FileManager::createDirectory(folder));
        QCOMPARE(folder.fullName(), documents(QStringLiteral("reports")));
        QVERIFY(QFileInfo(folder.fullName()).isDir());
        QVERIFY(FileManager::isFileExists(folder));

        FileInfo again = itemIn(home, QStringLiteral("reports"), true);
        // An existing folder is not an exception: the call returns false and shows an information
        // alert.
        QVERIFY(!FileManager::createDirectory(again));
        QCOMPARE(messageShown(), QStringLiteral("Information: Folder already exists."));

        // The parent "a" is given an explicit path but does not exist, so making "b" in it must
        // throw without creating "a": one level at a time.
        FileInfo deep = itemIn(FileInfo(QStringLiteral("a"), true, documents(QStringLiteral("a"))),
            QStringLiteral("b"), true);
        QVERIFY_THROWS_EXCEPTION(Exception, FileManager::createDirectory(deep));
        QVERIFY(!QFileInfo::exists(documents(QStringLiteral("a"))));

        QCOMPARE(FileManager::createDirectoryName(QStringLiteral("logs")),
            documents(QStringLiteral("logs")));
        // A relative step out of the documents folder yields an empty path.
        QVERIFY(FileManager::createDirectoryName(QStringLiteral("../up")).isEmpty());
    }

    // Six rows, one per kind of entry; removing each must delete that entry and nothing a link
    // points to.
    void removingNeverReachesALinkTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "plain.txt";
        QTest::newRow("folder with content") << "full";
        QTest::newRow("link to an outside folder") << "linkdir";
        QTest::newRow("folder holding such a link") << "holder";
        QTest::newRow("link to an outside file") << "linkfile";
        QTest::newRow("link to nothing") << "dangling";
    }
    void removingNeverReachesALinkTarget()
    {
        QFETCH(QString, name);
        const QString outside = m_outside->path();
        // Every row builds all six entries, so after one removal exactly five remain in documents
        // and the outside folder still holds only keep.txt.
        QVERIFY(writeFile(QDir(outside).filePath(QStringLiteral("keep.txt")), "keep"));
        QVERIFY(writeFile(documents(QStringLiteral("plain.txt")), "x"));
        QVERIFY(QDir(documents()).mkpath(QStringLiteral("full/inner")));
        QVERIFY(writeFile(documents(QStringLiteral("full/inner/x.txt")), "x"));
        QVERIFY(QFile::link(outside, documents(QStringLiteral("linkdir"))));
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("holder")));
        QVERIFY(QFile::link(outside, documents(QStringLiteral("holder/inner"))));
        QVERIFY(QFile::link(QDir(outside).filePath(QStringLiteral("keep.txt")),
            documents(QStringLiteral("linkfile"))));
        QVERIFY(QFile::link(
            documents(QStringLiteral("nowhere")), documents(QStringLiteral("dangling"))));

        FileInfo item = itemIn(FileManager::getHomeDirectory(), name);
        FileManager::removeFileInfo(item);
        QCOMPARE(item.fullName(), documents(name));
        const QFileInfo gone(documents(name));
        // `exists` follows links and is false for a dangling one, so `isSymLink` is checked as
        // well to prove the link itself is gone.
        QVERIFY(!gone.exists() && !gone.isSymLink());
        QCOMPARE(entriesOf(outside), QStringList { QStringLiteral("keep.txt") });
        // Six entries were made and one was removed, which leaves five.
        QCOMPARE(entriesOf(documents()).size(), 5);
    }

    void readsTextInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Encoded as Latin-1, its accented bytes are followed by ASCII letters, so they cannot
        // form valid UTF-8 sequences.
        const QString french = QStringLiteral("Près de l'île, le garçon français a mangé une "
                                              "crème brûlée très sucrée à côté du château.");
        QTest::newRow("UTF-8") << QByteArray("select 1 -- été")
                               << QStringLiteral("select 1 -- été");
        // The UTF-8 byte-order mark is dropped from the text that is read.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFselect 1") << QStringLiteral("select 1");
        // Encodes as UTF-16 little-endian, and the row prepends the matching byte-order mark.
        QStringEncoder utf16(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 with a byte-order mark")
            << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(QStringLiteral("select é")))
            << QStringLiteral("select é");
        QTest::newRow("Latin-1") << french.toLatin1() << french;
        // A cut-off UTF-8 sequence at the end is no UTF-8: the last letter
        // is kept.
        QTest::newRow("Latin-1, its only non-ASCII letter last")
            << QByteArray("caf\xE9") << QStringLiteral("caf\u00E9");
        // A final UTF-8 lead byte with no continuation makes the file Latin-1, so it is read as
        // 'Ã' and not dropped.
        QTest::newRow("Latin-1, a lead byte last")
            << (french.toLatin1() + "\xC3") << (french + QStringLiteral("\u00C3"));
        // An empty file reads as an empty string.
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void readsTextInItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QVERIFY(writeFile(documents(QStringLiteral("t.sql")), bytes));
        const FileInfo item = itemIn(FileManager::getHomeDirectory(), QStringLiteral("t.sql"));
        // `readtTextFile` has to detect the encoding on its own; the test gives it no hint.
        QCOMPARE(FileManager::readtTextFile(item), text);
    }

    void writingReplacesTheFileWhole()
    {
        const FileInfo item = itemIn(FileManager::getHomeDirectory(), QStringLiteral("q.sql"));
        // The old content is longer than the new text, so a write that did not truncate would
        // leave trailing 'x' bytes in the read-back.
        QVERIFY(writeFile(documents(QStringLiteral("q.sql")), QByteArray(4096, 'x')));
        FileManager::writeToTextFile(item, QStringLiteral("select 'ü'"));
        QCOMPARE(FileManager::readtTextFile(item), QStringLiteral("select 'ü'"));
        // No temporary or backup file may remain beside the written one.
        QCOMPARE(entriesOf(documents()), QStringList { QStringLiteral("q.sql") });

        // Its parent folder "gone" does not exist, so the write must throw.
        const FileInfo nowhere
            = itemIn(FileInfo(QStringLiteral("gone"), true, documents(QStringLiteral("gone"))),
                QStringLiteral("q.sql"));
        QVERIFY_THROWS_EXCEPTION(
            Exception, FileManager::writeToTextFile(nowhere, QStringLiteral("x")));

        // The log goes into a "logs" folder under documents, and its file name starts with the
        // given name and an underscore.
        const QString log
            = FileManager::writeLogFile(QStringLiteral("sync"), QStringLiteral("done"));
        QCOMPARE(QFileInfo(log).dir().absolutePath(), documents(QStringLiteral("logs")));
        QVERIFY(QFileInfo(log).fileName().startsWith(QStringLiteral("sync_")));
        QVERIFY(QFileInfo::exists(log));
    }

    // Accepted: plain names, existing files and a link whose target is inside. Rejected: empty and
    // dot names, separators, control characters, and links that leave the folder or point nowhere.
    void namesInsideAFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << "report.csv" << true;
        QTest::newRow("existing file") << "here.txt" << true;
        QTest::newRow("link inside") << "inlink" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("parent path") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("control character") << "a\nb" << false;
        QTest::newRow("link out") << "outlink" << false;
        QTest::newRow("link to nothing") << "dangling" << false;
    }
    void namesInsideAFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, inside);
        // Every row builds the same entries: a file, a link to it, a link to the outside folder
        // and a dangling link.
        QVERIFY(writeFile(documents(QStringLiteral("here.txt")), "x"));
        QVERIFY(QFile::link(
            documents(QStringLiteral("here.txt")), documents(QStringLiteral("inlink"))));
        QVERIFY(QFile::link(m_outside->path(), documents(QStringLiteral("outlink"))));
        QVERIFY(
            QFile::link(documents(QStringLiteral("none")), documents(QStringLiteral("dangling"))));
        QCOMPARE(FileManager::isNameInside(documents(), name), inside);
    }

    // Names that Qt would read as paths of their own (a resource, an
    // absolute path) when joined by QDir: each is made, written, listed and
    // removed as an entry of its folder, and nothing appears anywhere else.
    void namesLandInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("leading colon") << ":x";
        QTest::newRow("resource scheme") << "qrc:x";
        QTest::newRow("leading tilde") << "~x";
        QTest::newRow("leading space") << " x";
    }
    void namesLandInTheirFolder()
    {
        QFETCH(QString, name);
        // The working folder is listed before and after; a name read as a relative path would
        // leave an entry there.
        const QString working = QDir::currentPath();
        const QStringList workingBefore = entriesOf(working);
        const FileInfo home = FileManager::getHomeDirectory();
        FileInfo folder = itemIn(home, name, true);
        QVERIFY(FileManager::isNameInside(documents(), name));
        QVERIFY(FileManager::createDirectory(folder));
        QCOMPARE(folder.fullName(), documents() + u'/' + name);
        QVERIFY(QFileInfo(folder.fullName()).isDir());
        // The new folder must be the only entry of documents, with its name unchanged.
        QCOMPARE(entriesOf(documents()), QStringList { name });

        // A file in it, listed with its path, read back and removed.
        const FileInfo listed = FileManager::getHomeDirectoryContents().value(0);
        QCOMPARE(listed.fullName(), folder.fullName());
        FileInfo file = itemIn(listed, name);
        FileManager::writeToTextFile(file, QStringLiteral("select 1"));
        QCOMPARE(entriesOf(folder.fullName()), QStringList { name });
        QCOMPARE(
            FileManager::getChilds(listed).value(0).fullName(), folder.fullName() + u'/' + name);
        QCOMPARE(FileManager::readtTextFile(file), QStringLiteral("select 1"));
        FileManager::removeFileInfo(file);
        QVERIFY(entriesOf(folder.fullName()).isEmpty());
        // The name given alone must resolve to the same path that was created.
        QCOMPARE(FileManager::createDirectoryName(name), folder.fullName());
        QCOMPARE(entriesOf(working), workingBefore);
    }

    // What the bridge machine's file service is sent must name an entry of
    // its folder as Windows reads names.
    void windowsFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Accepted: plain names, a device word inside a longer name, a two-digit port, a trailing
        // dot and a leading space. Rejected: colons, device and port names in any case or with
        // extensions, trailing dots or spaces, names made only of dots, backslashes and the empty
        // name.
        QTest::newRow("plain") << "report.csv" << true;
        QTest::newRow("a device's name inside a longer one") << "console.txt" << true;
        QTest::newRow("two-digit port") << "COM10" << true;
        QTest::newRow("trailing dot, read as a plain name") << "notes." << true;
        QTest::newRow("leading space") << " notes" << true;
        QTest::newRow("drive-relative") << "C:x" << false;
        QTest::newRow("stream") << "a.txt:secret" << false;
        QTest::newRow("device") << "con" << false;
        QTest::newRow("device with an extension") << "NUL.txt" << false;
        QTest::newRow("device, two extensions") << "aux.tar.gz" << false;
        QTest::newRow("port") << "COM1.log" << false;
        QTest::newRow("port zero") << "lpt0" << false;
        QTest::newRow("superscript port") << QString::fromUtf16(u"COM\u00B9") << false;
        QTest::newRow("console input") << "CONIN$" << false;
        QTest::newRow("device, trailing dots and spaces") << "prn. ." << false;
        QTest::newRow("device, space before the extension") << "nul .txt" << false;
        QTest::newRow("two dots and a space") << ".. " << false;
        QTest::newRow("dot and a space") << ". " << false;
        QTest::newRow("dots only") << "...." << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void windowsFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(Paths::isPlainWindowsFileName(name), accepted);
    }

    void cloudDocumentsRoundTrip()
    {
        auto *store
            = qobject_cast<FolderCloudDocumentStore *>(CloudDocumentStore::sharedInstance());
        QVERIFY(store);
        // With no store set, the shared instance is a folder store under the application data
        // folder.
        QCOMPARE(store->folder(), Paths::applicationDataDirectory() + "/Cloud Documents");
        QSignalSpy lists(store, &CloudDocumentStore::filesChanged);

        // The optional tells "not answered yet" apart from "answered with no error".
        std::optional<Error> saved;
        store->saveAndCloseDocument(
            QStringLiteral("chart.png"), "png", [&saved](const Error &error) { saved = error; });
        // The answer never comes inside the call; it arrives on a later event-loop turn.
        QVERIFY(!saved);
        QTRY_VERIFY(saved);
        // An invalid `Error` means success.
        QVERIFY(!saved->isValid());
        QVERIFY(store->doesFileExistInCloud(QStringLiteral("chart.png")));
        QVERIFY(!store->doesFileExistInCloud(QStringLiteral("other.png")));

        store->updateFiles();
        QTRY_VERIFY(!lists.isEmpty());
        // The second argument of `filesChanged` carries the list of names.
        QCOMPARE(lists.last().at(1).toStringList(), QStringList { QStringLiteral("chart.png") });

        // The outer optional is set when the handler runs; the inner one tells whether a document
        // was delivered.
        std::optional<std::optional<CloudDocument>> fetched;
        CloudDocuments::retrieveDocuemnt(QStringLiteral("chart.png"),
            [&fetched](const std::optional<CloudDocument> &document) { fetched = document; });
        QTRY_VERIFY(fetched);
        QVERIFY(fetched->has_value());
        QCOMPARE(fetched->value().contents, QByteArray("png"));

        // A sync client's conflict copy beside it: a conflict, reported once.
        QVERIFY(
            writeFile(QDir(store->folder()).filePath("chart.sync-conflict-20240102-x.png"), "b"));
        fetched.reset();
        CloudDocuments::retrieveDocuemnt(QStringLiteral("chart.png"),
            [&fetched](const std::optional<CloudDocument> &document) { fetched = document; });
        QTRY_VERIFY(fetched);
        // The conflict withholds the document and raises exactly one alert.
        QVERIFY(!fetched->has_value());
        QCOMPARE(messageShown(), QStringLiteral("Information: Operation Failed"));
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        AlertCenter::instance()->dismissAll();

        // A name that is not a document name reaches no file.
        std::optional<Error> refused;
        store->saveAndCloseDocument(
            QStringLiteral("../up.png"), "x", [&refused](const Error &error) { refused = error; });
        QTRY_VERIFY(refused);
        QVERIFY(refused->isValid());
        // The refused save must have created no file outside the store folder.
        QVERIFY(!QFileInfo::exists(Paths::applicationDataDirectory() + "/up.png"));
    }

    void fetchingFollowsTheDocumentState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("failRetrieve");
        QTest::addColumn<bool>("failState");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("shown");
        // Rows are named after the scripted state. Only "normal" and "conflict and closed" deliver
        // the document silently; the others deliver nothing and show one alert, with the store
        // error's message when one fails.
        QTest::newRow("normal") << 0 << false << false << true << QString();
        QTest::newRow("in conflict")
            << 2 << false << false << false << QStringLiteral("Information: Operation Failed");
        QTest::newRow("conflict and closed") << 3 << false << false << true << QString();
        QTest::newRow("retrieval fails")
            << 0 << true << false << false << QStringLiteral("Error: no document");
        QTest::newRow("state fails")
            << 0 << false << true << false << QStringLiteral("Error: no state");
    }
    void fetchingFollowsTheDocumentState()
    {
        QFETCH(int, state);
        QFETCH(bool, failRetrieve);
        QFETCH(bool, failState);
        QFETCH(bool, delivered);
        QFETCH(QString, shown);
        auto *store = new ScriptedStore;
        // Putting the scripted store in place routes `CloudDocuments` calls to it; `cleanup`
        // clears it again.
        CloudDocumentStore::setSharedInstance(store);
        store->state = state;
        if (failRetrieve)
            store->retrieveError = Error(QStringLiteral("test"), 1, QStringLiteral("no document"));
        if (failState)
            store->stateError = Error(QStringLiteral("test"), 2, QStringLiteral("no state"));
        int calls = 0;
        std::optional<CloudDocument> got;
        CloudDocuments::retrieveDocuemnt(
            QStringLiteral("a.pdf"), [&](const std::optional<CloudDocument> &document) {
                ++calls;
                got = document;
            });
        // The handler must run exactly once, whatever the outcome; `QTRY_COMPARE` lets the queued
        // answers arrive.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(got.has_value(), delivered);
        QCOMPARE(messageShown(), shown);
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), shown.isEmpty() ? 0 : 1);
        // When retrieval fails, which names were asked about is not checked.
        if (!failRetrieve)
            QCOMPARE(store->asked, QStringList { QStringLiteral("a.pdf") });
    }

    void deletingReportsItsErrorOnce()
    {
        auto *store
            = qobject_cast<FolderCloudDocumentStore *>(CloudDocumentStore::sharedInstance());
        std::optional<Error> result;
        // Deleting a missing document gives the handler a valid error and raises one "Error"
        // alert.
        CloudDocuments::deleteDocument(
            QStringLiteral("missing.txt"), [&result](const Error &error) { result = error; });
        QTRY_VERIFY(result);
        QVERIFY(result->isValid());
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        QCOMPARE(AlertCenter::instance()->lastAlert()->title, QStringLiteral("Error"));
        AlertCenter::instance()->dismissAll();

        // Without a handler it only shows the error; a document there goes.
        QVERIFY(writeFile(QDir(store->folder()).filePath(QStringLiteral("a.txt")), "a"));
        // With a null handler the failure still shows up as an alert.
        CloudDocuments::deleteDocument(QStringLiteral("nothing.txt"), nullptr);
        QTRY_COMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        result.reset();
        CloudDocuments::deleteDocument(
            QStringLiteral("a.txt"), [&result](const Error &error) { result = error; });
        QTRY_VERIFY(result);
        QVERIFY(!result->isValid());
        QVERIFY(entriesOf(store->folder()).isEmpty());
        // The count stays at one: a successful delete adds no alert.
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
    }

    // A store may go while its work is on the pool: what the work found is
    // dropped on the main thread, where the store is looked for, and nobody
    // hears of it.
    void storeGoneWhileItsWorkRuns_data()
    {
        QTest::addColumn<bool>("queued"); // else it goes while the result is handed over
        QTest::newRow("work not started yet") << true;
        QTest::newRow("result on its way") << false;
    }
    void storeGoneWhileItsWorkRuns()
    {
        QFETCH(bool, queued);
        QThreadPool *pool = &Saves::threads();
        QSemaphore blockersGo;
        // Blocks as many pool threads as the pool allows, so the save's work cannot start before
        // the store is deleted.
        if (queued) {
            // Every thread of the pool busy: the store's work waits its turn.
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([&blockersGo] { blockersGo.acquire(); });
        }
        auto gate = std::make_shared<HandOverGate>();
        // Made with `new` so that it can be deleted while its work is still in the pool.
        auto *store = new FolderCloudDocumentStore(m_outside->path());
        // The caller is passed by value; its copy constructor is where a pool thread can be made
        // to wait.
        store->saveAndCloseDocument(QStringLiteral("a.txt"), "a", CountingCaller(gate));
        if (!queued) {
            // Until the pool thread holds its result, or has handed it over;
            // no event is handled meanwhile, so nothing handed over is
            // delivered yet.
            QDeadlineTimer deadline(testTimeout());
            // Polls in 10 ms steps until a pool thread has copied the caller or the pool is idle;
            // the deadline fails the test rather than looping forever.
            while (gate->copiedOffMain.available() == 0 && !pool->waitForDone(10))
                QVERIFY(!deadline.hasExpired());
        }
        // In the "result on its way" row, a pool thread may be blocked inside the caller's copy at
        // this point.
        delete store;
        // Enough releases for any number of waiting copies.
        gate->storeGone.release(pool->maxThreadCount());
        // In the row without blockers nothing waits on this, and the release has no effect.
        blockersGo.release(pool->maxThreadCount());
        QVERIFY(pool->waitForDone(testTimeout()));
        // What the work sent to the main thread comes before this.
        bool flushed = false;
        // Once this queued call runs, the events posted before it have been handled.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&flushed] { flushed = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(flushed);
        // No answer at all: the result for the deleted store was dropped.
        QCOMPARE(gate->answers.loadRelaxed(), 0);

        // A store that stays answers the same call.
        FolderCloudDocumentStore kept(m_outside->path());
        int answers = 0;
        kept.saveAndCloseDocument(
            QStringLiteral("b.txt"), "b", [&answers](const Error &) { ++answers; });
        QTRY_COMPARE(answers, 1);
        QVERIFY(QFileInfo::exists(QDir(m_outside->path()).filePath(QStringLiteral("b.txt"))));
    }

    // A save never waits behind the store's reading and listing: with every
    // thread of theirs held (a disk that answers slowly), a document is
    // still written, and the app's end finds no save under way after it.
    void savesDoNotWaitBehindReads()
    {
        // The store's own pool for reading and listing, which every thread here blocks.
        QThreadPool *reads = &FolderCloudDocumentStore::threads();
        QSemaphore held;
        // Twice the test timeout, so the blockers end on their own even if the guard never
        // releases them.
        const int bound = 2 * testTimeout();
        for (int i = 0; i < reads->maxThreadCount(); ++i)
            reads->start([&held, bound] { held.tryAcquire(1, bound); });
        // The guard also runs when a failing check returns early, so the blocked threads never
        // outlive the test.
        const auto release = qScopeGuard([&] {
            held.release(reads->maxThreadCount());
            reads->waitForDone();
        });
        FolderCloudDocumentStore store(m_outside->path());
        std::optional<Error> saved;
        store.saveAndCloseDocument(
            QStringLiteral("a.txt"), "a", [&saved](const Error &error) { saved = error; });
        // Right after the call, the save is already listed under this description.
        QCOMPARE(
            Saves::underWay(), QStringList { QStringLiteral("the cloud document \"a.txt\"") });
        // The save finishes within the timeout even though every read thread is held.
        QVERIFY(Saves::waitForAll(QDeadlineTimer(testTimeout())));
        QVERIFY(Saves::underWay().isEmpty());
        QFile written(QDir(m_outside->path()).filePath(QStringLiteral("a.txt")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("a"));
        // The handler's answer arrives later on the main thread.
        QTRY_VERIFY(saved);
        QVERIFY(!saved->isValid());
    }

    // A document's reading and writing never wait for the shared pool, on
    // which the window's painting waits: with every thread of it held, a
    // document is still written and read back.
    void documentsWorkWhileTheSharedPoolIsHeld()
    {
        QThreadPool *shared = QThreadPool::globalInstance();
        const int threads = shared->maxThreadCount();
        QSemaphore held;
        // Held past the tests' wait, bounded all the same: work that waits
        // behind them fails the test instead of hanging it.
        const int bound = 2 * testTimeout();
        for (int i = 0; i < threads; ++i)
            shared->start([&held, bound] { held.tryAcquire(1, bound); });
        // Releases the shared pool on every exit, including a failed check.
        const auto release = qScopeGuard([&] {
            held.release(threads);
            shared->waitForDone();
        });
        FolderCloudDocumentStore store(m_outside->path());
        std::optional<Error> saved;
        store.saveAndCloseDocument(
            QStringLiteral("a.txt"), "a", [&saved](const Error &error) { saved = error; });
        QTRY_VERIFY(saved);
        QVERIFY(!saved->isValid());
        std::optional<QByteArray> read;
        store.retrieveCloudDocument(QStringLiteral("a.txt"),
            [&read](const std::optional<CloudDocument> &document, const Error &) {
                // A missing document also sets `read`, here to an empty array, so the comparison
                // below reports it.
                read = document ? document->contents : QByteArray();
            });
        QTRY_VERIFY(read);
        QCOMPARE(*read, QByteArray("a"));
    }

private:
    // Owns the application root that `initTestCase` sets up and `init` renews.
    FreshAppRoot m_appRoot;
    // Held by pointer so that `init` can make a new folder for each test and `cleanup` can remove
    // it.
    std::unique_ptr<QTemporaryDir> m_outside;
};

// Creates the application object, whose thread `CountingCaller` compares against the current one.
QTEST_MAIN(TestFileStore)
#include "tst_filestore.moc"
