/*
 * Tests LocalizedStrings, the program's static text methods, together with the translation files
 * behind them. A LookupRecorder translator, installed around a single call, collects the source
 * keys each method asks for in the LocalizedStrings context. textMethods lists every method so
 * that allKeys can gather the full key set. That set is compared with the English .ts file, read
 * by readTranslationFile, and with what lupdate extracts from a copy of the sources. Other tests
 * check the untranslated English fallbacks, TranslationLoader's language choice, a test .qm that
 * replaces texts, and that the list matches the header's declarations.
 */
#include "support/Waits.h"

#include <QDirIterator>
#include <QProcess>
#include <QTranslator>
#include <QXmlStreamReader>

#include "core/TranslationLoader.h"
#include "support/FreshAppRoot.h"
#include "utilities/LocalizedStrings.h"

#include <functional>

namespace {

// Answers no look-up and notes every key asked for in the LocalizedStrings
// context, so that a test sees which texts a method looks up.
class LookupRecorder : public QTranslator
{
public:
    // Returns a null string, so QCoreApplication::translate moves on to other translators or to
    // the source text and the method's result is unchanged. Only keys asked for in the
    // LocalizedStrings context are kept, in call order and with duplicates.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "LocalizedStrings") == 0)
            keys.append(QString::fromUtf8(sourceText));
        return QString();
    }
    // A QTranslator with nothing loaded reports itself empty; this one reports false even though
    // it holds no messages.
    bool isEmpty() const override { return false; }

    // Mutable because translate is const; lookedUp reads it after the recorder has been removed.
    mutable QStringList keys;
};

// One entry of the method table: name is compared with the header's declarations, and text calls
// the method.
struct TextMethod
{
    QString name;
    std::function<QString()> text;
};

