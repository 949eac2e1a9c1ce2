/*
 * Qt Test cases that drive the app's file-browser dialogs as a user would, and check what they
 * save, open, create and delete on disk. Each test gets a fresh app root and delegate from init().
 * makeWindow then pushes a FileDialogHost onto a phone or tablet MainWindow. The test launches a
 * local, cloud or remote browser from that host and clicks and types through the FileDialogHost
 * helpers. It then compares the host's recorded files, save flags, types and alert answers, the
 * AlertCenter's alerts and directory listings against what is expected. cleanup() tears these down
 * in a fixed order so that no window, alert, host or shared cloud store carries over into the next
 * test.
 */
#include "support/Waits.h"

#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/BButton.h"
#include "platform/AlertCenter.h"
#include "platform/CloudDocumentStore.h"
#include "platform/FolderCloudDocumentStore.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/FileInfo.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileManager.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// A data controller that hears the cloud store's hooks.
class CloudHookController : public BaseDataController
{
    Q_OBJECT
public:
    // Q_INVOKABLE so the screen record can build it from its meta-object;
    // cloudHooksReachTheDataController passes staticMetaObject and then casts the data controller
    // back to this class.
    Q_INVOKABLE explicit CloudHookController(QObject *parent = nullptr)
        : BaseDataController(parent)
    {
    }
    // Each hook appends one word, so heard keeps the order in which the hooks arrived, and the
    // test compares that order.
    Q_INVOKABLE void cloudStoreLoaded() { heard << QStringLiteral("loaded"); }
    Q_INVOKABLE void cloudStoreUnloaded() { heard << QStringLiteral("unloaded"); }
    // Words appended by the two hooks, oldest first; empty until a hook is called.
    QStringList heard;
};

namespace {

// What a user does in a dialog.
constexpr auto namesOf = &FileDialogHost::namesOf;
// Each alias points to a static FileDialogHost function, so tests can call it unqualified, as in
// openRow(dialog, name).
constexpr auto openRow = &FileDialogHost::openRow;
constexpr auto selectRow = &FileDialogHost::selectRow;
constexpr auto typeName = &FileDialogHost::typeName;
constexpr auto clickButton = &FileDialogHost::clickButton;
constexpr auto answer = &FileDialogHost::answer;
constexpr auto messages = &FileDialogHost::messages;

} // namespace

// Per-test state lives in m_window and m_host: makeWindow fills both and cleanup clears both.
class TestFileDialogs : public QObject
{
    Q_OBJECT

    MainWindow *makeWindow(bool tablet)
    {
        // The window is kept in m_window, which other tests read for its navigation controller and
        // which cleanup resets.
        MainWindow *window = showMainWindow(m_window, tablet);
        // A QPointer holds the host, so it reads null once the host is destroyed; the phone
        // lifetime test relies on the host going when the window goes.
        m_host = new FileDialogHost;
        // The host goes on the window's navigation stack, so the dialogs it launches have
        // somewhere to be pushed or shown.
        window->navigationController()->push(m_host, false);
        return window;
    }

    // A new folder through the one-name form; answers the form, still
    // there after a refusal.
    static QPointer<QuickDetailViewController> makeFolder(
        FileBrowserViewController *dialog, const QString &name)
    {
        // Returns null when the dialog has no add button, so the caller's check on the form fails
        // instead of the test crashing.
        QWidget *add = dialog->viewForButton(BUTTON_ADD);
        if (!add)
            return nullptr;
        QTest::mouseClick(add, Qt::LeftButton);
        // The add click opens a one-name form; shownForm fetches it for typing.
        QPointer<QuickDetailViewController> form = FileDialogHost::shownForm(dialog);
        if (!form)
            return nullptr;
        // The form's row should be a directory whose parent is the folder the dialog shows: the
        // parent node's folder, or the documents directory at the top level. A mismatch only
        // warns, so the refusal tests still reach their checks.
        const FileInfo made = form->currentRow().value<FileInfo>();
        const QString folder = dialog->parentNode()
            ? dialog->parentNode()->data().value<FileInfo>().fullName()
            : Paths::documentsDirectory();
        if (!made.isDir() || made.parent().fullName() != folder)
            qWarning("the form was opened on another folder");
        // The name is typed and saved whatever it is. The form comes back even if the save is
        // refused, and the QPointer reads null once the form has closed.
        typeName(FileDialogHost::nameField(form), name);
        FileDialogHost::saveForm(form);
        return form;
    }

