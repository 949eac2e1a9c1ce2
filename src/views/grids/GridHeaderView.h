#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QPointer>

class RowViewContoller;

// The header row of a column grid: one header label per model column (the
// section's text in the theme's header font and colours, a bottom border),
// on the toolbar colour, and taps on a section passed to the presenter.
// Reads the theme once, when made. Owned by its GridFlowLayout; main thread
// only.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeaderView(RowViewContoller *presenter, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QPointer<RowViewContoller> m_presenter;
    QColor m_barColor;
    QColor m_background;
    QColor m_foreground;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    QFont m_font;
};
