#pragma once

#include "views/grids/GenericRowViewController.h"

// Tiles of a list picker or file browser: every row on one page. Owned by
// its grid screen; main thread only.
class ListSelectRowViewController : public GenericRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectRowViewController(QObject *gridViewController = nullptr);

    std::optional<qint64> pageSize() override;
};
