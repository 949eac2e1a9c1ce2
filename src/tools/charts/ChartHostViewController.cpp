/*
 * Drives the full-screen chart screen. setPlotItem hands over the chart item and draws it into
 * this screen's view in the Slate theme, and each turn of the device queues one redraw.
 * initProperties builds the screen's own toolbar, whose buttons call share, home, save and
 * sendicloud. Share, save and sendicloud record themselves in m_lastClickedButton, which
 * fileBrowseCompleted later reads to pick the name form and whether the file goes to the cloud.
 * chartData turns the item's first graph into PNG or PDF bytes, and the saved file's name is kept
 * for the alert's Open button to preview.
 */
#include "tools/charts/ChartHostViewController.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "core/ViewTag.h"
#include "screens/BitManager.h"
#include "screens/ButtonCode.h"
#include "screens/FileInfo.h"
#include "screens/TableDataController.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/PlotItem.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ToolBar.h"
#include "views/viewers/TrelkPreviewController.h"
#include "views/widgets/ImageButton.h"

#include <QBuffer>
#include <QWidgetAction>

ChartHostViewController::ChartHostViewController(QObject *parent)
    : BaseViewController(parent)
{
}

ChartHostViewController::~ChartHostViewController()
{
    m_chartToolBar.reset();
    m_plotItem.reset();
}

void ChartHostViewController::setPlotItem(std::unique_ptr<PlotItem> item)
{
    m_plotItem = std::move(item);
    // The host is set only when an item was given; a null item still drops the old one, and
    // renderChart then returns at once.
    if (m_plotItem)
        m_plotItem->setHostViewController(this);
    renderChart();
}

void ChartHostViewController::renderChart()
{
    // Cleared first, so a turn arriving after this drawing can queue another one.
    m_renderPending = false;
    if (!m_plotItem)
        return;
    guarded([&] {
        m_plotItem->renderInView(view(), GraphTheme::themeNamed(GraphTheme::SlateTheme), true);
    });
}

void ChartHostViewController::orientationChanged()
{
    BaseViewController::orientationChanged();
    // Drawn once the views inside the window have taken its new shape.
    if (m_renderPending)
        return;
    // m_renderPending folds several turns that arrive before the queued call runs into a single
    // redraw; the queued call runs after the pending events, once the layout has followed.
    m_renderPending = true;
    QMetaObject::invokeMethod(
        this, [this] { renderChart(); }, Qt::QueuedConnection);
}

void ChartHostViewController::initProperties()
{
    // No data controller: the toolbar talks to this screen.
    m_chartToolBar = std::make_unique<ToolBar>(this);
    // Share, home and save are always offered; send-to-cloud is added only when the delegate
    // reports the cloud available.
    std::shared_ptr<BitManager> buttons
        = BitManager::createButtonVector({ BUTTON_SHARE, BUTTON_HOME, BUTTON_SAVE });
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (delegate && delegate->cloudAvailable())
        buttons->setBit(BUTTON_SENDICLOUD);
    m_chartToolBar->setButtonBits(buttons);
    // Falls back to Theme::current() when there is no delegate or it has no style.
    setCurrentStyle(
        delegate && delegate->currentStyle() ? delegate->currentStyle() : Theme::current());
}

void ChartHostViewController::customViewWillAppear()
{
    if (m_chartToolBar)
        m_chartToolBar->ShowToolBar(this);
    showNavigationBar(false);
}

void ChartHostViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Brings the navigation bar back as this screen leaves, undoing customViewWillAppear.
    showNavigationBar(true);
}

void ChartHostViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Only a pop tears the chart down; a screen merely covered by another keeps its item to show
    // again.
    if (disappearedOnPop() && m_plotItem) {
        m_plotItem->killGraph();
        m_plotItem.reset();
    }
}

void ChartHostViewController::showNavigationBar(bool shown)
{
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setVisible(shown);
}

