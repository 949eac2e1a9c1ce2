/*
 * Headless GridScreen for tests. It takes ownership of a ScreenData record, a data controller and
 * an optional parent node, and on construction it makes itself the controller's view controller.
 * It answers the screen queries from public fields that tests set: refreshing, selected,
 * rowsPerPage and presenter. Calls the controller makes back are counted or logged in public
 * fields for tests to check: after-load, grid refresh, segues, pops to the root or to a screen,
 * and bridge request start and completion. createParent builds the node a child screen would get,
 * linked to this screen's own node.
 */
#pragma once

#include "bridge/BridgeCallerProtocol.h"
#include "screens/BaseDataController.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"

#include <QObject>
#include <QStringList>

#include <memory>

// A headless stand-in for the grid view controller: owns its definition, its
// node and its data controller as the real one does, and records what the
// data controller asks of it.
class FakeGridScreen : public QObject, public GridScreen, public BridgeCallerProtocol
{
public:
    // Takes ownership of record, controller and node, so callers pass objects made with new; a
    // null controller is accepted, and then nothing is wired to it.
    FakeGridScreen(
        ScreenData *record, BaseDataController *controller, std::unique_ptr<Parent> node = nullptr)
        : m_record(record)
        , m_node(std::move(node))
        , m_controller(controller)
    {
        if (m_controller)
            m_controller->setViewController(this);
    }

    BaseDataController *controller() const { return m_controller.get(); }

    ScreenData *screen() const override { return m_record.get(); }
    Parent *parentNode() const override { return m_node.get(); }
    bool refresh() const override { return refreshing; }
    qint64 selectedRow() const override { return selected; }
    void setSelectedRow(qint64 row) override { selected = row; }
    std::unique_ptr<Parent> createParent() override
    {
        auto node = std::make_unique<Parent>();
        node->setParentNode(m_node.get());
        node->setScreen(m_record.get());
        // The new node carries row data only when a row is selected (-1 means none);
        // getColumnValueInScreen later reads that data up the chain.
        if (selected != -1 && m_controller)
            node->setData(m_controller->getRowData(selected));
        node->setDataController(m_controller.get());
        return node;
    }
    QObject *rowViewContoller() const override { return presenter; }
    qint64 pageSize() const override { return rowsPerPage; }
    void afterLoad() override { ++afterLoads; }
    void refreshGrid() override { ++gridRefreshes; }
    void refreshView() override { }
    void displayPageNumber() override { }
    void showHud() override { }
    void hideHud() override { }
    void performSegue(const QString &segue, QObject *) override
    {
        // What the segue preparation would open: the child of the moment.
        segues.append(segue + QLatin1Char('>') + m_record->childscreen());
    }
    void popToRootViewController() override { ++rootPops; }
    void poptoscreen(const QString &screenId) override { poppedTo.append(screenId); }

    void requestStarted(const std::shared_ptr<BridgeRequest> &) override { ++started; }
    void requestCompleted(const std::shared_ptr<BridgeResponse> &) override { ++completed; }

    bool refreshing = false;
    // -1 means no row is selected; tests assign it directly before asking for a parent node or a
    // column value.
    qint64 selected = -1;
    QObject *presenter = nullptr;
    qint64 rowsPerPage = 20;
    int afterLoads = 0;
    int gridRefreshes = 0;
    int rootPops = 0;
    int started = 0;
    int completed = 0;
    QStringList segues;
    QStringList poppedTo;

private:
    std::unique_ptr<ScreenData> m_record;
    std::unique_ptr<Parent> m_node;
    std::unique_ptr<BaseDataController> m_controller;
};
