// The export menu of a grid, driven as a user drives it: Share, a menu row,
// the save dialog; the CSV and the workbook read back by Python's csv module
// and openpyxl, the mailed attachments by Python's email module.
#include "support/Waits.h"
#include <QListView>

#include "support/FreshAppRoot.h"
#include "support/ReportFixture.h"
#include "support/TestSupport.h"

#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/MailComposer.h"
#include "platform/Paths.h"
#include "platform/Saves.h"
#include "platform/Timing.h"
#include "screens/ScreenFactoryRegistry.h"
#include "tools/reports/CSVWriter.h"
#include "tools/reports/ExcelWorkbook.h"
#include "tools/reports/ReportSnapshot.h"
#include "tools/reports/TableReportDataSource.h"
#include "utilities/CsvField.h"
#include "views/navigation/NavigationController.h"
#include "views/viewers/TrelkPreviewController.h"

using namespace reports;

namespace {

// The first pair's column appears in none of the expected records below, so the report leaves it
// out. The other three pairs give the header texts that every reader must find.
const QList<QPair<QString, QString>> StockColumns { { "QDGUDPimg", "Image" }, { "Name", "Name" },
    { "Note", "Note" }, { "Qty", "Qty (units)" } };

// Each row lines up with StockColumns by position. The values test the writers: a comma, doubled
// quotes, a newline, U+2028, an integer too large for 32 bits, non-ASCII text, a formula-like
// text, markup, 0.1 and a boolean. A null value must read back as an empty field, and true must
// read back as "1".
const QList<QJsonArray> StockRows {
    { "box", "a,b", "say \"hi\"", 3 },
    { QJsonValue(), "c", QJsonValue(), QJsonValue() },
    { "", "line1\nline2", QString::fromUtf16(u"x\u2028y"), 123456789012LL },
    { "", QString::fromUtf16(u"Gr\u00fc\u00dfe \u6771\u4eac"), "plain", 0.1 },
    { "", "=SUM(A1:A2)", "<b>bold</b>", true },
};

// What every reader must find: the header texts, then one record per row,
// a missing value as an empty field.
const QList<QStringList> StockRecords {
    { "Name", "Note", "Qty (units)" },
    { "a,b", "say \"hi\"", "3" },
    { "c", "", "" },
    { "line1\nline2", QString::fromUtf16(u"x\u2028y"), "123456789012" },
    { QString::fromUtf16(u"Gr\u00fc\u00dfe \u6771\u4eac"), "plain", "0.1" },
    { "=SUM(A1:A2)", "<b>bold</b>", "1" },
};

// Turns readBack's JSON array of records into string lists, so they can be compared whole with
// StockRecords. A non-string field becomes an empty string, and a record that is not an array
// becomes an empty list.
QList<QStringList> recordsOf(const QJsonArray &records)
{
    QList<QStringList> out;
    for (const QJsonValue &record : records) {
        QStringList fields;
        for (const QJsonValue &field : record.toArray())
            fields.append(field.toString());
        out.append(fields);
    }
    return out;
}

// Excel's width for a column of that many characters of the default font.
double excelWidth(double characters)
{
    // Worked example: 11.5 characters gives floor(80.5 + 0.5) = 81, then (81 + 5) / 7 * 256 =
    // 3145.14, which floors to 3145. Dividing by 256 gives 12.28515625, the width expected for a
    // 115-point report column.
    return std::floor((std::floor(characters * 7 + 0.5) + 5) / 7 * 256) / 256;
}

} // namespace

// Each test slot runs between init and cleanup, which rebuild the app root, the delegate, the
// bridge double and the window, so no test sees another's grid or files.
class TestExports : public QObject
{
    Q_OBJECT

    QString documents(const QString &name) const
    {
        // Saved exports are looked up by name in the app's documents directory.
        return QDir(Paths::documentsDirectory()).filePath(name);
    }

