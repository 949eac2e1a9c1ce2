#pragma once

#include "screens/GMGridData.h"

#include <QRectF>
#include <QtGlobal>

#include <optional>

class BaseDataController;
class ScreenData;

// What a row presenter asks of the grid screen that owns it. The grid view
// controller implements it next to GridScreen (several members have the same
// signature there, so one override serves both). A presenter finds it by
// casting its `gridViewController`, so the implementer is a QObject that also
// derives from this interface. Main thread only.
class GridViewControllerProtocol
{
public:
    virtual ~GridViewControllerProtocol() = default;

    // The definition shown (its `disclosure` flag decides the disclosure part).
    virtual ScreenData *screen() const = 0;
    virtual BaseDataController *dataController() const = 0;
    // The payload of row `index` of the active rows (the data controller's).
    virtual std::optional<GMGridData> getGMGridData(qint64 index) = 0;
    // The grid's frame in the screen; presenters use its width W.
    virtual QRectF gridviewContentSize() = 0;
    virtual qint64 selectedRow() const = 0;
    virtual void setSelectedRow(qint64 row) = 0;
    // Selects the row as a tap would (highlight, tell the data controller).
    virtual void selectRow(qint64 index) = 0;
    // Opens the child screen of the row (passed on to the data controller).
    virtual void tapOnDisclosure(qint64 index) = 0;
    // Redraw only; load again.
    virtual void refreshGrid() = 0;
    virtual void refreshView() = 0;
};