QWidget *ChartHostViewController::viewForButton(quint32 code) const
{
    // Looks for the item tagged with the code. An ImageButton gives its inner button and a
    // QWidgetAction its widget, while an item of any other kind is passed over and the search goes
    // on.
    for (QAction *item : toolbarItems()) {
        if (ViewTag::tag(item) != int(code))
            continue;
        if (auto *button = qobject_cast<ImageButton *>(item))
            return button->button();
        if (auto *widgetItem = qobject_cast<QWidgetAction *>(item))
            return widgetItem->defaultWidget();
    }
    return nullptr;
}

QString ChartHostViewController::mailRecipient()
{
    return TableDataController::mailPlaceholderRecipient();
}

QByteArray ChartHostViewController::chartData(bool pdf)
{
    QByteArray data;
    if (m_plotItem) {
        if (pdf) {
            data = m_plotItem->pdfRepresentions(0);
        } else {
            const QImage image = m_plotItem->imageRepresentation(0);
            // The buffer writes into data; a null image or a failed open leaves it empty, so the
            // message below is shown.
            QBuffer buffer(&data);
            if (!image.isNull() && buffer.open(QIODevice::WriteOnly))
                image.save(&buffer, "PNG");
        }
    }
    if (data.isEmpty())
        MessageHelper::ShowMessage(LocalizedStrings::ChartNotDrawn(), false);
    return data;
}

void ChartHostViewController::share(QObject *)
{
    guarded([&] {
        m_lastClickedButton = BUTTON_SHARE;
        const QByteArray png = chartData(false);
        // A non-empty result means the item exists, so m_plotItem is only dereferenced with an
        // item present.
        if (png.isEmpty())
            return;
        MailHelper::sendEmailToWithFile(mailRecipient(), m_plotItem->title(), png,
            QStringLiteral("image/png"), QStringLiteral("chart.png"), this);
    });
}

void ChartHostViewController::home(QObject *)
{
    guarded([&] {
        if (NavigationController *navigation = navigationController())
            navigation->pop(true);
    });
}

void ChartHostViewController::save(QObject *)
{
    guarded([&] {
        m_lastClickedButton = BUTTON_SAVE;
        // With no item the title is empty and the suggested name is only the extension.
        const QString title = m_plotItem ? m_plotItem->title() : QString();
        showLocalFileBrowser(true, QStringLiteral("%1.png").arg(title), QStringLiteral("png"),
            QString(), LocalizedStrings::Save(), this);
    });
}

void ChartHostViewController::sendicloud(QObject *)
{
    guarded([&] {
        m_lastClickedButton = BUTTON_SENDICLOUD;
        const QString title = m_plotItem ? m_plotItem->title() : QString();
        showCloudFileBrowser(true, QStringLiteral("%1.png").arg(title), QStringLiteral("png"),
            QString(), LocalizedStrings::Save(), this);
    });
}

void ChartHostViewController::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *)
{
    guarded([&] {
        // A local save uses the file's full name, a cloud save its plain name. m_lastClickedButton
        // decides which, so save or sendicloud must have set it before the browser completes.
        const QString name = m_lastClickedButton == BUTTON_SAVE ? file.fullName() : file.name();
        // The chart goes as PDF data under a name that asks for it.
        const bool pdf = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        // For "report.PDF" the test holds and PDF bytes are stored; "report.png" gets PNG bytes.
        const QByteArray data = chartData(pdf);
        if (data.isEmpty())
            return;
        // Kept only when there is data, for the preview the alert can open later.
        m_lastSelectedFileName = name;
        saveFile(name, data, m_lastClickedButton == BUTTON_SENDICLOUD, true, this, nullptr);
    });
}

void ChartHostViewController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    guarded([&] {
        // Only button index 1 opens the preview; the alert's tag tells the preview whether the
        // file went to the cloud.
        if (buttonIndex != 1 || !alert)
            return;
        TrelkPreviewController::createPreviewController(
            m_lastSelectedFileName, alert->tag == CloudSaveTag, this);
    });
}
