#pragma once

#include "views/grids/TileListView.h"

#include <QPointer>

class RowViewContoller;

// The tile list of a reorderable grid: an internal-move drag whose drop is
// handed to the presenter (before and after the move) instead of Qt's own
// row moving. Owned by the grid screen's widgets; main thread only.
class OrderableTileView : public TileListView
{
    Q_OBJECT
public:
    OrderableTileView(RowViewContoller *presenter, QWidget *parent = nullptr);

    // What a drop of row `from` onto row `to` does; public so that the grid
    // (and tests) can move a row without a drag.
    void moveItem(int from, int to);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<RowViewContoller> m_presenter;
    int m_dragRow = -1;
};
