/*
 * Drives the remote file browser dialog end to end against a scripted bridge double that plays a
 * machine with one drive, checking both the calls the dialog sends and what it hands back to its
 * host. Each test gets a renewed app root, a launched delegate and a new bridge double from init;
 * the delegate is pointed at the double's URLs before scriptMachine scripts the listing and file
 * calls. openDialog shows the main window in phone or tablet layout, pushes a FileDialogHost and
 * opens the browser through it, and openFolder opens a row and returns the level the host then
 * shows. Tests check the recorded requests through callsOf, and the host's handed-over files,
 * alerts and messages. cleanup removes alerts, window, bridge and delegate in that order.
 */
#include "support/Waits.h"

#include "demo/bridge/BridgeDouble.h"
#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/BridgeCaller.h"
#include "core/BButton.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Every bridge call checked in these tests goes to this service.
const QString Service = QStringLiteral("Hollin.Service.FileManager");
// The method the dialog lists a folder with; tests count its calls to see when a level lists
// again.
const QString List = QStringLiteral("GetDirectoryCotents");

// Short names for FileDialogHost helpers, which these tests call as plain functions with a dialog
// or a field.
constexpr auto namesOf = &FileDialogHost::namesOf;
constexpr auto openRow = &FileDialogHost::openRow;
constexpr auto selectRow = &FileDialogHost::selectRow;
constexpr auto typeName = &FileDialogHost::typeName;
constexpr auto clickButton = &FileDialogHost::clickButton;
constexpr auto answer = &FileDialogHost::answer;
constexpr auto messages = &FileDialogHost::messages;

// A JSON value that isn't a string becomes a marker text, so it fails a comparison instead of
// reading as empty: [ "app-token", 5 ] gives { "app-token", "<not a text>" }.
QStringList texts(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array)
        list.append(value.isString() ? value.toString() : QStringLiteral("<not a text>"));
    return list;
}

} // namespace

class TestRemoteBrowser : public QObject
{
    Q_OBJECT

