// The chart screens, driven as a user drives them: every chart kind drawn
// on a phone and on a tablet and off screen at both sizes, the drill-down
// from a pie slice and back, taps on bars and on data labels, the chart saved
// through the save dialog as PNG and PDF (read back by poppler) and mailed
// (read back by Python's email module), the redrawing when the device turns,
// and what a chart without points or a failed drawing shows. Every picture
// is checked for the chart's own marks, whether or not it is also kept in
// the picture folder.
#include "support/Waits.h"

#include "support/ChartSamples.h"
#include "support/ReportFixture.h"

#include "app/ChartRegistration.h"
#include "platform/Exception.h"
#include "platform/MailComposer.h"
#include "screens/ClassRegistry.h"
#include "tools/charts/BarChart.h"
#include "tools/charts/BarPlot.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostViewController.h"
#include "tools/charts/ChartHostViewController1.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ColoredBarChart.h"
#include "tools/charts/LineChart.h"
#include "tools/charts/PieChart.h"
#include "tools/charts/PiePlot.h"
#include "tools/charts/SimplePieChart.h"
#include "tools/charts/SimpleScatterPlot.h"
#include "views/navigation/Storyboard.h"
#include "views/viewers/TrelkPreviewController.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QMutex>
#include <QPdfDocument>

using namespace charts;
using namespace reports;

namespace {

// Six chart class names, handed to makeChart by name; each data-driven test turns every name into
// two rows, so twelve rows per table.
const QStringList Kinds { "SimplePieChart", "ColoredBarChart", "LineChart", "PieChart",
    "SimpleScatterPlot", "BarChart" };

// Picks sample data by kind: any name containing "Pie" (SimplePieChart, PieChart) gets outcomes();
// ColoredBarChart gets the child chart of the first outcomes() entry; LineChart, SimpleScatterPlot
// and BarChart fall through to series().
ChartInfo sampleFor(const QString &kind)
{
    if (kind.contains(QLatin1String("Pie")))
        return outcomes();
    // The child chart pointer is dereferenced, so this kind needs the first outcomes() entry to
    // carry a child chart.
    if (kind == QLatin1String("ColoredBarChart"))
        return *outcomes().chartData().first().childChart();
    return series();
}

// A chart item that cannot be drawn.
class BrokenChart : public PlotItem
{
public:
    // Ignores its arguments and throws on every draw, so the host's error path runs on the first
    // drawing; the test expects exactly this message in one error alert.
    void renderInLayer(ChartHostingView *, const GraphTheme *, bool) override
    {
        throw Exception(QStringLiteral("ChartException"), QStringLiteral("The plot broke."));
    }
};

// The result of loadFromData is not checked: bytes that are not a PNG give a null image of size
// 0×0, which then fails the size comparison.
QImage decodePng(const QByteArray &data)
{
    QImage image;
    image.loadFromData(data, "PNG");
    return image;
}

// Encodes into an in-memory buffer, so the off-screen test can round-trip its picture through PNG
// and check that size and marks survive the encoding.
QByteArray pngOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Clicks a point of a graph where the user sees it.
void tapGraph(ChartHostingView *hosting, const QPointF &graphPoint)
{
    // Maps graph coordinates to the scene and then to the hosting view;
    // QGraphicsView::mapFromScene yields viewport coordinates, which is why the click goes to the
    // viewport, where the view receives its mouse events.
    const QPoint at = hosting->mapFromScene(hosting->hostedGraph()->mapToScene(graphPoint));
    QTest::mouseClick(hosting->viewport(), Qt::LeftButton, {}, at);
}

// The middle of a text the graph shows, in the graph's coordinates; a null
// point while it shows none.
QPointF shownText(ChartGraph *graph, const QString &text)
{
    // A graph that is missing or not yet in a scene shows nothing, so callers that poll keep
    // waiting.
    if (!graph || !graph->scene())
        return QPointF();
    // scene()->items() holds every item of the whole scene, so the ancestor check limits the
    // search to this graph's labels; hidden labels are skipped, and the first visible match wins.
    for (QGraphicsItem *item : graph->scene()->items()) {
        auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (label && label->isVisible() && graph->isAncestorOf(label)
            && label->toPlainText() == text)
            return graph->mapFromScene(label->sceneBoundingRect().center());
    }
    return QPointF();
}

// The lines logged while it lives (from any thread), and passed on.
class LoggedLines
{
public:
    // The collected lines are static, so the list is emptied first; the handler that was active
    // before is kept so that messages can still be forwarded and it can be put back later.
    LoggedLines()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LoggedLines::note);
    }
    // Puts back the handler that was active when this object was made, so logging after the
    // object's scope returns to normal.
    ~LoggedLines() { qInstallMessageHandler(s_previous); }
    QStringList lines() const
    {
        // note() can run on any thread, so reading takes the same lock and returns a copy of the
        // list.
        const QMutexLocker lock(&s_lock);
        return s_lines;
    }

