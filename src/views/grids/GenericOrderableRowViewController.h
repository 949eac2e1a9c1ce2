#pragma once

#include "views/grids/GenericRowViewController.h"

// Tiles the user puts in order by dragging (the filter and sort lists): a
// drop moves the row object within the data controller's rows, then the grid
// reloads (when the data controller wants to hear of it) or redraws. Dragging
// is off while a search is active, since the dragged positions would address
// the search rows. Owned by its grid screen; main thread only.
class GenericOrderableRowViewController : public GenericRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GenericOrderableRowViewController(QObject *gridViewController = nullptr);

    bool respondsToMoveItem() const override { return true; }
    void WillMoveItemFromIndex(int from, int to) override;
    void DidMoveItemFromIndex(int from, int to) override;

protected:
    QAbstractItemView *makeListView(QWidget *parent) override;
};
