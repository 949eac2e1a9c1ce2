#pragma once

#include "screens/TableDataController.h"

class ListSelectScreen;

// The data controller of the Visual Studio list pickers: the projects and
// the cached assemblies to reference, the build configurations and the
// error list. Each list loads from the bridge with its own method; a chosen
// row goes to the picker's handler, and every row shows the picker's image.
//
// Owned by its picker; main thread only.
class AddReferenceDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AddReferenceDataController(QObject *parent = nullptr);

    // The picker that owns this controller, or null.
    ListSelectScreen *listSelectViewController() const;

    // The handler with the row and its index; nothing without one.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The parameters the picker was given.
    Q_INVOKABLE QVariantList getReferenceParameters();
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
};