private:
    // Appends under the lock, then releases it before forwarding, so the previous handler (which
    // may print) runs outside the lock; forwarding keeps the usual test output.
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            const QMutexLocker lock(&s_lock);
            s_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    // static inline members (C++17) give one shared instance each, with no definitions needed
    // outside the class; a second LoggedLines would clear the first one's lines.
    static inline QMutex s_lock;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// Each test slot gets a renewed app root and a newly launched delegate from init(), and a window
// built by showMainWindow that cleanup() tears down.
class TestChartHosts : public QObject
{
    Q_OBJECT

    NavigationController *navigation() const { return m_window->navigationController(); }

    // The full-screen host with the chart, pushed first and then given the
    // chart, as the unit-test screen does.
    ChartHostViewController *showFull(std::unique_ptr<PlotItem> item)
    {
        // The host is returned so tests can reach its buttons and plot item; setPlotItem runs only
        // after the push.
        auto *host = new ChartHostViewController;
        navigation()->push(host, true);
        host->setPlotItem(std::move(item));
        return host;
    }

    // The save dialog the host opened: in its popup on a tablet, on top of
    // the stack on a phone.
    FileBrowserViewController *shownDialog(BaseViewController *host) const
    {
        // On a tablet the popup's content is a navigation view controller whose top is the dialog;
        // any other content gives nullptr, which lets waitUntil keep polling.
        if (SimplePopupViewController *popup = host->simplepopupController()) {
            auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
            return stack ? qobject_cast<FileBrowserViewController *>(
                       stack->navigation()->topViewController())
                         : nullptr;
        }
        // On a phone the dialog is the top of the main stack; qobject_cast gives nullptr while
        // something else is on top.
        return qobject_cast<FileBrowserViewController *>(navigation()->topViewController());
    }

    QString documents(const QString &name) const
    {
        // The full path the save dialog writes to, compared against the host's
        // lastSelectedFileName and used to read the file back.
        return QDir(Paths::documentsDirectory()).filePath(name);
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole run; the name passed here identifies this test to
        // setUpReportTests.
        QVERIFY(setUpReportTests(m_appRoot, QStringLiteral("tst_charthosts")));
        // Needed before theHostsAreRegistered can find the host class and storyboard scene by
        // name.
        registerChartClasses();
        // The opener reports success without opening anything, and the override lets the share
        // button compose mail even where no mail account exists.
        MailComposer::setOpener([](const QUrl &) { return true; });
        MailComposer::setCanSendMailOverride(true);
    }

