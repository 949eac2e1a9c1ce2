#pragma once

#include "screens/ListSelectDataController.h"

// The list picker with an image per row ("List Image Selector"): the tile of
// caption i shows image i, none when the picker has fewer images. Owned by
// the picker; main thread only.
class ListImageSelectDataController : public ListSelectDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListImageSelectDataController(QObject *parent = nullptr);

    Q_INVOKABLE void loadData(Parent *node) override;
};
