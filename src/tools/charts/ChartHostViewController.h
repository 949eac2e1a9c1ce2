#pragma once

#include "platform/AlertCenter.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/navigation/BaseViewController.h"

#include <memory>

class FileInfo;
class PlotItem;
class QWidget;

// The full-screen chart screen: shows one chart item with the navigation
// bar hidden and a toolbar of its own (share, home, save, and send-to-cloud
// where the cloud is offered). Share mails the chart as "chart.png"; save
// and send-to-cloud go through the save dialog of the Documents folder or of
// the cloud and store the chart as a PNG image, or as PDF data when the name
// chosen ends in ".pdf"; "Open" on the saved alert previews the file. The
// chart is drawn again whenever the device turns, and torn down when the
// screen is popped.
//
// Owns its chart item; owned by the navigation stack it is pushed on (or by
// its maker until then). Main thread only.
class ChartHostViewController : public BaseViewController,
                                public FileBrowserProtocol,
                                public AlertViewDelegate
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ChartHostViewController(QObject *parent = nullptr);
    ~ChartHostViewController() override;

    PlotItem *plotItem() const { return m_plotItem.get(); }
    // Takes the item, makes this screen its host and draws it at once
    // (loading the view if needed).
    void setPlotItem(std::unique_ptr<PlotItem> item);
    void renderChart();

    quint64 lastClickedButton() const { return m_lastClickedButton; }
    QString lastSelectedFileName() const { return m_lastSelectedFileName; }
    // The toolbar button of that code, while shown.
    QWidget *viewForButton(quint32 code) const;

    void initProperties() override;
    void customViewWillAppear() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void orientationChanged() override;

    // Toolbar actions.
    Q_INVOKABLE void share(QObject *sender);
    Q_INVOKABLE void home(QObject *sender);
    Q_INVOKABLE void save(QObject *sender);
    Q_INVOKABLE void sendicloud(QObject *sender);

    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

    // The mail's placeholder recipient.
    static QString mailRecipient();

private:
    // The chart's first graph as PNG (or PDF) data; empty, with the user
    // told, when there is none.
    QByteArray chartData(bool pdf);
    void showNavigationBar(bool shown);

    std::unique_ptr<PlotItem> m_plotItem;
    std::unique_ptr<ToolBar> m_chartToolBar;
    quint64 m_lastClickedButton = 0;
    QString m_lastSelectedFileName;
    bool m_renderPending = false;
};
