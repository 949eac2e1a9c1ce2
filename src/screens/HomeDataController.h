#pragma once

#include "screens/MetroDataController.h"

// The home menu: one tile per server kind, in a fixed order. Owned by its
// grid; main thread only.
class HomeDataController : public MetroDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit HomeDataController(QObject *parent = nullptr);

    Q_INVOKABLE void loadData(Parent *node) override;
};
