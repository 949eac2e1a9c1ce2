/*
 * Holds a fixed table of five named chart themes, built on first use. Each theme has a graph fill,
 * text, line and grid colours and a palette, and some also have a plot-area fill. themeNamed and
 * themeNames read that table; returned pointers point into a static list that is never changed
 * afterwards. nullTheme returns a separate marker that applyToGraph ignores, while any other theme
 * hands itself to the graph through takeTheme. defaultFill cycles through the theme's palette by
 * index.
 */
#include "tools/charts/GraphTheme.h"

#include "tools/charts/ChartGraph.h"

#include <QLinearGradient>

const QString GraphTheme::DarkGradientTheme = QStringLiteral("Dark Gradients");
const QString GraphTheme::PlainBlackTheme = QStringLiteral("Plain Black");
const QString GraphTheme::PlainWhiteTheme = QStringLiteral("Plain White");
const QString GraphTheme::SlateTheme = QStringLiteral("Slate");
const QString GraphTheme::StocksTheme = QStringLiteral("Stocks");

namespace {

// A vertical gradient over whatever it fills, from `bottom` to `top`.
QBrush verticalGradient(const QList<QPair<double, QColor>> &stops)
{
    // From (0,1) to (0,0) in object-bounding mode, so position 0 is the bottom edge and 1 the top
    // of whatever shape is filled, at any size.
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (const auto &[position, colour] : stops)
        gradient.setColorAt(position, colour);
    return QBrush(gradient);
}

QColor grey(double level)
{
    // An opaque grey with all three channels at level: 0 is black, 1 is white.
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// Plain White and Slate use BrightPalette; Dark Gradients, Plain Black and Stocks use DarkPalette.
const QList<QColor> BrightPalette { QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
    QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e),
    QColor(0x38, 0xad, 0x6b), QColor(0xd8, 0x3b, 0x6a) };
const QList<QColor> DarkPalette { QColor(0x38, 0xad, 0x6b), QColor(0x3c, 0x84, 0xa7),
    QColor(0xeb, 0x88, 0x17), QColor(0x7b, 0x7f, 0x8c), QColor(0xbf, 0x59, 0x3e),
    QColor(0xd8, 0x3b, 0x6a), QColor(0x20, 0x9f, 0xdf) };

} // namespace

const QList<GraphTheme> &GraphTheme::table()
{
    // Initialised by the lambda once, on the first call; later calls return the same list.
    static const QList<GraphTheme> themes = [] {
        QList<GraphTheme> list;
        GraphTheme dark;
        dark.m_name = DarkGradientTheme;
        // Darkest at both edges and lightest at the middle, where the level is 0.3.
        dark.m_graphFill = verticalGradient({ { 0, grey(0.1) }, { 0.3, grey(0.2) },
            { 0.5, grey(0.3) }, { 0.6, grey(0.2) }, { 1, grey(0.1) } });
        dark.m_plotAreaFill = verticalGradient({ { 0, grey(0.1) }, { 1, grey(0.25) } });
        dark.m_textColor = Qt::white;
        dark.m_lineColor = grey(0.8);
        dark.m_gridColor = grey(0.45);
        dark.m_palette = DarkPalette;
        list.append(dark);

        GraphTheme black;
        black.m_name = PlainBlackTheme;
        // Plain Black and Plain White set no plot-area fill of their own.
        black.m_graphFill = Qt::black;
        black.m_textColor = Qt::white;
        black.m_lineColor = Qt::white;
        black.m_gridColor = grey(0.4);
        black.m_palette = DarkPalette;
        list.append(black);

        GraphTheme white;
        white.m_name = PlainWhiteTheme;
        white.m_graphFill = Qt::white;
        white.m_textColor = Qt::black;
        white.m_lineColor = Qt::black;
        white.m_gridColor = grey(0.8);
        white.m_palette = BrightPalette;
        list.append(white);

        GraphTheme slate;
        slate.m_name = SlateTheme;
        slate.m_graphFill = verticalGradient({ { 0, QColor::fromRgbF(0.43f, 0.51f, 0.63f) },
            { 1, QColor::fromRgbF(0.7f, 0.73f, 0.8f) } });
        slate.m_plotAreaFill = verticalGradient({ { 0, QColor::fromRgbF(0.65f, 0.68f, 0.75f) },
            { 1, QColor::fromRgbF(0.86f, 0.88f, 0.92f) } });
        slate.m_textColor = grey(0.1);
        slate.m_lineColor = grey(0.2);
        slate.m_gridColor = QColor::fromRgbF(0.4f, 0.45f, 0.55f);
        slate.m_palette = BrightPalette;
        list.append(slate);

        GraphTheme stocks;
        stocks.m_name = StocksTheme;
        stocks.m_graphFill = Qt::black;
        stocks.m_plotAreaFill = verticalGradient({ { 0, QColor::fromRgbF(0.0f, 0.0f, 0.1f) },
            { 1, QColor::fromRgbF(0.0f, 0.1f, 0.35f) } });
        stocks.m_textColor = Qt::white;
        stocks.m_lineColor = Qt::white;
        stocks.m_gridColor = QColor::fromRgbF(0.3f, 0.35f, 0.5f);
        stocks.m_palette = DarkPalette;
        list.append(stocks);
        return list;
    }();
    return themes;
}

const GraphTheme *GraphTheme::themeNamed(const QString &name)
{
    for (const GraphTheme &theme : table()) {
        // Exact, case-sensitive match; an unknown name gives nullptr, which callers have to check.
        if (theme.m_name == name)
            return &theme;
    }
    return nullptr;
}

QStringList GraphTheme::themeNames()
{
    QStringList names;
    for (const GraphTheme &theme : table())
        names.append(theme.m_name);
    return names;
}

const GraphTheme *GraphTheme::nullTheme()
{
    // Only m_isNull is set; the marker is not in the table, so themeNames never lists it and
    // themeNamed never returns it.
    static const GraphTheme marker = [] {
        GraphTheme theme;
        theme.m_isNull = true;
        return theme;
    }();
    return &marker;
}

QBrush GraphTheme::defaultFill(qsizetype index) const
{
    // An empty palette gives plain grey for every index.
    if (m_palette.isEmpty())
        return QBrush(Qt::gray);
    // Wraps around the palette: with seven colours, index 9 gets the third colour, index 2.
    return QBrush(m_palette.at(index % m_palette.size()));
}

void GraphTheme::applyToGraph(ChartGraph *graph) const
{
    // The null marker and a null graph are both ignored, so applying nullTheme leaves the graph's
    // look as it was.
    if (m_isNull || !graph)
        return;
    graph->takeTheme(this);
}
