// How fast the chart layer draws a big chart into a PNG image off screen: a
// scatter chart of 10,000 points (SimpleScatterPlot: a line and a symbol per
// point) and a bar chart of 1,000 bars (BarChart on a phone, so no data
// labels), each from its ChartInfo to PNG bytes at 1024 x 768 points.
// Against Qt Charts drawing the same points with no model layer: the same
// series (a line and circle markers; one bar set), the same axes (for the
// bars a grid line at every bar and gradient fills, as the bar chart draws
// them) and size, rendered and encoded the same way.
//
// Each iteration times both, in turn first; the column x_qtcharts is the
// median of the chart layer's time over Qt Charts' alone: other work on the
// machine slows both of a pair alike, so the ratio holds where the times
// themselves wander.
#include "BenchSupport.h"

#include "core/Preferences.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "tools/charts/BarChart.h"
#include "tools/charts/ChartInfo.h"
#include "tools/charts/SimpleScatterPlot.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QValueAxis>

#include <cmath>

namespace {

const QSizeF Size(1024, 768);
constexpr int ScatterPoints = 10000;
constexpr int Bars = 1000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

double valueAt(int index)
{
    return 50 + 40 * std::sin(index * 0.01) + (index % 17);
}

ChartInfo scatterInfo()
{
    ChartInfo info;
    info.setTitle(QStringLiteral("Response times"));
    info.setYtitle(QStringLiteral("ms"));
    info.setYDecimal(1);
    QList<ChartInfo::AxisLabel> labels;
    for (int i = 0; i <= 10; ++i)
        labels.append(
            { QStringLiteral("#%1").arg(i * ScatterPoints / 10), i * ScatterPoints / 10 });
    info.setXAxisLabels(labels);
    for (int i = 0; i < ScatterPoints; ++i) {
        ChartData point(QStringLiteral("#%1").arg(i), valueAt(i));
        point.setXValue(i);
        info.addChartData(point);
    }
    return info;
}

ChartInfo barInfo()
{
    ChartInfo info;
    info.setTitle(QStringLiteral("Build sizes"));
    info.setYtitle(QStringLiteral("kB"));
    for (int i = 0; i < Bars; ++i)
        info.addChartData(ChartData(QStringLiteral("Build %1").arg(i), valueAt(i)));
    return info;
}

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Qt Charts alone: the chart in a view of the size, laid out and drawn.
QByteArray drawDirect(QChart *chart)
{
    QChartView view(chart);
    view.resize(Size.toSize());
    chart->resize(Size);
    chart->layout()->activate();
    QImage image(Size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    view.scene()->render(&painter, QRectF(QPointF(0, 0), Size), chart->sceneBoundingRect());
    painter.end();
    return png(image);
}

QByteArray scatterDirect(const QList<QPointF> &points)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Response times"));
    chart->legend()->hide();
    auto *line = new QLineSeries;
    line->setPen(QPen(Qt::darkGray, 3));
    line->replace(points);
    auto *symbols = new QScatterSeries;
    symbols->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    symbols->setMarkerSize(7);
    symbols->setBrush(Qt::gray);
    symbols->setPen(QPen(Qt::black, 1));
    symbols->replace(points);
    chart->addSeries(line);
    chart->addSeries(symbols);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    x->setRange(-0.075 * ScatterPoints, 1.075 * ScatterPoints);
    y->setRange(0, 110);
    y->setTitleText(QStringLiteral("ms"));
    return drawDirect(chart);
}

QByteArray barsDirect(const QList<double> &values)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Build sizes"));
    chart->legend()->hide();
    auto *bars = new QBarSeries;
    bars->setBarWidth(0.75);
    auto *set = new QBarSet(QString());
    // The chart kind's look: a gradient from a colour to black, outlined in
    // white (one brush for all bars: Qt Charts has no brush per bar).
    QLinearGradient fill(0, 0, 1, 0);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, Qt::darkCyan);
    fill.setColorAt(1, Qt::black);
    set->setBrush(fill);
    set->setPen(QPen(Qt::white, 1));
    set->append(values);
    bars->append(set);
    chart->addSeries(bars);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // The chart kind's axes: a grid line at every bar with no labels, and
    // five minor ticks between the value ticks.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(1);
    x->setMinorTickCount(0);
    x->setLabelsVisible(false);
    y->setMinorTickCount(5);
    x->setRange(-0.5, Bars - 0.5);
    y->setRange(0, 110);
    y->setTitleText(QStringLiteral("kB"));
    return drawDirect(chart);
}

template <typename Chart> QByteArray throughTheLayer(const ChartInfo &info)
{
    Chart chart(info);
    return png(chart.image(Size));
}

// Times the chart layer and Qt Charts in pairs, in turn first.
template <typename Layer, typename Direct>
void paired(benchmark::State &state, Layer layer, Direct direct)
{
    std::vector<double> ratios;
    double directTotal = 0;
    bool layerFirst = true;
    for (auto _ : state) {
        QByteArray a, b;
        double layerSeconds = 0, directSeconds = 0;
        if (layerFirst) {
            layerSeconds = timed([&] { a = layer(); });
            directSeconds = timed([&] { b = direct(); });
        } else {
            directSeconds = timed([&] { b = direct(); });
            layerSeconds = timed([&] { a = layer(); });
        }
        layerFirst = !layerFirst;
        if (a.isEmpty() || b.isEmpty()) {
            state.SkipWithError("a chart was not drawn");
            return;
        }
        state.SetIterationTime(layerSeconds);
        directTotal += directSeconds;
        ratios.push_back(layerSeconds / directSeconds);
    }
    state.counters["qtcharts_ms"]
        = benchmark::Counter(directTotal * 1000.0 / double(state.iterations()));
    state.counters["x_qtcharts"] = medianOf(ratios);
}

void BM_Scatter10000Points(benchmark::State &state)
{
    const ChartInfo info = scatterInfo();
    QList<QPointF> points;
    for (int i = 0; i < ScatterPoints; ++i)
        points.append(QPointF(i, valueAt(i)));
    paired(
        state, [&] { return throughTheLayer<SimpleScatterPlot>(info); },
        [&] { return scatterDirect(points); });
}
BENCHMARK(BM_Scatter10000Points)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Bars1000(benchmark::State &state)
{
    const ChartInfo info = barInfo();
    QList<double> values;
    for (int i = 0; i < Bars; ++i)
        values.append(valueAt(i));
    paired(
        state, [&] { return throughTheLayer<BarChart>(info); },
        [&] { return barsDirect(values); });
}
BENCHMARK(BM_Bars1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_charts"));
    Paths::setRoot(folder().path());
    Preferences::registerDefaults();
    // A phone labels no bar until one is tapped; the bars stand at their
    // full height at once.
    DeviceProfile::current().setIdiom(DeviceProfile::Phone);
    Timing::setScale(0);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
