// Tile presenters driven as a user sees them: tiles from a bridge reply, tile
// sizes per width, page sizes, taps on the disclosure and on the edit-mode
// buttons, reordering, and the filter and sort rows.
#include "support/PresenterTestGrid.h"

#include "app/ViewRegistration.h"
#include "bridge/Filter.h"
#include "bridge/Sort.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/Exception.h"
#include "screens/BridgeScreenData.h"
#include "screens/ClassRegistry.h"
#include "support/DynamicImageController.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/FilterRowViewController.h"
#include "views/grids/GenericOrderableRowViewController.h"
#include "views/grids/GenericRowViewController.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ListSelectRowViewController.h"
#include "views/grids/ModelColumnsRowViewController.h"
#include "views/grids/OrderableTileView.h"
#include "views/grids/RowsModel.h"
#include "views/grids/SortRowViewController.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QSettings>
#include "support/Waits.h"

// Answers the edit and delete hooks of the toolbar dispatch.
class EditingController : public TableDataController
{
    Q_OBJECT
public:
    // Q_INVOKABLE constructors let the controller be made through its meta-object.
    Q_INVOKABLE explicit EditingController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // The toolbar dispatch finds these hooks by name through the meta-object; each call appends
    // its name to hooks, so tests can check both which hooks ran and their order.
    Q_INVOKABLE void editTouched(QObject *) { hooks << QStringLiteral("edit"); }
    Q_INVOKABLE void removeTouched(QObject *) { hooks << QStringLiteral("remove"); }
    // Hook names in call order, e.g. "remove" then "edit".
    QStringList hooks;
};

// Wants to hear of a new order of its rows.
class ReorderingController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReorderingController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // Q_INVOKABLE, so the presenter can find and call it by this exact name; each call adds one to
    // reorders.
    Q_INVOKABLE void itemsReorderd() { ++reorders; }
    // Stays 0 unless the presenter reports a new order.
    int reorders = 0;
};

// A data controller whose rows cannot be read.
class BrokenController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BrokenController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // Throws for any row, so every tile of the grid fails to read.
    std::optional<GMGridData> getGMGridData(qint64) override
    {
        // The alert and the logged warning carry the message text, "row went away".
        throw Exception(QStringLiteral("NSRangeException"), QStringLiteral("row went away"));
    }
};

// Names a row image that cannot be had: the image column fails for every row.
class FailingImageController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FailingImageController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // Throws for any row, so only the image part of each row fails and the row itself can still be
    // read.
    Q_INVOKABLE QString getDynamicImage(qint64)
    {
        throw Exception(QStringLiteral("NSRangeException"), QStringLiteral("image went away"));
    }
};

