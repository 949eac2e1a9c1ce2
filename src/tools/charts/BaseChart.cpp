/*
 * Answers the plots' data requests from the ChartInfo's point list. It builds line and text styles
 * from the app's current theme and applies them to Qt value axes. It also supplies theme
 * background fills, random colours, label trimming and axis tick helpers. Every data lookup goes
 * through chartDataAtIndex, which returns a shared empty point for an index out of range. Styles
 * are built anew on each call from currentStyle, so a theme change shows on the next styling pass.
 */
#include "tools/charts/BaseChart.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "core/UIColor.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/Plot.h"
#include "views/navigation/ViewController.h"

#include <QCategoryAxis>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QValueAxis>
#include <QtMath>

#include <cmath>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcCharts)

namespace {

// ObjectBoundingMode makes the coordinates relative to each painted shape's box, so the gradient
// spans the whole shape whatever its size; stop positions run from 0 to 1.
QBrush verticalGradient(const QList<QPair<double, QColor>> &stops)
{
    // From the bottom (0) to the top (1).
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (const auto &[position, colour] : stops)
        gradient.setColorAt(position, colour);
    return QBrush(gradient);
}

QColor grey(double level)
{
    // Equal red, green and blue components, each from 0 to 1.
    return QColor::fromRgbF(float(level), float(level), float(level));
}

const ChartData &noPoint()
{
    // One shared default point is returned by reference for out-of-range indexes, so callers never
    // hold a reference to a temporary.
    static const ChartData empty;
    return empty;
}

} // namespace

BaseChart::BaseChart(const ChartInfo &data, QObject *parent)
    : PlotItem(parent)
    , m_plotData(data)
{
    setTitle(data.title());
    setSection(data.chartType());
}

BaseChart::~BaseChart()
{
    // The graphs ask this object for their data until they are gone.
    killGraph();
}

void BaseChart::setParentViewController(ViewController *controller)
{
    m_parentViewController = controller;
}

// --- data source -------------------------------------------------------------

qsizetype BaseChart::numberOfRecordsForPlot(Plot *)
{
    // Every plot gets one record per point in the chart data, whichever plot asks.
    return m_plotData.chartData().size();
}

double BaseChart::numberForPlot(Plot *, Field field, qsizetype index)
{
    switch (field) {
    case Field::BarLocation:
        // Bars stand at their record's index: 0, 1, 2 and so on.
        return double(index);
    case Field::X:
        return xAtIndex(index);
    case Field::SliceWidth:
    case Field::BarTip:
    case Field::Y:
        break;
    }
    // Size, bar tip, y and any value not listed above all resolve to the point's numeric value.
    return yAtIndex(index);
}

const ChartData &BaseChart::chartDataAtIndex(qsizetype index) const
{
    const QList<ChartData> &points = m_plotData.chartData();
    // A negative index, or one at or past the end, gives the shared empty point.
    return index >= 0 && index < points.size() ? points.at(index) : noPoint();
}

double BaseChart::xAtIndex(qsizetype index) const
{
    return chartDataAtIndex(index).xValue();
}

double BaseChart::yAtIndex(qsizetype index) const
{
    return chartDataAtIndex(index).numericValue();
}

QString BaseChart::xLabelAtIndex(qsizetype index) const
{
    return chartDataAtIndex(index).label();
}

QString BaseChart::yLabelAtIndex(qsizetype index) const
{
    return chartDataAtIndex(index).yLabel();
}

ChartGraph *BaseChart::graph() const
{
    const QList<ChartGraph *> list = graphs();
    // Null until a graph exists.
    return list.isEmpty() ? nullptr : list.first();
}

void BaseChart::applyThemetoGraph(ChartGraph *graph)
{
    // An empty theme name falls back to slate, and slate is also passed to applyTheme as the
    // fallback theme.
    const QString name
        = m_plotData.theme().isEmpty() ? GraphTheme::SlateTheme : m_plotData.theme();
    applyTheme(
        GraphTheme::themeNamed(name), graph, GraphTheme::themeNamed(GraphTheme::SlateTheme));
}

// --- styles ------------------------------------------------------------------

