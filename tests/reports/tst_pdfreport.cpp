// The PDF report: the filled template, the page search, the pages as
// poppler reads them, the image addresses, and one report at a time.
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/ReportFixture.h"
#include "support/TestSupport.h"

#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/CloudDocumentStore.h"
#include "platform/FolderCloudDocumentStore.h"
#include "platform/Timing.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/reports/NSURLWebViewProtocol.h"
#include "tools/reports/PRKGenerator.h"
#include "tools/reports/PRKGeneratorDataSource.h"
#include "tools/reports/PRKGeneratorDelegate.h"
#include "tools/reports/ReportController.h"
#include "tools/reports/TableReportDataSource.h"

using namespace reports;

namespace {

// A report of `rows` rows ("row 001", ...) for the generator, which hears
// how it ends.
class RowsReport : public QObject, public PRKGeneratorDataSource, public PRKGeneratorDelegate
{
    Q_OBJECT
public:
    // `note` gives a row's second cell ("x" without it).
    explicit RowsReport(quint64 rows, std::function<QString(quint64)> note = nullptr)
        : m_rows(rows)
        , m_note(std::move(note))
    {
    }

    QVariant reportsGenerator(PRKGenerator *, const QString &, const QString &tag, quint64,
        quint64 offset, quint64 itemsCount) override
    {
        // Every tag other than "items" is looked up in a fresh values map with fixed colours,
        // width 400 and title "Rows"; a tag missing from it gives an invalid QVariant.
        if (tag != QLatin1String("items"))
            return ReportController::reportValues(Qt::darkBlue, Qt::gray, Qt::lightGray, 400,
                QStringLiteral("Rows"), QStringLiteral("today"))
                .value(tag);
        QVariantList items;
        // Clamped to m_rows: with 150 rows, offset 120 and itemsCount 50, the loop returns the 30
        // rows "row 121" to "row 150". An offset at or past m_rows returns an empty list.
        for (quint64 i = offset; i < std::min(m_rows, offset + itemsCount); ++i) {
            // Zero-padded to three digits, so index 0 gives "row 001" and index 149 gives "row
            // 150"; rowsByPage's pattern row \d{3} relies on that width.
            const QString name = QStringLiteral("row %1").arg(i + 1, 3, 10, QLatin1Char('0'));
            items.append(QVariantMap {
                { "Column1", name }, { "Column2", m_note ? m_note(i) : QStringLiteral("x") } });
        }
        return items;
    }
    // Success and failure both count as an ending, so a test waits on endings alone and then reads
    // data or failure; a second callback would show as endings == 2.
    void reportsGeneratorDidFinishRenderingWithData(
        PRKGenerator *, const QByteArray &bytes) override
    {
        data = bytes;
        ++endings;
    }
    // The failure message is kept so a test can print it when the report was expected to succeed.
    void reportsGeneratorDidFail(PRKGenerator *, const QString &message) override
    {
        failure = message;
        ++endings;
    }

