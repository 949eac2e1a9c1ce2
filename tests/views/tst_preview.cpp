// The file preview: text, images and PDF inside the app, other kinds handed
// to the desktop's viewer, cloud documents once fetched, the user guide.
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/AlertCenter.h"
#include "platform/FolderCloudDocumentStore.h"
#include "platform/Timing.h"
#include "screens/Viewers.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/viewers/TrelkPreviewController.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextDocument>

// Stands in for the desktop's viewer.
class DesktopViewer : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to open, in call order; init clears it before every test, so a comparison
    // sees only that test's hand-offs.
    QList<QUrl> opened;
public slots:
    // setUrlHandler finds this slot by its name "open", so QDesktopServices calls it for every
    // file URL while the handler is set; renaming the slot breaks that hookup.
    void open(const QUrl &url) { opened.append(url); }
};

// Every test gets a renewed app root, a new delegate and a shown main window from init, and
// cleanup tears them down again, so a preview pushed by one test never reaches the next one's
// navigation stack.
class TestPreview : public QObject
{
    Q_OBJECT

    MainCollectionViewController *firstScreen()
    {
        // Returns the navigation controller's root cast to the collection screen, or null if the
        // root is any other kind of controller.
        return qobject_cast<MainCollectionViewController *>(
            m_window->navigationController()->rootViewController());
    }

    // Writes the bytes under the app root and returns the path, or an empty string when the file
    // cannot be opened for writing; how many bytes were written is not checked.
    QString writeFile(const QString &name, const QByteArray &data)
    {
        const QString path = m_appRoot.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(data);
        return path;
    }

    // Prints the plain text through QPdfWriter into a real PDF at the app root; text this short
    // fits on one page, which pdfShowsPageByPage counts on.
    QString writePdf(const QString &name, const QString &text)
    {
        const QString path = m_appRoot.filePath(name);
        QPdfWriter writer(path);
        QTextDocument document;
        document.setPlainText(text);
        document.print(&writer);
        return path;
    }

    // A solid 40 x 30 fill of RGB 200, 30, 40, the size and colour imagesShowInTheApp reads back;
    // QImage::save picks the format from the suffix, and a failed save gives an empty path.
    QString writeImage(const QString &name)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        const QString path = m_appRoot.filePath(name);
        return image.save(path) ? path : QString();
    }

    // Gathers the message text of each alert errorAlerts returns, so that tests can compare whole
    // message strings.
    static QStringList errorMessages()
    {
        QStringList messages;
        for (Alert *alert : errorAlerts())
            messages.append(alert->message);
        return messages;
    }

