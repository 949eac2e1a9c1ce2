#pragma once

#include "app/ViewRegistration.h"
#include "bridge/MatrixResponse.h"
#include "core/Preferences.h"
#include "screens/BaseDataController.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/TableDataController.h"
#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowViewContoller.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QWidget>

#include <memory>

// A headless stand-in for the grid screen that hosts a row presenter: owns
// its definition, its data controller and the presenter, places the
// presenter's view in a window of the grid's size, and records what the
// presenter asks of it.
class PresenterTestGrid : public QObject, public GridScreen, public GridViewControllerProtocol
{
public:
    PresenterTestGrid(ScreenData *record, BaseDataController *controller,
        const QRectF &frame = QRectF(0, 0, 1024, 600))
        : frame(frame)
        , m_record(record)
        , m_controller(controller)
    {
        m_controller->setViewController(this);
    }
    ~PresenterTestGrid() override
    {
        m_presenter.reset();
        m_controller.reset();
    }

    // Makes the presenter of that class and its view, shown at the grid's
    // frame; reloads the rows.
    RowViewContoller *usePresenter(const QMetaObject *presenterClass)
    {
        m_presenter = RowViewContoller::create(presenterClass, this);
        if (!m_presenter)
            return nullptr;
        window.resize(frame.size().toSize());
        view = m_presenter->collectionViewLayout(&window);
        if (view) {
            view->setGeometry(frame.toRect());
            window.show();
        }
        m_presenter->reloadData();
        return m_presenter.get();
    }
    RowViewContoller *presenter() const { return m_presenter.get(); }

    // GridScreen
    ScreenData *screen() const override { return m_record.get(); }
    Parent *parentNode() const override { return nullptr; }
    bool refresh() const override { return false; }
    qint64 selectedRow() const override { return selected; }
    void setSelectedRow(qint64 row) override { selected = row; }
    std::unique_ptr<Parent> createParent() override
    {
        auto node = std::make_unique<Parent>();
        node->setScreen(m_record.get());
        node->setDataController(m_controller.get());
        return node;
    }
    QObject *rowViewContoller() const override { return m_presenter.get(); }
    qint64 pageSize() const override
    {
        return m_presenter ? m_presenter->pageSize().value_or(-1) : -1;
    }
    void afterLoad() override { }
    void refreshGrid() override
    {
        ++gridRefreshes;
        if (m_presenter)
            m_presenter->reloadData();
    }
    void refreshView() override { ++viewRefreshes; }
    void displayPageNumber() override { }
    void showHud() override { }
    void hideHud() override { }
    void performSegue(const QString &, QObject *) override { }
    bool performSegueToScreen(const QString &, const QString &, QObject *) override
    {
        return false;
    }
    void popToRootViewController() override { }
    void poptoscreen(const QString &) override { }

    // GridViewControllerProtocol
    BaseDataController *dataController() const override { return m_controller.get(); }
    std::optional<GMGridData> getGMGridData(qint64 index) override
    {
        if (auto *table = qobject_cast<TableDataController *>(m_controller.get()))
            return table->getGMGridData(index);
        return std::nullopt;
    }
    QRectF gridviewContentSize() override { return frame; }
    void selectRow(qint64 index) override
    {
        selectedRows.append(index);
        selected = index;
    }
    void tapOnDisclosure(qint64 index) override { disclosures.append(index); }

    QRectF frame;
    QWidget window;
    QAbstractItemView *view = nullptr;
    qint64 selected = -1;
    QList<qint64> selectedRows;
    QList<qint64> disclosures;
    int gridRefreshes = 0;
    int viewRefreshes = 0;

private:
    std::unique_ptr<ScreenData> m_record;
    std::unique_ptr<BaseDataController> m_controller;
    std::unique_ptr<RowViewContoller> m_presenter;
};

// One column of a test reply.
struct TestColumn
{
    QString name;
    QString header;
    int length = 10;
    QString hide = QStringLiteral("N");
};

// A paged reply as the bridge sends it: one table, the columns numbered from
// 1 in order, and rows[r][c] as the value of column c (an invalid QVariant
// leaves the cell out).
inline QByteArray testReply(const QList<TestColumn> &columns, const QList<QVariantList> &rows)
{
    QJsonArray jsonColumns;
    for (int c = 0; c < columns.size(); ++c) {
        jsonColumns.append(QJsonObject { { QStringLiteral("Name"), columns[c].name },
            { QStringLiteral("Header"), columns[c].header },
            { QStringLiteral("Type"), QStringLiteral("varchar") },
            { QStringLiteral("Order"), c + 1 }, { QStringLiteral("Length"), columns[c].length },
            { QStringLiteral("Hide"), columns[c].hide } });
    }
    QJsonArray jsonRows;
    for (int r = 0; r < rows.size(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < rows[r].size(); ++c) {
            if (!rows[r][c].isValid())
                continue;
            cells.append(QJsonObject { { QStringLiteral("Column"), c + 1 },
                { QStringLiteral("Value"), QJsonValue::fromVariant(rows[r][c]) } });
        }
        jsonRows.append(QJsonObject {
            { QStringLiteral("Order"), r + 1 }, { QStringLiteral("Columns"), cells } });
    }
    const QJsonObject table { { QStringLiteral("Name"), QStringLiteral("Table0") },
        { QStringLiteral("CurrentPage"), 1 }, { QStringLiteral("TotalPages"), 1 },
        { QStringLiteral("Columns"), jsonColumns }, { QStringLiteral("Rows"), jsonRows } };
    const QJsonObject reply { { QStringLiteral("Success"), true },
        { QStringLiteral("Message"), QString() }, { QStringLiteral("Id"), QStringLiteral("t1") },
        { QStringLiteral("Tables"), QJsonArray { table } } };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Puts the first table of a reply into the data controller as a page load
// would: the table, and its rows as the controller's rows.
inline void loadReply(BaseDataController *controller, const QByteArray &bytes)
{
    MatrixResponse response;
    try {
        if (!response.tryFromJSON(bytes) || response.Tables().isEmpty())
            return;
    } catch (...) {
        // A malformed reply loads nothing, as the table controller does.
        return;
    }
    showTable(controller, response.Tables().first());
}

// Start-up of a presenter test program: its fresh application root, the
// preference defaults, the view classes. False without a root.
inline bool startPresenterTests(const QString &program, FreshAppRoot &root)
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(program);
    if (!root.setUp())
        return false;
    Preferences::registerDefaults();
    registerViewClasses();
    return true;
}
