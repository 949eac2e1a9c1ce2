#pragma once

#include "views/grids/ColumnsRowViewController.h"

// The column grid of list pickers, the remote file browser and the object
// browsers: every row on one page. Owned by its grid screen; main thread only.
class ListSelectColumnsRowViewController : public ColumnsRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectColumnsRowViewController(QObject *gridViewController = nullptr);

    std::optional<qint64> pageSize() override;
};