// Builds an entry for a method with no arguments from its stringified name and a pointer to the
// static method. The pointer must resolve to one overload, so an overloaded name such as Delete
// goes through a lambda instead.
#define TEXT(name)                                                                                \
    TextMethod                                                                                    \
    {                                                                                             \
        QStringLiteral(#name), &LocalizedStrings::name                                            \
    }
// For methods with arguments, wraps the call in a lambda with placeholder arguments such as "x" or
// 1, since the tests use only the keys looked up, not the text produced.
#define TEXT_OF(name, ...)                                                                        \
    TextMethod                                                                                    \
    {                                                                                             \
        QStringLiteral(#name), [] { return LocalizedStrings::name(__VA_ARGS__); }                 \
    }

// Every text method of LocalizedStrings (checked against the header below).
const QList<TextMethod> &textMethods()
{
    // Built on first call and shared by every test. Delete appears twice, once per overload,
    // because everyMethodIsListed compares sorted lists with their repeats, so the header must
    // declare it twice for that test to pass.
    static const QList<TextMethod> methods = {
        TEXT(InvalidTable),
        TEXT(NoColumns),
        TEXT(PreferencesUpdated),
        TEXT(NoQueryEmail),
        TEXT(NoQuerySave),
        TEXT(QueryWindowNotAvaialble),
        TEXT(CheckedOut),
        TEXT(NotCheckedOut),
        TEXT(CheckedOutSuccess),
        TEXT(CheckedInSuccess),
        TEXT(UndoChangesCompleted),
        TEXT(ItemNotLocked),
        TEXT(OperationSuccessful),
        TEXT(WorkspaceDeleted),
        TEXT(WorkspaceMappingDeleted),
        TEXT(CreateBlankSolution),
        TEXT(SolutionCreated),
        TEXT(MachineStateChanged),
        TEXT(UserRemoved),
        TEXT(UserCreated),
        TEXT(UserAddedToGroup),
        TEXT(UserRemovedFromGroup),
        TEXT(PasswordNotMatch),
        TEXT(PasswordChanged),
        TEXT(UserAlreadyUnlocked),
        TEXT(UserUnlocked),
        TEXT(ProjectIsNotOpen),
        TEXT(UserStateChanged),
        TEXT(DuplicateServer),
        TEXT(NameInvalid),
        TEXT(ServerInvalid),
        TEXT(UserInvalid),
        TEXT(PasswordInvalid),
        TEXT(PortInvalid),
        TEXT(DataSourceInvalid),
        TEXT(FileAlreadyExistsOverwrite),
        TEXT(DuplicateEntry),
        TEXT(MachineInvalid),
        TEXT(DomainInvalid),
        TEXT(BridgeServerInvalid),
        TEXT(TimeoutInvalid),
        TEXT(DatabaseInvalid),
        TEXT(Timeout),
        TEXT(SSL),
        TEXT(Yes),
        TEXT(No),
        TEXT(BridgeServer),
        TEXT(Database),
        TEXT(DataSource),
        TEXT(WindowsAuthentication),
        TEXT(ImageTheme),
        TEXT(Tiles),
        TEXT(Rows),
        TEXT(AutofitFont),
        TEXT(SSLValidation),
        TEXT(HideStatusbar),
        TEXT(IncomeingPort),
        TEXT(Defaults),
        TEXT(Preferences),
        TEXT(Others),
        TEXT(Style),
        TEXT(SaveQuery),
        TEXT(OpenQuery),
        TEXT(FileCheckedOut),
        TEXT(FileCheckedIn),
        TEXT_OF(SelectedItem, QStringLiteral("x")),
        TEXT(WorkItemTypeInvalid),
        TEXT(TitleInvalid),
        TEXT(DescriptionInvalid),
        TEXT(AssignedToInvalid),
        TEXT(StateIsInvalid),
        TEXT(ReasonIsInvalid),
        TEXT(TFSUrlIsInvalid),
        TEXT(TFSUrl),
        TEXT(TestResults),
        TEXT(CreateSolutionFolder),
        TEXT(ProjectName),
        TEXT(ItemName),
        TEXT(OpenSolution),
        TEXT(NewSolution),
        TEXT(AddExistingProject),
        TEXT(AddExistingitem),
        TEXT(OpenTestDll),
        TEXT(SelectTemplate),
        TEXT(SelectProject),
        TEXT(SelectAssembly),
        TEXT(OpenAssembly),
        TEXT(Errors),
        TEXT(FirstNameIsInvalid),
        TEXT(LastNameIsInvalid),
        TEXT(LogonNameIsInvalid),
        TEXT(NewPassword),
        TEXT(RetypePassword),
        TEXT(Machine),
        TEXT(Domain),
        TEXT(FirstName),
        TEXT(LastName),
        TEXT(LogonName),
        TEXT(AddWorkItem),
        TEXT(EditWorkItem),
        TEXT(QueryExecutionCompleted),
        TEXT(Record),
        TEXT(QueryInvalid),
        TEXT(feature),
        TEXT(Table),
        TEXT(Start),
        TEXT(Stop),
        TEXT(Result),
        TEXT(BarTheme),
        TEXT(AddColumn),
        TEXT(EditColumn),
        TEXT(AddTable),
        TEXT(EditTable),
        TEXT(UndoSelectedItem),
        TEXT(Language),
        TEXT(UnlockSelectedItem),
        TEXT(Restart),
        TEXT(Background),
        TEXT(Gradient),
        TEXT(Debug),
        TEXT(EmailDebugInfo),
        TEXT(CharSetInvalid),
        TEXT(iOS7Style),
        TEXT(Error),
        TEXT(Information),
        TEXT(OK),
        TEXT(Cancel),
        TEXT(MailNotConfigured),
        TEXT(AttachedCSV),
        TEXT_OF(Delete, QStringLiteral("x")),
        TEXT(NoDrive),
        TEXT(InvalidDirectory),
        TEXT(InvalidFileName),
        TEXT(FolderExists),
        TEXT(PleaseSelectRow),
        TEXT(DeleteRecord),
        TEXT(Confirmation),
        TEXT(NoDataEmail),
        TEXT(New),
        TEXT(Close),
        TEXT(None),
        TEXT(InvalidName),
        TEXT(Operator),
        TEXT(Column),
        TEXT(Value),
        TEXT(Open),
        TEXT(Save),
        TEXT(Ascending),
        TEXT(Descending),
        TEXT(First),
        TEXT(Last),
        TEXT(Next),
        TEXT(Previous),
        TEXT(EqualTo),
        TEXT(NotEqualTo),
        TEXT(GreaterThan),
        TEXT(GreaterThanOrEqualTo),
        TEXT(LessThan),
        TEXT(LessThanOrEqualTo),
        TEXT(Contains),
        TEXT(NotContains),
        TEXT(And),
        TEXT(Or),
        TEXT(Sort),
        TEXT(Filter),
        TEXT(Add),
        TEXT(Edit),
        TextMethod { QStringLiteral("Delete"), [] { return LocalizedStrings::Delete(); } },
        TEXT(Detail),
        TEXT(CreateFolder),
        TEXT(Name),
        TEXT(Server),
        TEXT(Port),
        TEXT(User),
        TEXT(LoginInfo),
        TEXT(Password),
        TEXT(SortColumns),
        TEXT(LatestBridgeServer),
        TEXT(FolderCreated),
        TEXT(InvalidData),
        TEXT(Order),
        TEXT(Search),
        TEXT(DataHasChanged),
        TEXT(SaveSuccess),
        TEXT(Backup),
        TEXT(OperationFailed),
        TEXT(Yours),
        TEXT(FileBrowser),
        TEXT(ImportCSV),
        TEXT(TilesTheme),
        TEXT(Reminder),
        TEXT(Once),
        TEXT(Weekly),
        TEXT(ResetReminders),
        TEXT(Date),
        TEXT(Reminders),
        TEXT(Notifications),
        TEXT(FileAlreadyExists),
        TEXT(List),
        TEXT(Local),
        TEXT(Online),
        TEXT(MailCSV),
        TEXT(MailPDF),
        TEXT(MailXLS),
        TEXT(SaveCSV),
        TEXT(SavePDF),
        TEXT(SaveXLS),
        TEXT(Options),
        TEXT(UnhandledException),
        TEXT_OF(SignalRaised, QStringLiteral("x")),
        TEXT_OF(CrashReportMessage, QStringLiteral("x"), QStringLiteral("x")),
        TEXT(Continue),
        TEXT(DebugInfo),
        TEXT_OF(UnknownSegue, QStringLiteral("x")),
        TEXT_OF(NoNavigationStack, QStringLiteral("x")),
        TEXT_OF(UnknownScene, QStringLiteral("x")),
        TEXT_OF(DataControllerNotMade, QStringLiteral("x"), QStringLiteral("x")),
        TEXT_OF(RequestNotBuilt, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")),
        TEXT_OF(FormNotShown, QStringLiteral("x")),
        TEXT(FormOutsideNavigation),
        TEXT_OF(ReplyNotJSON, QStringLiteral("x"), 1),
        TEXT(ReplyNotObject),
        TEXT_OF(ReplyNotReadable, QStringLiteral("x")),
        TEXT_OF(UnexpectedStatusCode, QStringLiteral("x"), 1),
        TEXT_OF(UnexpectedContentType, QStringLiteral("x"), QStringLiteral("x")),
        TEXT(RequestTimedOut),
        TEXT(SynchronousCallOnMainThread),
        TEXT(StoreNotAvailable),
        TEXT_OF(StoreNotOpened, QStringLiteral("x"), QStringLiteral("x")),
        TEXT_OF(ReadingFailed, QStringLiteral("x")),
        TEXT_OF(RecordNotSaved, QStringLiteral("x"), QStringLiteral("x")),
        TEXT(SavingFailed),
        TEXT_OF(NotRecordList, QStringLiteral("x")),
        TEXT_OF(GuidWrongFormat, QStringLiteral("x")),
        TEXT_OF(FileNotShown, QStringLiteral("x"), QStringLiteral("x")),
        TEXT(FileNotFound),
        TEXT(CloudNotAvailable),
        TEXT_OF(VideoAddressRefused, QStringLiteral("x")),
        TEXT_OF(NoProgramForFile, QStringLiteral("x"), QStringLiteral("y")),
        TEXT(WebPageNeedsSandbox),
        TEXT(RenameItem),
        TEXT_OF(FolderNotListed, QStringLiteral("x")),
        TEXT_OF(FolderNotRemoved, QStringLiteral("x")),
        TEXT_OF(EncodingNotDetected, QStringLiteral("x")),
        TEXT(ReplyWithoutRows),
        TEXT(NoDemoServers),
        TEXT(DemoServersAdded),
        TEXT(DemoServersPresent),
        TEXT_OF(DemoServersUnreadable, QStringLiteral("x")),
        TEXT_OF(NotAvailable, QStringLiteral("x")),
        TEXT_OF(ServiceAction, QStringLiteral("x")),
        TEXT_OF(SiteAction, QStringLiteral("x")),
        TEXT_OF(ApplicationPoolAction, QStringLiteral("x")),
        TEXT_OF(ComputerAction, QStringLiteral("x")),
        TEXT(Pause),
        TEXT(Suspend),
        TEXT(Recycle),
        TEXT(Enable),
        TEXT(Disable),
        TEXT(Unlock),
        TEXT_OF(UserQuestion, QStringLiteral("x")),
        TEXT(Today),
        TEXT(Yesterday),
        TEXT(LoginWithoutToken),
        TEXT(NoModuleLogin),
        TEXT(Query),
        TEXT_OF(QueryExecutionFailed, QStringLiteral("x")),
        TEXT(ChartHasNoData),
        TEXT(ChartHasNoDetails),
        TEXT(ChartNotDrawn),
        TEXT_OF(TheJob, QStringLiteral("x")),
        TEXT(ColumnNameInvalid),
        TEXT(DuplicateColumn),
        TEXT(ColumnTypeInvalid),
        TEXT(Type),
        TEXT(Length),
        TEXT(Precision),
        TEXT(Scale),
        TEXT(Nullable),
        TEXT(PrimaryKey),
        TEXT(Identity),
        TEXT(Default),
        TEXT(Schema),
        TEXT(NoSchemaToChoose),
        TEXT(ColumnsNotLoaded),
        TEXT_OF(CellNotInTable, QStringLiteral("x")),
    };
    return methods;
}

// One message of a .ts file: its context name, its source key and the type attribute of its
// translation.
struct Message
{
    QString context;
    QString source;
    QString type; // of the translation: "unfinished", "vanished", "obsolete" or empty
};

// Reads the messages of a .ts file in document order; a file that cannot be opened or holds
// malformed XML yields an empty list, which the callers' checks then catch.
QList<Message> readTranslationFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only start elements matter; other tokens are skipped, and readElementText below consumes
        // each element's text.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A name element sets the context for every source element that follows, until the next
        // name.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            messages.append({ context, xml.readElementText(), QString() });
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
        }
    }
    // A parse error anywhere discards all messages read so far.
    return xml.hasError() ? QList<Message>() : messages;
}