    QByteArray data;
    QString failure;
    int endings = 0;

private:
    quint64 m_rows;
    // When null, every second cell is "x"; otherwise it is called with the zero-based row index.
    std::function<QString(quint64)> m_note;
};

// A text of that many letters in words of 30.
QString words(int letters)
{
    // Static, so the pattern is compiled once. Each run of 30 w's gets a space after it: words(65)
    // is 30 w's, a space, 30 w's, a space and 5 w's, 67 characters, giving the layout places to
    // wrap.
    static const QRegularExpression word(QStringLiteral("(w{30})"));
    return QString(letters, QLatin1Char('w')).replace(word, QStringLiteral("\\1 "));
}

// Fills the application's HTML template with two 200-wide columns whose keys, Column1 and Column2,
// are the keys RowsReport puts in each item map.
QString rowsTemplate()
{
    ReportColumns columns;
    columns.insert(QStringLiteral("Column1"), QStringLiteral("Name"));
    columns.insert(QStringLiteral("Column2"), QStringLiteral("Note"));
    return ReportController::fillTemplate(ReportController::htmlTemplate(), columns, { 200, 200 });
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

    QString writePdf(const QByteArray &data, const QString &name)
    {
        // Writes into the fresh app root and returns an empty path when the file cannot be opened
        // or is written short.
        const QString path = m_appRoot.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return QString();
        return path;
    }

    // The rows' names on each page, in order.
    static QList<QStringList> rowsByPage(const QString &pdf)
    {
        // Matches the padded names that RowsReport and savedReportReadsBack produce; any other
        // text on a page is ignored.
        static const QRegularExpression name(QStringLiteral("row \\d{3}"));
        QList<QStringList> pages;
        // The page count comes from the "Pages" line of pdfInfo; each page's text is then read on
        // its own, so a page without names gives an empty list rather than being skipped.
        const int count = pdfInfo(pdf).value(QStringLiteral("Pages")).toInt();
        for (int page = 1; page <= count; ++page) {
            QStringList names;
            for (const QRegularExpressionMatch &match : name.globalMatch(pageText(pdf, page)))
                names.append(match.captured());
            pages.append(names);
        }
        return pages;
    }

private slots:
    // Runs once, before any test, setting up the report tests under this binary's name.
    void initTestCase() { QVERIFY(setUpReportTests(m_appRoot, QStringLiteral("tst_pdfreport"))); }

    void init()
    {
        // Each test starts from a renewed app root and a new delegate on the bridge double, so
        // files and scripted replies from one test do not reach the next.
        QVERIFY(m_appRoot.renew());
        QVERIFY(startOnBridgeDouble(m_delegate, m_bridge));
    }

    void cleanup()
    {
        // The generator is a single shared instance. Its fit override is cleared so one test's
        // fake layout rule does not carry over, and the wait for idle matters because a busy
        // generator refuses a new report, as aSecondReportWaitsItsTurn shows.
        PRKGenerator::sharedGenerator()->setFitsOverride(nullptr);
        QTRY_VERIFY(!PRKGenerator::sharedGenerator()->isBusy());
        stopOnBridgeDouble(m_window, m_delegate, m_bridge);
    }

    void cleanupTestCase() { ScreenFactoryRegistry::unregisterFactory(TestTag); }

    // Header cells become th and content cells td, each with its width printed to six decimals
    // (115 becomes 115.000000px). Header markup is kept, but its "{{" turns into "&#123;&#123;" so
    // a header cannot open a mustache tag. The cells get {{Column1}} and {{Column2}} placeholders
    // that the items section fills for each row.
    void theTemplateGetsTheColumns()
    {
        ReportColumns columns;
        columns.insert(QStringLiteral("Column1"), QStringLiteral("Name"));
        columns.insert(QStringLiteral("Column2"), QStringLiteral("<b>Qty</b> {{items}}"));
        const QString filled = ReportController::fillTemplate(
            QStringLiteral("<tr>{{{Header}}}</tr>{{#items}}<tr>{{{Content}}}</tr>{{/items}}"),
            columns, { 115, 60 });
        QCOMPARE(filled,
            QStringLiteral("<tr><th style=\"width:115.000000px;\">\r\nName \r\n</th>\r\n"
                           "<th style=\"width:60.000000px;\">\r\n<b>Qty</b> "
                           "&#123;&#123;items}} \r\n</th>\r\n</tr>{{#items}}<tr>"
                           "<td style=\"width:115.000000px;\">\r\n{{Column1}}\r\n</td>\r\n"
                           "<td style=\"width:60.000000px;\">\r\n{{Column2}}\r\n</td>\r\n"
                           "</tr>{{/items}}"));
    }

    // The table colour is the darker of the image and toolbar colours, a tie taking the toolbar's,
    // and the header text is white on a dark table and black on a light one. A 0.3 grey beats a
    // 0.6 grey and gives 4C with white; 0.85 beats 0.9 and gives D8 with black; red against red
    // gives FF0000 with white.
    void reportValues_data()
    {
        QTest::addColumn<QColor>("image");
        QTest::addColumn<QColor>("toolbar");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("header");
        QTest::newRow("image darker")
            << QColor::fromRgbF(0.3f, 0.3f, 0.3f) << QColor::fromRgbF(0.6f, 0.6f, 0.6f) << "4C4C4C"
            << "FFFFFF";
        QTest::newRow("bar darker, light") << QColor::fromRgbF(0.9f, 0.9f, 0.9f)
                                           << QColor::fromRgbF(0.85f, 0.85f, 0.85f) << "D8D8D8"
                                           << "000000";
        QTest::newRow("tie takes the bar") << QColor(Qt::red) << QColor(Qt::red) << "FF0000"
                                           << "FFFFFF";
    }
    // The alternate row colour is printed as hex without a #, (0x10, 0x20, 0x30) giving 102030,
    // and the width has six decimals, as in fillTemplate.
    void reportValues()
    {
        QFETCH(QColor, image);
        QFETCH(QColor, toolbar);
        QFETCH(QString, table);
        QFETCH(QString, header);
        const QVariantMap values = ReportController::reportValues(image, toolbar,
            QColor(0x10, 0x20, 0x30), 175, QStringLiteral("T"), QStringLiteral("d"));
        QCOMPARE(values.value("htmlColorHex").toString(), table);
        QCOMPARE(values.value("headerColorHex").toString(), header);
        QCOMPARE(values.value("rowalternateColorHex").toString(), QStringLiteral("102030"));
        QCOMPARE(values.value("tableWidth").toString(), QStringLiteral("175.000000"));
    }

    // The rows pin the landscape sizes chosen by width: 900 gives 1000 x 800, 1500 gives 1500 x
    // 1000, and 2500 is held at 2000 x 1000. With orientation 0 and byWidth false the page is 800
    // x 1000 despite the 2500 width.
    void pageSizes_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("byWidth");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("900") << 900.f << 1 << true << QSizeF(1000, 800);
        QTest::newRow("1500") << 1500.f << 1 << true << QSizeF(1500, 1000);
        QTest::newRow("2500") << 2500.f << 1 << true << QSizeF(2000, 1000);
        QTest::newRow("file, portrait") << 2500.f << 0 << false << QSizeF(800, 1000);
    }
    void pageSizes()
    {
        QFETCH(float, width);
        QFETCH(int, orientation);
        QFETCH(bool, byWidth);
        QFETCH(QSizeF, size);
        QCOMPARE(PRKGenerator::pageSizeFor(width, orientation, byWidth), size);
    }

