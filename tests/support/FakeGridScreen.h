/*
 * A GridScreen and BridgeCallerProtocol implementation with no widgets, for tests. It takes
 * ownership of the screen record, the parent node and the data controller, and registers itself
 * with the controller as its view controller. Each call the controller makes is stored in a public
 * field for tests to read back: counters, lists of arguments or the last value. Plain fields such
 * as refreshing, selected and rowsPerPage let a test set what the controller is told in return.
 */
#pragma once

#include "bridge/BridgeCallerProtocol.h"
#include "screens/BaseDataController.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <memory>

// A headless stand-in for the grid view controller: owns its definition, its
// node and its data controller as the real one does, and records what the
// data controller asks of it.
class FakeGridScreen : public QObject, public GridScreen, public BridgeCallerProtocol
{
public:
    FakeGridScreen(
        ScreenData *record, BaseDataController *controller, std::unique_ptr<Parent> node = nullptr)
        : m_record(record)
        , m_node(std::move(node))
        , m_controller(controller)
    {
        // A null controller is allowed; the object then only holds the record and node.
        if (m_controller)
            m_controller->setViewController(this);
    }

    BaseDataController *controller() const { return m_controller.get(); }

    ScreenData *screen() const override { return m_record.get(); }
    Parent *parentNode() const override { return m_node.get(); }
    bool refresh() const override { return refreshing; }
    qint64 selectedRow() const override { return selected; }
    void setSelectedRow(qint64 row) override { selected = row; }
    // Builds a child node linked to this screen's own node and record, so the child can walk back
    // up the chain.
    std::unique_ptr<Parent> createParent() override
    {
        auto node = std::make_unique<Parent>();
        node->setParentNode(m_node.get());
        node->setScreen(m_record.get());
        // Row data is attached only when a row is selected (selected defaults to -1) and a
        // controller exists to supply it.
        if (selected != -1 && m_controller)
            node->setData(m_controller->getRowData(selected));
        node->setDataController(m_controller.get());
        return node;
    }
    QObject *rowViewContoller() const override { return presenter; }
    qint64 pageSize() const override { return rowsPerPage; }
    void afterLoad() override { ++afterLoads; }
    void refreshGrid() override { ++gridRefreshes; }
    void refreshView() override { ++reloads; }
    void displayPageNumber() override { }
    void showHud() override { }
    void hideHud() override { }
    // For example, segue "open" while the record's childscreen is "S2" is stored as "open>S2".
    void performSegue(const QString &segue, QObject *) override
    {
        // What the segue preparation would open: the child of the moment.
        segues.append(segue + QLatin1Char('>') + m_record->childscreen());
    }
    // Recorded the same way as performSegue but with the given screen id, and it always reports
    // success.
    bool performSegueToScreen(const QString &segue, const QString &screenId, QObject *) override
    {
        segues.append(segue + QLatin1Char('>') + screenId);
        return true;
    }
    void popToRootViewController() override { ++rootPops; }
    void poptoscreen(const QString &screenId) override { poppedTo.append(screenId); }

    void showPagerPopup() override { popups.append(QStringLiteral("pager")); }
    void showAddEditDeletePopup() override { popups.append(QStringLiteral("addeditdelete")); }
    void navigatePage(const QString &word) override { pages.append(word); }
    void ShowDetail(const QVariant &row) override { details.append(row); }
    void ShowDetail(const QVariant &data, const QMetaObject *detailType, const QString &) override
    {
        details.append(data);
        forms.append(detailType);
    }
    void ShowRowDetail(const QVariant &row) override { rowDetails.append(row); }
    void changeRowViewController(const QMetaObject *presenterClass) override
    {
        presenterChanges.append(presenterClass);
    }
    void showMenuPopup(const MenuItems &items, quint32 anchorButton) override
    {
        menu = items;
        menuAnchor = anchorButton;
    }
    // A null button is never in the top bar, even while topBarButton is itself null.
    bool isButtonInTopBar(const QWidget *button) const override
    {
        return button && button == topBarButton;
    }
    void showHideSearchBar() override { ++searchBarToggles; }
    void dismissPopup() override { ++dismissals; }
    void popViewController() override { ++pops; }

    void requestStarted(const std::shared_ptr<BridgeRequest> &) override { ++started; }
    void requestCompleted(const std::shared_ptr<BridgeResponse> &) override { ++completed; }

    bool refreshing = false;
    // -1 means no row is selected; createParent checks for this value.
    qint64 selected = -1;
    QObject *presenter = nullptr;
    // Returned by pageSize() to the controller; a test may change it before loading.
    qint64 rowsPerPage = 20;
    int afterLoads = 0;
    int gridRefreshes = 0;
    int rootPops = 0;
    int started = 0;
    int completed = 0;
    QStringList segues;
    QStringList poppedTo;
    int reloads = 0;
    QStringList popups;
    QStringList pages;
    QVariantList details;
    QList<const QMetaObject *> forms;
    QVariantList rowDetails;
    QList<const QMetaObject *> presenterChanges;
    MenuItems menu;
    quint32 menuAnchor = 0;
    const QWidget *topBarButton = nullptr;
    int searchBarToggles = 0;
    int dismissals = 0;
    int pops = 0;

private:
    // Members are destroyed in reverse order, so the controller goes before the node and the
    // record it may still refer to.
    std::unique_ptr<ScreenData> m_record;
    std::unique_ptr<Parent> m_node;
    std::unique_ptr<BaseDataController> m_controller;
};