// Collects the source keys of one context as a set, so duplicates collapse, unlike in entries.
QSet<QString> sourcesOf(const QList<Message> &messages, const QString &context)
{
    QSet<QString> sources;
    for (const Message &message : messages) {
        if (message.context == context)
            sources.insert(message.source);
    }
    return sources;
}

// "context: source" of every message, sorted.
QStringList entries(const QList<Message> &messages)
{
    QStringList list;
    for (const Message &message : messages)
        list << message.context + QStringLiteral(": ") + message.source;
    // Sorting makes the comparison independent of message order while duplicate entries still
    // count.
    list.sort();
    return list;
}

// The keys the method looks up, in order.
QStringList lookedUp(const TextMethod &method)
{
    LookupRecorder recorder;
    // Installed translators are consulted newest first, so the recorder sees the call even when
    // another translator is installed; it is removed before it goes out of scope.
    QCoreApplication::installTranslator(&recorder);
    method.text();
    QCoreApplication::removeTranslator(&recorder);
    return recorder.keys;
}

QSet<QString> allKeys()
{
    QSet<QString> keys;
    for (const TextMethod &method : textMethods()) {
        const QStringList found = lookedUp(method);
        // A key asked for by several methods is counted once, such as the key shared by
        // FileCheckedOut and CheckedOutSuccess.
        keys.unite(QSet<QString>(found.begin(), found.end()));
    }
    return keys;
}

} // namespace