// Each test builds its own PresenterTestGrid around a data controller and picks a presenter by
// meta-object; then it checks parts, frames, layout and taps as a user meets them.
class TestRowPresenters : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

    // A screen with NAME as its key field, "table" as its row image and the disclosure as asked.
    static BridgeScreenData *serverScreen(bool disclosure)
    {
        auto *screen = new BridgeScreenData;
        screen->setId(QStringLiteral("SCREEN_TEST"));
        screen->setImage(QStringLiteral("table"));
        screen->setKeyFields({ QStringLiteral("NAME") });
        screen->setDisclosure(disclosure);
        return screen;
    }

    // A reply with NAME and ROWS columns and three rows, in the order orders, customers, invoices,
    // which is the caption order the tests expect.
    static QByteArray threeTables()
    {
        return testReply({ { QStringLiteral("NAME"), QStringLiteral("Name"), 30 },
                             { QStringLiteral("ROWS"), QStringLiteral("Rows"), 10 } },
            { { QStringLiteral("orders"), 120 }, { QStringLiteral("customers"), 7 },
                { QStringLiteral("invoices"), 3300 } });
    }

    // One grid row per caption, all sharing the same image name; an empty name gives rows without
    // an image.
    static QVariantList tiles(const QStringList &captions, const QString &image = QString())
    {
        QVariantList rows;
        for (const QString &caption : captions)
            rows.append(QVariant::fromValue(GMGridData(caption, image)));
        return rows;
    }

    // Tablet and phone use different spacings (15 and 10) and tile counts, so tests switch the
    // profile before building a grid.
    static void setTablet(bool tablet)
    {
        DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPresenterTests(QStringLiteral("tst_rowpresenters"), m_appRoot));
    }

    // Every test starts on a tablet; tileSizes and filterAndSortRows switch to a phone on their
    // own.
    void init() { setTablet(true); }

    void tilesShowReplyRows()
    {
        auto *controller = new TableDataController;
        loadReply(controller, threeTables());
        PresenterTestGrid grid(serverScreen(true), controller);
        RowViewContoller *presenter
            = grid.usePresenter(&GenericRowViewController::staticMetaObject);
        QVERIFY(presenter);
        auto *list = qobject_cast<QListView *>(grid.view);
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 3);

        const QStringList captions { "orders", "customers", "invoices" };
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QCOMPARE(index.data(Qt::DisplayRole).toString(), captions[row]);
            // Each row takes its image name from the screen's image, "table".
            QCOMPARE(index.data(RowsModel::ImageNameRole).toString(), QStringLiteral("table"));
            QVERIFY(!index.data(Qt::DecorationRole).value<QImage>().isNull());
        }

        // Image, caption and disclosure where a user sees them.
        const QSizeF size = presenter->getRowSize().value();
        // Row 1 is "customers", the second row of the reply.
        const RowContent content = presenter->createRow(1, size);
        const qreal w = size.width();
        QVERIFY(content.part(ViewTag::TileImage));
        // Image 50 x 50 at the left, caption from 51 (a gap of one), disclosure 50 wide at the
        // right; the caption's width is w - 101, e.g. 321.33 - 101 = 220.33 on a 1024 tablet.
        QCOMPARE(content.part(ViewTag::TileImage)->frame, QRectF(0, 0, 50, 50));
        QCOMPARE(content.part(ViewTag::TileCaption)->frame, QRectF(51, 0, w - 101, 50));
        QCOMPARE(content.part(ViewTag::TileCaption)->text, QStringLiteral("customers"));
        QCOMPARE(content.part(ViewTag::Disclosure)->frame, QRectF(w - 50, 0, 50, 50));
        QVERIFY(!content.part(ViewTag::Disclosure)->image.isNull());
        QVERIFY(!content.part(ViewTag::Disclosure)->hidden);
        QCOMPARE(content.background, Theme::current()->MetroRowBackColor());

        // QTRY because the list lays out its items only after the event loop has run.
        QTRY_VERIFY(list->visualRect(list->model()->index(2, 0)).isValid());
        // Three tiles to a line at 1024, the list's scroll bar allowed for.
        QCOMPARE(list->visualRect(list->model()->index(2, 0)).top(),
            list->visualRect(list->model()->index(0, 0)).top());
        // What a user sees: the caption's text colour inside the first tile.
        const QImage picture = grid.window.grab().toImage();
        // The tile's rectangle in window coordinates, to match the grabbed picture.
        const QRect first = list->visualRect(list->model()->index(0, 0))
                                .translated(list->viewport()->mapTo(&grid.window, QPoint()));
        // Reads the point 100 across and 2 down inside the first tile. It must show the label's
        // background when that has any alpha, else the row's background.
        QCOMPARE(picture.pixelColor(first.topLeft() + QPoint(100, 2)),
            Theme::current()->MetroRowLabelBackColor().alpha() > 0
                ? Theme::current()->MetroRowLabelBackColor()
                : Theme::current()->MetroRowBackColor());
        QVERIFY(savePicture(&grid.window, QStringLiteral("tiles.png")));
    }

    void rowWithoutImageHasCaptionAtZero()
    {
        auto *controller = new TableDataController;
        QVariantList rows = tiles({ "with" }, QStringLiteral("table"));
        rows += tiles({ "without" });
        controller->setRows(rows);
        PresenterTestGrid grid(serverScreen(false), controller);
        RowViewContoller *presenter
            = grid.usePresenter(&GenericRowViewController::staticMetaObject);
        const RowContent with = presenter->createRow(0, QSizeF(300, 50));
        const RowContent without = presenter->createRow(1, QSizeF(300, 50));
        // Same row size, but the image's 51 points are taken off the caption: 300 - 51 = 249; the
        // screen has no disclosure, so nothing is cut off at the right.
        QCOMPARE(with.part(ViewTag::TileCaption)->frame, QRectF(51, 0, 249, 50));
        // No image part at all: a reused cell cannot keep another row's image.
        QVERIFY(!without.part(ViewTag::TileImage));
        QCOMPARE(without.part(ViewTag::TileCaption)->frame, QRectF(0, 0, 300, 50));
        QVERIFY(!without.part(ViewTag::Disclosure));
        // No image name, so the model gives no decoration at all, not an empty image.
        QVERIFY(!grid.view->model()->index(1, 0).data(Qt::DecorationRole).isValid());
    }

    void dynamicImagesPerTile()
    {
        auto *controller = new DynamicImageController;
        controller->setRows(tiles({ "a", "b" }, QStringLiteral("table")));
        PresenterTestGrid grid(serverScreen(false), controller);
        auto *presenter = static_cast<GenericRowViewController *>(
            grid.usePresenter(&GenericRowViewController::staticMetaObject));
        const QImage dynamic
            = presenter->createRow(0, QSizeF(300, 50)).part(ViewTag::TileImage)->image;
        const QImage fallback
            = presenter->createRow(1, QSizeF(300, 50)).part(ViewTag::TileImage)->image;
        // The test expects row 0 to take the controller's dynamic image, "database", and row 1 to
        // fall back to the screen's "table".
        QCOMPARE(dynamic, presenter->themedImage(QStringLiteral("database")));
        QCOMPARE(fallback, presenter->themedImage(QStringLiteral("table")));
    }

    // Tile width is (width - (tiles + 1) * spacing) / tiles, spacing 15 on a tablet and 10 on a
    // phone. E.g. 768 gives (768 - 45) / 2 = 361.5, and 60 with one tile gives 60 - 30 = 30.
    void tileSizes_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<quint64>("ipadColumns");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<qreal>("tileWidth");
        // The expected width is the float value of 964 / 3, about 321.33: 1024 - 4 * 15 = 964 for
        // three tiles.
        QTest::newRow("tablet 1024")
            << true << 1024.0 << quint64(0) << 3 << qreal(float(964.0 / 3));
        QTest::newRow("tablet 768") << true << 768.0 << quint64(0) << 2 << 361.5;
        QTest::newRow("tablet 900") << true << 900.0 << quint64(0) << 2 << 427.5;
        QTest::newRow("tablet 320") << true << 320.0 << quint64(0) << 1 << 290.0;
        // Four chosen tiles: (1024 - 5 * 15) / 4 = 237.25.
        QTest::newRow("chosen 4 on 1024") << true << 1024.0 << quint64(4) << 4 << 237.25;
        // Four tiles do not fit 60 points: as many as fit instead of a
        // negative width.
        QTest::newRow("chosen 4 on 60") << true << 60.0 << quint64(4) << 1 << 30.0;
        // Phone: one tile per line, 375 - 2 * 10 = 355.
        QTest::newRow("phone 375") << false << 375.0 << quint64(0) << 1 << 355.0;
    }

    void tileSizes()
    {
        QFETCH(bool, tablet);
        QFETCH(qreal, width);
        QFETCH(quint64, ipadColumns);
        QFETCH(int, perRow);
        QFETCH(qreal, tileWidth);
        setTablet(tablet);
        auto *controller = new TableDataController;
        controller->setIpadColumns(ipadColumns);
        controller->setRows(tiles({ "a", "b", "c", "d", "e" }));
        PresenterTestGrid grid(serverScreen(false), controller, QRectF(0, 0, width, 400));
        grid.usePresenter(&GenericRowViewController::staticMetaObject);
        auto *list = qobject_cast<QListView *>(grid.view);
        // Without a scroll bar, the viewport has the full width that the expected numbers assume.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QSizeF size = grid.presenter()->getRowSize().value();
        QCOMPARE(size.width(), tileWidth);
        QCOMPARE(size.height(), 50.0);

        // The list lays out exactly that many tiles on the first line.
        QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
        const int top = list->visualRect(list->model()->index(0, 0)).top();
        int onFirstLine = 0;
        for (int row = 0; row < 5; ++row)
            onFirstLine += list->visualRect(list->model()->index(row, 0)).top() == top;
        // Only five rows exist, so a row expecting more per line still counts five at most.
        QCOMPARE(onFirstLine, qMin(perRow, 5));
        // One spacing from the left and top edges, one spacing between tiles.
        const int spacing = tablet ? 15 : 10;
        // The viewport starts one spacing in from the list's left and top edges.
        QCOMPARE(list->viewport()->mapTo(list, QPoint()), QPoint(spacing, spacing));
        if (perRow > 1) {
            // visualRect is in viewport coordinates, so the second tile starts one tile plus one
            // spacing in, e.g. 321 + 15 = 336.
            QCOMPARE(
                list->visualRect(list->model()->index(1, 0)).left(), int(tileWidth) + spacing);
        }
    }

    // Tile presenters page by the "tiles" setting and column presenters by "rows"; 0 in either
    // becomes -1 (all rows), and the list-select and model-column presenters give -1 whatever the
    // settings say.
    void pageSizes_data()
    {
        QTest::addColumn<QString>("presenterClass");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("pageSize");
        QTest::newRow("tiles 24") << "GenericRowViewController" << 24 << 50 << qint64(24);
        QTest::newRow("tiles 0 means all") << "GenericRowViewController" << 0 << 50 << qint64(-1);
        QTest::newRow("orderable")
            << "GenericOrderableRowViewController" << 12 << 50 << qint64(12);
        QTest::newRow("list select") << "ListSelectRowViewController" << 24 << 50 << qint64(-1);
        QTest::newRow("columns 50") << "ColumnsRowViewController" << 24 << 50 << qint64(50);
        QTest::newRow("columns 0 means all")
            << "ColumnsRowViewController" << 24 << 0 << qint64(-1);
        QTest::newRow("list select columns")
            << "ListSelectColumnsRowViewController" << 24 << 50 << qint64(-1);
        QTest::newRow("model columns")
            << "ModelColumnsRowViewController" << 24 << 50 << qint64(-1);
    }

    void pageSizes()
    {
        QFETCH(QString, presenterClass);
        QFETCH(int, tiles);
        QFETCH(int, rows);
        QFETCH(qint64, pageSize);
        // The preferences as the settings form stores them.
        QSettings settings;
        settings.setValue(QStringLiteral("tiles"), tiles);
        settings.setValue(QStringLiteral("rows"), rows);
        QCOMPARE(Preferences().tiles(), tiles);
        PresenterTestGrid grid(serverScreen(false), new TableDataController);
        // Made by name, as the grid makes the presenter of a definition.
        QVERIFY(grid.usePresenter(ClassRegistry::lookup(presenterClass)));
        QCOMPARE(grid.presenter()->metaObject()->className(), presenterClass.toLatin1());
        QCOMPARE(grid.presenter()->pageSize(), std::optional<qint64>(pageSize));
        QCOMPARE(grid.pageSize(), pageSize);
        // Removed so later tests see the defaults; a check that fails earlier leaves them set.
        settings.remove(QStringLiteral("tiles"));
        settings.remove(QStringLiteral("rows"));
    }

    void presentersFromDefinitions()
    {
        auto *screen = serverScreen(false);
        screen->setRowView(QStringLiteral("ColumnsRowViewController"));
        screen->setAlternateRowView(QStringLiteral("GenericRowViewController"));
        PresenterTestGrid grid(screen, new TableDataController);
        auto columns = RowViewContoller::create(screen->rowView(), &grid);
        auto tilesPresenter = RowViewContoller::create(screen->alternateRowView(), &grid);
        QVERIFY(qobject_cast<ColumnsRowViewController *>(columns.get()));
        QVERIFY(qobject_cast<GenericRowViewController *>(tilesPresenter.get()));
        QCOMPARE(columns->gridViewController(), &grid);
        QCOMPARE(columns->rows(), quint64(0));
        QVERIFY(columns->respondsToCreateHeader());
        QVERIFY(!tilesPresenter->respondsToCreateHeader());
        // Tiles answer no size per row, so the grid uses the one tile size for every row.
        QVERIFY(!tilesPresenter->getRowSizeForIndex(0));
        QCOMPARE(tilesPresenter->getSpacing(), 15);
        QCOMPARE(columns->getSpacing(), 1);

        // Names that are no presenter make nothing.
        QVERIFY(!RowViewContoller::create(ClassRegistry::lookup("NoSuchPresenter"), &grid));
        // A meta-object that is no presenter, or none at all, gives null instead of a presenter.
        QVERIFY(!RowViewContoller::create(&ScreenData::staticMetaObject, &grid));
        QVERIFY(!RowViewContoller::create(nullptr, &grid));
        // The base answers "not implemented" where the grid has a fallback.
        RowViewContoller base(&grid);
        QVERIFY(!base.getRowSize());
        QVERIFY(!base.pageSize());
        QVERIFY(!base.rowbackColor(0));
        QVERIFY(!base.respondsToMoveItem());
        QCOMPARE(base.collectionViewLayout(nullptr), nullptr);
    }

    void disclosureTapOpensRow()
    {
        auto *controller = new TableDataController;
        loadReply(controller, threeTables());
        PresenterTestGrid grid(serverScreen(true), controller);
        grid.usePresenter(&GenericRowViewController::staticMetaObject);
        QListView *list = qobject_cast<QListView *>(grid.view);
        const QRect tile = list->visualRect(list->model()->index(2, 0));
        QVERIFY(tile.isValid());
        QSignalSpy clicks(list, &QAbstractItemView::clicked);
        QSignalSpy presses(list, &QAbstractItemView::pressed);

        // A tap on the caption opens nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.topLeft() + QPoint(80, 25));
        QVERIFY(grid.disclosures.isEmpty());

        // 25 points in from the right edge lands inside the disclosure, which spans the tile's
        // last 50 points.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 25, tile.top() + 25));
        QCOMPARE(grid.disclosures, QList<qint64> { 2 });
        // The tap was the disclosure's alone: the list saw only the caption's.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(presses.count(), 1);
        // The disclosure tap still selects its row, 2.
        QCOMPARE(grid.selectedRow(), 2);
        QCOMPARE(grid.selectedRows.last(), 2);
    }

    void editModeButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("hasEdit");
        // As the test uses them, 1 gives the delete button alone and 3 adds the edit button.
        QTest::newRow("delete only") << 1 << false;
        QTest::newRow("edit and delete") << 3 << true;
    }

    void editModeButtons()
    {
        QFETCH(int, buttons);
        QFETCH(bool, hasEdit);
        auto *controller = new EditingController;
        controller->setRows(tiles({ "a.sql", "b.sql", "c.sql" }));
        PresenterTestGrid grid(serverScreen(true), controller);
        RowViewContoller *presenter
            = grid.usePresenter(&GenericRowViewController::staticMetaObject);
        presenter->setTilesButtons(qint8(buttons));
        const QSizeF size = presenter->getRowSize().value();
        const qreal w = size.width();

        RowContent content = presenter->createRow(0, size);
        QVERIFY(!content.part(ViewTag::DeleteButton));
        QVERIFY(!content.part(ViewTag::Disclosure)->hidden);

        presenter->setEditing(true);
        content = presenter->createRow(0, size);
        // A 25 x 25 button in a 50 high tile sits at y (50 - 25) / 2 = 12.5; delete is 30 in from
        // the right edge, and edit 35 further left at w - 65.
        QCOMPARE(content.part(ViewTag::DeleteButton)->frame, QRectF(w - 30, 12.5, 25, 25));
        QVERIFY(content.part(ViewTag::Disclosure)->hidden);
        QCOMPARE(bool(content.part(ViewTag::EditButton)), hasEdit);
        if (hasEdit)
            QCOMPARE(content.part(ViewTag::EditButton)->frame, QRectF(w - 65, 12.5, 25, 25));

        // A tap on a button selects the row, then edits or deletes it.
        QListView *list = qobject_cast<QListView *>(grid.view);
        const QRect tile = list->visualRect(list->model()->index(1, 0));
        // w - 18 lies inside the delete button, which spans w - 30 to w - 5.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, tile.topLeft() + QPoint(int(w) - 18, 25));
        QCOMPARE(controller->hooks, QStringList { "remove" });
        QCOMPARE(controller->lastClickedButton(), quint64(3));
        QCOMPARE(grid.selectedRow(), 1);
        if (hasEdit) {
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, tile.topLeft() + QPoint(int(w) - 53, 25));
            QCOMPARE(controller->hooks, (QStringList { "remove", "edit" }));
        }
        // In edit mode the hidden disclosure does not open the row.
        QVERIFY(grid.disclosures.isEmpty());

        presenter->setEditing(false);
        content = presenter->createRow(0, size);
        QVERIFY(!content.part(ViewTag::DeleteButton));
        QVERIFY(!content.part(ViewTag::EditButton));
        QVERIFY(!content.part(ViewTag::Disclosure)->hidden);
    }

    void reorderingMovesRowObjects_data()
    {
        QTest::addColumn<bool>("wantsToHear");
        QTest::newRow("redraw only") << false;
        QTest::newRow("data controller reloads") << true;
    }

    void reorderingMovesRowObjects()
    {
        QFETCH(bool, wantsToHear);
        TableDataController *controller
            = wantsToHear ? new ReorderingController : new TableDataController;
        QVariantList rows;
        // Each row holds a Filter whose header is its letter, so the order can be read back after
        // a move.
        for (const char *column : { "A", "B", "C" }) {
            Filter filter;
            filter.setHeader(QString::fromLatin1(column));
            GMGridData data { QVariant::fromValue(filter) };
            rows.append(QVariant::fromValue(data));
        }
        controller->setRows(rows);
        PresenterTestGrid grid(serverScreen(false), controller);
        grid.usePresenter(&GenericOrderableRowViewController::staticMetaObject);
        auto *view = qobject_cast<OrderableTileView *>(grid.view);
        QVERIFY(view);
        // Outside a search, tiles can be dragged.
        QVERIFY(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsDragEnabled);

        // Moving row 2 to row 0 turns A, B, C into C, A, B.
        view->moveItem(2, 0);
        const auto headerAt = [&](int row) {
            return controller->rows().at(row).value<GMGridData>().Data().value<Filter>().Header();
        };
        QCOMPARE(headerAt(0), QStringLiteral("C"));
        QCOMPARE(headerAt(1), QStringLiteral("A"));
        QCOMPARE(headerAt(2), QStringLiteral("B"));
        // The selection follows the moved row to its new place, 0.
        QCOMPARE(grid.selectedRow(), 0);
        // A controller with the reorder hook is told once and the view refreshes once; otherwise
        // only the grid is refreshed, once.
        if (wantsToHear) {
            QCOMPARE(static_cast<ReorderingController *>(controller)->reorders, 1);
            QCOMPARE(grid.viewRefreshes, 1);
        } else {
            QCOMPARE(grid.gridRefreshes, 1);
            QCOMPARE(grid.viewRefreshes, 0);
        }
    }

    void noReorderingWhileSearching()
    {
        auto *controller = new TableDataController;
        controller->setRows(tiles({ "A", "B", "C" }));
        controller->setSearchRows(tiles({ "C" }));
        controller->setIsSearchActive(true);
        PresenterTestGrid grid(serverScreen(false), controller);
        grid.usePresenter(&GenericOrderableRowViewController::staticMetaObject);
        auto *view = qobject_cast<OrderableTileView *>(grid.view);
        // While a search is active, tiles cannot be dragged.
        QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsDragEnabled));
        // Called directly, the move still leaves the full rows unchanged: A stays first.
        grid.presenter()->WillMoveItemFromIndex(2, 0);
        QCOMPARE(controller->rows().at(0).value<GMGridData>().Menu(), QStringLiteral("A"));
    }

    void failingRowIsShownNotFatal()
    {
        auto *controller = new BrokenController;
        controller->setRows(tiles({ "a", "b" }));
        PresenterTestGrid grid(serverScreen(true), controller);
        grid.usePresenter(&GenericRowViewController::staticMetaObject);
        // The thrown exception becomes an empty value for the view, not a crash.
        QVERIFY(!grid.view->model()->index(0, 0).data().isValid());
        // The alert waits until the view is done asking (see below).
        QCoreApplication::sendPostedEvents();
        QVERIFY(AlertCenter::instance()->lastAlert());
        QCOMPARE(AlertCenter::instance()->lastAlert()->message, QStringLiteral("row went away"));
        // Painting the rows goes through the same guard.
        QVERIFY(!grid.window.grab().isNull());
        AlertCenter::instance()->dismissAll();
    }

    // A row that cannot be shown is logged while the view paints, and shown
    // in one alert per reload once painting is over; never one per cell.
    void failuresAlertOncePerReload_data()
    {
        QTest::addColumn<QByteArray>("controllerClass");
        QTest::addColumn<const QMetaObject *>("presenterClass");
        QTest::addColumn<QString>("message");
        QTest::newRow("tiles") << QByteArray("BrokenController")
                               << &GenericRowViewController::staticMetaObject
                               << QStringLiteral("row went away");
        QTest::newRow("columns") << QByteArray("FailingImageController")
                                 << &ColumnsRowViewController::staticMetaObject
                                 << QStringLiteral("image went away");
    }

    void failuresAlertOncePerReload()
    {
        QFETCH(QByteArray, controllerClass);
        QFETCH(const QMetaObject *, presenterClass);
        QFETCH(QString, message);
        // The data names the class; the cast gives both branches one pointer type.
        auto *controller = controllerClass == "BrokenController"
            ? static_cast<TableDataController *>(new BrokenController)
            : new FailingImageController;
        loadReply(controller, threeTables());
        PresenterTestGrid grid(serverScreen(true), controller);
        grid.usePresenter(presenterClass);
        // The first load already fails and queues an alert; it is dismissed so that the spy below
        // counts only what later reloads raise.
        QCoreApplication::sendPostedEvents();
        AlertCenter::instance()->dismissAll();

        QSignalSpy shown(AlertCenter::instance(), &AlertCenter::alertShown);
        // Marks the warning as expected, so it is not printed; the test also fails if no such
        // warning is printed.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("A grid could not show a row: ") + message));
        grid.refreshGrid();
        QVERIFY(!grid.window.grab().isNull()); // every row of the page fails
        // Nothing is shown while painting, however many rows fail.
        QCOMPARE(shown.count(), 0);
        QCoreApplication::sendPostedEvents();
        // One alert for the whole reload after the posted events run.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(AlertCenter::instance()->lastAlert()->message, message);
        // Painting again before the next reload adds nothing.
        grid.window.grab();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.count(), 1);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("A grid could not show a row: ") + message));
        grid.refreshGrid();
        grid.window.grab();
        QCoreApplication::sendPostedEvents();
        // A new reload may alert again, once: the second alert brings the count to 2.
        QCOMPARE(shown.count(), 2);
        AlertCenter::instance()->dismissAll();
    }

    // Qt's model tester watches the grid's model while a user's steps change
    // what it shows: reload, search, a new page, the selection flash.
    void modelKeepsItsContract_data()
    {
        QTest::addColumn<const QMetaObject *>("presenterClass");
        QTest::newRow("tiles") << &GenericRowViewController::staticMetaObject;
        QTest::newRow("orderable tiles") << &GenericOrderableRowViewController::staticMetaObject;
        QTest::newRow("columns") << &ColumnsRowViewController::staticMetaObject;
        QTest::newRow("list columns") << &ListSelectColumnsRowViewController::staticMetaObject;
    }

    void modelKeepsItsContract()
    {
        QFETCH(const QMetaObject *, presenterClass);
        auto *controller = new TableDataController;
        loadReply(controller, threeTables());
        PresenterTestGrid grid(serverScreen(true), controller);
        grid.usePresenter(presenterClass);
        QAbstractItemModel *model = grid.view->model();
        // The tester checks each change the model reports, and reports any broken rule as a QtTest
        // failure.
        QAbstractItemModelTester tester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Keeps the rows whose NAME starts with "o"; of orders, customers and invoices, only
        // orders is left.
        controller->filterRows(QStringLiteral("o"), [controller](const QVariant &row) {
            return row.value<ResponseRow>()
                .GetColumnValue(QStringLiteral("NAME"), controller->table().Columns())
                .toString()
                .startsWith(u'o');
        });
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(controller->getRowData(0).value<ResponseRow>().GetColumnValue(
                     QStringLiteral("NAME"), controller->table().Columns()),
            QVariant(QStringLiteral("orders")));
        // Ending the search and refreshing brings back all three rows.
        controller->setIsSearchActive(false);
        grid.refreshGrid();
        QCOMPARE(model->rowCount(), 3);

        // Sets and clears a flash colour on row 1 while the tester watches the change signals.
        qobject_cast<RowsModel *>(model)->setFlashColor(1, Qt::red);
        qobject_cast<RowsModel *>(model)->clearFlashColor(1);
        // A new reply with one column and one row shrinks the model from 3 rows to 1.
        loadReply(controller,
            testReply({ { QStringLiteral("NAME"), QStringLiteral("Name"), 30 } },
                { { QStringLiteral("one") } }));
        grid.refreshGrid();
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!grid.window.grab().isNull());
    }

    void filterAndSortRows()
    {
        Filter filter;
        filter.setAndOr(QStringLiteral("And"));
        filter.setHeader(QStringLiteral("Name"));
        filter.setOperator(QStringLiteral("Contains"));
        filter.setValue(QStringLiteral("abc"));
        Sort ascending(QStringLiteral("NAME"), true, QStringLiteral("Name"));
        Sort descending(QStringLiteral("ROWS"), false, QStringLiteral("Rows"));
        auto *controller = new TableDataController;
        controller->setRows({ QVariant::fromValue(GMGridData(QVariant::fromValue(filter))),
            QVariant::fromValue(GMGridData(QVariant::fromValue(ascending))),
            QVariant::fromValue(GMGridData(QVariant::fromValue(descending))) });
        PresenterTestGrid grid(serverScreen(false), controller, QRectF(0, 0, 1024, 600));
        FilterRowViewController filters(&grid);
        SortRowViewController sorts(&grid);

        // Two tiles per line on a 1024 tablet: (1024 - 3 * 15) / 2 = 489.5; filter rows are 120
        // high and sort rows 30 high.
        QCOMPARE(filters.getRowSize(), std::optional<QSizeF>(QSizeF(489.5, 120)));
        QCOMPARE(sorts.getRowSize(), std::optional<QSizeF>(QSizeF(489.5, 30)));
        const RowContent content = filters.createRow(0, QSizeF(489.5, 120));
        // Four label and value pairs: and/or, column, operator and value.
        QCOMPARE(content.parts.size(), 8);
        const QStringList expected { "AndOr", "And", LocalizedStrings::Column(), "Name",
            LocalizedStrings::Operator(), "Contains", LocalizedStrings::Value(), "abc" };
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(content.parts[i].text, expected[i]);
            // Labels at x 0, 75 wide; values at x 76, 125 wide; each pair is 30 further down, e.g.
            // part 5 (the operator's value) at y 60.
            QCOMPARE(content.parts[i].frame,
                i % 2 ? QRectF(76, 30 * (i / 2), 125, 30) : QRectF(0, 30 * (i / 2), 75, 30));
            QCOMPARE(content.parts[i].font, Theme::current()->RowLabelFont());
        }
        // Sort rows read as the header, a space and the localized direction.
        QCOMPARE(sorts.createRow(1, QSizeF(489.5, 30)).parts.first().text,
            QStringLiteral("Name ") + LocalizedStrings::Ascending());
        QCOMPARE(sorts.createRow(2, QSizeF(489.5, 30)).parts.first().text,
            QStringLiteral("Rows ") + LocalizedStrings::Descending());

        setTablet(false);
        // On a phone one filter tile fills the width: 1024 - 2 * 10 = 1004.
        QCOMPARE(filters.getRowSize(), std::optional<QSizeF>(QSizeF(1004, 120)));
    }
};

QTEST_MAIN(TestRowPresenters)
#include "tst_rowpresenters.moc"
