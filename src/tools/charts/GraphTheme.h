#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class ChartGraph;

// A named look for a graph: its background and plot-area fills, the colour
// of its texts and lines, the fills of slices and bars that their data source
// leaves to the theme. The themes are a fixed table made once; a graph keeps
// the theme it was given last. Besides the named themes there is the
// explicit "no theme" marker, which applies nothing, so that a caller can
// tell "leave the graph as it is" apart from "no choice" (a null pointer).
//
// Class-level table; main thread only, like the graphs it styles.
class GraphTheme
{
public:
    static const QString DarkGradientTheme;
    static const QString PlainBlackTheme;
    static const QString PlainWhiteTheme;
    static const QString SlateTheme;
    static const QString StocksTheme;

    // The theme of that name, or null when there is none.
    static const GraphTheme *themeNamed(const QString &name);
    static QStringList themeNames();
    // The explicit "no theme" marker.
    static const GraphTheme *nullTheme();

    QString name() const { return m_name; }
    bool isNull() const { return m_isNull; }
    // Styles the graph and whatever it holds now; axes and plots added later
    // take the theme's colours from the graph. The null marker does nothing.
    void applyToGraph(ChartGraph *graph) const;

    QBrush graphFill() const { return m_graphFill; }
    QBrush plotAreaFill() const { return m_plotAreaFill; }
    QColor textColor() const { return m_textColor; }
    QColor lineColor() const { return m_lineColor; }
    QColor gridColor() const { return m_gridColor; }
    // The fill of record `index` when its data source gives none.
    QBrush defaultFill(qsizetype index) const;

private:
    GraphTheme() = default;
    static const QList<GraphTheme> &table();

    QString m_name;
    bool m_isNull = false;
    QBrush m_graphFill;
    QBrush m_plotAreaFill = Qt::NoBrush;
    QColor m_textColor;
    QColor m_lineColor;
    QColor m_gridColor;
    QList<QColor> m_palette;
};