class TestLocalizedStrings : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    // A failed setUp stops the whole case before any test runs.
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    // The row values are computed when this data function runs, before any test here installs a
    // translator, so each shows the English fallback.
    void fallsBackToEnglishKey_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Each row is a worked fallback: OK gives "Ok", NewPassword keeps its line feed, and
        // Delete("a.sql") puts "a.sql" in place of the %@ of the key "Delete %@?" to give "Delete
        // a.sql?".
        QTest::newRow("OK is Ok") << LocalizedStrings::OK() << QStringLiteral("Ok");
        QTest::newRow("trailing line feed")
            << LocalizedStrings::NewPassword() << QStringLiteral("New Password\n");
        QTest::newRow("two spaces")
            << LocalizedStrings::ProjectIsNotOpen() << QStringLiteral("Project is  not open.");
        QTest::newRow("Delete:") << LocalizedStrings::Delete(QStringLiteral("a.sql"))
                                 << QStringLiteral("Delete a.sql?");
        // SelectedItem("Undo") must equal UndoSelectedItem, and each shared-key row expects two
        // methods to give one text.
        QTest::newRow("SelectedItem:") << LocalizedStrings::SelectedItem(QStringLiteral("Undo"))
                                       << LocalizedStrings::UndoSelectedItem();
        QTest::newRow("iOS7Style")
            << LocalizedStrings::iOS7Style() << QStringLiteral("iOS7 Style");
        QTest::newRow("shared key out")
            << LocalizedStrings::FileCheckedOut() << LocalizedStrings::CheckedOutSuccess();
        QTest::newRow("shared key in")
            << LocalizedStrings::FileCheckedIn() << LocalizedStrings::CheckedInSuccess();
        // Some texts differ from the method name: Language gives "*Device Language" and
        // IncomeingPort gives "Incoming Port".
        QTest::newRow("Language") << LocalizedStrings::Language()
                                  << QStringLiteral("*Device Language");
        QTest::newRow("IncomeingPort")
            << LocalizedStrings::IncomeingPort() << QStringLiteral("Incoming Port");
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
        // englishKeys keeps duplicates while allKeys is a set, so this checks coverage in both
        // directions but not repeated entries.
        const QStringList keys = englishKeys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()), allKeys());
        QVERIFY(keys.contains(QStringLiteral("New Password\n")));
        QVERIFY(keys.contains(QStringLiteral("Delete %@?")));

        // install(true, English) returns the language it loaded, "en"; with it installed, every
        // key maps to itself through getLocalizedString, so OK still reads "Ok".
        QCOMPARE(
            TranslationLoader::install(true, QLocale(QLocale::English)), QStringLiteral("en"));
        for (const QString &key : keys)
            QCOMPARE(LocalizedStrings::getLocalizedString(key), key);
        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("Ok"));
        // Called so the English translator does not reach later tests.
        TranslationLoader::uninstall();
    }

    void languageChoice()
    {
        // Pinned to English whatever the device says.
        QCOMPARE(
            TranslationLoader::install(false, QLocale(QLocale::German)), QStringLiteral("en"));
        // A language without a file leaves the English keys.
        QCOMPARE(TranslationLoader::install(true, QLocale(QLocale::German)), QString());
        QCOMPARE(LocalizedStrings::Cancel(), QStringLiteral("Cancel"));
        // Called so the English translator from the first install does not reach later tests.
        TranslationLoader::uninstall();
    }

    void translationReplacesTexts()
    {
        QTranslator translator;
        // OSTRADA_BINARY_DIR is a string-literal macro joined to the path; the load must succeed,
        // or the checks below would only see English.
        QVERIFY(translator.load(
            QStringLiteral(OSTRADA_BINARY_DIR "/test-translations/ostrada_test.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));

        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("D'accord"));
        QCOMPARE(LocalizedStrings::NewPassword(), QStringLiteral("Nouveau mot de passe\n"));
        QCOMPARE(LocalizedStrings::Delete(QStringLiteral("a.sql")),
            QStringLiteral("Supprimer a.sql ?"));
        // CheckedOutSuccess and FileCheckedOut share one key, so one translation serves both;
        // Cancel is expected to stay English under this file.
        QCOMPARE(LocalizedStrings::CheckedOutSuccess(), QStringLiteral("Fichier extrait."));
        QCOMPARE(LocalizedStrings::FileCheckedOut(), QStringLiteral("Fichier extrait."));
        QCOMPARE(LocalizedStrings::iOS7Style(), QStringLiteral("iOS7 Aspect"));
        QCOMPARE(LocalizedStrings::Cancel(), QStringLiteral("Cancel"));

        // After removal the texts fall back to the English keys, so OK gives "Ok" again.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(LocalizedStrings::OK(), QStringLiteral("Ok"));
    }

    // The list above names every text method the header declares, so the
    // checks below reach them all.
    void everyMethodIsListed()
    {
        // OSTRADA_SOURCE_DIR is a string-literal macro joined to the header path in the source
        // tree.
        QFile header(QStringLiteral(OSTRADA_SOURCE_DIR "/src/utilities/LocalizedStrings.h"));
        QVERIFY(header.open(QIODevice::ReadOnly));
        // Captures the name after each "static QString " up to the opening parenthesis, so an
        // overloaded name appears once per declaration.
        static const QRegularExpression declaration(QStringLiteral("static QString (\\w+)\\("));
        QStringList declared;
        for (const auto &match : declaration.globalMatch(QString::fromUtf8(header.readAll())))
            declared << match.captured(1);
        // These two names are not in the table, so they are dropped before the comparison.
        declared.removeAll(QStringLiteral("getLocalizedString"));
        declared.removeAll(QStringLiteral("getMessageWithFormat"));
        QStringList listed;
        for (const TextMethod &method : textMethods())
            listed << method.name;
        declared.sort();
        listed.sort();
        // Both lists are sorted, so the comparison ignores order but counts repeats, such as the
        // two Delete entries.
        QCOMPARE(listed, declared);
    }

    // lupdate, run over a copy of the sources and the English file, finds the
    // key of every text method, and the English file already holds exactly
    // what lupdate finds: nothing missing, nothing left over.
    void lupdateFindsEveryText()
    {
        // A method that looked nothing up would add no key to allKeys, so the set comparisons
        // below could not notice it; the failure message names the method.
        for (const TextMethod &method : textMethods())
            QVERIFY2(!lookedUp(method).isEmpty(), qPrintable(method.name));

        // lupdate rewrites the .ts file it is given, so it runs on copies in a temporary directory
        // and the checked-in English file stays as it is.
        QTemporaryDir copy;
        QVERIFY(copy.isValid());
        const QString sources = QStringLiteral(OSTRADA_SOURCE_DIR "/src");
        QDirIterator it(sources, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Each file keeps its path relative to the source folder, placed under src/ in the
            // copy, with its parent folders created first.
            const QString target
                = copy.filePath(QStringLiteral("src/") + QDir(sources).relativeFilePath(file));
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QVERIFY(QFile::copy(file, target));
        }
        const QString english
            = QStringLiteral(OSTRADA_SOURCE_DIR "/resources/translations/ostrada_en.ts");
        const QString updated = copy.filePath(QStringLiteral("ostrada_en.ts"));
        QVERIFY(QFile::copy(english, updated));
        // QFile::copy carries over the source's permissions, which may be read-only, and lupdate
        // must write the file, so owner read and write are set.
        QVERIFY(QFile::setPermissions(updated, QFile::ReadOwner | QFile::WriteOwner));

        QProcess lupdate;
        // Merged output lets a failed run show lupdate's messages in the failure text.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -locations none writes no source locations into the file, and -extensions limits the
        // scan to the .cpp and .h files of the copied tree.
        lupdate.start(QStringLiteral(OSTRADA_LUPDATE),
            { QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-extensions"),
                QStringLiteral("cpp,h"), copy.filePath(QStringLiteral("src")),
                QStringLiteral("-ts"), updated });
        QVERIFY2(lupdate.waitForFinished(testTimeout()), "lupdate did not finish");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
            lupdate.readAll().constData());

        const QList<Message> before = readTranslationFile(english);
        const QList<Message> after = readTranslationFile(updated);
        QVERIFY(!after.isEmpty());
        // lupdate marks a message vanished or obsolete when it no longer finds it in the sources;
        // each such message fails with its context and key.
        for (const Message &message : after) {
            QVERIFY2(message.type != QLatin1String("vanished")
                    && message.type != QLatin1String("obsolete"),
                qPrintable(message.context + QStringLiteral(": ") + message.source));
        }
        // The LocalizedStrings keys lupdate finds must equal those the methods actually ask for,
        // and the entries of every context must match the checked-in file, in count as well as
        // text.
        QCOMPARE(sourcesOf(after, QStringLiteral("LocalizedStrings")), allKeys());
        QCOMPARE(entries(after), entries(before));
    }

private:
    // Returns the source keys of the LocalizedStrings context in file order, with duplicates kept.
    static QStringList englishKeys()
    {
        QStringList keys;
        const QList<Message> messages = readTranslationFile(
            QStringLiteral(OSTRADA_SOURCE_DIR "/resources/translations/ostrada_en.ts"));
        for (const Message &message : messages) {
            if (message.context == QLatin1String("LocalizedStrings"))
                keys << message.source;
        }
        return keys;
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough for installing
// translators and running lupdate.
QTEST_GUILESS_MAIN(TestLocalizedStrings)
#include "tst_localizedstrings.moc"