Theme *BaseChart::currentStyle() const
{
    // The app delegate's style comes first; Theme::current() is used when there is no delegate or
    // the delegate has no style.
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        if (Theme *theme = delegate->currentStyle())
            return theme;
    }
    return Theme::current();
}

QColor BaseChart::imageColor() const
{
    const Theme *theme = currentStyle();
    // Dark gray when no theme is found at all.
    return theme ? theme->imageColor() : QColor(Qt::darkGray);
}

QColor BaseChart::darkImageColor() const
{
    const QColor darker = UIColor::darkerColor(imageColor());
    // Falls back to the plain image colour when UIColor gives no valid darker one.
    return darker.isValid() ? darker : imageColor();
}

ChartLineStyle BaseChart::majorGridLineStyle() const
{
    // The grid and axis lines share the image colour and differ only in width: 0.75 for the major
    // grid, 0.25 for the minor grid, 1.0 for the axis line.
    return ChartLineStyle(0.75, imageColor());
}

ChartLineStyle BaseChart::minorGridLineStyle() const
{
    return ChartLineStyle(0.25, imageColor());
}

ChartLineStyle BaseChart::axislineStyle() const
{
    return ChartLineStyle(1.0, imageColor());
}

ChartLineStyle BaseChart::majorTickLineStyle() const
{
    // The tick styles use the darker colour; the two axis-styling methods below do not use them.
    return ChartLineStyle(0.5, darkImageColor());
}

ChartLineStyle BaseChart::minorTickLineStyle() const
{
    return ChartLineStyle(0.25, darkImageColor());
}

ChartTextStyle BaseChart::graphTitleStyle() const
{
    const Theme *theme = currentStyle();
    // A default QFont stands in when there is no theme.
    return ChartTextStyle::fromFont(theme ? theme->MetroRowLabelFont() : QFont(), imageColor());
}

ChartTextStyle BaseChart::axisTitleStyle() const
{
    const Theme *theme = currentStyle();
    return ChartTextStyle::fromFont(theme ? theme->RowLabelHeaderFont() : QFont(), imageColor());
}

ChartTextStyle BaseChart::tickStyle() const
{
    const Theme *theme = currentStyle();
    return ChartTextStyle::fromFont(theme ? theme->smallFont() : QFont(), imageColor());
}

void BaseChart::applyStyletoXAxis(QValueAxis *axis) const
{
    if (!axis)
        return;
    // Qt Charts draws the ticks with the axis line, so the tick styles have
    // no line of their own to go to.
    axis->setGridLinePen(majorGridLineStyle().pen());
    axis->setMinorGridLinePen(minorGridLineStyle().pen());
    axis->setLinePen(axislineStyle().pen());
    const ChartTextStyle title = axisTitleStyle();
    axis->setTitleFont(title.font());
    axis->setTitleBrush(title.color);
    axis->setTitleText(ChartGraph::plainLabel(m_plotData.xtitle()));
    // The title is shown only when the chart's x title is non-empty; its text passes through
    // ChartGraph::plainLabel first.
    axis->setTitleVisible(!m_plotData.xtitle().isEmpty());
    const ChartTextStyle ticks = tickStyle();
    axis->setLabelsFont(ticks.font());
    axis->setLabelsColor(ticks.color);
}

void BaseChart::applyStyletoYAxis(QValueAxis *axis) const
{
    if (!axis)
        return;
    axis->setGridLinePen(majorGridLineStyle().pen());
    axis->setMinorGridLinePen(minorGridLineStyle().pen());
    axis->setLinePen(axislineStyle().pen());
    const ChartTextStyle title = axisTitleStyle();
    axis->setTitleFont(title.font());
    axis->setTitleBrush(title.color);
    axis->setTitleText(ChartGraph::plainLabel(m_plotData.ytitle()));
    // As on the x axis, the title shows only for a non-empty y title.
    axis->setTitleVisible(!m_plotData.ytitle().isEmpty());
    const ChartTextStyle ticks = tickStyle();
    axis->setLabelsFont(ticks.font());
    axis->setLabelsColor(ticks.color);
    // 45 radians, as the chart has always turned these labels; not 45
    // degrees.
    axis->setLabelsAngle(labelAngle(45.0));
}

// --- colours and fills -------------------------------------------------------

