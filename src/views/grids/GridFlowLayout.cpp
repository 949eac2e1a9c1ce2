/*
 * Turns a QTableView into a row grid: fixed-height rows, a GridHeaderView as the horizontal
 * header, one-row selection, no editing and scrolling by pixel. prepareLayout reads the
 * presenter's row size and each column's SizeHintRole width and applies them to both headers.
 * setModel runs it at once and again on every modelReset. The layout methods work out geometry
 * from m_rowSize alone, with slot 0 taken by the header. Mouse and key events go to
 * RowItemDelegate first and reach QTableView only when it does not handle them.
 */
#include "views/grids/GridFlowLayout.h"

#include "core/Theme.h"
#include "views/grids/GridHeaderView.h"
#include "views/grids/RowItemDelegate.h"
#include "views/grids/RowViewContoller.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

GridFlowLayout::GridFlowLayout(RowViewContoller *presenter, QWidget *parent)
    : QTableView(parent)
    , m_presenter(presenter)
{
    setHorizontalHeader(new GridHeaderView(presenter, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // 30 matches the default height in m_rowSize until prepareLayout sets the presenter's height.
    verticalHeader()->setDefaultSectionSize(30);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, Theme::current()->BackColor());
    setPalette(colours);
}

// Each edge is rounded from the running total, not each width on its own. Example: 10.4, 10.4 and
// 10.4 end at 10.4, 20.8 and 31.2, so the edges are 10, 21 and 31 and the sections are 10, 11 and
// 10. Rounding each width alone would give a total of 30, not 31. Negative widths count as 0.
QList<int> GridFlowLayout::sectionWidths(const QList<qreal> &widths)
{
    QList<int> sections;
    sections.reserve(widths.size());
    qreal end = 0;
    int previous = 0;
    for (qreal width : widths) {
        end += qMax<qreal>(0, width);
        const int edge = int(std::lround(end));
        sections.append(edge - previous);
        previous = edge;
    }
    return sections;
}

void GridFlowLayout::prepareLayout()
{
    if (!m_presenter || !model())
        return;
    // A presenter with no row size gives the (0, 30) fallback. The height is rounded and kept at
    // least 1, which matches the vertical header's minimum section size.
    m_rowSize = m_presenter->getRowSize().value_or(QSizeF(0, 30));
    const int height = qMax(1, int(std::lround(m_rowSize.height())));
    verticalHeader()->setDefaultSectionSize(height);
    // The header is one row high, as the content geometry assumes with row i at (i + 1) h.
    horizontalHeader()->setFixedHeight(height);
    QList<qreal> widths;
    const int columns = model()->columnCount();
    for (int c = 0; c < columns; ++c)
        widths.append(model()->headerData(c, Qt::Horizontal, Qt::SizeHintRole).toSizeF().width());
    const QList<int> sections = sectionWidths(widths);
    for (int c = 0; c < columns; ++c)
        horizontalHeader()->resizeSection(c, sections.at(c));
}

void GridFlowLayout::setModel(QAbstractItemModel *model)
{
    // Without this, a reset of the old model would still run prepareLayout on this view.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        // Only a reset measures again; inserted or removed rows keep the current sizes.
        connect(model, &QAbstractItemModel::modelReset, this, &GridFlowLayout::prepareLayout);
        prepareLayout();
    }
}

QSizeF GridFlowLayout::collectionViewContentSize() const
{
    const int rows = model() ? model()->rowCount() : 0;
    // One extra slot for the header row. Example: 4 rows at h = 30 give a height of 150.
    return QSizeF(m_rowSize.width(), float(rows + 1) * float(m_rowSize.height()));
}

QRectF GridFlowLayout::layoutAttributesForItemAtIndexPath(int row) const
{
    const float h = float(m_rowSize.height());
    return QRectF(0, float(row + 1) * h, m_rowSize.width(), h);
}

qreal GridFlowLayout::pinnedHeaderY(qreal offset, qreal rowHeight, int rows)
{
    // No rows means nothing to pin below, so the header sits at 0. Example: rows = 4 and h = 30
    // give a range of 0 to 120; an offset of 50 gives 50, 200 gives 120 and -10 gives 0.
    if (rows <= 0)
        return 0;
    // Between the top of the first row less h and the bottom of the last
    // row less h.
    return qBound(qreal(0), offset, qreal(rows) * rowHeight);
}

QRectF GridFlowLayout::layoutAttributesForSupplementaryViewOfKind() const
{
    const int rows = model() ? model()->rowCount() : 0;
    // The scroll mode is per pixel, so the scroll bar value is already a content offset in pixels.
    const qreal y = pinnedHeaderY(verticalScrollBar()->value(), m_rowSize.height(), rows);
    return QRectF(0, y, m_rowSize.width(), m_rowSize.height());
}

QList<int> GridFlowLayout::layoutAttributesForElementsInRect(const QRectF &rect) const
{
    QList<int> rows;
    const int count = model() ? model()->rowCount() : 0;
    const qreal h = m_rowSize.height();
    if (count == 0 || h <= 0 || rect.isEmpty())
        return rows;
    // Rows are of one height: the first and last that meet the rectangle
    // follow from its edges.
    const int first = qMax(0, int(std::floor(rect.top() / h)) - 1);
    // Example: h = 30 and a rectangle from y 95 to 200 give first = floor(95/30) - 1 = 2 and last
    // = ceil(200/30) = 6. Row 6 spans y 210 to 240 and fails the test below, so rows 2 to 5 come
    // back.
    const int last = qMin(count - 1, int(std::ceil(rect.bottom() / h)));
    for (int row = first; row <= last; ++row) {
        if (layoutAttributesForItemAtIndexPath(row).intersects(rect))
            rows.append(row);
    }
    return rows;
}

void GridFlowLayout::mousePressEvent(QMouseEvent *event)
{
    // Handled taps never reach QTableView, so they neither select the row nor start a drag.
    if (!RowItemDelegate::handlePartTap(this, event))
        QTableView::mousePressEvent(event);
}

void GridFlowLayout::mouseReleaseEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QTableView::mouseReleaseEvent(event);
}

void GridFlowLayout::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QTableView::mouseDoubleClickEvent(event);
}

void GridFlowLayout::keyPressEvent(QKeyEvent *event)
{
    // A key the delegate does not take keeps QTableView's normal movement.
    if (!RowItemDelegate::handleKey(this, event))
        QTableView::keyPressEvent(event);
}
