#pragma once

#include "screens/GMGridData.h"
#include "views/grids/RowViewContoller.h"

#include <QHash>

// Tiles (or one-per-line list rows on a phone): an image, a caption and a
// disclosure per row, with delete and edit buttons while the rows are in
// edit mode. Laid out by a wrapping QListView of uniform tiles; painted by a
// TileItemDelegate. Owned by its grid screen; main thread only.
class GenericRowViewController : public RowViewContoller
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GenericRowViewController(QObject *gridViewController = nullptr);

    // The grid screen; the same object as gridViewController().
    QObject *mainGridViewController() const { return gridViewController(); }

    RowContent createRow(quint64 index, const QSizeF &cellSize) override;
    std::optional<QSizeF> getRowSize() override;
    std::optional<QColor> rowbackColor(quint64 index) override;
    // The "tiles" preference; -1 (all rows) when it is below 1.
    std::optional<qint64> pageSize() override;
    QAbstractItemView *collectionViewLayout(QWidget *parent) override;
    QVariant cellData(quint64 row, int column, int role) override;
    void tapOnPart(quint64 row, int tag) override;

    // Tiles per row on a tablet: the data controller's choice, else as many
    // as fit.
    int ipadcolumns();
    int dynamicColumns();
    // The edit and delete buttons of a row in edit mode, added to `content`.
    void addTilesButtons(const QSizeF &cellSize, RowContent &content, quint64 index);

    // The edit and delete buttons (guarded): select the row, then edit or
    // delete it through the data controller.
    void tapOnTilesButton(quint64 index, int tag);

    // The row's payload, fetched once per reload.
    GMGridData gridData(quint64 index);
    // The image of a tile: the data controller's own image for the row, else
    // the themed image it names, else the themed image of the payload. A
    // themed image's name goes to `themedName`.
    QImage tileImage(quint64 index, const GMGridData &data, QString *themedName = nullptr);
    // A themed image as a selected tile shows it: its silhouette in the
    // caption's colour, which the theme keeps apart from the highlight (the
    // image colour that tints it may not be).
    QImage highlightedImage(const QString &name);

protected:
    void prepareReload() override;
    // The list view the tile presenters use; the orderable one overrides it.
    virtual QAbstractItemView *makeListView(QWidget *parent);

private:
    QHash<quint64, GMGridData> m_gridData;
    QHash<QString, QImage> m_highlightedImages;
};