    // The caller must set m_source first, because the width check reads its column widths.
    void checkWorkbook(const QString &path)
    {
        const QJsonObject book = readBack({ QStringLiteral("xlsx"), path });
        QCOMPARE(book.value("sheets").toArray().first().toString(), QStringLiteral("Stock"));
        const QJsonArray rows = book.value("rows").toArray();
        // The count is the header row plus one row per stock row, so the workbook may hold no
        // extra rows.
        QCOMPARE(rows.size(), StockRecords.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonArray cells = rows.at(r).toArray();
            // Only as many cells as the expected record holds are checked, so trailing cells in a
            // workbook row go unchecked.
            for (int c = 0; c < StockRecords.at(r).size(); ++c) {
                const QJsonObject cell = cells.at(c).toObject();
                const QString expected = StockRecords.at(r).at(c);
                // An expected empty field, as in the "c" row, must be a cell with no value at all,
                // not an empty string.
                if (expected.isEmpty()) {
                    QVERIFY(cell.value("value").isNull());
                    continue;
                }
                // Every cell is text, numbers and a formula-like text too.
                QCOMPARE(cell.value("type").toString(), QStringLiteral("s"));
                QCOMPARE(cell.value("value").toString(), expected);
                // Only the header row is bold, and only the header row's font is checked.
                QCOMPARE(cell.value("bold").toBool(), r == 0);
                if (r == 0)
                    QCOMPARE(cell.value("font").toString(), QStringLiteral("Verdana"));
            }
        }
        // The grid's widths, plus the report's 15 points, ten points a
        // character.
        const QJsonObject widths = book.value("widths").toObject();
        const QList<float> reportWidths = m_source->reportColumnWidths();
        // Columns A to C are the three report columns. The column the report leaves out has no
        // column in the workbook.
        for (int c = 0; c < 3; ++c) {
            const QString letter(QChar(u'A' + c));
            // columnWidthUnits returns 1/256ths of a character, so 115 points gives 2944, which is
            // 11.5 characters here.
            const double characters = ExcelWorkbook::columnWidthUnits(reportWidths.at(c)) / 256.0;
            QCOMPARE(widths.value(letter).toDouble(), excelWidth(characters));
        }
    }

private slots:
    // For the whole run, the mail opener is replaced by one that accepts any URL and returns true,
    // and mail is declared sendable, so the mail rows can compose a message.
    void initTestCase()
    {
        QVERIFY(setUpReportTests(m_appRoot, QStringLiteral("tst_exports")));
        MailComposer::setOpener([](const QUrl &) { return true; });
        MailComposer::setCanSendMailOverride(true);
    }

    void init()
    {
        // The outbox is set after renew, so each test's mailed messages land inside that test's
        // own fresh root.
        QVERIFY(m_appRoot.renew());
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        QVERIFY(startOnBridgeDouble(m_delegate, m_bridge));
        scriptStock(*m_bridge, StockColumns, StockRows);
    }

    void cleanup()
    {
        // The data source is dropped before the window is stopped, while the grid's data
        // controller it was built from still exists.
        m_source.reset();
        stopOnBridgeDouble(m_window, m_delegate, m_bridge);
    }

    // Undoes the registration under TestTag once, after every test has run.
    void cleanupTestCase() { ScreenFactoryRegistry::unregisterFactory(TestTag); }