    // The tries for one page start at 100, halve while the count does not fit, step up by one
    // until a count fails, then lay out the last fitting count again. With 60 fitting: 100 fails,
    // 50 fits, 51 to 60 fit, 61 fails, and 60 is tried once more.
    void thePageSearch_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fitting");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<quint64>>("firstPageTries");
        QList<quint64> tries { 100, 50 };
        for (quint64 n = 51; n <= 61; ++n)
            tries.append(n);
        tries.append(60);
        QTest::newRow("150 rows, 60 fit") << 150 << 60 << 3 << tries;
        // When no count fits, halving with integer division ends at 1 and a page takes one row
        // anyway, so 3 rows give 3 pages.
        QTest::newRow("nothing fits: a row a page")
            << 3 << 0 << 3 << QList<quint64> { 100, 50, 25, 12, 6, 3, 1, 1 };
        // With no rows, a single page is made after one try.
        QTest::newRow("no rows") << 0 << 60 << 1 << QList<quint64> { 100 };
    }
    // The override replaces the real layout check, so a count fits when it is at most fitting;
    // triedCounts gives one list of tried counts per page, in page order.
    void thePageSearch()
    {
        QFETCH(int, rows);
        QFETCH(int, fitting);
        QFETCH(int, pages);
        QFETCH(QList<quint64>, firstPageTries);
        PRKGenerator *generator = PRKGenerator::sharedGenerator();
        generator->setFitsOverride(
            [fitting](quint64, quint64 count) { return count <= quint64(fitting); });
        RowsReport report { quint64(rows) };
        QString error;
        QVERIFY(generator->createReportWithName1(QStringLiteral("Rows"), rowsTemplate(), 100,
            quint64(rows), 1, &report, &report, &error, 400));
        // createReportWithName1 only starts the work; the result arrives later through the
        // delegate, hence the wait.
        QTRY_COMPARE(report.endings, 1);
        QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
        const QList<QList<quint64>> tried = generator->triedCounts();
        QCOMPARE(tried.size(), pages);
        QCOMPARE(tried.first(), firstPageTries);
        // In the 150-row case the second page, with 90 rows left, repeats the first page's search,
        // and the last page, with 30 left, is settled on its first try of 100.
        if (rows == 150) {
            QCOMPARE(tried.at(1), firstPageTries);
            QCOMPARE(tried.at(2), QList<quint64> { 100 });
        }
        const QString pdf = writePdf(report.data, QStringLiteral("search.pdf"));
        QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Pages")).toInt(), pages);
    }

    void theLikelyCountIsTheSearchedOne()
    {
        // Rows of one to four lines: the pages take different counts. The
        // count read off the first layout and confirmed is the one that the
        // search, one layout a count, finds.
        const auto report = [this](bool prediction, const QString &name) {
            PRKGenerator *generator = PRKGenerator::sharedGenerator();
            generator->setPrediction(prediction);
            // Note lengths cycle through 1, 61, 121 and 181 letters as row * 7 % 4 runs through 0
            // to 3; row 1 gives 3, so its note is 181 letters in 7 words.
            RowsReport rows(120, [](quint64 row) { return words(int(row * 7 % 4) * 60 + 1); });
            QString error;
            const bool ended = generator->createReportWithName1(QStringLiteral("Rows"),
                                   rowsTemplate(), 100, 120, 1, &rows, &rows, &error, 400)
                // One layout a count is slow under the sanitizers.
                && waitUntil([&rows] { return rows.endings == 1; });
            // Prediction is turned back on before returning, even after a failed wait, so the
            // shared generator does not keep the search-only setting.
            generator->setPrediction(true);
            // A report that did not end yields no pages, and the comparisons below then fail.
            return std::make_pair(
                ended ? rowsByPage(writePdf(rows.data, name)) : QList<QStringList>(),
                generator->triedCounts());
        };
        const auto [searched, searchTries] = report(false, QStringLiteral("searched.pdf"));
        const auto [predicted, predictedTries] = report(true, QStringLiteral("predicted.pdf"));
        // The loop skips the last page, which may be short, so more than two pages are needed to
        // compare at least two full ones.
        QVERIFY(searched.size() > 2);
        QCOMPARE(predicted, searched);
        for (qsizetype page = 0; page + 1 < searched.size(); ++page) {
            // Each full page's search ends on the count that the page takes.
            QCOMPARE(searchTries.at(page).last(), quint64(searched.at(page).size()));
            // Prediction must never need more tries than the plain search on the same page.
            QVERIFY(predictedTries.at(page).size() <= searchTries.at(page).size());
        }
    }

    void aRowTallerThanAPageGoesAlone()
    {
        // The second row's note runs over several pages.
        RowsReport report(3, [](quint64 row) { return words(row == 1 ? 20000 : 1); });
        QString error;
        QVERIFY(PRKGenerator::sharedGenerator()->createReportWithName1(
            QStringLiteral("Rows"), rowsTemplate(), 100, 3, 1, &report, &report, &error, 400));
        QTRY_COMPARE(report.endings, 1);
        const QString pdf = writePdf(report.data, QStringLiteral("tall.pdf"));
        // Row index 1, "row 002", gets a 20000-letter note and the others one letter; each name
        // must appear alone on its own page, the tall row included.
        QCOMPARE(
            rowsByPage(pdf), (QList<QStringList> { { "row 001" }, { "row 002" }, { "row 003" } }));
    }

    // An unclosed pageContent section is rejected before any work starts: the call returns false
    // with an error, the generator is not left busy, and neither delegate method is called.
    void anInvalidTemplateIsRefused()
    {
        RowsReport report(3);
        QString error;
        QVERIFY(!PRKGenerator::sharedGenerator()->createReportWithName1(QStringLiteral("Rows"),
            QStringLiteral("{{#pageContent}} open"), 100, 3, 1, &report, &report, &error, 400));
        QVERIFY(!error.isEmpty());
        QVERIFY(!PRKGenerator::sharedGenerator()->isBusy());
        QCOMPARE(report.endings, 0);
    }

    void savedReportReadsBack()
    {
        // Notes hold markup and an ampersand, and Qty holds a number, so the checks below can see
        // that cell text is printed as written.
        QList<QJsonArray> rows;
        for (int i = 1; i <= 150; ++i)
            rows.append(QJsonArray { QStringLiteral("row %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("<b>x</b> & more"), i });
        scriptStock(*m_bridge,
            { { "Name", "Name" }, { "Note", "Note" }, { "Qty", "Qty <i>units</i>" } }, rows);
        // A phone's grid: its columns are narrower than 1000 points.
        MainCollectionViewController *grid = openStock(m_window, false, 150);
        // Saving goes through the share menu and a file dialog whose default name comes from the
        // report title, and ends with a success alert answered with its first button.
        share(grid, QStringLiteral("Save PDF"));
        FileBrowserViewController *dialog = nullptr;
        QVERIFY(waitUntil([&] { return (dialog = shownDialog(grid)) != nullptr; }));
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("Stock.pdf"));
        saveAs(grid, QStringLiteral("stock.pdf"));
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 0));
        QVERIFY(noOverlay(m_window.get()));
        QVERIFY(errorAlerts().isEmpty());

        const QString pdf
            = QDir(Paths::documentsDirectory()).filePath(QStringLiteral("stock.pdf"));
        const QMap<QString, QString> info = pdfInfo(pdf);
        // The page fits the table: the sum of the report's widths decides.
        TableReportDataSource source(qobject_cast<TableDataController *>(grid->dataController()));
        float width = 0;
        for (const float w : source.reportColumnWidths())
            width += w;
        const QSizeF size = PRKGenerator::pageSizeFor(width, 1);
        QCOMPARE(info.value(QStringLiteral("Page size")),
            QStringLiteral("%1 x %2 pts").arg(qRound(size.width())).arg(qRound(size.height())));
        const int pages = info.value(QStringLiteral("Pages")).toInt();
        // 150 rows must need more than one page here, so the page breaks get exercised.
        QVERIFY(pages > 1);
        // Every row once, in order.
        const QList<QStringList> byPage = rowsByPage(pdf);
        // Joining the pages and comparing index by index catches rows that are lost, doubled or
        // reordered across page breaks; an empty page fails at once.
        QStringList all;
        for (const QStringList &page : byPage) {
            QVERIFY(!page.isEmpty());
            all += page;
        }
        QCOMPARE(all.size(), 150);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all.at(i), QStringLiteral("row %1").arg(i + 1, 3, 10, QLatin1Char('0')));
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(pdf, page);
            // Each page carries its own number.
            QVERIFY2(text.contains(QStringLiteral("Page %1").arg(page)), qPrintable(text));
            // The header's markup is laid out, the cells' is shown as text.
            QVERIFY(text.contains(QLatin1String("Qty units")));
            QVERIFY(text.contains(QLatin1String("<b>x</b> & more")));
            // The document header (the title once more) on the first page only.
            QCOMPARE(text.count(QLatin1String("Stock")), page == 1 ? 3 : 2);
        }
        // Only when a picture folder is set: pdftoppm renders page 1 alone (-f 1 -l 1) to a PNG
        // named from report-page; nothing is checked about it.
        if (!pictureFolder().isEmpty() && QDir().mkpath(pictureFolder()))
            run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                    QStringLiteral("-l"), QStringLiteral("1"), pdf,
                    QDir(pictureFolder()).filePath(QStringLiteral("report-page")) });
    }

    void theCloudCodesSaveToTheCloudStore()
    {
        // No menu row offers them; the steps take them as the saves do.
        scriptStock(*m_bridge, { { "Name", "Name" }, { "Qty", "Qty" } },
            { { "row 001", 1 }, { "row 002", 2 } });
        MainCollectionViewController *grid = openStock(m_window, true, 2);
        TableReportDataSource source(qobject_cast<TableDataController *>(grid->dataController()));
        ReportController report(grid, &source);
        // The CloudPDF code is set by hand and shareHandler(0) is called directly, in place of a
        // menu choice; the dialog shown must be the cloud file browser.
        report.setLastClickedButton(ReportController::CloudPDF);
        report.shareHandler(0);
        FileBrowserViewController *dialog = shownDialog(grid);
        QVERIFY(dialog);
        QCOMPARE(dialog->screen()->id(), SCREEN_CLOUD_FILE_BROWSER_ID);
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("Stock.pdf"));
        saveAs(grid, QStringLiteral("stock.pdf"));
        // Waits on the last alert instead of answering it, then checks that its tag marks a cloud
        // save.
        QVERIFY(waitUntil([] {
            Alert *alert = AlertCenter::instance()->lastAlert();
            return alert && alert->message == QLatin1String("Successfully Saved.");
        }));
        QCOMPARE(AlertCenter::instance()->lastAlert()->tag, BaseViewController::CloudSaveTag);
        QVERIFY(noOverlay(m_window.get()));
        QCOMPARE(report.lastSelectedFileName(), QStringLiteral("stock.pdf"));
        // The saved file is read from the folder that backs the cloud store here, found by casting
        // the shared store.
        const QString folder
            = qobject_cast<FolderCloudDocumentStore *>(CloudDocumentStore::sharedInstance())
                  ->folder();
        const QString pdf = QDir(folder).filePath(QStringLiteral("stock.pdf"));
        QCOMPARE(rowsByPage(pdf), (QList<QStringList> { { "row 001", "row 002" } }));
    }

    void aSecondReportWaitsItsTurn()
    {
        // A report that takes its time: a row a page, many rows.
        PRKGenerator *generator = PRKGenerator::sharedGenerator();
        // No count ever fits, so each of the 100000 rows gets its own page and the report stays
        // busy for the rest of the test.
        generator->setFitsOverride([](quint64, quint64) { return false; });
        // Held by a unique_ptr so it can be destroyed while the report is still running.
        auto blocker = std::make_unique<RowsReport>(100000);
        QString error;
        QVERIFY(generator->createReportWithName1(QStringLiteral("Rows"), rowsTemplate(), 100,
            100000, 1, blocker.get(), blocker.get(), &error, 400));
        RowsReport second(1);
        // While the first report runs, a second request is refused at once with an error message
        // and is not queued.
        QVERIFY(!generator->createReportWithName1(
            QStringLiteral("Rows"), rowsTemplate(), 100, 1, 1, &second, &second, &error, 400));
        QVERIFY(!error.isEmpty());

        // A user's PDF meanwhile is refused with a message; the overlay goes.
        scriptStock(*m_bridge, { { "Name", "Name" } }, { { "a" }, { "b" } });
        MainCollectionViewController *grid = openStock(m_window, false, 2);
        share(grid, QStringLiteral("Mail PDF"));
        // The user's Mail PDF meets the same refusal, and the alert shows exactly that error text.
        QVERIFY(answerAlert(error, 0));
        QVERIFY(noOverlay(m_window.get()));
        QVERIFY(generator->isBusy());

        // Nobody waits for the first any more: it stops.
        blocker.reset();
        QTRY_VERIFY(!generator->isBusy());
        QCOMPARE(second.endings, 0);
    }

    // documentsimage addresses are read from the documents folder, whatever the case of the scheme
    // and including sub-folders, and bundleimage ones from the bundle. Paths that climb out with
    // .., plain or percent-encoded, absolute paths, Qt resource paths starting :/, a symbolic link
    // pointing outside and any other scheme all give nothing. A file inside a sub-folder whose
    // name starts with a colon is still served.
    void imageAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("served");
        QTest::newRow("documents") << "documentsimage://logo.png" << true;
        QTest::newRow("documents, any case") << "DocumentsImage://logo.png" << true;
        QTest::newRow("documents, sub-folder") << "documentsimage://pictures/logo.png" << true;
        QTest::newRow("documents, missing") << "documentsimage://none.png" << false;
        QTest::newRow("documents, leaving") << "documentsimage://../secret.png" << false;
        QTest::newRow("documents, leaving encoded")
            << "documentsimage://pictures/%2E%2E/%2E%2E/secret.png" << false;
        QTest::newRow("bundle") << "bundleimage://add.png" << true;
        QTest::newRow("bundle, leaving") << "bundleimage://../reports/report.mustache" << false;
        QTest::newRow("other scheme") << "file:///etc/hostname" << false;
        QTest::newRow("documents, absolute path") << "documentsimage:///etc/hostname" << false;
        QTest::newRow("documents, a name Qt reads as a resource")
            << "documentsimage://pictures/:logo.png" << true;
        QTest::newRow("documents, resource path") << "documentsimage://:/images/add.png" << false;
        QTest::newRow("documents, link leading out") << "documentsimage://outlink.png" << false;
    }
    void imageAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, served);
        // Each row makes the same files again: logo.png at the top and in pictures, a file named
        // :logo.png built by plain concatenation, and secret.png in the app root, outside the
        // documents folder.
        const QDir documents(Paths::documentsDirectory());
        QVERIFY(documents.mkpath(QStringLiteral("pictures")));
        for (const QString &name : { documents.filePath(QStringLiteral("logo.png")),
                 documents.filePath(QStringLiteral("pictures/logo.png")),
                 Paths::documentsDirectory() + QStringLiteral("/pictures/:logo.png"),
                 m_appRoot.filePath(QStringLiteral("secret.png")) }) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("picture");
        }
        // outlink.png inside documents points at the secret file outside, for the link row.
        QFile::link(
            m_appRoot.filePath(QStringLiteral("secret.png")), documents.filePath("outlink.png"));
        // startLoading gives the file's bytes; non-empty means served, and each served file here
        // holds "picture".
        QCOMPARE(!NSURLWebViewProtocol::startLoading(QUrl(address)).isEmpty(), served);
    }

private:
    // Renewed before each test; writePdf puts the generated PDFs in it.
    FreshAppRoot m_appRoot;
    // Passed to startOnBridgeDouble in init and to stopOnBridgeDouble in cleanup.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    // The main window that openStock opens the grid in, handed to stopOnBridgeDouble in cleanup.
    std::unique_ptr<MainWindow> m_window;
};

// A GUI application object is needed for the windows and dialogs the tests open.
QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
