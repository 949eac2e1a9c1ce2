#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTableView>

class RowViewContoller;

// The layout of a column grid: full-width rows of the presenter's row size
// (w, h) stacked under a header row that stays at the top while the rows
// scroll. The view itself is a QTableView: the header is its horizontal
// header (a GridHeaderView), the rows are fixed-height table rows and the
// columns keep the measured widths, so the visible rows are found without
// walking the page. The geometry below is in content coordinates, header
// row included (row i at y = (i + 1) h).
//
// Made by the column presenters' collectionViewLayout and owned by the grid
// screen's widgets; main thread only.
class GridFlowLayout : public QTableView
{
    Q_OBJECT
public:
    explicit GridFlowLayout(RowViewContoller *presenter, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Takes the row size and the column widths from the presenter again;
    // runs after every model reset.
    void prepareLayout();
    // The scroll position changes the pinned header: always true.
    bool shouldInvalidateLayoutForBoundsChange() const { return true; }
    // (w, (n + 1) h).
    QSizeF collectionViewContentSize() const;
    // (0, (i + 1) h, w, h).
    QRectF layoutAttributesForItemAtIndexPath(int row) const;
    // The header's frame at the current scroll position.
    QRectF layoutAttributesForSupplementaryViewOfKind() const;
    // The rows whose rectangles meet `rect`, in order.
    QList<int> layoutAttributesForElementsInRect(const QRectF &rect) const;

    // The header's y for a vertical content offset: the offset, kept between
    // 0 and n h (none below the first row, none past the last).
    static qreal pinnedHeaderY(qreal offset, qreal rowHeight, int rows);
    // Widths rounded so that the columns end where their exact widths do.
    static QList<int> sectionWidths(const QList<qreal> &widths);

    QSizeF rowSize() const { return m_rowSize; }

protected:
    // A press on a row's disclosure or tile button is the presenter's tap,
    // not a selection.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Return or Enter on the current row is a tap on its disclosure.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<RowViewContoller> m_presenter;
    QSizeF m_rowSize { 0, 30 };
};
