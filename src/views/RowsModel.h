#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>

class RowViewContoller;

// The item model of a grid: one item per active row of the screen's data
// controller (columns as the presenter lays them out), with the data the
// presenter answers. Holds no rows of its own; a reload is a model reset.
// Owned by its presenter; main thread only.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        // The view tag of the cell's or header section's part (2000
        // disclosure, 10000 disclosure header, 10001 image column, Order +
        // 100 or index + 100 for a column).
        TagRole = Qt::UserRole + 1,
        // The name of the image shown (tile image or image column).
        ImageNameRole,
        // The row's GMGridData (tile presenters).
        GridDataRole,
        // The colour a flash paints over the row; invalid when none.
        FlashColorRole,
        // The column's name (bridge columns) or header text (model columns).
        ColumnNameRole,
    };

    explicit RowsModel(RowViewContoller *presenter);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;

    // Shows the data controller's rows again.
    void reload();
    // The selection flash: a colour painted over a row until cleared.
    void setFlashColor(int row, const QColor &color);
    void clearFlashColor(int row);

private:
    QPointer<RowViewContoller> m_presenter;
    QHash<int, QColor> m_flash;
};