    void theMenuOffersSixExports_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    // The menu's rows, images and title are the same on both form factors. Only how the menu is
    // shown differs: a popup on a tablet, a pushed screen on a phone.
    void theMenuOffersSixExports()
    {
        QFETCH(bool, tablet);
        MainCollectionViewController *grid = openStock(m_window, tablet, StockRows.size());
        // Opens the export menu the way a user does, by clicking the grid's Share button.
        QTest::mouseClick(grid->viewForButton(BUTTON_SHARE), Qt::LeftButton);
        ListSelectViewController *menu = shownMenu(grid);
        QVERIFY(menu);
        QCOMPARE(menu->rows(),
            (QStringList {
                "Save CSV", "Save PDF", "Save XLS", "Mail CSV", "Mail PDF", "Mail XLS" }));
        // Each image name sits at the same position as its row text.
        QCOMPARE(menu->images(),
            (QStringList { "savecsv", "savepdf", "savexls", "mailcsv", "mailpdf", "mailxls" }));
        QCOMPARE(menu->title(), QStringLiteral("Options"));
        if (tablet) {
            QCOMPARE(grid->simplepopupController()->contentSize(), QSizeF(645, 275));
            // Two 300-point tiles fill the 645-point popup exactly, so the
            // rows go two by two.
            auto *tiles = menu->view()->findChild<QListView *>();
            QVERIFY(tiles);
            // The first two tiles share a top edge, and the second starts right of the first, so
            // the list lays out as a grid rather than a column.
            const QRect first = tiles->visualRect(tiles->model()->index(0, 0));
            const QRect second = tiles->visualRect(tiles->model()->index(1, 0));
            QCOMPARE(second.top(), first.top());
            QVERIFY(second.left() > first.right());
            // All six show whole in the popup, nothing left below its edge
            // (an item is its tile and the 15-point gap after it).
            QWidget *panel = grid->simplepopupController()->panel();
            // This is the part of the tile list the user can see: the viewport mapped into panel
            // coordinates and clipped to the panel's rect.
            const QRect shown
                = QRect(tiles->viewport()->mapTo(panel, QPoint(0, 0)), tiles->viewport()->size())
                      .intersected(panel->rect());
            // With two tiles a row, six tiles make three rows, so this catches a third row cut off
            // by the 275-point popup height. VQERIFY2 names the failing row.
            for (int row = 0; row < 6; ++row) {
                const QRect item = tiles->visualRect(tiles->model()->index(row, 0));
                const QRect tile(
                    tiles->viewport()->mapTo(panel, item.topLeft()), item.size() - QSize(15, 15));
                QVERIFY2(shown.contains(tile), qPrintable(menu->rows().at(row)));
            }
        } else
            QCOMPARE(m_window->navigationController()->topViewController(), menu);
        // The screenshot file name depends on the form factor, so phone and tablet pictures do not
        // overwrite each other.
        QVERIFY(savePicture(
            m_window.get(), tablet ? "tablet-export-menu.png" : "phone-export-menu.png"));
    }