    // With no name this is the documents directory itself; otherwise the name is joined onto it,
    // so documents("reports/r1.csv") gives the documents directory followed by /reports/r1.csv.
    QString documents(const QString &name = QString()) const
    {
        return name.isEmpty() ? Paths::documentsDirectory()
                              : QDir(Paths::documentsDirectory()).filePath(name);
    }

    // If the open fails, QVERIFY records the failure and returns from this helper only; nothing is
    // written.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Hidden and system entries are included and . and .. are left out, sorted by name, so a
    // before/after comparison catches any stray file, dotfiles too. A folder that does not exist
    // gives an empty list.
    static QStringList entriesOf(const QString &folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    // Runs once before all tests: it prepares the app root and registers the view, file and scene
    // classes, with the Timing scale set to zero.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_filedialogs")));
        Timing::setScale(0);
        registerViewClasses();
        registerFileClasses();
        registerViewScenes();
    }

    // Each test starts from a renewed app root and a newly launched delegate; a failed launch
    // fails the test before it runs.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    // The order matters. Alerts go first, then the host pointer and the window. Posted deferred
    // deletes are flushed so objects queued with deleteLater are gone before the delegate is
    // reset. Last, the shared cloud store is cleared so the next launch starts without one.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_host = nullptr;
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
        CloudDocumentStore::setSharedInstance(nullptr);
    }

    // Runs the save/open round trip once with the phone layout and once with the tablet layout.
    void saveIntoANewFolderThenOpenAgain_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void saveIntoANewFolderThenOpenAgain()
    {
        QFETCH(bool, tablet);
        makeWindow(tablet);
        // true asks for a save dialog; "report.csv" is prefilled in the name field, "csv" is the
        // type, "Save CSV" the title, and the host is the delegate that records the result.
        m_host->showLocalFileBrowser(true, QStringLiteral("report.csv"), QStringLiteral("csv"),
            QString(), QStringLiteral("Save CSV"), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Save CSV"));
        QVERIFY(dialog->savePanel()->isVisible());
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("report.csv"));
        // A save dialog's grid is its view's bounds B as (B.x, B.y + 90,
        // B.width, B.height - 95): the top belongs to the save panel.
        const QRect bounds = dialog->view()->rect();
        // The grid's rectangle in the dialog view's coordinates: its origin mapped into the view,
        // with its own size.
        const QRect grid(
            dialog->grid()->mapTo(dialog->view(), QPoint(0, 0)), dialog->grid()->size());
        // For a view at (0, 0) sized 320x480 the grid must be (0, 90, 320, 385): 90 points lower
        // and 95 points shorter than the view.
        QCOMPARE(grid, QRect(bounds.x(), bounds.y() + 90, bounds.width(), bounds.height() - 95));
        const QRect panel(
            dialog->savePanel()->mapTo(dialog->view(), QPoint(0, 0)), dialog->savePanel()->size());
        // The whole save panel lies above the grid; QRect's bottom is inclusive, hence the strict
        // comparison.
        QVERIFY(panel.bottom() < grid.top());
        QVERIFY(namesOf(dialog).isEmpty());
        if (tablet) {
            // Taller than the window: fitted 60 points short of it, its width
            // kept, centred.
            SimplePopupViewController *popup = m_host->simplepopupController();
            QVERIFY(popup->withBorder());
            const QRect window(QPoint(0, 0), popup->panel()->parentWidget()->size());
            const QRect shown = popup->panel()->geometry();
            // Checks that the content really is taller than the window, so the fitting case is the
            // one being tested. For a 700-point-high window the panel must be 640 high, with the
            // content's width rounded.
            QVERIFY(popup->contentSize().height() > window.height());
            QCOMPARE(
                shown.size(), QSize(qRound(popup->contentSize().width()), window.height() - 60));
            QCOMPARE(shown.center(), window.center());
        }

        // A new folder through the one-name form; the list shows it.
        QPointer<QuickDetailViewController> form = makeFolder(dialog, QStringLiteral("reports"));
        QVERIFY(answer(QStringLiteral("Folder Created."), 0));
        QTRY_VERIFY(!form);
        QCOMPARE(m_host->shownDialog(), dialog);
        QTRY_COMPARE(namesOf(dialog), QStringList { QStringLiteral("reports") });
        // After the refresh no row is selected; -1 stands for no selection.
        QCOMPARE(dialog->selectedRow(), qint64(-1));

        // Its level keeps the name typed so far; the typed name is saved.
        typeName(dialog->fileName(), QStringLiteral("r1.csv"));
        openRow(dialog, QStringLiteral("reports"));
        // Opening a folder row shows a new dialog for that level, not the same dialog refilled.
        FileBrowserViewController *level = m_host->shownDialog();
        QVERIFY(level && level != dialog);
        QCOMPARE(level->title(), QStringLiteral("reports"));
        QCOMPARE(level->fileName()->text(), QStringLiteral("r1.csv"));
        QVERIFY(level->saveDialog());
        QTest::mouseClick(level->buttonSave(), Qt::LeftButton);

        // One save pick was recorded: the typed name inside the new folder, with save flag true
        // and type "csv".
        QCOMPARE(m_host->files.size(), 1);
        const FileInfo saved = m_host->files.first();
        QCOMPARE(saved.name(), QStringLiteral("r1.csv"));
        QCOMPARE(saved.parent().fullName(), documents(QStringLiteral("reports")));
        QCOMPARE(saved.fullName(), documents(QStringLiteral("reports/r1.csv")));
        QCOMPARE(m_host->saveFlags, QList<bool> { true });
        QCOMPARE(m_host->types, QStringList { QStringLiteral("csv") });
        // Closed: the host is what the user sees again.
        QVERIFY(!m_host->simplepopupController());
        QCOMPARE(m_window->navigationController()->topViewController(), m_host.data());

        const QByteArray text = "name,size\r\norders,12\r\n";
        // Writes the bytes with the report's Open option on. The third argument is true only in
        // the cloud test, where the bytes end up in the store's folder.
        m_host->saveFile(saved.fullName(), text, false, true, m_host, nullptr);
        Alert *report = AlertCenter::instance()->lastAlert();
        QVERIFY(report);
        QCOMPARE(report->title, QStringLiteral("Information"));
        QCOMPARE(report->message, QStringLiteral("Successfully Saved."));
        QCOMPARE(report->buttons, (QStringList { "Close", "Open" }));
        // 1000 is the local save report's tag; answering button 0 reaches the host as the pair
        // (tag, button).
        QCOMPARE(report->tag, 1000);
        AlertCenter::instance()->answer(report, 0);
        QCOMPARE(m_host->answers, (QList<QPair<int, int>> { { 1000, 0 } }));

        // The open dialog finds it again.
        m_host->showLocalFileBrowser(
            false, QStringLiteral("*.csv"), QStringLiteral("csv"), QString(), QString(), m_host);
        dialog = m_host->shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Open"));
        QVERIFY(dialog->savePanel()->isHidden());
        // Without a save panel the grid starts on the row just below the search bar; the +1 is
        // because QRect's bottom is inclusive.
        QCOMPARE(dialog->grid()->geometry().top(), dialog->searchBar()->geometry().bottom() + 1);
        openRow(dialog, QStringLiteral("reports"));
        level = m_host->shownDialog();
        QVERIFY(level && level != dialog);
        QCOMPARE(namesOf(level), QStringList { QStringLiteral("r1.csv") });
        // Opening a file row picks it: a second file is recorded with save flag false, and the
        // popup closes.
        openRow(level, QStringLiteral("r1.csv"));
        QCOMPARE(m_host->files.size(), 2);
        const FileInfo opened = m_host->files.last();
        QCOMPARE(opened.fullName(), saved.fullName());
        QVERIFY(!opened.isDir());
        QCOMPARE(m_host->saveFlags.last(), false);
        QCOMPARE(FileManager::readtTextFile(opened), QString::fromUtf8(text));
        QVERIFY(!m_host->simplepopupController());
        QCOMPARE(m_window->navigationController()->topViewController(), m_host.data());
        // No error alert came up anywhere in the round trip.
        QVERIFY(errorAlerts().isEmpty());
    }

    // Each name is empty, ".." alone, climbs out with "../", holds a slash or backslash, or is
    // "outlink", a link in documents that leads to a file outside. Each must be refused with the
    // row's message.
    void typedNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString file = QStringLiteral("Invalid File Name.");
        const QString folder = QStringLiteral("Invalid Directory.");
        QTest::newRow("save: empty") << "save"
                                     << "" << file;
        QTest::newRow("save: parent folder") << "save"
                                             << "../escape.csv" << file;
        QTest::newRow("save: two dots") << "save"
                                        << ".." << file;
        QTest::newRow("save: separator") << "save"
                                         << "sub/escape.csv" << file;
        QTest::newRow("save: backslash") << "save"
                                         << "sub\\escape.csv" << file;
        QTest::newRow("save: link leading out") << "save"
                                                << "outlink" << file;
        QTest::newRow("folder: empty") << "folder"
                                       << "" << folder;
        QTest::newRow("folder: parent folder") << "folder"
                                               << "../escape" << folder;
        QTest::newRow("folder: separator") << "folder"
                                           << "a/b" << folder;
        QTest::newRow("cloud: separator") << "cloud"
                                          << "../escape.png" << file;
        QTest::newRow("cloud: two dots") << "cloud"
                                         << ".." << file;
    }
    void typedNamesStayInTheFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // A temporary folder outside the app root, holding secret.txt, with the link "outlink" in
        // documents pointing at that file, so a save that followed the link would change it.
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        writeFile(QDir(outside.path()).filePath(QStringLiteral("secret.txt")), "keep");
        QVERIFY(QFile::link(QDir(outside.path()).filePath(QStringLiteral("secret.txt")),
            documents(QStringLiteral("outlink"))));
        // The cloud store's folder under the application data directory; it must stay empty or
        // absent after a refused cloud name.
        const QString cloudFolder
            = Paths::applicationDataDirectory() + QStringLiteral("/Cloud Documents");
        makeWindow(true);
        if (kind == QLatin1String("cloud"))
            m_host->showCloudFileBrowser(
                true, QString(), QStringLiteral("png"), QString(), QString(), m_host);
        else
            m_host->showLocalFileBrowser(
                true, QString(), QStringLiteral("csv"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QVERIFY(dialog);
        // Snapshots of the outside folder, documents and the app root, compared afterwards to
        // prove that the refusal wrote nothing anywhere.
        const QStringList outsideBefore = entriesOf(outside.path());
        const QStringList documentsBefore = entriesOf(documents());
        const QStringList rootBefore = entriesOf(m_appRoot.path());
        if (kind == QLatin1String("folder")) {
            // Folder names go through the one-name form; the other kinds are typed into the
            // dialog's name field and saved.
            QPointer<QuickDetailViewController> form = makeFolder(dialog, name);
            QVERIFY(form);
            // Refused: the form stays with what was typed.
            QVERIFY(form->view()->isVisible());
            QCOMPARE(FileDialogHost::nameField(form)->text(), name);
        } else {
            typeName(dialog->fileName(), name);
            QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
            // A refused save leaves the same dialog shown.
            QCOMPARE(m_host->shownDialog(), dialog);
        }
        // Exactly one message, and it is the row's, as an "Information" alert, with nothing
        // recorded as picked.
        QCOMPARE(messages(), QStringList { message });
        QCOMPARE(AlertCenter::instance()->lastAlert()->title, QStringLiteral("Information"));
        QVERIFY(m_host->files.isEmpty());
        QCOMPARE(entriesOf(outside.path()), outsideBefore);
        QCOMPARE(entriesOf(documents()), documentsBefore);
        QCOMPARE(entriesOf(m_appRoot.path()), rootBefore);
        QCOMPARE(entriesOf(cloudFolder), QStringList());
    }

    // ":x" is a resource path to Qt: the folder and the saved file are
    // still entries of the folder shown, nothing lands beside the program.
    void aNameThatQtReadsAsAPathStaysInTheFolder()
    {
        // The working directory is snapshotted, since a name read as a path could resolve
        // somewhere other than the folder shown.
        const QString working = QDir::currentPath();
        const QStringList workingBefore = entriesOf(working);
        makeWindow(false);
        m_host->showLocalFileBrowser(
            true, QString(), QStringLiteral("csv"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QVERIFY(dialog);
        QPointer<QuickDetailViewController> form = makeFolder(dialog, QStringLiteral(":x"));
        QVERIFY(answer(QStringLiteral("Folder Created."), 0));
        QTRY_VERIFY(!form);
        QTRY_COMPARE(namesOf(dialog), QStringList { QStringLiteral(":x") });
        // The folder exists in documents under the literal name ":x".
        QVERIFY(QFileInfo(documents() + QStringLiteral("/:x")).isDir());

        typeName(dialog->fileName(), QStringLiteral(":y.csv"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        QCOMPARE(m_host->files.size(), 1);
        // The expected path is joined by hand, so ":y.csv" must sit directly in the documents
        // directory.
        QCOMPARE(m_host->files.first().fullName(), documents() + QStringLiteral("/:y.csv"));
        QCOMPARE(entriesOf(working), workingBefore);
    }

    // Rows: a link to an outside folder, a real folder that holds such a link, and a link to an
    // outside file.
    void deletingALinkLeavesWhatItPointsTo_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("link to a folder outside") << "linked";
        QTest::newRow("folder holding such a link") << "box";
        QTest::newRow("link to a file outside") << "note";
    }
    void deletingALinkLeavesWhatItPointsTo()
    {
        QFETCH(QString, row);
        // Outside holds a.txt and deep/b.txt; each of them must survive any of the deletes.
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        writeFile(QDir(outside.path()).filePath(QStringLiteral("a.txt")), "a");
        QVERIFY(QDir(outside.path()).mkdir(QStringLiteral("deep")));
        writeFile(QDir(outside.path()).filePath(QStringLiteral("deep/b.txt")), "b");
        QVERIFY(QFile::link(outside.path(), documents(QStringLiteral("linked"))));
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("box")));
        QVERIFY(QFile::link(outside.path(), documents(QStringLiteral("box/inner"))));
        QVERIFY(QFile::link(QDir(outside.path()).filePath(QStringLiteral("a.txt")),
            documents(QStringLiteral("note"))));
        makeWindow(true);
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("sql"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QVERIFY(dialog);

        selectRow(dialog, row);
        clickButton(dialog, BUTTON_DELETE);
        Alert *confirm = AlertCenter::instance()->lastAlert();
        QVERIFY(confirm);
        QCOMPARE(confirm->title, QStringLiteral("Confirmation"));
        QCOMPARE(confirm->message, QStringLiteral("Delete Record?"));
        QCOMPARE(confirm->buttons, (QStringList { "Cancel", "Ok" }));
        // Tag 3 marks the delete confirmation; answering button 1 ("Ok") confirms it.
        QCOMPARE(confirm->tag, 3);
        AlertCenter::instance()->answer(confirm, 1);

        QTRY_VERIFY(!namesOf(dialog).contains(row));
        // Both checks are needed: exists() follows a link and reads false for a dangling one, so
        // isSymLink() proves that the link entry itself is gone.
        QVERIFY(!QFileInfo(documents(row)).exists() && !QFileInfo(documents(row)).isSymLink());
        // The outside tree is unchanged, so the delete did not go through the link into its
        // target.
        QCOMPARE(entriesOf(outside.path()), (QStringList { "a.txt", "deep" }));
        QCOMPARE(entriesOf(QDir(outside.path()).filePath(QStringLiteral("deep"))),
            QStringList { QStringLiteral("b.txt") });
        QVERIFY(errorAlerts().isEmpty());
    }

    void cancellingTheDeleteKeepsTheRow()
    {
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("keep")));
        makeWindow(false);
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("sql"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        selectRow(dialog, QStringLiteral("keep"));
        clickButton(dialog, BUTTON_DELETE);
        // Button 0 is "Cancel": the folder stays on disk and in the list.
        QVERIFY(answer(QStringLiteral("Delete Record?"), 0));
        QVERIFY(QFileInfo(documents(QStringLiteral("keep"))).isDir());
        QCOMPARE(namesOf(dialog), QStringList { QStringLiteral("keep") });

        // Without a selection there is nothing to ask about.
        dialog->setSelectedRow(-1);
        clickButton(dialog, BUTTON_DELETE);
        QCOMPARE(messages(), QStringList { QStringLiteral("Please select a Row.") });
    }

    void anExistingFolderNameKeepsTheFormOpen()
    {
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("taken")));
        makeWindow(false);
        m_host->showLocalFileBrowser(
            true, QString(), QStringLiteral("sql"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QPointer<QuickDetailViewController> form = makeFolder(dialog, QStringLiteral("taken"));
        // The clash is reported, and the form stays visible on top of the host's navigation stack.
        QCOMPARE(messages(), QStringList { QStringLiteral("Folder already exists.") });
        QVERIFY(form && form->view()->isVisible());
        QCOMPARE(m_host->navigationController()->topViewController(), form.data());
    }

    // Search ignores case and accents: "SQL" keeps the folder "SQLNotes" and "query.sql" but not
    // "notes.txt", and "ÉTÉ" keeps "été.txt".
    void searchKeepsMatchingNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("SQL") << "SQL" << QStringList { "SQLNotes", "query.sql" };
        QTest::newRow("accents and case") << "ÉTÉ" << QStringList { "été.txt" };
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void searchKeepsMatchingNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        for (const char *name : { "query.sql", "notes.txt", "été.txt" })
            writeFile(documents(QString::fromUtf8(name)), "x");
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("SQLNotes")));
        makeWindow(true);
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("sql"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QTest::keyClicks(dialog->searchBar()->field(), text);
        // Sorted before comparing, since the order of the listing is not what is tested.
        QStringList names = namesOf(dialog);
        names.sort();
        QCOMPARE(names, shown);
        // The model's row count must match as well, so rows that don't match are taken out, not
        // just left out of the names.
        QCOMPARE(dialog->grid()->model()->rowCount(), shown.size());
    }

    void cloudDialogFollowsTheFolder()
    {
        makeWindow(true);
        // The test relies on the shared store being a folder-backed one, so it can write into that
        // folder directly.
        const QString folder
            = qobject_cast<FolderCloudDocumentStore *>(CloudDocumentStore::sharedInstance())
                  ->folder();
        m_host->showCloudFileBrowser(true, QStringLiteral("chart.png"), QStringLiteral("png"),
            QString(), QStringLiteral("Save to the cloud"), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->screen()->id(), SCREEN_CLOUD_FILE_BROWSER_ID);
        QVERIFY(namesOf(dialog).isEmpty());

        // Another program writes a document into the folder.
        const QString written = QDir(folder).filePath(QStringLiteral("notes.txt"));
        // A separate shell writes the file, so the change comes from outside the app. The path is
        // passed as $1, with "sh" as $0, which keeps it out of the script text. Exit code 0 means
        // the write succeeded.
        QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"),
                     { QStringLiteral("-c"), QStringLiteral("printf 'from elsewhere' > \"$1\""),
                         QStringLiteral("sh"), written }),
            0);
        QTRY_COMPARE(namesOf(dialog), QStringList { QStringLiteral("notes.txt") });

        // Its name is taken; a new name ends the dialog with no folder.
        typeName(dialog->fileName(), QStringLiteral("notes.txt"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        QVERIFY(answer(QStringLiteral("File already exists."), 0));
        QVERIFY(m_host->files.isEmpty());
        typeName(dialog->fileName(), QStringLiteral("chart.png"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        QCOMPARE(m_host->files.size(), 1);
        QCOMPARE(m_host->files.first().name(), QStringLiteral("chart.png"));
        // A cloud pick carries only the name: no parent and an empty full name.
        QVERIFY(!m_host->files.first().hasParent());
        QVERIFY(m_host->files.first().fullName().isEmpty());
        QVERIFY(!m_host->simplepopupController());

        // Saved through the store: the completion first, then the report.
        QStringList order;
        // Records when each alert is shown, so the completion and the report can be put in order.
        const QMetaObject::Connection shown
            = connect(AlertCenter::instance(), &AlertCenter::alertShown, this,
                [&order](Alert *) { order << QStringLiteral("alert"); });
        m_host->saveFile(QStringLiteral("chart.png"), "png bytes", true, true, m_host,
            [&order] { order << QStringLiteral("completion"); });
        QTRY_COMPARE(order, (QStringList { "completion", "alert" }));
        // Disconnected before the lambda's captured local goes out of scope.
        disconnect(shown);
        // 1001 is the cloud save report's tag, as opposed to 1000 for local saves.
        QCOMPARE(AlertCenter::instance()->lastAlert()->tag, 1001);
        QCOMPARE(
            AlertCenter::instance()->lastAlert()->message, QStringLiteral("Successfully Saved."));
        QFile stored(QDir(folder).filePath(QStringLiteral("chart.png")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray("png bytes"));
        AlertCenter::instance()->dismissAll();

        // The same dialog again: the row goes once the store says so.
        m_host->showCloudFileBrowser(true, QStringLiteral("chart.png"), QStringLiteral("png"),
            QString(), QStringLiteral("Save to the cloud"), m_host);
        QCOMPARE(m_host->shownDialog(), dialog);
        QTRY_COMPARE(namesOf(dialog), (QStringList { "chart.png", "notes.txt" }));
        selectRow(dialog, QStringLiteral("notes.txt"));
        clickButton(dialog, BUTTON_DELETE);
        // Confirming with "Ok" removes the row. The progress count then drops to zero and the
        // selection is cleared, and the file is gone from the store's folder.
        QVERIFY(answer(QStringLiteral("Delete Record?"), 1));
        QTRY_COMPARE(namesOf(dialog), QStringList { QStringLiteral("chart.png") });
        QTRY_COMPARE(dialog->hudCount(), quint64(0));
        QCOMPARE(dialog->selectedRow(), qint64(-1));
        QVERIFY(!QFileInfo::exists(written));
        QVERIFY(errorAlerts().isEmpty());
    }

    void launchersKeepOneDialogPerKind()
    {
        makeWindow(true);
        // Launches one kind of dialog, records which dialog was shown, and dismisses the popup so
        // the next launch starts with no popup shown.
        auto show = [this](const char *kind, bool save, const QString &type) {
            const QString k = QString::fromLatin1(kind);
            if (k == QLatin1String("local"))
                m_host->showLocalFileBrowser(
                    save, QStringLiteral("data.csv"), type, QString(), QString(), m_host);
            else if (k == QLatin1String("remote"))
                m_host->showFileBrowser(save, QString(), type, QString(), QString(), m_host);
            else
                m_host->showCloudFileBrowser(save, QString(), type, QString(), QString(), m_host);
            FileBrowserViewController *shown = m_host->shownDialog();
            m_host->dismissPopup();
            return shown;
        };
        FileBrowserViewController *first = show("local", true, QStringLiteral("csv"));
        QVERIFY(first);
        QPointer<FileBrowserViewController> kept = first;
        // A second local launch with the same type returns the same kept dialog, held in
        // fbViewcontroller.
        QCOMPARE(show("local", true, QStringLiteral("csv")), first);
        QCOMPARE(m_host->fbViewcontroller(), first);
        // The cloud kind has its own slot: a different dialog, and the local one stays kept.
        FileBrowserViewController *cloud = show("cloud", true, QStringLiteral("csv"));
        QVERIFY(cloud && cloud != first);
        QCOMPARE(m_host->fbViewcontroller(), first);
        QCOMPARE(show("cloud", true, QStringLiteral("csv")), cloud);

        // Another type replaces the local dialog; so does the remote kind.
        QPointer<FileBrowserViewController> pdf = show("local", true, QStringLiteral("pdf"));
        // A new type destroys the previous local dialog, so its QPointer reads null. The remote
        // kind then takes the same slot and destroys the pdf dialog, while the cloud slot is
        // untouched.
        QVERIFY(pdf && !kept);
        QCOMPARE(pdf->type(), QStringLiteral("pdf"));
        FileBrowserViewController *remote = show("remote", true, QStringLiteral("pdf"));
        QVERIFY(remote && !pdf);
        QCOMPARE(remote->screen()->id(), SCREEN_REMOTE_FILE_BROWSER);
        QCOMPARE(m_host->fbViewcontroller(), remote);
        QCOMPARE(m_host->fbcloudViewController(), cloud);
    }

    // On a phone the kept dialog is pushed, and popping it (the back button,
    // or a chosen file that closes it) does not end it: the next launch
    // shows it again with the name typed so far and its listing.
    void phoneDialogLivesAsLongAsItsScreen_data()
    {
        // Two ways to pop the dialog: the back button, or opening a file.
        QTest::addColumn<bool>("chooseFile");
        QTest::newRow("back button") << false;
        QTest::newRow("file chosen") << true;
    }
    void phoneDialogLivesAsLongAsItsScreen()
    {
        QFETCH(bool, chooseFile);
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("reports")));
        writeFile(documents(QStringLiteral("notes.csv")), "a,b\n");
        MainWindow *window = makeWindow(false);
        NavigationController *navigation = window->navigationController();
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("csv"), QString(), QString(), m_host);
        QPointer<FileBrowserViewController> dialog = m_host->shownDialog();
        QVERIFY(dialog);
        const QStringList listed = namesOf(dialog);
        // Compared as sets, since only which names are listed is checked, not their order.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
            (QSet<QString> { "reports", "notes.csv" }));
        typeName(dialog->fileName(), QStringLiteral("typed.csv"));

        if (chooseFile)
            openRow(dialog, QStringLiteral("notes.csv"));
        else
            QTest::mouseClick(navigation->backButton(), Qt::LeftButton);
        QCOMPARE(navigation->topViewController(), m_host.data());
        // Flushes deferred deletes so that a dialog queued with deleteLater would already be gone
        // before the QPointer check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);
        QCOMPARE(m_host->fbViewcontroller(), dialog.data());
        // Only opening a file records a pick.
        QCOMPARE(m_host->files.size(), chooseFile ? 1 : 0);

        // A file that came since shows only when the listing is refreshed:
        // the dialog shows what it showed when it was last closed.
        writeFile(documents(QStringLiteral("later.csv")), "c\n");
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("csv"), QString(), QString(), m_host);
        QCOMPARE(m_host->shownDialog(), dialog.data());
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("typed.csv"));
        QCOMPARE(namesOf(dialog), listed);
        QVERIFY(dialog->view()->isVisible());

        // The screen that keeps it takes it along when it goes.
        QTest::mouseClick(navigation->backButton(), Qt::LeftButton);
        QCOMPARE(navigation->topViewController(), m_host.data());
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_host);
        QVERIFY(!dialog);
    }

    void saveReports_data()
    {
        // With viewOption true the report offers "Close" and "Open"; with false it offers only
        // "OK".
        QTest::addColumn<bool>("viewOption");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("with Open") << true << QStringList { "Close", "Open" };
        QTest::newRow("plain") << false << QStringList { "OK" };
    }
    void saveReports()
    {
        QFETCH(bool, viewOption);
        QFETCH(QStringList, buttons);
        makeWindow(false);
        const QString path = documents(QStringLiteral("out.csv"));
        // The file already exists with "old"; the save overwrites it. Only one alert is visible,
        // and documents holds no entry besides out.csv.
        writeFile(path, "old");
        m_host->saveFile(path, "new", false, viewOption, m_host, nullptr);
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        Alert *alert = AlertCenter::instance()->lastAlert();
        QCOMPARE(alert->title, QStringLiteral("Information"));
        QCOMPARE(alert->message, QStringLiteral("Successfully Saved."));
        QCOMPARE(alert->buttons, buttons);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        QCOMPARE(entriesOf(documents()), QStringList { QStringLiteral("out.csv") });
    }

    void openingASavedFileDeletesNothing()
    {
        // The short save names the screen's data controller as the report's
        // delegate: its Open is no delete confirmation.
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("keep")));
        makeWindow(true);
        m_host->showLocalFileBrowser(
            false, QString(), QStringLiteral("csv"), QString(), QString(), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        // A row is selected first: if "Open" reached the delete path, "keep" would be deleted.
        selectRow(dialog, QStringLiteral("keep"));
        dialog->saveFile(documents(QStringLiteral("saved.csv")), "a,b", false, nullptr);
        Alert *report = AlertCenter::instance()->lastAlert();
        QCOMPARE(report->tag, 1000);
        QCOMPARE(report->buttons, (QStringList { "Close", "Open" }));
        // Button 1 is "Open".
        AlertCenter::instance()->answer(report, 1);
        QVERIFY(QFileInfo(documents(QStringLiteral("keep"))).isDir());
        QVERIFY(QFileInfo::exists(documents(QStringLiteral("saved.csv"))));
    }

    void aFailedWriteReportsOnlyTheError()
    {
        makeWindow(false);
        // The parent folder "missing" does not exist, so the write fails and the one visible alert
        // must be an error, not the save report.
        const QString path = documents(QStringLiteral("missing/out.csv"));
        m_host->saveFile(path, "data", false, true, m_host, nullptr);
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        QCOMPARE(errorAlerts().size(), 1);
        QVERIFY(!QFileInfo::exists(path));
    }

    void cloudHooksReachTheDataController()
    {
        // No window here: the host is built by hand with a screen record naming
        // CloudHookController as its data controller.
        FileDialogHost screen;
        auto *record = new ScreenData;
        record->setDataController(&CloudHookController::staticMetaObject);
        screen.setScreen(record);
        // The view is requested before the data controller is fetched. The cast fails the test if
        // the controller is null or of another class.
        screen.view();
        auto *controller = qobject_cast<CloudHookController *>(screen.dataController());
        QVERIFY(controller);
        screen.cloudStoreLoaded();
        screen.cloudStoreUnloaded();
        // Both hooks called on the host arrive at the controller, in the same order.
        QCOMPARE(controller->heard, (QStringList { "loaded", "unloaded" }));
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("file");
        QTest::newRow("phone") << false << false << "phone-save-dialog.png";
        QTest::newRow("tablet") << true << false << "tablet-save-dialog.png";
        QTest::newRow("tablet, new folder") << true << true << "tablet-save-dialog-folder.png";
    }
    void pictures()
    {
        // Pictures are taken only when a picture folder is configured; otherwise every row is
        // skipped.
        if (pictureFolder().isEmpty())
            QSKIP("pictures are taken when OSTRADA_GRAB_DIR is set");
        QFETCH(bool, tablet);
        QFETCH(bool, form);
        QFETCH(QString, file);
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("reports")));
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("queries")));
        writeFile(documents(QStringLiteral("customers.csv")), "x");
        writeFile(documents(QStringLiteral("orders.sql")), "x");
        MainWindow *window = makeWindow(tablet);
        m_host->showLocalFileBrowser(true, QStringLiteral("report.csv"), QStringLiteral("csv"),
            QString(), QStringLiteral("Save CSV"), m_host);
        // The folder row first opens the one-name form, so the picture shows it.
        if (form) {
            FileBrowserViewController *dialog = m_host->shownDialog();
            clickButton(dialog, BUTTON_ADD);
            QVERIFY(FileDialogHost::shownForm(dialog));
        }
        // Lets queued events run before the window is grabbed into the file.
        QCoreApplication::processEvents();
        QVERIFY(savePicture(window, file));
    }

private:
    // The app's root folder for this run, set up once and renewed before each test.
    FreshAppRoot m_appRoot;
    // Created and launched in init, and reset in cleanup only after the window is gone.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<MainWindow> m_window;
    // Reads null once the host is destroyed, which the phone lifetime test checks.
    QPointer<FileDialogHost> m_host;
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
