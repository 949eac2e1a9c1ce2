// The chart model and every chart kind, drawn off screen: what each kind
// makes of its points (slices, bars, lines, labels, legends, ranges), how
// taps and presses change it, themes and styles, and charts without points.
#include "support/Waits.h"

#include "support/ChartSamples.h"
#include "support/FreshAppRoot.h"

#include "app/OstradaAppDelegate.h"
#include "platform/DeviceProfile.h"
#include "platform/Timing.h"
#include "tools/charts/BarChart.h"
#include "tools/charts/BarPlot.h"
#include "tools/charts/ChartAnnotation.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ColoredBarChart.h"
#include "tools/charts/DataLabelItem.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/LineChart.h"
#include "tools/charts/PieChart.h"
#include "tools/charts/PiePlot.h"
#include "tools/charts/ScatterPlot.h"
#include "tools/charts/SimplePieChart.h"
#include "tools/charts/SimpleScatterPlot.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPdfDocument>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

using namespace charts;

// Registers ChartRange as a metatype so QTest can hold it in a data column, as
// theScatterKeepsXRangesInItsWindow_data does with addColumn<ChartRange>. Without this
// registration that column would not compile.
Q_DECLARE_METATYPE(ChartRange)

namespace {

// A chart item drawn into a window of its own, on show.
struct Drawn
{
    // Shows and waits for the window first, then renders the item into it with the optional host
    // theme. It then forces the hosted graph's layout, so that bar rectangles, slice midpoints and
    // plot-to-graph mappings are valid as soon as the object exists.
    Drawn(PlotItem *item, const QSize &size, const GraphTheme *theme = nullptr)
    {
        window.resize(size);
        window.show();
        // A window that is never exposed only logs a warning. Construction carries on, and the
        // later checks are the ones that fail.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        item->renderInView(&window, theme, false);
        // Layout is forced only when the item actually got a hosting view.
        if (ChartHostingView *hosting = item->defaultLayerHostingView())
            hosting->hostedGraph()->layoutNow();
    }
    // The chart is rendered into this widget, so it must outlive every tap and query. Tests keep
    // the Drawn object in scope for that, and compare the hosting view's parentWidget against it.
    QWidget window;
};

// Clicks a point of a graph where the user sees it.
void tapGraph(ChartHostingView *hosting, const QPointF &graphPoint)
{
    // Maps a point in graph coordinates up to the scene, then into view coordinates. The click
    // goes to the viewport, because a QGraphicsView receives its mouse events there.
    const QPoint at = hosting->mapFromScene(hosting->hostedGraph()->mapToScene(graphPoint));
    QTest::mouseClick(hosting->viewport(), Qt::LeftButton, {}, at);
}

// Collects the plain text of every visible QGraphicsTextItem in the graph's scene. Hidden text
// items are skipped, so a label left in the scene but hidden does not count as shown.
QStringList visibleTexts(ChartGraph *graph)
{
    QStringList texts;
    for (QGraphicsItem *item : graph->scene()->items()) {
        if (!item->isVisible())
            continue;
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
            texts.append(text->toPlainText());
    }
    return texts;
}

} // namespace