    // A machine with one drive, a folder on it and a few files.
    void scriptMachine()
    {
        m_bridge->reply(Service, List, [](const BridgeDouble::Request &request) {
            const QString path = request.parameters().at(1).toString();
            QList<QJsonArray> rows;
            if (path.isEmpty()) {
                rows.append({ "C:", "C:\\", "Drive" });
            } else if (path == QLatin1String("C:\\")) {
                rows.append({ "Projects", "C:\\Projects", "Directory" });
                rows.append({ "notes.txt", "C:\\notes.txt", "File" });
            } else if (path == QLatin1String("C:\\Projects")) {
                rows.append({ "App.sln", "C:\\Projects\\App.sln", "File" });
            }
            // Each row is Name, Path and Type, in a matrix result named Files.
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(QStringLiteral("Files"),
                { { "Name", "Name" }, { "Path", "Path" }, { "Type", "Type" } }, rows));
        });
        // Each of these calls succeeds with one row, for example "Rename done.", which the tests
        // then expect as the message shown to the user.
        for (const char *method : { "CreateDirectory", "Rename", "Delete" })
            m_bridge->reply(Service, QString::fromLatin1(method),
                BridgeDouble::success({ QStringLiteral("%1 done.").arg(method) }));
    }

    // The parameters of each call to method on Service, in order of arrival, as texts.
    QList<QStringList> callsOf(const QString &method) const
    {
        QList<QStringList> calls;
        for (const BridgeDouble::Request &request : m_bridge->requestsFor(Service, method))
            calls.append(texts(request.parameters()));
        return calls;
    }

    // The remote dialog, its first level loaded.
    FileBrowserViewController *openDialog(
        bool tablet, bool save, const QString &pattern, const QString &startupDir, int rows)
    {
        showMainWindow(m_window, tablet);
        // The navigation controller takes the host. m_host is a QPointer, so it turns null if that
        // view is deleted.
        m_host = new FileDialogHost;
        m_window->navigationController()->push(m_host, false);
        // The type "Access" and the title "Open" come back later as a level's type() and title().
        m_host->showFileBrowser(
            save, pattern, QStringLiteral("Access"), startupDir, QStringLiteral("Open"), m_host);
        FileBrowserViewController *dialog = m_host->shownDialog();
        // Listed, and the bars take taps again.
        if (dialog && !waitUntil([dialog, rows] {
                return namesOf(dialog).size() == rows && dialog->hudCount() == 0;
            }))
            qWarning("first level not listed");
        return dialog;
    }

    // The level opened for the row, once listed.
    FileBrowserViewController *openFolder(
        FileBrowserViewController *dialog, const QString &row, int rows)
    {
        // A folder row pushes a new level, so if the host still shows the same dialog, nothing
        // opened; that dialog is still returned after the warning.
        openRow(dialog, row);
        FileBrowserViewController *level = m_host->shownDialog();
        if (level == dialog || !waitUntil([level, rows] {
                return namesOf(level).size() == rows && level->hudCount() == 0;
            }))
            qWarning("level not listed");
        return level;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_remotebrowser")));
        Timing::setScale(0);
        // Classes, files and scenes are registered once for the whole run, not for each test.
        registerViewClasses();
        registerFileClasses();
        registerViewScenes();
    }

    void init()
    {
        // Each test starts from a renewed app root and a newly launched delegate.
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
        m_bridge = std::make_unique<BridgeDouble>();
        QVERIFY(m_bridge->isListening());
        // These tokens are global; "app-token" is the first entry of every call list expected
        // below.
        BridgeCaller::setToken(QStringLiteral("bridge-token"));
        BridgeCaller::setAppToken(QStringLiteral("app-token"));
        // Plain and matrix calls go to two URLs of the double; isMatrix tells which kind a request
        // was.
        m_delegate->setUrlBridge(m_bridge->urlBridge());
        m_delegate->setUrlBridgeMatrix(m_bridge->urlBridgeMatrix());
        // Scripted after the double exists; a test may script a method again to change its reply.
        scriptMachine();
    }

    void cleanup()
    {
        // Alerts go first, then the window with its views, and only then the bridge and delegate.
        AlertCenter::instance()->dismissAll();
        m_host = nullptr;
        m_window.reset();
        // Views queued with deleteLater are deleted now, while the bridge and delegate still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_bridge.reset();
        m_delegate.reset();
    }

    void firstLevelListsTheStartFolderOrTheDrives_data()
    {
        QTest::addColumn<QString>("startupDir");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no start folder") << QString() << QString() << QStringList { "C:" };
        // With a start folder, that folder is listed and the pattern is passed through; without
        // one, the drives are listed.
        QTest::newRow("start folder and pattern") << "C:\\Projects"
                                                  << "*.sln" << QStringList { "App.sln" };
    }
    void firstLevelListsTheStartFolderOrTheDrives()
    {
        QFETCH(QString, startupDir);
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        // Save mode on a tablet, with one row expected in both cases.
        FileBrowserViewController *dialog = openDialog(true, true, pattern, startupDir, 1);
        QVERIFY(dialog);
        QCOMPARE(namesOf(dialog), names);
        const QList<BridgeDouble::Request> lists = m_bridge->requestsFor(Service, List);
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first().isMatrix());
        // Listing parameters are token, start folder and pattern, each sent as an empty text when
        // not given.
        QCOMPARE(
            texts(lists.first().parameters()), (QStringList { "app-token", startupDir, pattern }));

        // Nothing is made or saved on the first level, whatever it lists.
        m_bridge->clearRequests();
        typeName(dialog->fileName(), QStringLiteral("new.mdb"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        // Save asks for a drive and the alert is answered with its first button; Add then reports
        // the same.
        QVERIFY(answer(QStringLiteral("No Drive selected."), 0));
        clickButton(dialog, BUTTON_ADD);
        QCOMPARE(messages(), QStringList { QStringLiteral("No Drive selected.") });
        // The dialog stays, nothing is handed over and no bridge call goes out.
        QCOMPARE(m_host->shownDialog(), dialog);
        QVERIFY(m_host->files.isEmpty());
        QVERIFY(m_bridge->requests().isEmpty());
    }

    void foldersOpenAndFilesAreHandedOver_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void foldersOpenAndFilesAreHandedOver()
    {
        QFETCH(bool, tablet);
        FileBrowserViewController *dialog
            = openDialog(tablet, true, QStringLiteral("*.*"), QString(), 1);
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Open"));
        // A name typed on the first level carries into the level opened from it.
        typeName(dialog->fileName(), QStringLiteral("db.mdb"));
        FileBrowserViewController *drive = openFolder(dialog, QStringLiteral("C:"), 2);
        QVERIFY(drive);
        QCOMPARE(drive->title(), QStringLiteral("C:"));
        QCOMPARE(drive->screen()->id(), SCREEN_REMOTE_FILE_BROWSER);
        QCOMPARE(drive->fileName()->text(), QStringLiteral("db.mdb"));
        // The pattern becomes the new level's default file name.
        QCOMPARE(drive->defaultFileName(), QStringLiteral("*.*"));
        QCOMPARE(drive->type(), QStringLiteral("Access"));
        QCOMPARE(callsOf(List).last(), (QStringList { "app-token", "C:\\", "*.*" }));

        // A file is handed over with its path; the caller closes the dialog.
        openRow(drive, QStringLiteral("notes.txt"));
        QCOMPARE(m_host->files.size(), 1);
        QCOMPARE(m_host->files.first().name(), QStringLiteral("notes.txt"));
        QCOMPARE(m_host->files.first().fullName(), QStringLiteral("C:\\notes.txt"));
        // A listed file comes with its full path from the listing's Path column and no parent.
        QVERIFY(!m_host->files.first().hasParent());
        QCOMPARE(m_host->types.first(), QStringLiteral("Access"));
        QCOMPARE(m_host->shownDialog(), drive);

        // A typed name is saved in the folder opened.
        QTest::mouseClick(drive->buttonSave(), Qt::LeftButton);
        QCOMPARE(m_host->files.size(), 2);
        // A saved name comes as a bare name with the opened folder as its parent and an empty full
        // name.
        const FileInfo named = m_host->files.last();
        QCOMPARE(named.name(), QStringLiteral("db.mdb"));
        QCOMPARE(named.parent().name(), QStringLiteral("C:"));
        QCOMPARE(named.parent().fullName(), QStringLiteral("C:\\"));
        QVERIFY(named.fullName().isEmpty());

        // The home button asks the caller to close the dialog.
        clickButton(drive, BUTTON_HOME);
        if (tablet)
            QVERIFY(!m_host->simplepopupController());
        QVERIFY(errorAlerts().isEmpty());
    }

    void fileCallsSendTheEntryAndReport_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("parameters");
        // A new folder sends the opened folder's path and the typed name.
        QTest::newRow("new folder")
            << "add"
            << ""
            << "Backup"
            << "CreateDirectory" << QStringList { "app-token", "C:\\", "Backup" };
        QTest::newRow("rename a folder")
            << "edit"
            << "Projects"
            << "Work"
            << "Rename" << QStringList { "app-token", "C:\\Projects", "Work", "" };
        // Rename and delete end with "Yes" for a file and an empty text for a folder; the path is
        // the entry's own, and the new name is bare.
        QTest::newRow("rename a file")
            << "edit"
            << "notes.txt"
            << "todo.txt"
            << "Rename" << QStringList { "app-token", "C:\\notes.txt", "todo.txt", "Yes" };
        QTest::newRow("delete a folder")
            << "delete"
            << "Projects"
            << ""
            << "Delete" << QStringList { "app-token", "C:\\Projects", "" };
        QTest::newRow("delete a file")
            << "delete"
            << "notes.txt"
            << ""
            << "Delete" << QStringList { "app-token", "C:\\notes.txt", "Yes" };
    }
    void fileCallsSendTheEntryAndReport()
    {
        QFETCH(QString, action);
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, method);
        QFETCH(QStringList, parameters);
        // Browse mode with no pattern, so the listing after a call sends an empty pattern.
        FileBrowserViewController *first = openDialog(true, false, QString(), QString(), 1);
        FileBrowserViewController *drive = openFolder(first, QStringLiteral("C:"), 2);
        QVERIFY(drive);
        // The number of listings so far; exactly one more is expected after the call.
        const qsizetype listed = callsOf(List).size();
        if (!row.isEmpty())
            selectRow(drive, row);

        if (action == QLatin1String("delete")) {
            clickButton(drive, BUTTON_DELETE);
            // Delete is confirmed with the alert's second button.
            QVERIFY(answer(QStringLiteral("Delete %1?").arg(row), 1));
        } else {
            clickButton(drive, action == QLatin1String("add") ? BUTTON_ADD : BUTTON_EDIT);
            QPointer<QuickDetailViewController> form = FileDialogHost::shownForm(drive);
            QVERIFY(form);
            QCOMPARE(form->root()->title(),
                action == QLatin1String("add") ? QStringLiteral("Create Folder")
                                               : QStringLiteral("Rename Item"));
            // The name field starts with the selected entry's name, or empty for a new folder,
            // where no row is selected.
            QCOMPARE(FileDialogHost::nameField(form)->text(), row);
            typeName(FileDialogHost::nameField(form), typed);
            FileDialogHost::saveForm(form);
            // Closed once the bridge has answered.
            QTRY_VERIFY(!form);
        }
        QTRY_COMPARE(callsOf(method).size(), 1);
        QCOMPARE(callsOf(method).first(), parameters);
        // File calls go as plain requests, not matrix ones.
        QVERIFY(!m_bridge->requestsFor(Service, method).first().isMatrix());
        // The reply's first row for the user, then the level lists again.
        QTRY_COMPARE(messages(), QStringList { QStringLiteral("%1 done.").arg(method) });
        QTRY_COMPARE(callsOf(List).size(), listed + 1);
        // The opened folder lists again, with its own path and the dialog's empty pattern.
        QCOMPARE(callsOf(List).last(), (QStringList { "app-token", "C:\\", "" }));
        // The call pushes or pops no level.
        QCOMPARE(drive->navigationController()->topViewController(), drive);
        QVERIFY(errorAlerts().isEmpty());
    }

    void refusedNamesSendNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each action has its own message: save "Invalid File Name.", new folder "Invalid
        // Directory." and rename "Invalid Name.".
        QTest::newRow("save: separator") << "save"
                                         << "..\\evil.mdb"
                                         << "Invalid File Name.";
        QTest::newRow("save: empty") << "save"
                                     << ""
                                     << "Invalid File Name.";
        QTest::newRow("new folder: two dots") << "add"
                                              << ".."
                                              << "Invalid Directory.";
        QTest::newRow("new folder: slash") << "add"
                                           << "a/b"
                                           << "Invalid Directory.";
        QTest::newRow("rename: backslash") << "edit"
                                           << "x\\y"
                                           << "Invalid Name.";
        QTest::newRow("rename: empty") << "edit"
                                       << ""
                                       << "Invalid Name.";
        // What Windows reads as another place than an entry of the folder.
        QTest::newRow("save: drive-relative") << "save"
                                              << "C:x"
                                              << "Invalid File Name.";
        QTest::newRow("save: device with an extension") << "save"
                                                        << "NUL.txt"
                                                        << "Invalid File Name.";
        QTest::newRow("save: device, trailing dot") << "save"
                                                    << "aux."
                                                    << "Invalid File Name.";
        QTest::newRow("new folder: device") << "add"
                                            << "con"
                                            << "Invalid Directory.";
        // Windows drops trailing spaces and dots from a name, so ".. " ends as ".." and "..." as
        // nothing.
        QTest::newRow("new folder: two dots and a space") << "add"
                                                          << ".. "
                                                          << "Invalid Directory.";
        QTest::newRow("new folder: dots only") << "add"
                                               << "..."
                                               << "Invalid Directory.";
        // Device names still name the device with an extension added, and with spaces before that
        // extension.
        QTest::newRow("rename: port device") << "edit"
                                             << "COM1.log"
                                             << "Invalid Name.";
        QTest::newRow("rename: device, space before the extension") << "edit"
                                                                    << "lpt9 .txt"
                                                                    << "Invalid Name.";
        // On NTFS, a colon after a file name names a stream of that file.
        QTest::newRow("rename: stream") << "edit"
                                        << "notes.txt:hidden"
                                        << "Invalid Name.";
    }
    void refusedNamesSendNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        FileBrowserViewController *first = openDialog(false, true, QString(), QString(), 1);
        FileBrowserViewController *drive = openFolder(first, QStringLiteral("C:"), 2);
        QVERIFY(drive);
        // Requests from opening are cleared, so any request after this one is a call the refused
        // name let through.
        m_bridge->clearRequests();
        if (action == QLatin1String("save")) {
            typeName(drive->fileName(), typed);
            QTest::mouseClick(drive->buttonSave(), Qt::LeftButton);
        } else {
            if (action == QLatin1String("edit"))
                selectRow(drive, QStringLiteral("notes.txt"));
            clickButton(drive, action == QLatin1String("add") ? BUTTON_ADD : BUTTON_EDIT);
            QPointer<QuickDetailViewController> form = FileDialogHost::shownForm(drive);
            QVERIFY(form);
            typeName(FileDialogHost::nameField(form), typed);
            FileDialogHost::saveForm(form);
            // The form stays open for another try.
            QVERIFY(form && form->view()->isVisible());
        }
        QCOMPARE(messages(), QStringList { message });
        QVERIFY(m_host->files.isEmpty());
        QVERIFY(m_bridge->requests().isEmpty());
    }

    void aReplyWithoutRowsIsAFailure()
    {
        // Scripted after init's script, so this test expects this reply, a success with no rows,
        // for CreateDirectory.
        m_bridge->reply(Service, QStringLiteral("CreateDirectory"), BridgeDouble::success());
        FileBrowserViewController *first = openDialog(true, false, QString(), QString(), 1);
        FileBrowserViewController *drive = openFolder(first, QStringLiteral("C:"), 2);
        QVERIFY(drive);
        const qsizetype listed = callsOf(List).size();
        clickButton(drive, BUTTON_ADD);
        QPointer<QuickDetailViewController> form = FileDialogHost::shownForm(drive);
        QVERIFY(form);
        typeName(FileDialogHost::nameField(form), QStringLiteral("Backup"));
        FileDialogHost::saveForm(form);
        QTRY_COMPARE(errorAlerts().size(), 1);
        QCOMPARE(errorAlerts().first()->message,
            QStringLiteral("The bridge answered without a result."));
        // The form stays with what was typed; nothing lists again.
        QVERIFY(form && form->view()->isVisible());
        QCOMPARE(FileDialogHost::nameField(form)->text(), QStringLiteral("Backup"));
        // No relisting, so the count of listings is unchanged.
        QCOMPARE(callsOf(List).size(), listed);
    }

    void aRefusalKeepsTheFormOpen()
    {
        // Rename now fails with the bridge's own text, which the alert must show.
        m_bridge->reply(Service, QStringLiteral("Rename"),
            BridgeDouble::failure(QStringLiteral("Access is denied.")));
        FileBrowserViewController *first = openDialog(false, false, QString(), QString(), 1);
        FileBrowserViewController *drive = openFolder(first, QStringLiteral("C:"), 2);
        QVERIFY(drive);
        selectRow(drive, QStringLiteral("notes.txt"));
        clickButton(drive, BUTTON_EDIT);
        QPointer<QuickDetailViewController> form = FileDialogHost::shownForm(drive);
        QVERIFY(form);
        typeName(FileDialogHost::nameField(form), QStringLiteral("todo.txt"));
        FileDialogHost::saveForm(form);
        QTRY_COMPARE(errorAlerts().size(), 1);
        QCOMPARE(errorAlerts().first()->message, QStringLiteral("Access is denied."));
        // The refusal shows as exactly one alert.
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        QVERIFY(form && form->view()->isVisible());
    }

private:
    // Set up in initTestCase and renewed before each test.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    std::unique_ptr<MainWindow> m_window;
    // Not owning: the host belongs to the navigation stack, and cleanup drops this pointer before
    // the window goes.
    QPointer<FileDialogHost> m_host;
};

// Creates the application object and runs each private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestRemoteBrowser)
#include "tst_remotebrowser.moc"
