#pragma once

#include "screens/TableDataController.h"

class ListSelectScreen;

// The list picker's data controller ("SCREEN_LIST_SELECT"): one tile per
// caption the picker holds, all with the picker's image; choosing a row hands
// the tile and its index to the picker's handler. Owned by the picker; main
// thread only.
class ListSelectDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectDataController(QObject *parent = nullptr);

    // The picker that owns this controller, or null.
    ListSelectScreen *listSelectViewController() const;

    Q_INVOKABLE void loadData(Parent *node) override;
    // Calls the handler with the row and its index; nothing without one.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // Keeps the tiles whose caption contains the text.
    Q_INVOKABLE void searchData(const QString &text) override;
};
