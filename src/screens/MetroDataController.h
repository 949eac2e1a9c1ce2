#pragma once

#include "screens/BaseMetroDataController.h"

// A menu whose tiles open their screen through the menu's segue; the home
// menu first points the application back at the logged-in bridge. Owned by
// its grid; main thread only.
class MetroDataController : public BaseMetroDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MetroDataController(QObject *parent = nullptr);

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
};
