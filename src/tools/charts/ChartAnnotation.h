#pragma once

#include "tools/charts/ChartTextStyle.h"

#include <QGraphicsObject>
#include <QPointF>
#include <QString>

class ChartGraph;

// A plot-space annotation: a text layer pinned to a point of the plot space
// and moved from it by a displacement (up and right, in points), so that it
// follows the point when the plot area changes. The text is drawn as plain
// text, centred on its position.
//
// Owned by the graph it is added to; main thread only.
class ChartAnnotation : public QGraphicsObject
{
    Q_OBJECT
public:
    ChartAnnotation(const QString &text, const ChartTextStyle &style,
        const QPointF &anchorPlotPoint, const QPointF &displacement);
    ~ChartAnnotation() override;

    QString text() const { return m_text; }
    ChartTextStyle textStyle() const { return m_style; }
    QPointF anchorPlotPoint() const { return m_anchor; }
    QPointF displacement() const { return m_displacement; }

    // Puts the text where the anchor now lies in the graph.
    void reposition(ChartGraph *graph);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

private:
    QString m_text;
    ChartTextStyle m_style;
    QPointF m_anchor;
    QPointF m_displacement;
    QRectF m_textRect;
};