QColor BaseChart::randomColor()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const quint32 a = random->generate();
    const quint32 b = random->generate();
    const quint32 c = random->generate();
    // The hue takes 256 steps from 0 to 255/256; saturation and brightness each run from 0.5 to
    // 0.5 + 127/256 (about 0.996), which keeps the colours from going dull or dark.
    const float hue = float(a % 256) / 256.0f;
    const float saturation = 0.5f + float(b % 128) / 256.0f;
    const float brightness = 0.5f + float(c % 128) / 256.0f;
    return QColor::fromHsvF(hue, saturation, brightness, 1.0f);
}

QBrush BaseChart::randomFill()
{
    // Left to right, from the colour to black.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    // Each call draws a new random colour.
    gradient.setColorAt(0, randomColor());
    gradient.setColorAt(1, Qt::black);
    return QBrush(gradient);
}

void BaseChart::prepareRandomColors()
{
    QList<QColor> colours;
    for (qsizetype index = 0; index < m_plotData.chartData().size(); ++index)
        colours.append(randomColor());
    // Replaces any earlier list with one colour per point in the chart data, so a chart with no
    // points gets an empty list.
    m_prerandomColors = colours;
}

void BaseChart::prepareRandomFills()
{
    QList<QBrush> fills;
    for (qsizetype index = 0; index < m_plotData.chartData().size(); ++index)
        fills.append(randomFill());
    // As with the colours, the list is replaced and holds one fill per point.
    m_prerandomFills = fills;
}

QBrush BaseChart::themeBackgroundFill() const
{
    const QString name = m_plotData.theme();
    // An empty or unrecognised name falls back to plain white here, while applyThemetoGraph falls
    // back to slate for the same names.
    if (name == GraphTheme::PlainBlackTheme)
        return plainBlackThemeFill();
    if (name == GraphTheme::DarkGradientTheme)
        return darkGradientThemeFill();
    if (name == GraphTheme::SlateTheme)
        return slatethemeFill();
    if (name == GraphTheme::StocksTheme)
        return stocksThemeFill();
    return plainWhiteThemFill();
}

QBrush BaseChart::plainBlackThemeFill()
{
    return QBrush(Qt::black);
}

QBrush BaseChart::darkGradientThemeFill()
{
    // The bands are darkest (0.1) at the top and bottom and brightest (0.3) at the half-way stop.
    return verticalGradient({ { 0, grey(0.1) }, { 0.3, grey(0.2) }, { 0.5, grey(0.3) },
        { 0.6, grey(0.2) }, { 1, grey(0.1) } });
}

QBrush BaseChart::slatethemeFill()
{
    // The darker blue-grey sits at the bottom and the lighter one at the top.
    return verticalGradient({ { 0, QColor::fromRgbF(0.43f, 0.51f, 0.63f) },
        { 1, QColor::fromRgbF(0.7f, 0.73f, 0.8f) } });
}

QBrush BaseChart::stocksThemeFill()
{
    return QBrush(Qt::black);
}

QBrush BaseChart::plainWhiteThemFill()
{
    return QBrush(Qt::white);
}

QString BaseChart::trimLabel(const QString &text, int length)
{
    // Counted in characters as a reader sees them, so that a character
    // outside the basic plane is never cut in two.
    const QList<uint> characters = text.toUcs4();
    // A negative length, or a text that already fits, is returned unchanged.
    if (length < 0 || characters.size() <= length)
        return text;
    // Lengths 0 to 2 leave no room for the dots, so the text is just cut: length 2 on "Revenue"
    // gives "Re".
    if (length <= 2)
        return QString::fromUcs4(
            reinterpret_cast<const char32_t *>(characters.constData()), length);
    // Any other length keeps length - 2 characters and adds "..": length 5 on "Revenue" gives
    // "Rev..", five characters in all.
    return QString::fromUcs4(
               reinterpret_cast<const char32_t *>(characters.constData()), length - 2)
        + QStringLiteral("..");
}

// --- layout defaults ---------------------------------------------------------

void BaseChart::setTitleDefaultsForGraph(ChartGraph *graph, const QRectF &)
{
    if (!graph)
        return;
    // The bounds are not used; only the chart's title text and the theme's title style are set.
    graph->setGraphTitle(m_plotData.title());
    graph->setTitleTextStyle(graphTitleStyle());
}