    void init()
    {
        // A renewed root per test keeps saved files and mail from earlier rows from leaking into
        // later ones.
        QVERIFY(m_appRoot.renew());
        // The outbox lives under the renewed root, so lastComposedMessagePath points at this
        // test's message.
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        m_delegate = std::make_unique<OstradaAppDelegate>();
        // Each test launches the app afresh; a failed launch stops the test before any window is
        // shown.
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // Alerts are dismissed first so one left by a failing test does not meet the next test;
        // deferred deletes are flushed after the window goes, so the objects it scheduled for
        // deletion are gone before the delegate is destroyed.
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    // Undoes the factory registration under TestTag so that it does not outlive this test case.
    void cleanupTestCase() { ScreenFactoryRegistry::unregisterFactory(TestTag); }

    void theHostsAreRegistered()
    {
        // Checks three lookups by name: the class registry, the storyboard scene, and that the
        // scene builds the full-screen host type; the unique_ptr deletes the instance because it
        // is never pushed.
        QVERIFY(ClassRegistry::lookup(QStringLiteral("ChartHostViewController1")));
        QVERIFY(Storyboard::hasScene(QStringLiteral("ChartHostViewController")));
        std::unique_ptr<ViewController> made(Storyboard::instantiateViewControllerWithIdentifier(
            QStringLiteral("ChartHostViewController")));
        QVERIFY(qobject_cast<ChartHostViewController *>(made.get()));
    }

    // Rows are named by kind and device, e.g. "LineChart, phone".
    void everyKindIsDrawnOnPhoneAndTablet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("tablet");
        for (const QString &kind : Kinds) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", phone"))) << kind << false;
            QTest::newRow(qPrintable(kind + QStringLiteral(", tablet"))) << kind << true;
        }
    }
    void everyKindIsDrawnOnPhoneAndTablet()
    {
        QFETCH(QString, kind);
        QFETCH(bool, tablet);
        showMainWindow(m_window, tablet);
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");

        // Off screen, at the size of the device's screen.
        const QSizeF screen = tablet ? QSizeF(1024, 768) : QSizeF(375, 667);
        // makeChart fills these marks for the off-screen chart; showsMarks later looks for them in
        // the decoded picture.
        ChartMarks offscreenMarks;
        std::unique_ptr<BaseChart> offscreen = makeChart(kind, sampleFor(kind), &offscreenMarks);
        // The size is logical; the image's devicePixelRatio scales the pixels, so a 375×667 phone
        // screen at ratio 2 gives a 750×1334 image, the size compared below.
        const QImage drawn = offscreen->image(screen);
        const QImage png = decodePng(pngOf(drawn));
        QCOMPARE(png.size(), (screen * drawn.devicePixelRatio()).toSize());
        QVERIFY(showsMarks(png, offscreenMarks));
        // Drawing off screen leaves the chart without any graph object.
        QVERIFY(offscreen->graphs().isEmpty());
        QVERIFY(
            saveImagePicture(png, QStringLiteral("chart-%1-%2-offscreen.png").arg(kind, device)));

        // On its screen, once the bars have grown.
        ChartHostViewController *host = showFull(makeChart(kind, sampleFor(kind)));
        // The full-screen host is on top and hides the navigation bar.
        QCOMPARE(navigation()->topViewController(), host);
        QVERIFY(!navigation()->navigationBar()->isVisible());
        ChartGraph *graph = host->plotItem()->graphs().value(0);
        QVERIFY(graph);
        // Polled because the graph only takes the view's size after layout.
        QTRY_COMPARE(graph->size().toSize(), host->view()->size());
        // Graph 0's picture is in device pixels, so it is the view's size times its ratio.
        const QImage shown = host->plotItem()->imageRepresentation(0);
        QCOMPARE(shown.size(), host->view()->size() * shown.devicePixelRatio());
        // Polled until the drawing has grown in, as the bars animate.
        QTRY_VERIFY(hasDrawing(host->plotItem()));
        QTRY_VERIFY(screenShowsChart(m_window.get(), host->plotItem()));
        QVERIFY(saveImagePicture(host->plotItem()->imageRepresentation(0),
            QStringLiteral("chart-%1-%2.png").arg(kind, device)));
        QVERIFY(savePicture(
            m_window.get(), QStringLiteral("chart-%1-%2-screen.png").arg(kind, device)));
        // Drawing any kind on any device raises no error alert.
        QVERIFY(errorAlerts().isEmpty());
    }

    void aSliceDrillsDownToItsBarsAndBack()
    {
        showMainWindow(m_window, false);
        ViewController *grid = navigation()->topViewController();
        auto pie = std::make_unique<SimplePieChart>(outcomes());
        // The drill-down chart takes this same parent, which is checked after the tap.
        pie->setParentViewController(grid);
        SimplePieChart *chart = pie.get();
        // The plain host, unlike the full-screen one, hides the toolbar.
        auto *host = new ChartHostViewController1;
        navigation()->push(host, true);
        host->setPlotItem(std::move(pie));
        QVERIFY(navigation()->isToolbarHidden());
        PiePlot *slices = chart->piePlot();
        QVERIFY(slices);

        // Failed, the second slice.
        tapGraph(chart->defaultLayerHostingView(), slices->sliceMidPoint(1));
        // Polled because the drill-down screen is pushed after the tap is handled.
        QTRY_VERIFY(navigation()->topViewController() != host);
        auto *drill = qobject_cast<ChartHostViewController1 *>(navigation()->topViewController());
        QVERIFY(drill);
        auto *bars = qobject_cast<ColoredBarChart *>(drill->plotItem());
        QVERIFY(bars);
        QCOMPARE(bars->title(), QStringLiteral("Failed"));
        QCOMPARE(bars->parentViewController(), grid);
        // The bar tips and first label come from the Failed entry's child chart in outcomes().
        QCOMPARE(bars->barPlot()->tips(), (QList<double> { 15.4, 10 }));
        QCOMPARE(bars->barPlot()->dataLabels().first().text, QStringLiteral("OrderTests (15)"));
        QVERIFY(hasDrawing(bars));
        QVERIFY(screenShowsChart(m_window.get(), bars));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("chart-drilldown-bars.png")));

        // Back: the pie is still drawn.
        QTest::mouseClick(navigation()->backButton(), Qt::LeftButton);
        // Right after the back click, with no waiting, the pie's host is on top again, and its
        // hosting view was kept rather than rebuilt.
        QCOMPARE(navigation()->topViewController(), host);
        QVERIFY(chart->defaultLayerHostingView()->isVisible());
        QVERIFY(hasDrawing(chart));
        QVERIFY(screenShowsChart(m_window.get(), chart));
        QVERIFY(errorAlerts().isEmpty());
    }

    void aSliceWithoutDetailsDoesNothing_data()
    {
        // Row false keeps Inconclusive without a child chart; row true gives it a child chart that
        // has a title but no points.
        QTest::addColumn<bool>("emptyDetails");
        QTest::newRow("no drill-down chart") << false;
        QTest::newRow("a drill-down chart without points") << true;
    }
    void aSliceWithoutDetailsDoesNothing()
    {
        QFETCH(bool, emptyDetails);
        showMainWindow(m_window, false);
        ViewController *grid = navigation()->topViewController();
        ChartInfo info = outcomes();
        // Index 2 is the Inconclusive slice, tapped below; its child chart is replaced with an
        // empty ChartInfo.
        if (emptyDetails) {
            ChartInfo none;
            none.setTitle(QStringLiteral("Inconclusive"));
            info.chartData()[2].setChildChart(none);
        }
        auto pie = std::make_unique<SimplePieChart>(info);
        pie->setParentViewController(grid);
        SimplePieChart *chart = pie.get();
        auto *host = new ChartHostViewController1;
        navigation()->push(host, true);
        host->setPlotItem(std::move(pie));
        // Recorded after the host is pushed, so exactly one drill-down screen must be added.
        const qsizetype depth = navigation()->viewControllers().size();

        // Inconclusive, then Passed: only Passed opens its classes.
        tapGraph(chart->defaultLayerHostingView(), chart->piePlot()->sliceMidPoint(2));
        // Both taps are sent before any waiting; since the top screen is titled Passed and the
        // depth grew by one, the Inconclusive tap pushed nothing.
        tapGraph(chart->defaultLayerHostingView(), chart->piePlot()->sliceMidPoint(0));
        QTRY_VERIFY(navigation()->topViewController() != host);
        auto *drill = qobject_cast<ChartHostViewController1 *>(navigation()->topViewController());
        QVERIFY(drill);
        QCOMPARE(drill->plotItem()->title(), QStringLiteral("Passed"));
        QCOMPARE(navigation()->viewControllers().size(), depth + 1);
        // Neither kind of missing detail raises an alert.
        QCOMPARE(alertTexts(), QStringList());
    }

    void aTappedDataLabelIsOnlyLogged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        // Each row pairs a pie kind with the text of its label at index 1 and the log line that
        // tapping that label writes.
        QTest::newRow("SimplePieChart")
            << "SimplePieChart"
            << "25%"
            << "Data label for 'Test Results' was selected at index 1.";
        QTest::newRow("PieChart") << "PieChart"
                                  << "25.4 %"
                                  << "Data label for 'MainPlot' was selected at index 1.";
    }
    void aTappedDataLabelIsOnlyLogged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, line);
        // A tablet labels every slice.
        showMainWindow(m_window, true);
        ViewController *grid = navigation()->topViewController();
        // The chart is built by kind with outcomes(), so both rows show the same data.
        std::unique_ptr<BaseChart> chart = makeChart(kind, outcomes());
        chart->setParentViewController(grid);
        BaseChart *item = chart.get();
        auto *host = new ChartHostViewController1;
        navigation()->push(host, true);
        host->setPlotItem(std::move(chart));
        // Failed's label, once the pie stands still.
        QPointF at;
        // The lambda stores the found point in at while polling, so the wait both waits for the
        // label and yields where to tap it.
        QVERIFY(waitUntil([&] { return !(at = shownText(item->graph(), label)).isNull(); }));

        // Installed only after the label is found, so the lines caught are those from the tap;
        // leaving the test's scope puts the previous handler back.
        LoggedLines log;
        tapGraph(item->defaultLayerHostingView(), at);
        // If the line never comes, every line caught so far is printed, joined by '|'.
        QTRY_VERIFY2(log.lines().contains(line), qPrintable(log.lines().join(u'|')));
        // Whatever else the tap could have started has run by now.
        QCoreApplication::sendPostedEvents();
        // The label tap pushed no screen.
        QCOMPARE(navigation()->topViewController(), host);
        // Only when the item is a PieChart: index -1 shows that tapping a label did not select a
        // slice.
        if (auto *selectable = qobject_cast<PieChart *>(item))
            QCOMPARE(selectable->selectedIndex(), -1);
        QCOMPARE(alertTexts(), QStringList());
    }

    void aTappedBarReachesTheChartWithItsIndex()
    {
        showMainWindow(m_window, true);
        // The bar chart is built with series(), whose bar at index 2 is labelled "Build 3".
        auto bars = std::make_unique<BarChart>(series());
        BarChart *chart = bars.get();
        showFull(std::move(bars));
        BarPlot *plot = chart->barPlot();
        QVERIFY(plot);
        // Aims at the centre of the bar at index 2 in graph coordinates; tapGraph maps it onto the
        // screen.
        tapGraph(chart->defaultLayerHostingView(), plot->barRect(2).center());
        // Polled because the selection reaches the chart after the click is handled.
        QTRY_COMPARE(chart->selectedIndex(), 2);
        // Selecting a bar shows exactly one data label, the one for that bar.
        QCOMPARE(plot->dataLabels().size(), 1);
        QCOMPARE(plot->dataLabels().first().text, QStringLiteral("(Build 3, 18.25 s)"));
        // A second tap moves the selection to index 4.
        tapGraph(chart->defaultLayerHostingView(), plot->barRect(4).center());
        QTRY_COMPARE(chart->selectedIndex(), 4);
        QTRY_VERIFY(screenShowsChart(m_window.get(), chart));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("chart-bar-selected.png")));
    }

    void theChartIsSavedAndMailed_data()
    {
        // Four rows: PNG and PDF, each on phone and tablet; the typed file name's extension picks
        // the format.
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG, phone") << false << "saved.png";
        QTest::newRow("PDF, phone") << false << "saved.pdf";
        QTest::newRow("PNG, tablet") << true << "saved.png";
        QTest::newRow("PDF, tablet") << true << "saved.pdf";
    }
    void theChartIsSavedAndMailed()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, name);
        showMainWindow(m_window, tablet);
        ChartHostViewController *host = showFull(std::make_unique<SimplePieChart>(outcomes()));
        ChartGraph *graph = host->plotItem()->graphs().first();
        // Captured before saving; the saved, rendered and mailed pictures are all compared to this
        // size.
        const QSize graphSize = graph->size().toSize();

        // The toolbar: share, home and save; no cloud in this build.
        for (const quint32 code : { BUTTON_SHARE, BUTTON_HOME, BUTTON_SAVE }) {
            // Each toolbar button exists and has an accessible name.
            QVERIFY(host->viewForButton(code));
            QVERIFY(!host->viewForButton(code)->accessibleName().isEmpty());
        }
        // The cloud button is absent.
        QVERIFY(!host->viewForButton(BUTTON_SENDICLOUD));

        // The dialog opens after the click, in a popup or on the stack, so it is polled with
        // shownDialog.
        QTest::mouseClick(host->viewForButton(BUTTON_SAVE), Qt::LeftButton);
        FileBrowserViewController *dialog = nullptr;
        QVERIFY(waitUntil([&] { return (dialog = shownDialog(host)) != nullptr; }));
        QCOMPARE(dialog->title(), QStringLiteral("Save"));
        // The suggested name is the chart's title followed by ".png".
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("Test Results.png"));
        QLineEdit *field = dialog->fileName();
        // The field is cleared before the row's name is typed in.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        // Answering with button 0 just dismisses the success alert;
        // openOnTheSavedAlertPreviewsTheChart answers with 1 to open a preview.
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 0));
        QVERIFY(errorAlerts().isEmpty());
        QCOMPARE(host->lastClickedButton(), quint64(BUTTON_SAVE));
        // The host records the full path in the documents folder, not only the typed name.
        QCOMPARE(host->lastSelectedFileName(), documents(name));

        if (name.endsWith(QLatin1String(".png"))) {
            QImageReader reader(documents(name));
            QCOMPARE(reader.format(), QByteArray("png"));
            const QImage image = reader.read();
            // Pixel size is the graph size times the app's ratio, e.g. a 400×300 graph at ratio 2
            // is saved as 800×600.
            QCOMPARE(image.size(), graphSize * qGuiApp->devicePixelRatio());
            QVERIFY(showsMarks(image, marksOf(graph)));
        } else {
            // The PDF has one page whose size in points equals the graph's size in logical pixels.
            const QMap<QString, QString> info = pdfInfo(documents(name));
            QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
            QCOMPARE(info.value(QStringLiteral("Page size")),
                QStringLiteral("%1 x %2 pts").arg(graphSize.width()).arg(graphSize.height()));
            QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Test Results"));
            // The slice title is found as page text, so the PDF holds text and not only a bitmap;
            // pageText numbers pages from 1.
            QVERIFY(pageText(documents(name), 1).contains(QLatin1String("Passed")));
            QPdfDocument document;
            QCOMPARE(document.load(documents(name)), QPdfDocument::Error::None);
            // QPdfDocument numbers pages from 0, so page 0 here is the page checked as 1 above.
            const QImage page = document.render(0, graphSize * qGuiApp->devicePixelRatio());
            QVERIFY(showsMarks(page, marksOf(graph)));
        }

        // Mailed as "chart.png" under the chart's title.
        const QByteArray before = MailComposer::lastComposedMessage();
        // before was read first, so only a message newer than any earlier one can end the wait.
        QTest::mouseClick(host->viewForButton(BUTTON_SHARE), Qt::LeftButton);
        QVERIFY(waitUntil([&before] {
            const QByteArray message = MailComposer::lastComposedMessage();
            return !message.isEmpty() && message != before;
        }));
        QCOMPARE(host->lastClickedButton(), quint64(BUTTON_SHARE));
        // The folder is made before readBack, which writes the attachments into it.
        const QString folder = m_appRoot.filePath(QStringLiteral("attachments"));
        QVERIFY(QDir().mkpath(folder));
        // readBack returns the parsed message as JSON, with a subject and a list of attachments,
        // each with a name and a type.
        const QJsonObject mail = readBack(
            { QStringLiteral("mail"), MailComposer::lastComposedMessagePath(), folder });
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Test Results"));
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.first()["name"].toString(), QStringLiteral("chart.png"));
        QCOMPARE(attachments.first()["type"].toString(), QStringLiteral("image/png"));
        // The attachment file written into the folder is loaded and checked like the saved PNG.
        const QImage mailed(QDir(folder).filePath(QStringLiteral("chart.png")));
        QCOMPARE(mailed.size(), graphSize * qGuiApp->devicePixelRatio());
        QVERIFY(showsMarks(mailed, marksOf(graph)));
        QVERIFY(errorAlerts().isEmpty());
    }

    void openOnTheSavedAlertPreviewsTheChart()
    {
        showMainWindow(m_window, false);
        // The BarChart is built with series(), and its title gives the saved file's default name.
        ChartHostViewController *host = showFull(std::make_unique<BarChart>(series()));
        QTest::mouseClick(host->viewForButton(BUTTON_SAVE), Qt::LeftButton);
        FileBrowserViewController *dialog = nullptr;
        QVERIFY(waitUntil([&] { return (dialog = shownDialog(host)) != nullptr; }));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        // Answering with button 1 opens a preview of the saved file instead of just closing the
        // alert.
        QVERIFY(answerAlert(QStringLiteral("Successfully Saved."), 1));
        // Polled because the preview is pushed after the alert is answered.
        QTRY_VERIFY(qobject_cast<TrelkPreviewController *>(navigation()->topViewController()));
        auto *preview = qobject_cast<TrelkPreviewController *>(navigation()->topViewController());
        QCOMPARE(preview->path(), documents(QStringLiteral("Build Times.png")));
        QCOMPARE(preview->kind(), TrelkPreviewController::Kind::Image);
        // The chart's screen stays below, its chart still there.
        QVERIFY(host->plotItem());
        // With the preview on top, the navigation bar shows again.
        QVERIFY(navigation()->navigationBar()->isVisible());
    }

    void homeLeavesAndTearsTheChartDown()
    {
        showMainWindow(m_window, true);
        ChartHostViewController *host = showFull(std::make_unique<LineChart>(series()));
        // The QPointer turns null once the hosting view is deleted, which the end of the test
        // relies on.
        QPointer<ChartHostingView> hosting = host->plotItem()->defaultLayerHostingView();
        QVERIFY(hosting);
        QTest::mouseClick(host->viewForButton(BUTTON_HOME), Qt::LeftButton);
        // The home click leaves the chart's screen at once, and the navigation bar comes back.
        QVERIFY(navigation()->topViewController() != host);
        QVERIFY(navigation()->navigationBar()->isVisible());
        // Flushing deferred deletes makes any deleteLater on the hosting view take effect before
        // the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hosting);
    }

    void turningTheDeviceRedrawsAtTheNewSize_data()
    {
        // Rows: the plain host, then the full-screen host.
        QTest::addColumn<bool>("full");
        QTest::newRow("plain host") << false;
        QTest::newRow("full-screen host") << true;
    }
    void turningTheDeviceRedrawsAtTheNewSize()
    {
        QFETCH(bool, full);
        // The phone idiom is set before the window is shown, so the portrait layout below is the
        // phone's.
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        showMainWindow(m_window, false);
        auto pie = std::make_unique<PieChart>(outcomes());
        PieChart *chart = pie.get();
        // Both host types are assigned here, so either one can be used through this pointer.
        OrietnationViewController *host = nullptr;
        if (full) {
            host = showFull(std::move(pie));
        } else {
            auto *plain = new ChartHostViewController1;
            navigation()->push(plain, true);
            plain->setPlotItem(std::move(pie));
            host = plain;
        }
        QPointer<ChartHostingView> before = chart->defaultLayerHostingView();
        QVERIFY(before);
        const QSize portrait = host->view()->size();
        // Before turning, the graph has the host view's portrait size.
        QCOMPARE(chart->graph()->size().toSize(), portrait);
        // Only the full-screen host says it is portrait; the pie sits high.
        QCOMPARE(chart->piePlot()->centerAnchor(), full ? QPointF(0.5, 0.7) : QPointF(0.25, 0.5));

        // Swapping the width and height turns the phone window to landscape.
        m_window->resize(667, 375);
        // Polled until a new hosting view has replaced the old one; a deleted old view reads as
        // null in the QPointer, so the comparison holds either way.
        QTRY_VERIFY(
            chart->defaultLayerHostingView() && chart->defaultLayerHostingView() != before);
        const QSize landscape = host->view()->size();
        QVERIFY(landscape.width() > landscape.height());
        QCOMPARE(chart->graph()->size().toSize(), landscape);
        // In landscape both hosts put the pie at the same anchor.
        QCOMPARE(chart->piePlot()->centerAnchor(), QPointF(0.25, 0.5));
        QVERIFY(hasDrawing(chart));
        QVERIFY(saveImagePicture(chart->imageRepresentation(0),
            full ? QStringLiteral("chart-turned-full.png")
                 : QStringLiteral("chart-turned-plain.png")));

        // Between drawings the chart follows the view's size.
        QPointer<ChartHostingView> turned = chart->defaultLayerHostingView();
        // A small resize that stays landscape changes the graph's size but keeps the same hosting
        // view, so there is no rebuild.
        m_window->resize(700, 380);
        QTRY_COMPARE(chart->graph()->size().toSize(), host->view()->size());
        QCOMPARE(chart->defaultLayerHostingView(), turned.data());
    }

    void aChartWithoutPointsShowsItsTitleAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("full");
        // Rows are named by kind and host, e.g. "PieChart, full-screen host".
        for (const QString &kind : Kinds) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", plain host"))) << kind << false;
            QTest::newRow(qPrintable(kind + QStringLiteral(", full-screen host"))) << kind << true;
        }
    }
    void aChartWithoutPointsShowsItsTitleAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, full);
        showMainWindow(m_window, false);
        // Only a title is set; the chart has no points at all.
        ChartInfo empty;
        empty.setTitle(QStringLiteral("Nothing"));
        std::unique_ptr<BaseChart> chart = makeChart(kind, empty);
        BaseChart *item = chart.get();
        ViewController *host = nullptr;
        if (full) {
            host = showFull(std::move(chart));
        } else {
            auto *plain = new ChartHostViewController1;
            navigation()->push(plain, true);
            plain->setPlotItem(std::move(chart));
            host = plain;
        }
        // Even without points the chart makes exactly one graph, and it shows the title.
        QCOMPARE(item->graphs().size(), 1);
        ChartGraph *graph = item->graph();
        QCOMPARE(graph->graphTitle(), QStringLiteral("Nothing"));
        QVERIFY(graph->titleItem()->isVisible());
        QVERIFY(item->defaultLayerHostingView()->isVisible());
        // No data patches are drawn.
        QVERIFY(marksOf(graph).patches.isEmpty());
        if (kind.contains(QLatin1String("Pie"))) {
            // Pie kinds keep their legend but with no titles in it.
            QVERIFY(graph->hasLegend());
            QVERIFY(graph->legendTitles().isEmpty());
        }
        QVERIFY(savePicture(m_window.get(),
            QStringLiteral("chart-empty-%1-%2.png").arg(kind, full ? "full" : "plain")));

        // Only the full-screen host has a share button; the empty chart's mail is still composed.
        if (full) {
            // It is mailed as it is shown.
            const QByteArray before = MailComposer::lastComposedMessage();
            auto *screen = qobject_cast<ChartHostViewController *>(host);
            QTest::mouseClick(screen->viewForButton(BUTTON_SHARE), Qt::LeftButton);
            QVERIFY(waitUntil([&before] {
                const QByteArray message = MailComposer::lastComposedMessage();
                return !message.isEmpty() && message != before;
            }));
        }
        // An empty chart raises no alert, and its host stays on top.
        QCOMPARE(alertTexts(), QStringList());
        QCOMPARE(navigation()->topViewController(), host);
    }

    void aChartThatCannotBeDrawnShowsTheError()
    {
        showMainWindow(m_window, false);
        auto *host = new ChartHostViewController1;
        navigation()->push(host, true);
        host->setPlotItem(std::make_unique<BrokenChart>());
        // Polled because the error alert appears only after drawing was tried; exactly one alert,
        // carrying the thrown message.
        QTRY_COMPARE(errorAlerts().size(), 1);
        QCOMPARE(errorAlerts().first()->message, QStringLiteral("The plot broke."));
        // The failed drawing leaves its host on top of the stack.
        QCOMPARE(navigation()->topViewController(), host);
    }

private:
    // Renewed in init() for every test; it holds the outbox and attachment folders.
    FreshAppRoot m_appRoot;
    // Created and launched in init(), and destroyed in cleanup() after the window.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Handed to showMainWindow in each test, and reset in cleanup() before deferred deletes are
    // flushed.
    std::unique_ptr<MainWindow> m_window;
};

// QTEST_MAIN creates the application and runs every private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChartHosts)
#include "tst_charthosts.moc"
