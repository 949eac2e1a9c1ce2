#pragma once

#include "views/grids/GenericRowViewController.h"

// A row showing one sort key: "<column> Ascending" or "<column> Descending".
// Owned by its grid screen; main thread only.
class SortRowViewController : public GenericRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortRowViewController(QObject *gridViewController = nullptr);

    RowContent createRow(quint64 index, const QSizeF &cellSize) override;
    std::optional<QSizeF> getRowSize() override;
    std::optional<QColor> rowbackColor(quint64 index) override;
};
