#pragma once

#include "tools/charts/Plot.h"

#include <QBrush>
#include <QPieSeries>
#include <QPointF>
#include <QPointer>

#include <optional>

class QGraphicsEllipseItem;
class QGraphicsTextItem;
class QPieSlice;

// A pie on Qt Charts: one slice per record, sized by the record's
// slice-width number; its fill, radial offset, data label and legend title
// come from the data source. The pie has a radius in points, a centre
// anchored at a fraction of the plot area (x from the left, y from the
// bottom), a start angle (radians, counter-clockwise from the right) and a
// direction in which the slices follow each other; an optional fill lies
// over the whole pie. A tapped slice goes to the delegate with its index;
// so does a tapped data label, to a delegate that takes those. Records with
// no positive size make no visible slice.
//
// Owned by its graph; main thread only.
class PiePlot : public Plot
{
    Q_OBJECT
    Q_PROPERTY(double startAngle READ startAngle WRITE setStartAngle)
public:
    enum class Direction { Clockwise, CounterClockwise };

    explicit PiePlot(QObject *parent = nullptr);
    ~PiePlot() override;

    double pieRadius() const { return m_pieRadius; }
    void setPieRadius(double radius);
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double radians);
    Direction sliceDirection() const { return m_direction; }
    void setSliceDirection(Direction direction);
    QPointF centerAnchor() const { return m_centerAnchor; }
    void setCenterAnchor(const QPointF &anchor);
    std::optional<QBrush> overlayFill() const { return m_overlayFill; }
    void setOverlayFill(const std::optional<QBrush> &fill);
    bool labelRotationRelativeToRadius() const { return m_labelsAlongRadius; }
    void setLabelRotationRelativeToRadius(bool relative);

    QPieSeries *pieSeries() const { return m_series; }
    // Slice `index`, null when the record made none.
    QPieSlice *slice(qsizetype index) const;
    // The pie's centre and radius as drawn, in the graph's coordinates.
    QPointF drawnCenter() const;
    double drawnRadius() const;
    // A point on slice `index`'s middle line, well inside it and past its
    // data label, in the graph's coordinates (for taps); null point when
    // there is no such slice.
    QPointF sliceMidPoint(qsizetype index) const;
    qsizetype dataLabelIndexAt(const QPointF &graphPoint) const override;

    QList<QAbstractSeries *> series() const override;

protected:
    void attachToGraph(ChartGraph *graph) override;
    void loadRecords(qsizetype count) override;
    void graphGeometryChanged() override;
    void hiddenChanged() override;

private:
    void applyAngles();
    void applyLabelPlacement();
    // The text Qt Charts shows slice `index`'s data label with; null while
    // the slice shows none.
    QGraphicsTextItem *shownLabel(qsizetype index) const;

    QPointer<QPieSeries> m_series;
    QGraphicsEllipseItem *m_overlay = nullptr;
    QList<QPieSlice *> m_slices; // one per record, null where none is drawn
    QList<double> m_offsets; // radial offset of each record, in points
    double m_pieRadius = 100;
    double m_startAngle = 1.5707963267948966;
    Direction m_direction = Direction::Clockwise;
    QPointF m_centerAnchor { 0.5, 0.5 };
    std::optional<QBrush> m_overlayFill;
    bool m_labelsAlongRadius = false;
};