// QTest runs each private slot as a test case: initTestCase once before all of them, init before
// each one, and cleanupTestCase after the last.
class TestChartKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed QVERIFY in initTestCase makes QTest skip every test case, so a broken app root
        // stops the run at once.
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_chartkinds")));
        // Every test runs at timing scale 0. anOffScreenBarPictureShowsItsBars raises it to 1 and
        // puts it back with a scope guard.
        Timing::setScale(0);
        // The delegate must exist and finish launching before any chart is made, and it is kept
        // for the whole run.
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    // Several tests switch to the phone idiom, so each test starts again as a tablet. Otherwise a
    // phone idiom would leak into later checks that expect tablet-only data labels.
    void init() { DeviceProfile::current().setIdiom(DeviceProfile::Pad); }

    void cleanupTestCase()
    {
        // Deletes objects queued with deleteLater while the delegate still exists, and only then
        // destroys the delegate.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    // --- the model --------------------------------------------------------

    void valuesReadAsNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("number");
        // Each row pairs a QVariant with the double numberFrom must return. Text is read from its
        // leading number, and text with no readable finite number gives 0.
        QTest::newRow("text") << QVariant("42.6") << 42.6;
        // Leading spaces are skipped and anything after the number, such as the percent sign, is
        // ignored.
        QTest::newRow("spaces and a unit") << QVariant(" 12.5%") << 12.5;
        QTest::newRow("plus sign") << QVariant("+3") << 3.0;
        QTest::newRow("negative") << QVariant("-0.4") << -0.4;
        QTest::newRow("exponent") << QVariant("1e3") << 1000.0;
        QTest::newRow("no number") << QVariant("abc") << 0.0;
        QTest::newRow("empty") << QVariant("") << 0.0;
        // Reading stops at the comma, so "3,5" gives 3, not 3.5.
        QTest::newRow("comma decimal is not read past the comma") << QVariant("3,5") << 3.0;
        // Text that reads as infinity or NaN yields 0, so no row returns a non-finite value.
        QTest::newRow("infinity") << QVariant("inf") << 0.0;
        QTest::newRow("not a number") << QVariant("nan") << 0.0;
        // A QVariant that already holds a number passes it through; an invalid QVariant gives 0.
        QTest::newRow("number") << QVariant(7) << 7.0;
        QTest::newRow("nothing") << QVariant() << 0.0;
    }
    void valuesReadAsNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(double, number);
        QCOMPARE(ChartData::numberFrom(value), number);
    }

    void aPointCopiesItsDrillDownChart()
    {
        // Copying a ChartInfo must deep-copy each point's drill-down chart. The first point of
        // outcomes() has a child titled "Passed" with three points; the third point has none.
        ChartInfo chart = outcomes();
        ChartInfo copy = chart;
        copy.chartData()[0].childChart()->setTitle(QStringLiteral("changed"));
        // Retitling the copy's child leaves the original's child untouched.
        QCOMPARE(chart.chartData().at(0).childChart()->title(), QStringLiteral("Passed"));
        QCOMPARE(copy.chartData().at(0).childChart()->chartData().size(), 3);
        // A point without a drill-down chart stays without one.
        QVERIFY(!chart.chartData().at(2).childChart());
    }

    void labelsAreTrimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("trimmed");
        // Text at the limit is kept whole. Past it, the result is length minus two characters plus
        // "..": at 19 of 18 that is the 16 letters A to P and then the dots.
        QTest::newRow("18 of 18") << "ABCDEFGHIJKLMNOPQR" << 18 << "ABCDEFGHIJKLMNOPQR";
        QTest::newRow("19 of 18") << "ABCDEFGHIJKLMNOPQRS" << 18 << "ABCDEFGHIJKLMNOP..";
        QTest::newRow("short") << "Failed" << 15 << "Failed";
        // A character outside the basic plane counts once and is never cut.
        QTest::newRow("astral characters") << QString::fromUtf8(
            "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83")
                                           << 3 << QString::fromUtf8("\xF0\x9F\x98\x80..");
        // With a limit of 2 there is no room for a character and the dots, so the first two
        // characters are returned without any dots.
        QTest::newRow("two characters") << "ABCDE" << 2 << "AB";
    }
    void labelsAreTrimmed()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, trimmed);
        QCOMPARE(BaseChart::trimLabel(text, length), trimmed);
    }

    // Draws 1000 colours. Each must have HSV saturation from 0.5 to 0.997, value at least 0.5, and
    // be fully opaque. The 1e-6 margin absorbs float rounding in the HSV conversion.
    void randomColoursStayBright()
    {
        for (int i = 0; i < 1000; ++i) {
            const QColor colour = BaseChart::randomColor();
            QVERIFY(colour.hsvSaturationF() >= 0.5 - 1e-6);
            QVERIFY(colour.hsvSaturationF() <= 0.997);
            QVERIFY(colour.valueF() >= 0.5 - 1e-6);
            QCOMPARE(colour.alphaF(), 1.0f);
        }
        // Two pairs are compared, so one chance match of two random colours cannot fail the check.
        // Both pairs being equal would show that the draws do not vary.
        QVERIFY(BaseChart::randomColor() != BaseChart::randomColor()
            || BaseChart::randomColor() != BaseChart::randomColor());
    }

    void labelRotationsAreRadians_data()
    {
        // labelAngle turns radians into degrees, removes whole turns, rounds, and negates the
        // result.
        QTest::addColumn<double>("radians");
        QTest::addColumn<int>("degrees");
        // 45 radians are 2578.3 degrees, 58.3 past seven turns.
        QTest::newRow("45 radians") << 45.0 << -58;
        // 51 radians are 2922.1 degrees, which is 42.1 past eight turns, so the result is -42.
        QTest::newRow("51 radians") << 51.0 << -42;
        QTest::newRow("a quarter turn") << M_PI_2 << -90;
        // π/7 is 25.7 degrees. It rounds to 26 rather than truncating to 25, which gives -26.
        QTest::newRow("a seventh of a half turn") << M_PI / 7 << -26;
    }
    void labelRotationsAreRadians()
    {
        QFETCH(double, radians);
        QFETCH(int, degrees);
        QCOMPARE(BaseChart::labelAngle(radians), degrees);
    }

    void tickIntervalsStayFew_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("interval");
        // 84 over 8 ticks is 10.5, and the interval comes out as 10. In the next row, 0.3 over 5
        // ticks is 0.06, and the interval comes out as 0.05.
        QTest::newRow("0 to 84, 8 ticks") << 84.0 << 10.0;
        QTest::newRow("a tenth") << 0.3 << 0.05;
        // A zero or NaN span falls back to an interval of 1 instead of producing a zero or NaN
        // step.
        QTest::newRow("no span") << 0.0 << 1.0;
        QTest::newRow("not a number") << qQNaN() << 1.0;
    }
    void tickIntervalsStayFew()
    {
        QFETCH(double, length);
        QFETCH(double, interval);
        // The tick count comes from the row: 8 for the 84-long span, 5 for every other row.
        QCOMPARE(BaseChart::niceInterval(length, length == 84.0 ? 8 : 5), interval);
    }

    // --- themes -----------------------------------------------------------

    void theChartsThemeFallsBackToSlate_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QColor>("background");
        // An empty or unknown theme name applies slate to the graph and gives the data labels a
        // solid white fill. By contrast, a chart explicitly named slate gets a gradient label
        // fill, as checked further down.
        QTest::newRow("none") << "" << GraphTheme::SlateTheme << QColor(Qt::white);
        QTest::newRow("unknown") << "nope" << GraphTheme::SlateTheme << QColor(Qt::white);
        QTest::newRow("plain black")
            << GraphTheme::PlainBlackTheme << GraphTheme::PlainBlackTheme << QColor(Qt::black);
        QTest::newRow("stocks") << GraphTheme::StocksTheme << GraphTheme::StocksTheme
                                << QColor(Qt::black);
    }
    void theChartsThemeFallsBackToSlate()
    {
        QFETCH(QString, theme);
        QFETCH(QString, applied);
        QFETCH(QColor, background);
        ChartInfo info = series();
        info.setTheme(theme);
        BarChart chart(info);
        ChartGraph graph(QRectF(0, 0, 300, 200));
        // applyThemetoGraph puts the chosen theme on the graph passed in, so appliedTheme()
        // reports it afterwards.
        chart.applyThemetoGraph(&graph);
        QVERIFY(graph.appliedTheme());
        QCOMPARE(graph.appliedTheme()->name(), applied);
        QCOMPARE(chart.themeBackgroundFill().color(), background);
        QCOMPARE(chart.themeBackgroundFill().style(), Qt::SolidPattern);
    }

    void aThemeIsAppliedOnlyWhenAsked()
    {
        ChartGraph graph(QRectF(0, 0, 300, 200));
        const GraphTheme *dark = GraphTheme::themeNamed(GraphTheme::DarkGradientTheme);
        // Applying the null theme leaves the graph with no theme at all. A null pointer takes the
        // third argument as a fallback, and a named theme wins over that fallback.
        PlotItem::applyTheme(GraphTheme::nullTheme(), &graph, dark);
        QVERIFY(!graph.appliedTheme());
        PlotItem::applyTheme(nullptr, &graph, dark);
        QCOMPARE(graph.appliedTheme(), dark);
        PlotItem::applyTheme(GraphTheme::themeNamed(GraphTheme::SlateTheme), &graph, dark);
        QCOMPARE(graph.appliedTheme()->name(), GraphTheme::SlateTheme);
        // The slate fill of the data labels is a gradient.
        ChartInfo info;
        info.setTheme(GraphTheme::SlateTheme);
        QCOMPARE(BarChart(info).themeBackgroundFill().style(), Qt::LinearGradientPattern);
    }

    void theSimplePieTakesTheHostsTheme_data()
    {
        QTest::addColumn<bool>("hostTheme");
        QTest::addColumn<QString>("applied");
        // The simple pie ignores its own plain-black setting. It uses the host's theme when one is
        // passed to renderInView, and dark gradients otherwise.
        QTest::newRow("no host theme: dark gradients") << false << GraphTheme::DarkGradientTheme;
        QTest::newRow("the host's slate") << true << GraphTheme::SlateTheme;
    }
    void theSimplePieTakesTheHostsTheme()
    {
        QFETCH(bool, hostTheme);
        QFETCH(QString, applied);
        ChartInfo info = outcomes();
        info.setTheme(GraphTheme::PlainBlackTheme);
        SimplePieChart chart(info);
        // The third argument of Drawn is the host theme handed to renderInView; null means no host
        // theme.
        Drawn drawn(&chart, QSize(500, 400),
            hostTheme ? GraphTheme::themeNamed(GraphTheme::SlateTheme) : nullptr);
        QCOMPARE(chart.graph()->appliedTheme()->name(), applied);
    }

    // --- the simple pie and its bars --------------------------------------

    void theSimplePieShowsShares()
    {
        // outcomes() gets a third point whose value is no number and a fourth point with a
        // negative value. That gives four records, of which only the first two can draw slices.
        ChartInfo info = outcomes();
        info.chartData()[2].setValue(QStringLiteral("no number"));
        info.addChartData(point(QStringLiteral("<b>Skipped</b>"), -0.4));
        SimplePieChart chart(info);
        Drawn drawn(&chart, QSize(600, 500));
        PiePlot *pie = chart.piePlot();
        QVERIFY(pie);
        QCOMPARE(pie->identifier(), QStringLiteral("Test Results"));
        // Records count every point, including those that draw no slice.
        QCOMPARE(pie->numberOfRecords(), 4);
        // A value that is no number, or below zero, draws no slice.
        QVERIFY(pie->slice(0) && pie->slice(1));
        QVERIFY(!pie->slice(2) && !pie->slice(3));
        QCOMPARE(pie->slice(0)->value(), 62.6);
        // A label shows the point's own value rounded and followed by a percent sign. Here 62.6
        // becomes "63%" even though the remaining points no longer add up to 100.
        QCOMPARE(chart.dataLabelForPlot(pie, 0)->text, QStringLiteral("63%"));
        QCOMPARE(chart.dataLabelForPlot(pie, 1)->text, QStringLiteral("25%"));
        // A point that draws no slice still gets a label, and it reads "0%".
        QCOMPARE(chart.dataLabelForPlot(pie, 2)->text, QStringLiteral("0%"));
        QCOMPARE(chart.dataLabelForPlot(pie, 3)->text, QStringLiteral("0%"));
        QCOMPARE(chart.dataLabelForPlot(pie, 0)->style.color, QColor(Qt::white));
        // The legend lists only the points that drew slices.
        QCOMPARE(chart.graph()->legendTitles(), (QStringList { "Passed", "Failed" }));
        QVERIFY(chart.graph()->hasLegend());
        QCOMPARE(chart.graph()->graphTitle(), QStringLiteral("Test Results"));
        // Counter-clockwise from 45 degrees.
        QCOMPARE(pie->pieSeries()->pieStartAngle(), 45.0);
        // An end angle of 45 - 360 = -315 sweeps one full turn from the start angle.
        QCOMPARE(pie->pieSeries()->pieEndAngle(), 45.0 - 360.0);
        QVERIFY(hasDrawing(&chart));
    }

    void labelsFromAServerShowAsPlainText()
    {
        ChartInfo info;
        info.setTitle(QStringLiteral("<i>Results</i>"));
        // Markup and an ampersand in labels and the title must reach the legend, the scene text
        // and the title item unchanged, as literal characters.
        info.addChartData(point(QStringLiteral("<b>Failed</b> & more"), 60));
        info.addChartData(point(QStringLiteral("Passed"), 40));
        SimplePieChart chart(info);
        Drawn drawn(&chart, QSize(600, 500));
        QCOMPARE(chart.graph()->legendTitles().first(), QStringLiteral("<b>Failed</b> & more"));
        // visibleTexts returns toPlainText of each item. The tags therefore appear in the result
        // only when the text was set as plain text, not rendered as rich text.
        QVERIFY(visibleTexts(chart.graph()).contains(QStringLiteral("<b>Failed</b> & more")));
        QCOMPARE(chart.graph()->titleItem()->text(), QStringLiteral("<i>Results</i>"));
    }

    void theColouredBarsFollowTheirValues_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<double>("top");
        // The range starts at 0. A largest value below 80 gets 5 added (79 to 84); from 80 upward,
        // the top is the largest value itself.
        QTest::newRow("largest 79") << QVariantList { 12, 79 } << 84.0;
        // The text "12" is read through numberFrom like any other value.
        QTest::newRow("largest 80") << QVariantList { 80, "12" } << 80.0;
        // When no value lies above zero, and when there are no values at all, the top is 5.
        QTest::newRow("only negative") << QVariantList { -3, -8 } << 5.0;
        QTest::newRow("none") << QVariantList {} << 5.0;
    }
    void theColouredBarsFollowTheirValues()
    {
        QFETCH(QVariantList, values);
        QFETCH(double, top);
        QList<double> numbers;
        for (const QVariant &value : values)
            numbers.append(ChartData::numberFrom(value));
        const ChartRange range = ColoredBarChart::yRange(numbers);
        QCOMPARE(range.location, 0.0);
        QCOMPARE(range.length, top);
    }

    void theColouredBarsAreLabelledAndIgnoreTaps()
    {
        ChartInfo info;
        info.setTitle(QStringLiteral("Failed"));
        info.setYtitle(QStringLiteral("%"));
        // The value is given as the text "12.4" and is read as the number 12.4 when the chart is
        // made.
        info.addChartData(point(QStringLiteral("Failed"), QStringLiteral("12.4")));
        info.addChartData(point(QStringLiteral("OrderTests"), 30));
        ColoredBarChart chart(info);
        // Taken when the chart was made.
        QCOMPARE(chart.plotNumbers(), (QList<double> { 12.4, 30 }));
        Drawn drawn(&chart, QSize(600, 500));
        BarPlot *bars = chart.barPlot();
        QVERIFY(bars);
        QCOMPARE(bars->tips(), (QList<double> { 12.4, 30 }));
        // The label is the point's label followed by its value rounded in parentheses: 12.4
        // becomes "(12)".
        QCOMPARE(bars->dataLabels().first().text, QStringLiteral("Failed (12)"));
        QCOMPARE(bars->dataLabels().first().style.color, QColor(101, 67, 33));
        // The largest value, 30, is below 80, so the top becomes 30 + 5 = 35.
        QCOMPARE(chart.graph()->yRange(), ChartRange(0, 35));
        // The x range encloses the bars, widened by 1.05.
        QCOMPARE(chart.graph()->xRange().length, 1.75 * double(1.05f));
        // Only the host's theme, dark gradients by default.
        QCOMPARE(chart.graph()->appliedTheme()->name(), GraphTheme::DarkGradientTheme);
        // The bar plot has no delegate, so the click below must change neither the fills nor the y
        // range.
        QVERIFY(!bars->delegate());
        const QList<QBrush> fills = bars->fills();
        tapGraph(chart.defaultLayerHostingView(), bars->barRect(1).center());
        // Delivers the pending click before the fills are compared, so an unchanged result is not
        // just a click that has not been handled yet.
        QCoreApplication::processEvents();
        QCOMPARE(bars->fills(), fills);
        QCOMPARE(chart.graph()->yRange(), ChartRange(0, 35));
        // Every drawing brings new fills.
        chart.reloadData();
        // reloadData draws the bars again with fresh random fills. Either the first or the last
        // fill must differ, which leaves room for one chance repeat.
        QVERIFY(bars->fills().first() != fills.first() || bars->fills().last() != fills.last());
    }

    // --- the further kinds ------------------------------------------------

    void theBarChartsRangeFollowsTheSpan_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("location");
        QTest::addColumn<double>("length");
        // For 10, 20 and 30 the span is 20. The range starts a third of the span below the
        // smallest value (about 3.33) and is 20 + 40/3, about 33.33, long. The expected numbers
        // are computed in float and widened to double so that they match the chart's float
        // arithmetic.
        QTest::newRow("10, 20, 30") << QList<double> { 10, 20, 30 } << double(10.0f - 20.0f / 3)
                                    << double(20.0f + 40.0f / 3);
        // Here the range starts at 0 and is 15 long.
        QTest::newRow("0, 10") << QList<double> { 0, 10 } << 0.0 << 15.0;
        // A single 40 gives a range from 0 that is 1.05 times the value: 42.
        QTest::newRow("a single 40") << QList<double> { 40 } << 0.0 << 42.0;
        // No span at all still leaves room over the bars.
        QTest::newRow("all equal") << QList<double> { 5, 5, 5 } << 0.0 << double(5 * 1.05f);
        // A single 0 still gets a range of length 1.
        QTest::newRow("a single 0") << QList<double> { 0 } << 0.0 << 1.0;
    }
    void theBarChartsRangeFollowsTheSpan()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, location);
        QFETCH(double, length);
        const ChartRange range = BarChart::yRange(values);
        QCOMPARE(range.location, location);
        QCOMPARE(range.length, length);
    }

    void equalBarsDrawWithAFewTicks()
    {
        ChartInfo info;
        for (int i = 0; i < 3; ++i)
            info.addChartData(point(QStringLiteral("B%1").arg(i), 5));
        BarChart chart(info);
        Drawn drawn(&chart, QSize(400, 300));
        const QValueAxis *y = chart.graph()->yAxis();
        // Equal values have no span, yet the axis must get a positive tick interval and fewer than
        // 20 ticks over its range.
        QVERIFY(y->tickInterval() > 0);
        QVERIFY((y->max() - y->min()) / y->tickInterval() < 20);
        QVERIFY(hasDrawing(&chart));
    }

    void theBarChartsMajorIntervalFollowsTheValues_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("interval");
        // A single 40 gets one major tick per 40.
        QTest::newRow("a single 40") << QList<double> { 40 } << 40.0;
        // The span is 20, and 20/3 is computed in float like the chart does.
        QTest::newRow("10, 20, 30: the span over three")
            << QList<double> { 10, 20, 30 } << double(20.0f / 3.0f);
        QTest::newRow("0, 10") << QList<double> { 0, 10 } << 5.0;
        // A span of 30 from -10 to 20 gives an interval of 15.
        QTest::newRow("-10, 20") << QList<double> { -10, 20 } << 15.0;
        QTest::newRow("a single 0.4") << QList<double> { 0.4 } << 0.4;
        // Nothing to count in: the ticks follow the range (0 here), one
        // whole number apart at least when the labels show no fraction.
        QTest::newRow("a single 0") << QList<double> { 0 } << 0.0;
        QTest::newRow("a single negative value") << QList<double> { -40 } << 0.0;
        QTest::newRow("no bars") << QList<double> {} << 0.0;
    }
    void theBarChartsMajorIntervalFollowsTheValues()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, interval);
        ChartInfo info;
        for (int i = 0; i < values.size(); ++i)
            info.addChartData(point(QStringLiteral("B%1").arg(i), values.at(i)));
        BarChart chart(info);
        Drawn drawn(&chart, QSize(400, 300));
        const QValueAxis *y = chart.graph()->yAxis();
        // Every row must give dynamic ticks with five minor ticks between major ones.
        QCOMPARE(y->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(y->minorTickCount(), 5);
        // An expected interval of 0 marks the rows where no interval is fixed. For those, only the
        // bounds are checked: at least 1 apart and fewer than 20 ticks over the axis.
        if (interval > 0) {
            QCOMPARE(y->tickInterval(), interval);
        } else {
            QVERIFY(y->tickInterval() >= 1);
            QVERIFY(std::fabs(y->max() - y->min()) / y->tickInterval() < 20);
        }
    }

    // An off-screen picture is taken at once, before an animation could
    // run: the bars stand grown in it.
    void anOffScreenBarPictureShowsItsBars()
    {
        // The scope guard puts the timing scale back to 0 even when a QVERIFY returns early.
        Timing::setScale(1);
        const auto instant = qScopeGuard([] { Timing::setScale(0); });
        ChartMarks offscreen;
        // makeChart also fills offscreen with the marks that the off-screen picture is expected to
        // show.
        std::unique_ptr<BaseChart> chart
            = makeChart(QStringLiteral("BarChart"), series(), &offscreen);
        QVERIFY(showsMarks(chart->image(), offscreen));
    }

    void theBarChartSelectsATappedBar_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void theBarChartSelectsATappedBar()
    {
        QFETCH(bool, tablet);
        // Each row sets the idiom itself; init has already reset it to tablet.
        DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
        ChartInfo info = series();
        // The fourth label is longer than 18 characters, so the tablet labels show it trimmed.
        info.chartData()[3].setLabel(QStringLiteral("A label of more than 18"));
        BarChart chart(info);
        Drawn drawn(&chart, QSize(600, 450));
        BarPlot *bars = chart.barPlot();
        QVERIFY(bars);
        const QList<QBrush> fills = bars->fills();
        // A tablet labels all five bars, rotated a quarter turn; a phone shows no labels and no
        // rotation.
        QCOMPARE(bars->dataLabels().size(), tablet ? 5 : 0);
        QCOMPARE(bars->labelRotation(), tablet ? M_PI_2 : 0.0);
        if (tablet)
            QCOMPARE(bars->dataLabels().at(3).text, QStringLiteral("(A label of more .., 42 s)"));

        // QTRY_COMPARE polls the event loop until the tap has selected bar 3 or the timeout runs
        // out.
        tapGraph(chart.defaultLayerHostingView(), bars->barRect(3).center());
        QTRY_COMPARE(chart.selectedIndex(), 3);
        // The selected bar takes imageColor.
        QCOMPARE(bars->fills().at(3).color(), chart.imageColor());
        // The other bars keep their fills.
        QCOMPARE(bars->fills().at(0), fills.at(0));
        // After selection only the selected bar is labelled, with its full untrimmed label,
        // unrotated and offset by -5.
        QCOMPARE(bars->dataLabels().size(), 1);
        QCOMPARE(
            bars->dataLabels().first().text, QStringLiteral("(A label of more than 18, 42 s)"));
        QCOMPARE(bars->labelRotation(), 0.0);
        QCOMPARE(bars->labelOffset(), -5.0);

        // A second tap on the same bar clears the selection and gives the bar back its original
        // fill.
        tapGraph(chart.defaultLayerHostingView(), bars->barRect(3).center());
        QTRY_COMPARE(chart.selectedIndex(), -1);
        QCOMPARE(bars->fills().at(3), fills.at(3));
    }

    void thePieSelectsASlice()
    {
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        ChartInfo info = outcomes();
        PieChart chart(info);
        Drawn drawn(&chart, QSize(600, 500));
        PiePlot *pie = chart.piePlot();
        QVERIFY(pie);
        QVERIFY(!chart.piePlotIsRotating());
        // Turned a quarter when it opened.
        QCOMPARE(pie->startAngle(), M_PI_4 - M_PI_2);
        // A phone shows no data labels until a slice is selected.
        QVERIFY(!chart.dataLabelForPlot(pie, 0));
        QCOMPARE(
            chart.graph()->legendTitles(), (QStringList { "Passed", "Failed", "Inconclusive" }));
        // Slice 0's brush is kept so that, after slice 2 is selected, it can be shown unchanged.
        const QBrush colour = pie->slice(0)->brush();
        // The legend's swatches are the slices' colours.
        const QList<QLegendMarker *> markers = chart.graph()->legend()->markers();
        // outcomes() has three points, so the legend has one marker per slice, each with its
        // slice's colour.
        QCOMPARE(markers.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(markers.at(i)->brush().color(), pie->slice(i)->brush().color());

        // Taps the middle of the third slice, which selects index 2.
        tapGraph(chart.defaultLayerHostingView(), pie->sliceMidPoint(2));
        QTRY_COMPARE(chart.selectedIndex(), 2);
        // While a slice is selected, the other legend titles are blanked. The selected title adds
        // the value and a percent sign after a comma.
        QCOMPARE(chart.graph()->legendTitles(), (QStringList { "", "", "Inconclusive, 12.1 %" }));
        QCOMPARE(chart.dataLabelForPlot(pie, 2)->text, QStringLiteral("12.1 %"));
        QVERIFY(pie->slice(2)->isExploded());
        // The selected slice is exploded and takes imageColor; the other slices keep their
        // brushes.
        QCOMPARE(pie->slice(2)->brush().color(), chart.imageColor());
        QCOMPARE(pie->slice(0)->brush(), colour);

        // Tapping the selected slice again deselects it, removes its label and pulls it back in.
        tapGraph(chart.defaultLayerHostingView(), pie->sliceMidPoint(2));
        QTRY_COMPARE(chart.selectedIndex(), -1);
        QVERIFY(!chart.dataLabelForPlot(pie, 2));
        QVERIFY(!pie->slice(2)->isExploded());
    }

    // Off screen the picture's shape places the pie, whatever screen shows
    // the chart: a tall picture has it high and centred, where a wide
    // screen's place would push it left and cut it off.
    void anOffScreenPieFollowsThePicturesShape()
    {
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        PieChart chart(outcomes());
        // The picture is drawn without any window, at the size asked, in points.
        const QImage image = chart.image(QSizeF(375, 667));
        QVERIFY(!image.isNull());
        // Sample positions are given in points and multiplied by the device pixel ratio to find
        // pixels.
        const double scale = image.devicePixelRatio();
        // The plot area runs from 20 to 637 points down; its anchor is 0.7 up.
        const int centreY = qRound((637 - 0.7 * 617) * scale);
        // 637 - 0.7 × 617 is about 205 points down. At x 195 that point must lie inside the pie,
        // while x 360 on the same row shows the background.
        const QColor centre = image.pixelColor(qRound(195 * scale), centreY);
        const QColor background = image.pixelColor(qRound(360 * scale), centreY);
        const int distance = std::abs(centre.red() - background.red())
            + std::abs(centre.green() - background.green())
            + std::abs(centre.blue() - background.blue());
        // A summed channel difference above 40 means the two samples differ clearly in colour, so
        // a slice covers the middle.
        QVERIFY2(distance > 40, "no slice at the middle of the picture's upper part");
    }

    void theLineCursorFindsTheNearestPoint_data()
    {
        QTest::addColumn<double>("pressedAt");
        QTest::addColumn<double>("cursor");
        QTest::addColumn<int>("index");
        // The points lie at x 1.4, 2 and 3. A press at 2.5 rounds to 3, which puts the cursor on
        // the third point.
        QTest::newRow("between, halves away from zero") << 2.5 << 3.0 << 2;
        // Rounded to 1, then held at the first point.
        QTest::newRow("left of the first point") << 1.3 << 1.4 << 0;
        // 2.1 rounds to 2, the second point.
        QTest::newRow("near a point") << 2.1 << 2.0 << 1;
    }
    void theLineCursorFindsTheNearestPoint()
    {
        QFETCH(double, pressedAt);
        QFETCH(double, cursor);
        QFETCH(int, index);
        ChartInfo info;
        info.addChartData(point(QStringLiteral("one"), 10, 1.4, QStringLiteral("10 s")));
        info.addChartData(point(QStringLiteral("two"), 30, 2, QStringLiteral("30 s")));
        info.addChartData(point(QStringLiteral("three"), 20, 3, QStringLiteral("20 s")));
        LineChart chart(info);
        // These values are read before the chart is drawn.
        QCOMPARE(chart.minYValue(), 0);
        QCOMPARE(chart.maxYValue(), 1);
        Drawn drawn(&chart, QSize(600, 450));
        ScatterPlot *touch = chart.touchPlot();
        // The touch plot exists but stays hidden until the graph is pressed.
        QVERIFY(touch && touch->isHidden());
        // On a tablet every point is labelled while the cursor is hidden.
        QCOMPARE(chart.mainPlot()->dataLabels().size(), 3);

        ChartGraph *graph = chart.graph();
        // The press is at plot y 20, and only its x matters for the cursor.
        const QPointF pressed = graph->graphPointForPlotPoint(QPointF(pressedAt, 20));
        QVERIFY(graph->pointingDeviceDownEvent(pressed));
        QVERIFY(!touch->isHidden());
        QCOMPARE(chart.touchPlotX(), cursor);
        QCOMPARE(chart.touchIndex(), index);
        // A vertical line from the lowest to the highest value.
        QCOMPARE(touch->points(), (QList<QPointF> { { cursor, 10 }, { cursor, 30 } }));
        // The cursor carries one label, "(label,yLabel)" of the point it found.
        const QList<PlotDataSource::DataLabel> labels = touch->dataLabels();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().text,
            QStringLiteral("(%1,%2)").arg(
                info.chartData().at(index).label(), info.chartData().at(index).yLabel()));
        // The main plot's labels are cleared while the cursor is shown.
        QVERIFY(chart.mainPlot()->dataLabels().isEmpty());

        // On release the cursor snaps to the found point's own x. In the row pressed at 2.1, it
        // moves from 2 to 2.
        QVERIFY(graph->pointingDeviceUpEvent(pressed));
        QCOMPARE(chart.touchPlotX(), info.chartData().at(index).xValue());
        // A press on the shown cursor hides it.
        QVERIFY(graph->pointingDeviceDownEvent(pressed));
        QVERIFY(touch->isHidden());
        // The plot space stays where it was drawn.
        const ChartRange x = graph->xRange();
        // The graph refuses a new x range, so the plot space stays where it was drawn.
        graph->setXRange(ChartRange(100, 5));
        QCOMPARE(graph->xRange(), x);
    }

    void theScatterShowsOneAnnotation()
    {
        SimpleScatterPlot chart(series());
        Drawn drawn(&chart, QSize(600, 450));
        // series() gives five points; each scatter point is labelled with its y label.
        ScatterPlot *plot = chart.dataSourcePlot();
        QVERIFY(plot);
        QCOMPARE(plot->points().size(), 5);
        QCOMPARE(plot->dataLabels().at(1).text, QStringLiteral("30 s"));
        ChartGraph *graph = chart.graph();
        tapGraph(
            chart.defaultLayerHostingView(), graph->graphPointForPlotPoint(plot->points().at(1)));
        // The tap on the second point must produce an annotation naming its label and y label.
        QTRY_VERIFY(chart.symbolTextAnnotation());
        QCOMPARE(chart.symbolTextAnnotation()->text(), QStringLiteral("(Build 2,30 s)"));
        tapGraph(
            chart.defaultLayerHostingView(), graph->graphPointForPlotPoint(plot->points().at(3)));
        // A tap on the fourth point moves the annotation there rather than adding a second one.
        QTRY_COMPARE(chart.symbolTextAnnotation()->anchorPlotPoint(), QPointF(4, 42));
        QCOMPARE(graph->annotations().size(), 1);
        QCOMPARE(chart.symbolTextAnnotation()->text(), QStringLiteral("(Build 4,42 s)"));
        QCOMPARE(chart.symbolTextAnnotation()->anchorPlotPoint(), QPointF(4, 42));
        // killGraph drops the graph and its annotation together.
        chart.killGraph();
        QVERIFY(!chart.symbolTextAnnotation());
    }

    void theScatterKeepsXRangesInItsWindow_data()
    {
        QTest::addColumn<ChartRange>("asked");
        QTest::addColumn<ChartRange>("taken");
        QTest::newRow("inside") << ChartRange(0, 3) << ChartRange(0, 3);
        // The rows show a window from -1 to 5. A horizontal range keeps its length and is shifted
        // inside: 4 to 7 becomes 2 to 5, and -4 to -2 becomes -1 to 1.
        QTest::newRow("past the end") << ChartRange(4, 3) << ChartRange(2, 3);
        QTest::newRow("before the start") << ChartRange(-4, 2) << ChartRange(-1, 2);
    }
    void theScatterKeepsXRangesInItsWindow()
    {
        QFETCH(ChartRange, asked);
        QFETCH(ChartRange, taken);
        SimpleScatterPlot chart(series());
        QCOMPARE(chart.willChangePlotRange(nullptr, asked, Qt::Horizontal), taken);
        // Vertical ranges pass through unchanged. The plot argument is null in both calls.
        QCOMPARE(chart.willChangePlotRange(nullptr, asked, Qt::Vertical), asked);
    }

    // --- every kind -------------------------------------------------------

    void everyKind_data()
    {
        QTest::addColumn<QString>("kind");
        // One row per chart kind name accepted by makeChart. Tests whose _data slot calls this one
        // get every kind.
        for (const char *kind : { "SimplePieChart", "ColoredBarChart", "LineChart", "PieChart",
                 "SimpleScatterPlot", "BarChart" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void aChartWithoutPointsDrawsItsTitleAlone_data() { everyKind_data(); }
    void aChartWithoutPointsDrawsItsTitleAlone()
    {
        QFETCH(QString, kind);
        ChartInfo empty;
        empty.setTitle(QStringLiteral("Nothing"));
        // A chart with a title and no points must still build.
        std::unique_ptr<BaseChart> chart = makeChart(kind, empty);
        QCOMPARE(chart->numberOfRecordsForPlot(nullptr), 0);
        Drawn drawn(chart.get(), QSize(400, 300));
        // Drawing must produce exactly one graph, whose title is visible and whose plots all have
        // zero records.
        QCOMPARE(chart->graphs().size(), 1);
        ChartGraph *graph = chart->graph();
        QCOMPARE(graph->graphTitle(), QStringLiteral("Nothing"));
        QVERIFY(graph->titleItem()->isVisible());
        QVERIFY(!graph->allPlots().isEmpty());
        for (const Plot *plot : graph->allPlots())
            QCOMPARE(plot->numberOfRecords(), 0);
        // No patches are found in the graph.
        QVERIFY(marksOf(graph).patches.isEmpty());
        QVERIFY(!hasDrawing(chart.get()));
        // The pies keep their legend, with no entries.
        const bool pie = kind.contains(QLatin1String("Pie"));
        // Only the pie kinds keep a legend, and that legend has no entries.
        QCOMPARE(graph->hasLegend(), pie);
        if (pie)
            QVERIFY(graph->legendTitles().isEmpty());
        // Image, PDF and default pictures are still produced for an empty chart.
        QVERIFY(!chart->imageRepresentation(0).isNull());
        QVERIFY(!chart->pdfRepresentions(0).isEmpty());
        QVERIFY(!chart->image().isNull());
    }

    // A picture of the themed background, the axes, the title and the
    // legend is no picture of the chart: its own marks must be there. Texts
    // keep their size in a small graph, where the legend and the title take
    // much of the room of the plots, as a large or wide font does at any
    // size: what they leave free shows the marks.
    void aPictureShowsTheChartByItsOwnMarks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char *kind : { "SimplePieChart", "ColoredBarChart", "LineChart", "PieChart",
                 "SimpleScatterPlot", "BarChart" }) {
            // Each kind is drawn at 500 × 400 and again at 260 × 200, where texts keep their size
            // and leave less room for marks.
            QTest::newRow(kind) << QString::fromLatin1(kind) << QSize(500, 400);
            QTest::addRow("%s, small", kind) << QString::fromLatin1(kind) << QSize(260, 200);
        }
    }
    void aPictureShowsTheChartByItsOwnMarks()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        ChartMarks offscreen;
        std::unique_ptr<BaseChart> chart = makeChart(
            kind, kind.contains(QLatin1String("Pie")) ? outcomes() : series(), &offscreen);
        Drawn drawn(chart.get(), size);
        const ChartMarks marks = marksOf(chart->graph());
        // The shown graph must contain marks for the picture to be checked against.
        QVERIFY(!marks.patches.isEmpty());
        QVERIFY(showsMarks(chart->imageRepresentation(0), marks));
        // The bare picture, without the chart's marks, must fail the same check, so background,
        // axes and texts alone cannot pass it.
        QVERIFY(!showsMarks(marks.bare, marks));
        QVERIFY(screenShowsChart(&drawn.window, chart.get()));
        // A new off-screen picture at the window's size must show the off-screen marks too.
        QVERIFY(showsMarks(chart->image(QSizeF(size)), offscreen));
    }

    void anImageIsDrawnOffScreenAndCached_data() { everyKind_data(); }
    void anImageIsDrawnOffScreenAndCached()
    {
        QFETCH(QString, kind);
        ChartMarks offscreen;
        std::unique_ptr<BaseChart> chart = makeChart(
            kind, kind.contains(QLatin1String("Pie")) ? outcomes() : series(), &offscreen);
        Drawn drawn(chart.get(), QSize(500, 400));
        ChartHostingView *shown = chart->defaultLayerHostingView();
        QVERIFY(shown);
        const QImage image = chart->image();
        // With no size given, the image is 400 × 300 times the device pixel ratio, whatever size
        // the window has.
        QCOMPARE(image.size(), QSize(400, 300) * image.devicePixelRatio());
        QVERIFY(showsMarks(image, offscreen));
        // A second call returns the same cached image, so the cache keys match.
        QCOMPARE(chart->image().cacheKey(), image.cacheKey());
        // What was on show is drawn again in its view.
        QVERIFY(chart->defaultLayerHostingView());
        // Drawing off screen leaves the shown hosting view in its window, and leaves one graph.
        QCOMPARE(chart->defaultLayerHostingView()->parentWidget(), &drawn.window);
        QCOMPARE(chart->graphs().size(), 1);
        // PDF data at the size asked, one page.
        QByteArray pdf = chart->pdfData(QSizeF(600, 450));
        // The PDF bytes are read back through a read-only QBuffer so that QPdfDocument can load
        // them from memory.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        QCOMPARE(document.pageCount(), 1);
        // The single page has the size asked, 600 × 450 points.
        QCOMPARE(document.pagePointSize(0), QSizeF(600, 450));
        // Making the PDF also leaves the shown view in place.
        QCOMPARE(chart->defaultLayerHostingView()->parentWidget(), &drawn.window);

        // killGraph clears the cached image and every graph.
        chart->killGraph();
        QVERIFY(chart->cachedImage().isNull());
        QVERIFY(chart->graphs().isEmpty());
    }

    void itemsOrderBySectionThenTitle()
    {
        ChartInfo a;
        a.setChartType(QStringLiteral("tests"));
        a.setTitle(QStringLiteral("alpha"));
        ChartInfo b = a;
        b.setTitle(QStringLiteral("Beta"));
        ChartInfo c = a;
        c.setChartType(QStringLiteral("Builds"));
        BarChart first(a), second(b), third(c);
        // Charts order by chart type first, then by title. "alpha" comes before "Beta", so titles
        // compare without regard to case.
        QCOMPARE(first.titleCompare(&second), -1);
        QCOMPARE(second.titleCompare(&first), 1);
        // "Builds" comes before "tests", so the section decides before the title is looked at.
        QCOMPARE(third.titleCompare(&first), -1);
        QCOMPARE(first.titleCompare(&first), 0);
        // section() reports the chart type.
        QCOMPARE(first.section(), QStringLiteral("tests"));
    }

private:
    // Declared before the delegate, so it is built first and destroyed after it.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include supplies the
// meta-object for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestChartKinds)
#include "tst_chartkinds.moc"
