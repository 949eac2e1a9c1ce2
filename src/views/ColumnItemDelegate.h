#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStyledItemDelegate>

class RowViewContoller;

// Paints the cells of a column grid: the row's colour (alternating, or the
// selection), then a text cell in the theme's row font and colours, or a 30
// x 30 image (disclosure, row image, image columns). A tap on the disclosure
// cell goes to the presenter. Reads the theme once, when made. Owned by its
// presenter; main thread only.
class ColumnItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ColumnItemDelegate(RowViewContoller *presenter);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QPointer<RowViewContoller> m_presenter;
    QFont m_font;
    QColor m_foreground;
    QColor m_background;
};
