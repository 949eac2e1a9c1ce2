#pragma once

#include "views/grids/GenericRowViewController.h"

// The explorer's rows: tiles of the node's image and name, all on one page;
// a reference has no disclosure, as there is nothing below it. Owned by its
// explorer level; main thread only.
class VisualStudioExplorerRowViewController : public GenericRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioExplorerRowViewController(
        QObject *gridViewController = nullptr);

    std::optional<qint64> pageSize() override { return -1; }
    bool hasDisclosure(quint64 row) const override;
    RowContent createRow(quint64 index, const QSizeF &cellSize) override;

private:
    bool isReference(quint64 row) const;
};
