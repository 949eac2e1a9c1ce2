#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class RowViewContoller;
struct RowPart;

// Paints a tile presenter's rows from the parts its createRow() answers and
// sends taps on the tagged parts (disclosure, edit, delete) back to it. Keeps
// no state per row. Owned by its presenter; main thread only.
class TileItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TileItemDelegate(RowViewContoller *presenter);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The tag of the tappable part under `position` (cell coordinates) of
    // that row, or 0.
    int tappablePartAt(const QModelIndex &index, const QSizeF &cellSize,
                       const QPointF &position) const;

    // Draws one part (also used by the column grid for its cells).
    static void paintPart(QPainter *painter, const RowPart &part, const QPointF &origin);
    // The colour of a row: a flash, the selection, else its own.
    static QColor rowColor(const RowViewContoller *presenter, const QModelIndex &index,
                           const QColor &own);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QPointer<RowViewContoller> m_presenter;
};