    void savedFilesReadBack_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("CSV, phone") << false << "Save CSV"
                                    << "Stock.csv";
        QTest::newRow("CSV, tablet") << true << "Save CSV"
                                     << "Stock.csv";
        QTest::newRow("workbook, tablet") << true << "Save XLS"
                                          << "Stock.xlsx";
    }
    // Drives Share, the menu row and the save dialog, then checks the file on disk, both as raw
    // bytes and as read back by a CSV or workbook reader.
    void savedFilesReadBack()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, row);
        QFETCH(QString, defaultName);
        MainCollectionViewController *grid = openStock(m_window, tablet, StockRows.size());
        // The data source is kept only so checkWorkbook can compare column widths.
        m_source = std::make_unique<TableReportDataSource>(
            qobject_cast<TableDataController *>(grid->dataController()));
        share(grid, row);
        FileBrowserViewController *dialog = nullptr;
        // The dialog pointer is set inside the lambda, so it is valid once the wait succeeds.
        QVERIFY(waitUntil([&] { return (dialog = shownDialog(grid)) != nullptr; }));
        QCOMPARE(dialog->title(), row);
        // The dialog's title is the chosen menu row, and the default name is the grid title plus
        // the format's suffix.
        QCOMPARE(dialog->fileName()->text(), defaultName);
        // Example: "Stock.xlsx" gives "export.xlsx", so the save must use the typed name rather
        // than the default.
        const QString name = QStringLiteral("export.") + QFileInfo(defaultName).suffix();
        saveAs(grid, name);
        // After answering with button 0, no overlay and no error alert may remain.
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 0));
        QVERIFY(noOverlay(m_window.get()));
        QVERIFY(errorAlerts().isEmpty());

        const QString path = documents(name);
        if (row == QLatin1String("Save XLS")) {
            checkWorkbook(path);
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes pin the quoting. The header is unquoted. Fields with a comma or quotes are
        // quoted, with inner quotes doubled. Missing values give empty fields, and an embedded
        // newline stays inside quotes.
        QVERIFY(file.readAll().startsWith(
            "Name,Note,Qty (units)\n\"a,b\",\"say \"\"hi\"\"\",3\nc,,\n\"line1\nline2\""));
        const QJsonObject csv = readBack({ QStringLiteral("csv"), path });
        QCOMPARE(recordsOf(csv.value("records").toArray()), StockRecords);
        // No BOM and no CR anywhere, so every line, the last one included, ends with a bare LF.
        QCOMPARE(csv.value("bom").toBool(), false);
        QCOMPARE(csv.value("endsWithLF").toBool(), true);
        QCOMPARE(csv.value("hasCR").toBool(), false);
    }

    // An export to a file is written whole by its own step, which needs
    // nothing of the window's thread: the app's end, which waits for the
    // saves under way without handling an event, finds the file whole and
    // the export's folder of work gone. The saved alert follows as ever.
    void anExportEndsWithoutTheWindow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("CSV") << "Save CSV";
        QTest::newRow("workbook") << "Save XLS";
    }
    void anExportEndsWithoutTheWindow()
    {
        QFETCH(QString, row);
        // Phone only: how the save runs does not depend on the form factor.
        MainCollectionViewController *grid = openStock(m_window, false, StockRows.size());
        m_source = std::make_unique<TableReportDataSource>(
            qobject_cast<TableDataController *>(grid->dataController()));
        share(grid, row);
        const QString name = row == QLatin1String("Save CSV") ? QStringLiteral("ended.csv")
                                                              : QStringLiteral("ended.xlsx");
        saveAs(grid, name);
        // Right after the dialog is answered, the save must already be registered as under way,
        // before any event is handled.
        QVERIFY(!Saves::underWay().isEmpty());
        QVERIFY(Saves::waitForAll(QDeadlineTimer(testTimeout())));
        const QString path = documents(name);
        if (row == QLatin1String("Save XLS"))
            checkWorkbook(path);
        else
            QCOMPARE(
                recordsOf(readBack({ QStringLiteral("csv"), path }).value("records").toArray()),
                StockRecords);
        // Work folders are named prefix "-work-" suffix. Listing the siblings that share the
        // prefix shows whether any other work folder is left behind.
        const QString made = Paths::workFolder();
        const QString prefix = QFileInfo(made).fileName().section(QLatin1String("-work-"), 0, 0);
        const QStringList work = QDir(QFileInfo(made).absolutePath())
                                     .entryList({ prefix + QStringLiteral("-work-*") },
                                         QDir::Dirs | QDir::NoDotAndDotDot);
        // The listing is taken before release, so the folder just asked for is the one entry
        // expected.
        Paths::releaseWorkFolder(made);
        QCOMPARE(work, QStringList { QFileInfo(made).fileName() });
        // The saved alert comes only through the event loop, so it is answered after the blocking
        // wait.
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 0));
        QVERIFY(noOverlay(m_window.get()));
    }

    // "Open" on the saved alert shows the file just written in the preview.
    void openingASavedExportPreviewsIt()
    {
        MainCollectionViewController *grid = openStock(m_window, false, StockRows.size());
        m_source = std::make_unique<TableReportDataSource>(
            qobject_cast<TableDataController *>(grid->dataController()));
        share(grid, QStringLiteral("Save CSV"));
        QVERIFY(waitUntil([&] { return shownDialog(grid) != nullptr; }));
        saveAs(grid, QStringLiteral("opened.csv"));
        // Button 1 is the alert's Open, unlike the 0 used by the other saves.
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 1));
        NavigationController *navigation = m_window->navigationController();
        // The preview is pushed asynchronously, so this polls until it is on top, then casts again
        // to use it.
        QTRY_VERIFY(qobject_cast<TrelkPreviewController *>(navigation->topViewController()));
        auto *preview = qobject_cast<TrelkPreviewController *>(navigation->topViewController());
        // The preview shows the CSV text exactly as written, starting with its header line.
        QVERIFY(preview->textView()->toPlainText().startsWith(
            QStringLiteral("Name,Note,Qty (units)\n")));
        QVERIFY(errorAlerts().isEmpty());
    }

    // Each mail row gives the attachment name (grid title plus suffix) and the MIME type it must
    // carry.
    void mailedAttachmentsCarryNameAndType_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("CSV") << "Mail CSV"
                             << "Stock.csv"
                             << "text/csv";
        QTest::newRow("workbook")
            << "Mail XLS"
            << "Stock.xlsx"
            << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        QTest::newRow("PDF") << "Mail PDF"
                             << "Stock.pdf"
                             << "application/pdf";
    }
    void mailedAttachmentsCarryNameAndType()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(QString, type);
        MainCollectionViewController *grid = openStock(m_window, false, StockRows.size());
        m_source = std::make_unique<TableReportDataSource>(
            qobject_cast<TableDataController *>(grid->dataController()));
        // The previous message is remembered, so a message left by an earlier test is not taken as
        // this one.
        const QByteArray before = MailComposer::lastComposedMessage();
        share(grid, row);
        // Built in the background under the overlay of the screen on top.
        QVERIFY(!noOverlay(m_window.get()));
        QVERIFY(waitUntil([&before] {
            const QByteArray message = MailComposer::lastComposedMessage();
            return !message.isEmpty() && message != before;
        }));
        QTRY_VERIFY(noOverlay(m_window.get()));
        QVERIFY(errorAlerts().isEmpty());

        // readBack's mail kind parses the composed message and writes each attachment into this
        // folder under its own name.
        const QString folder = m_appRoot.filePath(QStringLiteral("attachments"));
        QVERIFY(QDir().mkpath(folder));
        const QJsonObject mail = readBack(
            { QStringLiteral("mail"), MailComposer::lastComposedMessagePath(), folder });
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Stock"));
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.first()["name"].toString(), name);
        QCOMPARE(attachments.first()["type"].toString(), type);

        // What was mailed reads back as what is saved.
        const QString file = QDir(folder).filePath(name);
        // Each attachment is checked the way its saved form is. The PDF has to fit on one page,
        // with quotes and markup shown as literal text.
        if (type == QLatin1String("text/csv")) {
            QCOMPARE(recordsOf(readBack({ QStringLiteral("csv"), file })["records"].toArray()),
                StockRecords);
        } else if (type.contains(QLatin1String("spreadsheet"))) {
            checkWorkbook(file);
        } else {
            QCOMPARE(pdfInfo(file).value(QStringLiteral("Pages")), QStringLiteral("1"));
            const QString text = pageText(file, 1);
            QVERIFY2(text.contains(QLatin1String("say \"hi\"")), qPrintable(text));
            QVERIFY(text.contains(QLatin1String("<b>bold</b>")));
        }
    }

    // The data source is built straight on the grid's data controller, without going through the
    // menu.
    void theReportSkipsTechnicalColumns()
    {
        MainCollectionViewController *grid = openStock(m_window, true, StockRows.size());
        TableReportDataSource source(qobject_cast<TableDataController *>(grid->dataController()));
        const ReportColumns columns = source.reportColumns();
        // The kept columns are renamed Column1 to Column3 in order, skipping the left-out first
        // column. The mustache names drop the "(units)" the headers keep.
        QCOMPARE(columns.keys(), (QList<QString> { "Column1", "Column2", "Column3" }));
        QCOMPARE(columns.values(), (QList<QString> { "Name", "Note", "Qty (units)" }));
        QCOMPARE(source.mustacheColumns().values(), (QList<QString> { "Name", "Note", "Qty" }));
        QCOMPARE(source.reportTitle(), QStringLiteral("Stock"));
        QCOMPARE(source.reportRowsCount(), quint64(StockRows.size()));
        // The grid's widths plus 15 points each.
        auto *presenter = qobject_cast<ColumnsRowViewController *>(grid->rowViewContoller());
        QVERIFY(presenter && presenter->columnWidth());
        const QList<float> widths = source.reportColumnWidths();
        QCOMPARE(widths.size(), 3);
        // Example: a grid width of 100 for Name gives 115 in the report.
        QCOMPARE(widths.at(0), float(presenter->columnWidth()->value("Name")) + 15);
        // A row without a value leaves its key out.
        QCOMPARE(source.reportRow(1), (QVariantMap { { "Column1", "c" } }));
        // Row 4's boolean true is formatted as "1", the same text the CSV and workbook readers
        // find.
        QCOMPARE(source.reportRowFormatted(4).value("Column3"), QVariant("1"));
    }

    void workbookRules_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "Stock"
                               << "Stock";
        QTest::newRow("empty") << ""
                               << "Sheet1";
        QTest::newRow("forbidden characters") << "a[b]c:d*e?f/g\\h"
                                              << "a_b_c_d_e_f_g_h";
        QTest::newRow("long") << QString(40, QLatin1Char('x')) << QString(31, QLatin1Char('x'));
        QTest::newRow("apostrophes") << "'quoted'"
                                     << "quoted";
    }
    void workbookRules()
    {
        QFETCH(QString, title);
        QFETCH(QString, sheet);
        QCOMPARE(ExcelWorkbook::sheetName(title), sheet);
        // 100 points in the grid: 115 in the report, 11.5 characters.
        QCOMPARE(ExcelWorkbook::columnWidthUnits(115), quint16(2944));
        // A 40000-character text is cut to exactly MaximumCellText.
        QCOMPARE(ExcelWorkbook::cellText(QString(40000, QLatin1Char('y'))).size(),
            ExcelWorkbook::MaximumCellText);
    }

    // Builds a report by hand, with no grid, to push the sheet name and cell text limits at the
    // same time.
    void aLongTitleAndLongCellsStillMakeAWorkbook()
    {
        ReportSnapshot report;
        report.title = QStringLiteral("Orders: [2024/2025] * all? \\ everything, more than 31");
        report.columns.insert(QStringLiteral("Column1"), QStringLiteral("Text"));
        report.columnWidths = { 200 };
        // The first argument matches the report's column count here and in the empty-grid test.
        report.rows = std::make_shared<ListReportRows>(
            1, QList<QVariantList> { { QString(40000, QLatin1Char('z')) } });
        report.rowCount = 1;
        const QString path = m_appRoot.filePath(QStringLiteral("long.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ExcelWorkbook::toExcelData(report));
        file.close();
        const QJsonObject book = readBack({ QStringLiteral("xlsx"), path });
        // The sheet name read back is the cleaned title, the same one sheetName gives on its own.
        QCOMPARE(book.value("sheets").toArray().first().toString(),
            ExcelWorkbook::sheetName(report.title));
        const QJsonArray rows = book.value("rows").toArray();
        // Row 0 is the header, so row 1 holds the long cell, cut to the limit.
        QCOMPARE(rows.at(1).toArray().first()["value"].toString().size(),
            ExcelWorkbook::MaximumCellText);
        // Its working folder is gone.
        QVERIFY(QDir(m_appRoot.filePath(QStringLiteral("tmp")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    // Quoting is expected only for a comma, quotes, CR, U+0085 and U+2029. Plain non-ASCII text is
    // written as unquoted UTF-8, and an empty field writes nothing.
    void csvFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "plain" << QByteArray("plain");
        QTest::newRow("empty") << "" << QByteArray("");
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"Gr\u00fc\u00dfe")
                                   << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                 "e");
        QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
        QTest::newRow("quotes") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
        QTest::newRow("next line") << QString::fromUtf16(u"a\u0085b")
                                   << QByteArray("\"a\xc2\x85"
                                                 "b\"");
        QTest::newRow("paragraph separator")
            << QString::fromUtf16(u"\u00e9\u2029") << QByteArray("\"\xc3\xa9\xe2\x80\xa9\"");
    }
    void csvFields()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, written);
        // The "x," prefix checks that append adds to existing bytes without changing them or
        // adding a separator of its own.
        QByteArray out("x,");
        CsvField::append(out, field);
        QCOMPARE(out, QByteArray("x,") + written);
    }

    // A report with two columns and no rows writes only the header line, still ending with LF.
    void emptyGridExportsTheHeaderAlone()
    {
        ReportSnapshot report;
        report.columns.insert(QStringLiteral("Column1"), QStringLiteral("Name"));
        report.columns.insert(QStringLiteral("Column2"), QStringLiteral("Note"));
        report.rows = std::make_shared<ListReportRows>(2, QList<QVariantList>());
        QCOMPARE(CSVWriter::toCSV(report), QByteArray("Name,Note\n"));
    }

private:
    // The app root, delegate, bridge double and window are rebuilt for each test by init and
    // cleanup. m_source is set only by tests that check widths.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<TableReportDataSource> m_source;
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is in this .cpp file.
QTEST_MAIN(TestExports)
#include "tst_exports.moc"