private slots:
    // Runs once for the whole class. The file URL handler set here stays until cleanupTestCase, so
    // a desktop hand-off in any test lands in m_viewer instead of a real program.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_preview")));
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_viewer, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        // Renewing the app root gives each test a fresh folder, so a name such as report.xlsx is
        // never left over from an earlier row.
        QVERIFY(m_appRoot.renew());
        m_viewer.opened.clear();
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
        showMainWindow(m_window, true);
    }

    // Order matters here. The fetcher and the shared store go first, because a fetcher lambda
    // captures a test's locals by reference. The window goes before the delegate, and posted
    // deferred deletes are flushed in between, so objects queued with deleteLater are gone before
    // the delegate is destroyed.
    void cleanup()
    {
        TrelkPreviewController::setCloudFetcher(nullptr);
        CloudDocumentStore::setSharedInstance(nullptr);
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    // The csv row uses CRLF line ends to check that the view shows them as LF; the log row checks
    // that non-ASCII text survives the UTF-8 round trip through writeFile.
    void textShowsInTheApp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("csv") << "report.csv"
                             << "Name,Size MB\r\ncustomers,12\r\norders,340\r\n";
        QTest::newRow("sql") << "query.sql"
                             << "SELECT name FROM sys.databases;\n";
        QTest::newRow("log, not ASCII")
            << "debug.log" << QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c\n");
    }

    void textShowsInTheApp()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString path = writeFile(name, text.toUtf8());
        MainCollectionViewController *caller = firstScreen();
        NavigationController *navigation = m_window->navigationController();
        // Shows the toolbar first, so the test can see the preview hide it and the pop bring it
        // back.
        navigation->setToolbarHidden(false, false);
        TrelkPreviewController *preview
            = TrelkPreviewController::createPreviewController(path, caller);
        QVERIFY(preview);
        QCOMPARE(navigation->topViewController(), preview);
        QCOMPARE(preview->kind(), TrelkPreviewController::Kind::Text);
        // Expected text is the input with every CRLF turned into LF, e.g. "orders,340\r\n" is
        // shown as "orders,340\n".
        QCOMPARE(preview->textView()->toPlainText(), QString(text).replace("\r\n", "\n"));
        QVERIFY(preview->textView()->isReadOnly());
        QCOMPARE(navigation->titleLabel()->text(), name);
        QCOMPARE(preview->numberOfPreviewItems(), 1);
        QCOMPARE(preview->previewItemAtIndex(0), path);
        // The caller reports that it sits below a preview while the preview is on top; after the
        // pop it reports false again.
        QVERIFY(caller->popFromTrelkPreview());
        QVERIFY(navigation->isToolbarHidden());
        QVERIFY(savePicture(m_window.get(), QStringLiteral("preview-%1.png").arg(name)));

        // Back: the caller's toolbar comes back.
        navigation->pop(false);
        QCOMPARE(navigation->topViewController(), caller);
        // QTRY because the toolbar can come back after the pop returns rather than at once.
        QTRY_VERIFY(!navigation->isToolbarHidden());
        QVERIFY(!caller->popFromTrelkPreview());
    }

    void pdfShowsPageByPage()
    {
        const QString path = writePdf(QStringLiteral("Customers.pdf"),
            QStringLiteral("Customers\n\nAcme Ltd, 12 orders\nGlobex, 3 orders"));
        TrelkPreviewController *preview
            = TrelkPreviewController::createPreviewController(path, firstScreen());
        QVERIFY(preview);
        QCOMPARE(preview->kind(), TrelkPreviewController::Kind::Pdf);
        QCOMPARE(preview->pdfDocument()->status(), QPdfDocument::Status::Ready);
        // The short text written by writePdf makes exactly one page, so page index 0 holds all of
        // it.
        QCOMPARE(preview->pdfDocument()->pageCount(), 1);
        QVERIFY(preview->pdfDocument()->getAllText(0).text().contains(QStringLiteral("Globex")));
        // The view must show the same QPdfDocument the controller loaded, not a copy of its own.
        QCOMPARE(preview->pdfView()->document(), preview->pdfDocument());
        QVERIFY(preview->pdfView()->isVisible());
    }

    // The guide among the app's resources, as the Bridges screen's help opens
    // it: by name, from a screen below the view layer.
    void userGuideFromTheResources()
    {
        // The false argument asks for a path rather than a cloud name (the cloud tests pass true);
        // the new controller is then found as the top of the stack.
        Viewers::showPreview(TrelkPreviewController::userGuidePath(), false, firstScreen());
        auto *preview = qobject_cast<TrelkPreviewController *>(
            m_window->navigationController()->topViewController());
        QVERIFY(preview);
        QVERIFY(errorMessages().isEmpty());
        QCOMPARE(preview->title(), QStringLiteral("OstradaUserGuide.pdf"));
        QVERIFY(preview->pdfDocument()->pageCount() >= 1);
        const QString text = preview->pdfDocument()->getAllText(0).text();
        // On failure QVERIFY2 prints the text that was extracted, which shows what the guide's
        // first page really holds.
        QVERIFY2(text.contains(QStringLiteral("Bridges screen")), qPrintable(text));
        // Pictures are only saved when a picture folder is configured; otherwise the test stops
        // after the text checks.
        if (!pictureFolder().isEmpty()) {
            // The pages are drawn on a thread of the viewer's own.
            QTest::qWait(500);
            QVERIFY(savePicture(m_window.get(), QStringLiteral("preview-user-guide.png")));
            // Renders page 0 directly from the document, independent of how far the viewer's own
            // thread has got.
            const QImage page = preview->pdfDocument()->render(0, QSize(620, 877));
            QVERIFY(page.save(QDir(pictureFolder()).filePath("user-guide-page1.png")));
        }
    }

    void imagesShowInTheApp()
    {
        const QString path = writeImage(QStringLiteral("chart.png"));
        TrelkPreviewController *preview
            = TrelkPreviewController::createPreviewController(path, firstScreen());
        QVERIFY(preview);
        QCOMPARE(preview->kind(), TrelkPreviewController::Kind::Image);
        QCOMPARE(preview->imageView()->pixmap().size(), QSize(40, 30));
        // Pixel (5, 5) lies inside the 40 x 30 fill, so it must be exactly the colour writeImage
        // used.
        QCOMPARE(preview->imageView()->pixmap().toImage().pixel(5, 5), qRgb(200, 30, 40));
    }

    // Other kinds go to the desktop's viewer, and nothing is pushed; files
    // that cannot be had are reported.
    void otherFilesAndFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("error");
        // A kind the app does not show: it goes to the desktop's viewer and no error is expected.
        QTest::newRow("workbook") << "report.xlsx" << QByteArray("PK\x03\x04 not inside", 15)
                                  << true << "";
        // An empty name makes the test use gone.txt, which is never written.
        QTest::newRow("missing") << "" << QByteArray() << false
                                 << "The file gone.txt cannot be shown: The file does not exist.";
        // Starts like a PDF but is cut short, so loading fails and the PDF library's error text
        // ends the message.
        QTest::newRow("broken pdf") << "broken.pdf" << QByteArray("%PDF-1.4 cut short") << false
                                    << "The file broken.pdf cannot be shown: Operation Failed";
    }

    void otherFilesAndFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(bool, desktop);
        QFETCH(QString, error);
        const QString path = name.isEmpty() ? m_appRoot.filePath(QStringLiteral("gone.txt"))
                                            : writeFile(name, data);
        NavigationController *navigation = m_window->navigationController();
        // Every row returns null: nothing is pushed, whether the file went to the desktop or
        // failed.
        QVERIFY(!TrelkPreviewController::createPreviewController(path, firstScreen()));
        QCOMPARE(navigation->viewControllers().size(), 1);
        QCOMPARE(
            m_viewer.opened, desktop ? QList<QUrl> { QUrl::fromLocalFile(path) } : QList<QUrl>());
        QVERIFY(!firstScreen()->popFromTrelkPreview());
        // QTRY because the alert may be raised through the event loop after
        // createPreviewController returns.
        QTRY_COMPARE(errorMessages(), error.isEmpty() ? QStringList() : QStringList { error });
    }

    // A saved file of a kind that no program of this machine shows (no
    // handler for it): the user hears so plainly, with where the file is,
    // and the file stays.
    void noProgramForTheFile()
    {
        const QString path = writeFile(QStringLiteral("report.xlsx"), "PK\x03\x04 workbook");
        // With the test handler removed, the file URL is no longer caught by m_viewer; the test
        // expects the app to report that nothing can show the file.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The scope guard sets m_viewer back as the handler when the test returns, even after a
        // failing check, so later tests still record their hand-offs.
        const auto restore = qScopeGuard([this] {
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_viewer, "open");
        });
        NavigationController *navigation = m_window->navigationController();
        QVERIFY(!TrelkPreviewController::createPreviewController(path, firstScreen()));
        QCOMPARE(navigation->viewControllers().size(), 1);
        QTRY_COMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
        const Alert *alert = AlertCenter::instance()->lastAlert();
        QCOMPARE(alert->title, QStringLiteral("Information"));
        // The folder in the message is the file's absolute folder with native separators, as a
        // user would type it.
        QCOMPARE(alert->message,
            QStringLiteral("No program on this computer can show \"report.xlsx\". The file is "
                           "saved in %1.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        QVERIFY(QFileInfo::exists(path));
    }

    // A cloud document is fetched under the caller's progress overlay, then
    // previewed where the user still is.
    void cloudDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<bool>("userMovedOn");
        QTest::addColumn<bool>("pushed");
        // Columns: whether the fetch hands back a file, whether another controller is pushed
        // meanwhile, and whether the preview should then be pushed.
        QTest::newRow("fetched") << "notes.txt" << true << false << true;
        QTest::newRow("fetch failed") << "notes.txt" << false << false << false;
        QTest::newRow("user moved on") << "notes.txt" << true << true << false;
    }

    void cloudDocument()
    {
        QFETCH(QString, name);
        QFETCH(bool, fetched);
        QFETCH(bool, userMovedOn);
        QFETCH(bool, pushed);
        const QString local = writeFile(name, "from the cloud\n");
        std::function<void(const QString &)> finish;
        QString asked;
        // The fetcher keeps the completion instead of calling it, so the test decides when the
        // fetch ends and with what result.
        TrelkPreviewController::setCloudFetcher(
            [&](const QString &document, QObject *, std::function<void(const QString &)> done) {
                asked = document;
                finish = std::move(done);
            });
        MainCollectionViewController *caller = firstScreen();
        NavigationController *navigation = m_window->navigationController();
        // A cloud name gives no controller at once: the preview can only come after the fetch.
        QVERIFY(!TrelkPreviewController::createPreviewController(name, true, caller));
        QCOMPARE(asked, name);
        // One progress overlay on the caller while the fetch runs; the completion must remove it
        // in every row.
        QCOMPARE(caller->hudCount(), 1u);
        if (userMovedOn)
            navigation->push(new TrelkPreviewController(local), false);
        const int depth = navigation->viewControllers().size();
        // An empty path stands for a failed fetch.
        finish(fetched ? local : QString());
        QCOMPARE(caller->hudCount(), 0u);
        // The stack grows by one only in the fetched row; e.g. with depth 1 the fetched row ends
        // at 2 and the other rows stay at 1.
        QCOMPARE(navigation->viewControllers().size(), depth + (pushed ? 1 : 0));
        if (pushed) {
            auto *preview
                = qobject_cast<TrelkPreviewController *>(navigation->topViewController());
            QCOMPARE(preview->textView()->toPlainText(), QStringLiteral("from the cloud\n"));
        }
    }

    // Without a fetcher of its own the preview reads the document from the
    // cloud store in use, as the cloud file browser hands it a name.
    void cloudDocumentFromTheStore()
    {
        // No fetcher is set, so the preview falls back to the shared store, which must be a folder
        // store for the test to put the document in its folder.
        auto *store
            = qobject_cast<FolderCloudDocumentStore *>(CloudDocumentStore::sharedInstance());
        QVERIFY(store);
        QFile document(QDir(store->folder()).filePath(QStringLiteral("notes.txt")));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("kept in the cloud\n");
        document.close();
        Viewers::showPreview(QStringLiteral("notes.txt"), true, firstScreen());
        NavigationController *navigation = m_window->navigationController();
        // QTRY because the store's read completes through the event loop before the preview is
        // pushed.
        QTRY_VERIFY(qobject_cast<TrelkPreviewController *>(navigation->topViewController()));
        auto *preview = qobject_cast<TrelkPreviewController *>(navigation->topViewController());
        QCOMPARE(preview->textView()->toPlainText(), QStringLiteral("kept in the cloud\n"));
        QCOMPARE(firstScreen()->hudCount(), 0u);

        // One the store does not have is reported, and nothing is pushed.
        navigation->pop(false);
        Viewers::showPreview(QStringLiteral("gone.txt"), true, firstScreen());
        QTRY_COMPARE(errorMessages().size(), 1);
        // Only the start is fixed; the reason that follows comes from the store.
        QVERIFY(errorMessages().first().startsWith(
            QStringLiteral("The file gone.txt cannot be shown: ")));
        QCOMPARE(navigation->viewControllers().size(), 1);
        QCOMPARE(firstScreen()->hudCount(), 0u);
    }

    void cloudNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fetcher");
        QTest::addColumn<QString>("error");
        // The name reaches outside the cloud folder; the message names only its last part and no
        // fetch may start.
        QTest::newRow("path") << "../secrets.txt" << true
                              << "The file secrets.txt cannot be shown: Invalid File Name.";
        // The store cannot make its folder, so the error says cloud documents are not available.
        QTest::newRow("no cloud store") << "notes.txt" << false
                                        << "The file notes.txt cannot be shown: Cloud documents "
                                           "are not available.";
    }

    void cloudNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, fetcher);
        QFETCH(QString, error);
        // Counts fetches; it must stay zero in both rows, because each name is rejected before any
        // fetch starts.
        int asked = 0;
        if (fetcher) {
            TrelkPreviewController::setCloudFetcher(
                [&](const QString &, QObject *, std::function<void(const QString &)>) {
                    ++asked;
                });
        } else {
            // A store whose folder cannot be made: a file stands in its way.
            const QString blocked = writeFile(QStringLiteral("blocked"), "a file");
            // The store's folder would sit below a regular file, so it cannot be created.
            CloudDocumentStore::setSharedInstance(
                new FolderCloudDocumentStore(blocked + QStringLiteral("/Cloud Documents")));
        }
        QVERIFY(!TrelkPreviewController::createPreviewController(name, true, firstScreen()));
        QCOMPARE(asked, 0);
        // No overlay is left behind when the request is refused up front.
        QCOMPARE(firstScreen()->hudCount(), 0u);
        QTRY_COMPARE(errorMessages(), QStringList { error });
    }

private:
    // Renewed by init before every test.
    FreshAppRoot m_appRoot;
    // Lives as long as the test object, because the URL handler refers to it from initTestCase to
    // cleanupTestCase.
    DesktopViewer m_viewer;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Created by showMainWindow in init and reset first in cleanup.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
