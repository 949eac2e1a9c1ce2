#include "tools/charts/ChartHostViewController1.h"

#include "tools/charts/GraphTheme.h"
#include "tools/charts/PlotItem.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/NavigationController.h"

ChartHostViewController1::ChartHostViewController1(QObject *parent)
    : OrietnationViewController(parent)
{
}

ChartHostViewController1::~ChartHostViewController1()
{
    // The item's hosting view lives in this screen's view: it goes first.
    m_plotItem.reset();
}

void ChartHostViewController1::setPlotItem(std::unique_ptr<PlotItem> item)
{
    m_plotItem = std::move(item);
    renderChart();
}

void ChartHostViewController1::renderChart()
{
    m_renderPending = false;
    if (!m_plotItem)
        return;
    guarded([&] {
        m_plotItem->renderInView(view(), GraphTheme::themeNamed(GraphTheme::SlateTheme), true);
    });
}

void ChartHostViewController1::orientationChanged()
{
    OrietnationViewController::orientationChanged();
    // The window has its new shape but the views inside have not followed
    // yet: the chart is drawn once they have.
    if (m_renderPending)
        return;
    m_renderPending = true;
    QMetaObject::invokeMethod(
        this, [this] { renderChart(); }, Qt::QueuedConnection);
}

void ChartHostViewController1::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    hideToolbar();
}

void ChartHostViewController1::viewWillAppear(bool animated)
{
    OrietnationViewController::viewWillAppear(animated);
    // A host whose view loaded before it was pushed hides the bar now.
    hideToolbar();
}

void ChartHostViewController1::hideToolbar()
{
    if (NavigationController *navigation = navigationController())
        navigation->setToolbarHidden(true, false);
}
