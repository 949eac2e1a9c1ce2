#pragma once

#include "tools/charts/PlotDataSource.h"

#include <QAbstractSeries>
#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <QPointer>

class ChartGraph;

// The data labels of one plot, drawn over it in one pass: each label is
// pinned to a point of the plot space (a bar's tip, a point), lifted by the
// plot's label offset and turned by its label rotation, on its background
// fill. Texts are drawn as plain text.
//
// Owned by the graph (as a child item); the plot that made it keeps it up
// to date. Main thread only.
class DataLabelItem : public QGraphicsObject
{
    Q_OBJECT
public:
    struct Label
    {
        QPointF anchor;
        PlotDataSource::DataLabel label;
    };

    // Positions go through `reference`, a series on the graph's axes.
    DataLabelItem(ChartGraph *graph, QAbstractSeries *reference);
    ~DataLabelItem() override;

    QList<Label> labels() const { return m_labels; }
    void setLabels(const QList<Label> &labels);
    // Offset in points away from the anchor (up), rotation in radians
    // counter-clockwise.
    void setPlacement(double offset, double rotation);
    // Where label `index` is drawn, in the graph's coordinates.
    QRectF labelRect(qsizetype index) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

private:
    QTransform placement(const Label &label) const;
    static QRectF textBox(const Label &label);

    QPointer<ChartGraph> m_graph;
    QPointer<QAbstractSeries> m_reference;
    QList<Label> m_labels;
    double m_offset = 0;
    double m_rotation = 0;
};
