#pragma once

#include "screens/TableDataController.h"

// The data controller of menu screens: one tile per child screen of the
// definition, searched by caption. Owned by its grid; main thread only.
class BaseMetroDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BaseMetroDataController(QObject *parent = nullptr);

    Q_INVOKABLE void loadData(Parent *node) override;
    Q_INVOKABLE void searchData(const QString &text) override;
};
