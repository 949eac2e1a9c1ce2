#pragma once

#include "views/navigation/OrietnationViewController.h"

#include <memory>

class PlotItem;

// The plain chart screen: shows one chart item filling its view, with the
// bottom toolbar hidden, and draws it again at the new size whenever the
// device turns between portrait and landscape. A chart that fails to draw
// shows the error and the screen stays.
//
// Owns its chart item; owned by the navigation stack it is pushed on (or by
// its maker until then). Main thread only.
class ChartHostViewController1 : public OrietnationViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ChartHostViewController1(QObject *parent = nullptr);
    ~ChartHostViewController1() override;

    PlotItem *plotItem() const { return m_plotItem.get(); }
    // Takes the item and draws it at once (loading the view if needed).
    void setPlotItem(std::unique_ptr<PlotItem> item);
    void renderChart();

    void orientationChanged() override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void hideToolbar();

    std::unique_ptr<PlotItem> m_plotItem;
    bool m_renderPending = false;
};