void BaseChart::setPaddingDefaultsForGraph(ChartGraph *graph, const QRectF &)
{
    if (!graph)
        return;
    graph->setPaddings(QMarginsF(0, 0, 0, 0));
    // No outer padding; the plot area frame gets 20 left, 20 top, 5 right and 30 bottom.
    graph->setPlotAreaFramePaddings(QMarginsF(20, 20, 5, 30));
}

// --- axes --------------------------------------------------------------------

int BaseChart::labelAngle(double radians)
{
    // fmod keeps the sign, so the angle is first brought into (-180, 180]: 45 radians is about
    // 2578.3 degrees, 58.3 after fmod, and comes back as -58.
    double degrees = std::fmod(qRadiansToDegrees(radians), 360.0);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    // Qt turns clockwise, the kinds counter-clockwise.
    return int(std::lround(-degrees));
}

double BaseChart::niceInterval(double length, int preferredTicks)
{
    length = std::fabs(length);
    // The length is taken as absolute; a NaN, infinite or zero length, or no preferred ticks,
    // gives 1.
    if (!std::isfinite(length) || length <= 0 || preferredTicks <= 0)
        return 1;
    const double raw = length / preferredTicks;
    // Splits the raw step into a power of ten and a fraction in [1, 10), then rounds the fraction
    // to 1, 2, 5 or 10: length 37 over 5 ticks gives a raw step of 7.4, which becomes 10; length
    // 0.8 over 4 ticks gives 0.2 = 2 x 0.1, which stays 0.2.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    return nice * magnitude;
}

void BaseChart::applyAutomaticLabels(
    QValueAxis *axis, const ChartRange &range, int preferredTicks, quint64 maxFractionDigits)
{
    applyAutomaticLabels(axis, niceInterval(range.length, preferredTicks), maxFractionDigits);
}

void BaseChart::applyAutomaticLabels(QValueAxis *axis, double interval, quint64 maxFractionDigits)
{
    if (!axis)
        return;
    // Counts the fraction digits the interval needs, up to 10: 0.25 is not whole at 0 or 1 digits
    // but is at 2 (25), so the labels use "%.2f"; the relative 1e-9 tolerance absorbs
    // floating-point noise.
    int digits = 0;
    while (digits < 10) {
        const double scaled = interval * std::pow(10.0, digits);
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled))
            break;
        ++digits;
    }
    // The count is then capped by the caller's limit, which may round the labels.
    digits = int(std::min<quint64>(quint64(digits), maxFractionDigits));
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0, so the ticks fall on whole multiples of the interval.
    axis->setTickAnchor(0);
    axis->setTickInterval(interval);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(digits));
}

void BaseChart::setCustomLabels(QCategoryAxis *axis, QList<QPair<QString, double>> labels)
{
    if (!axis)
        return;
    // The stable sort keeps labels with equal locations in their given order, so the first of them
    // is the one kept.
    std::stable_sort(labels.begin(), labels.end(),
        [](const auto &left, const auto &right) { return left.second < right.second; });
    QStringList used;
    bool first = true;
    double last = 0;
    for (const auto &[text, location] : labels) {
        // Non-finite locations are dropped, as is any label at or before the previous kept
        // location, so the appended locations rise strictly.
        if (!std::isfinite(location) || (!first && location <= last))
            continue;
        QString shown = ChartGraph::plainLabel(text);
        // Zero-width spaces are appended until the text is unique, so twins that look the same
        // become distinct texts.
        while (used.contains(shown))
            shown.append(QChar(0x200B));
        used.append(shown);
        if (first)
            axis->setStartValue(location - 1);
        axis->append(shown, location);
        first = false;
        last = location;
    }
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

void BaseChart::logDataLabelSelection(const Plot *plot, qsizetype index)
{
    // A null plot is logged with an empty identifier.
    qCInfo(lcCharts, "Data label for '%s' was selected at index %lld.",
        qUtf8Printable(plot ? plot->identifier() : QString()), static_cast<long long>(index));
}

QString BaseChart::wholeNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%1.0f", value);
    QString number = QString::fromLatin1(text);
    // A small negative value such as -0.3 prints as "-0", which is turned into "0".
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    return number;
}
