// Column grids driven as a user sees them: a table view over a bridge reply,
// its header texts and widths, image and hidden columns, the pinned header,
// taps on the disclosure cell and on model headers.
#include "support/PresenterTestGrid.h"

#include "app/ViewRegistration.h"
#include "bridge/Sort.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "platform/DeviceProfile.h"
#include "screens/BridgeScreenData.h"
#include "support/DynamicImageController.h"
#include "support/TestSupport.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GridFlowLayout.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ModelColumnsRowViewController.h"
#include "views/grids/RowsModel.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

// Rows that are model objects: headers, widths and values by position.
class ModelController : public BaseDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ModelController(QObject *parent = nullptr)
        : BaseDataController(parent)
    {
        // Two rows, so each grid built on it holds two.
        setRows({ QVariant(1), QVariant(2) });
    }
    Q_INVOKABLE QStringList columnHeaders() { return { "Name", "Port", "Note" }; }
    // One width short of the headers.
    Q_INVOKABLE QVariantList columnWidths() { return { 100, 50 }; }
    // The second row is one value short.
    Q_INVOKABLE QVariantList columnValues(qint64 index)
    {
        return index == 0 ? QVariantList { "alpha", 3306, "primary" }
                          : QVariantList { "beta", 5432 };
    }
    // An empty image name: no image.
    Q_INVOKABLE QString getImage() { return QString(); }
};

// The same, and it sorts by a tapped header.
class SortingModelController : public ModelController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortingModelController(QObject *parent = nullptr)
        : ModelController(parent)
    {
    }
    // Records the index of each tapped header. ModelController has no such method, and the last
    // test uses that to cover a tap with no handler.
    Q_INVOKABLE void headerLabelTouched(qint64 index) { touched << index; }
    QList<qint64> touched;
};

class TestColumnGrid : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

    static BridgeScreenData *tableScreen(bool disclosure, const QString &image = QString())
    {
        // A new screen with a fixed id, the given image name (empty unless passed) and the
        // disclosure flag, ready for PresenterTestGrid.
        auto *screen = new BridgeScreenData;
        screen->setId(QStringLiteral("SCREEN_TEST"));
        screen->setImage(image);
        screen->setDisclosure(disclosure);
        return screen;
    }

    static qreal advance(const QFont &font, const QString &text)
    {
        // Text width in the given font. Expected column widths are worked out from it.
        return QFontMetricsF(font).horizontalAdvance(text);
    }

    static QStringList headerTexts(QAbstractItemView *view)
    {
        QStringList texts;
        // The horizontal header's display text for each model column in order, including columns
        // whose header is empty.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            texts << view->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    }

    // Objects: name, type, rows, an image column and a hidden key.
    static QByteArray objectsReply(int rows)
    {
        QList<QVariantList> values;
        for (int r = 0; r < rows; ++r) {
            // The rows value is r × 10, so row 7 shows 70. The image column names "table" in every
            // row.
            values.append({ QStringLiteral("object_%1").arg(r), QStringLiteral("TABLE"), r * 10,
                QStringLiteral("table"), QStringLiteral("key%1").arg(r) });
        }
        // Name, Type and Rows carry lengths 30, 10 and 8. The QDGUDP_ column is an image column
        // with length 0. KEY carries a fourth field "Y", and gridShowsReplyColumns expects that
        // column to be left out.
        return testReply(
            { { QStringLiteral("NAME"), QStringLiteral("Name"), 30 },
                { QStringLiteral("TYPE"), QStringLiteral("Type"), 10 },
                { QStringLiteral("ROWS"), QStringLiteral("Rows"), 8 },
                { QStringLiteral("QDGUDP_Image"), QStringLiteral("Kind"), 0 },
                { QStringLiteral("KEY"), QStringLiteral("Key"), 10, QStringLiteral("Y") } },
            values);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPresenterTests(QStringLiteral("tst_columngrid"), m_appRoot));
        // Set once for every test in this file: the device idiom is Pad.
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    }

    void measuringStrings_data()
    {
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QString>("text");
        // Up to 20 the measuring string is all M. Beyond that it repeats "MaWq" cut to the length:
        // 21 is five repeats plus "M", and 30 is seven repeats (28) plus "Ma".
        QTest::newRow("0") << quint64(0) << QString();
        QTest::newRow("10") << quint64(10) << QString(10, QLatin1Char('M'));
        QTest::newRow("20") << quint64(20) << QString(20, QLatin1Char('M'));
        QTest::newRow("21") << quint64(21) << QStringLiteral("MaWqMaWqMaWqMaWqMaWqM");
        QTest::newRow("30") << quint64(30) << QStringLiteral("MaWq").repeated(7) + "Ma";
    }

    void measuringStrings()
    {
        QFETCH(quint64, length);
        QFETCH(QString, text);
        QCOMPARE(ColumnsRowViewController::measuringString(length), text);
    }

    void widthsFillAWiderScreen()
    {
        MatrixResponse response;
        response.FromJSON(
            testReply({ { QStringLiteral("A"), QStringLiteral("A"), 10 },
                          { QStringLiteral("B"), QStringLiteral("B"), 30 },
                          { QStringLiteral("QDGUDP_IMAGE"), QStringLiteral("Type"), 0 } },
                {}));
        const ResponseTable table = response.Tables().first();
        const QFont font = Theme::current()->RowLabelFont();
        // A length-10 column is measured as ten M's, and a length-30 column as the 30-character
        // measuring string, both in the row font.
        const qreal a = advance(font, QString(10, QLatin1Char('M')));
        const qreal b = advance(font, QStringLiteral("MaWq").repeated(7) + "Ma");
        // An image column is as wide as its header text in the header font, and never under 30.
        const qreal image = qMax<qreal>(
            30, advance(Theme::current()->RowLabelHeaderFont(), QStringLiteral("Type")));

        // Narrower than the text columns: measured widths, sideways scrolling.
        QHash<QString, double> widths = ColumnsRowViewController::getColumnWidths(table, 100);
        QCOMPARE(widths.value("A"), a);
        QCOMPARE(widths.value("B"), b);
        QCOMPARE(widths.value("QDGUDP_IMAGE"), image);

        // Wider: both grow in proportion and fill it exactly; the image keeps
        // its width.
        widths = ColumnsRowViewController::getColumnWidths(table, 2000);
        // In the two-argument form only the text columns share the 2000. They scale by one factor,
        // so A/B keeps the ratio of their measured widths.
        QVERIFY(qAbs(widths.value("A") + widths.value("B") - 2000) < 0.01);
        QVERIFY(qAbs(widths.value("A") / widths.value("B") - a / b) < 1e-5);
        QCOMPARE(widths.value("QDGUDP_IMAGE"), image);

        // In a grid the whole row fills it: the text columns take what the
        // image column and the grid's own 60 points of cells leave.
        widths = ColumnsRowViewController::getColumnWidths(table, 2000, 60);
        // With 60 passed for the grid's cells, A + B + image + 60 comes to exactly 2000, again in
        // the measured ratio.
        QVERIFY(qAbs(widths.value("A") + widths.value("B") + image + 60 - 2000) < 0.01);
        QVERIFY(qAbs(widths.value("A") / widths.value("B") - a / b) < 1e-5);
    }

    void widthsWithoutLengthComeFromASample()
    {
        // No Length in the reply: the header and the first rows decide; a
        // long value far down the page does not widen the column.
        const int rows = ColumnsRowViewController::SampleRows + 100;
        QList<QVariantList> values;
        for (int r = 0; r < rows; ++r)
            values.append({ QStringLiteral("short"), QStringLiteral("x") });
        values[rows - 1][0] = QString(500, QLatin1Char('W'));
        values[3][1] = QStringLiteral("a somewhat longer value");
        MatrixResponse response;
        response.FromJSON(testReply({ { QStringLiteral("A"), QStringLiteral("Name"), 0 },
                                        { QStringLiteral("B"), QStringLiteral("B"), 0 } },
            values));
        const QHash<QString, double> widths
            = ColumnsRowViewController::getColumnWidths(response.Tables().first(), 0);
        const Theme *theme = Theme::current();
        const qreal pad = ColumnsRowViewController::SampledPadding;
        // A column's width is the larger of its widest sampled value in the row font and its
        // header in the header font, plus SampledPadding. Here the header "Name" competes with
        // "short".
        QCOMPARE(widths.value("A"),
            qMax(advance(theme->RowLabelFont(), "short"),
                advance(theme->RowLabelHeaderFont(), "Name"))
                + pad);
        QCOMPARE(
            widths.value("B"), advance(theme->RowLabelFont(), "a somewhat longer value") + pad);

        // Nothing to measure at all: finite widths, never zero.
        response.FromJSON(testReply({ { QStringLiteral("A"), QString(), 0 },
                                        { QStringLiteral("QDGUDP_X"), QString(), 0 } },
            {}));
        const QHash<QString, double> empty
            = ColumnsRowViewController::getColumnWidths(response.Tables().first(), 800);
        QVERIFY(std::isfinite(empty.value("A")) && empty.value("A") > 0);
        // A column named with the QDGUDP_ prefix gets 30 even with no title and no rows.
        QCOMPARE(empty.value("QDGUDP_X"), 30.0);
    }

    void gridShowsReplyColumns()
    {
        auto *controller = new TableDataController;
        loadReply(controller, objectsReply(40));
        PresenterTestGrid grid(
            tableScreen(true, QStringLiteral("table")), controller, QRectF(0, 0, 800, 500));
        auto *presenter = static_cast<ColumnsRowViewController *>(
            grid.usePresenter(&ColumnsRowViewController::staticMetaObject));
        auto *view = qobject_cast<GridFlowLayout *>(grid.view);
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        // All 40 rows of the reply become model rows.
        QCOMPARE(model->rowCount(), 40);

        // Disclosure, row image, three text columns and the image column; the
        // hidden key is left out.
        QCOMPARE(headerTexts(view), (QStringList { "", "", "Name", "Type", "Rows", "" }));
        QList<int> tags;
        for (int c = 0; c < model->columnCount(); ++c)
            tags << model->headerData(c, Qt::Horizontal, RowsModel::TagRole).toInt();
        // The header tags are 10000 for disclosure and 10001 for the row image. The shown reply
        // columns are numbered from 101 in reply order. The disclosure cell's own tag, 2000,
        // differs from its header's.
        QCOMPARE(tags, (QList<int> { 10000, 10001, 101, 102, 103, 104 }));
        QVERIFY(!presenter->columnWidth()->contains("KEY"));
        QCOMPARE(model->index(0, 0).data(RowsModel::TagRole).toInt(), 2000);
        QCOMPARE(model->index(0, 1).data(RowsModel::TagRole).toInt(), 10001);

        // Cells: texts, the row image and the image named by the row.
        QCOMPARE(model->index(7, 2).data().toString(), QStringLiteral("object_7"));
        QCOMPARE(model->index(7, 4).data().toString(), QStringLiteral("70"));
        // The row image column and the reply's image column both name "table". The image cell also
        // carries a non-null decoration and no text.
        QCOMPARE(model->index(7, 1).data(RowsModel::ImageNameRole).toString(), "table");
        QCOMPARE(model->index(7, 5).data(RowsModel::ImageNameRole).toString(), "table");
        QVERIFY(!model->index(7, 5).data(Qt::DecorationRole).value<QImage>().isNull());
        QVERIFY(model->index(7, 5).data().toString().isEmpty());

        // The first text column starts at 60 in the header and in the rows;
        // a row is as wide as its columns.
        QHeaderView *header = view->horizontalHeader();
        // The two leading columns take 60 points together, so the first text column starts there
        // in the header and in the rows alike.
        QCOMPARE(header->sectionPosition(2), 60);
        QCOMPARE(view->visualRect(model->index(3, 2)).left(), 60);
        qreal sum = 0;
        for (const auto &column : presenter->gridColumns())
            sum += column.width;
        // The row size is the sum of the presenter's column widths by 30 high. That 30 is the row
        // height the scrolling test's numbers assume.
        QCOMPARE(presenter->getRowSize()->width(), sum);
        QCOMPARE(presenter->getRowSize()->height(), 30.0);

        // The text columns fill the width beside the scroll bar exactly.
        const int used = header->sectionPosition(model->columnCount() - 1)
            + header->sectionSize(model->columnCount() - 1);
        // The last section ends exactly at the viewport's edge, so no sideways scrolling is
        // needed.
        QCOMPARE(used, view->viewport()->width());
        QVERIFY(!view->horizontalScrollBar()->isVisible());

        // Alternating rows.
        QCOMPARE(model->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
            Theme::current()->RowBackColor());
        QCOMPARE(model->index(1, 2).data(Qt::BackgroundRole).value<QColor>(),
            Theme::current()->RowAlternateBackColor());
        QVERIFY(savePicture(&grid.window, QStringLiteral("columns.png")));
    }

    void pinnedHeader_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("headerY");
        // With 30 and 100 the expected results hold the offset within 0 to 3000 (30 × 100): 450 is
        // kept, 5000 stops at 3000, and a pull-down of −40 stays at 0.
        QTest::newRow("scrolled") << 450.0 << 450.0;
        QTest::newRow("past the end") << 5000.0 << 3000.0;
        QTest::newRow("pulled down") << -40.0 << 0.0;
    }

    void pinnedHeader()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, headerY);
        QCOMPARE(GridFlowLayout::pinnedHeaderY(offset, 30, 100), headerY);
    }

    void headerStaysOnTopWhileScrolling()
    {
        auto *controller = new TableDataController;
        loadReply(controller, objectsReply(100));
        PresenterTestGrid grid(tableScreen(false), controller, QRectF(0, 0, 800, 400));
        grid.usePresenter(&ColumnsRowViewController::staticMetaObject);
        auto *view = qobject_cast<GridFlowLayout *>(grid.view);
        // 100 rows of 30 plus a 30-point header give 3030.
        QCOMPARE(view->collectionViewContentSize().height(), 3030.0);
        // Row 15 starts at 30 + 15 × 30 = 480.
        QCOMPARE(view->layoutAttributesForItemAtIndexPath(15),
            QRectF(0, 480, view->rowSize().width(), 30));
        // The band 450–540 covers row 14 (450–480), row 15 (480–510) and row 16 (510–540).
        QCOMPARE(view->layoutAttributesForElementsInRect(QRectF(0, 450, 10, 90)),
            (QList<int> { 14, 15, 16 }));

        view->verticalScrollBar()->setValue(450);
        // Scrolled by 450, the header's layout place moves down with the offset, as pinnedHeaderY
        // gives for 450.
        QCOMPARE(view->layoutAttributesForSupplementaryViewOfKind().y(), 450.0);
        // The header is still on top, and row 15 lies directly under it.
        QCOMPARE(view->horizontalHeader()->geometry().top(), 0);
        QCOMPARE(view->horizontalHeader()->height(), 30);
        // The table's rows are laid out below its own header widget, so viewport y 1 at scroll 450
        // falls in row 15 (15 × 30 = 450).
        QCOMPARE(view->indexAt(QPoint(5, 1)).row(), 15);
        QVERIFY(savePicture(&grid.window, QStringLiteral("columns-scrolled.png")));
    }

    void disclosureCellTapOpensRow()
    {
        auto *controller = new TableDataController;
        loadReply(controller, objectsReply(10));
        PresenterTestGrid grid(tableScreen(true), controller, QRectF(0, 0, 800, 500));
        grid.usePresenter(&ListSelectColumnsRowViewController::staticMetaObject);
        QAbstractItemView *view = grid.view;
        QSignalSpy clicks(view, &QAbstractItemView::clicked);
        // A tap on a text cell emits clicked and records no disclosure.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(3, 2)).center());
        QVERIFY(grid.disclosures.isEmpty());
        QCOMPARE(clicks.count(), 1);
        // A tap on the disclosure cell records row 3 and selects it, but emits no further clicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(3, 0)).center());
        QCOMPARE(grid.disclosures, QList<qint64> { 3 });
        QCOMPARE(grid.selectedRow(), 3);
        QCOMPARE(clicks.count(), 1);
    }

    void repeatedColumnNamesShowTheirOwnValues()
    {
        auto *controller = new TableDataController;
        // Both columns share the name "id", and the second row has a null second value.
        loadReply(controller,
            testReply({ { QStringLiteral("id"), QStringLiteral("Order id"), 5 },
                          { QStringLiteral("id"), QStringLiteral("Line id"), 5 } },
                { { 1, 2 }, { 3, QVariant() } }));
        PresenterTestGrid grid(tableScreen(false), controller);
        grid.usePresenter(&ColumnsRowViewController::staticMetaObject);
        QAbstractItemModel *model = grid.view->model();
        QCOMPARE(headerTexts(grid.view), (QStringList { "Order id", "Line id" }));
        // Each column shows the value at its own position, not the first value under its shared
        // name.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("2"));
        // A missing cell is an empty text.
        QCOMPARE(model->index(1, 1).data().toString(), QString());
    }

    void dynamicImagesArePerRow()
    {
        auto *controller = new DynamicImageController;
        loadReply(controller, objectsReply(3));
        PresenterTestGrid grid(tableScreen(false, QStringLiteral("table")), controller);
        grid.usePresenter(&ColumnsRowViewController::staticMetaObject);
        QAbstractItemModel *model = grid.view->model();
        // With no disclosure column, the row image column comes first and carries tag 10001.
        QCOMPARE(model->headerData(0, Qt::Horizontal, RowsModel::TagRole).toInt(), 10001);
        // Whatever order the rows are painted in, a row without its own image
        // shows the screen's.
        for (int row : { 0, 1, 0, 2 }) {
            QCOMPARE(model->index(row, 0).data(RowsModel::ImageNameRole).toString(),
                row == 0 ? QStringLiteral("database") : QStringLiteral("table"));
        }
    }

    void widthsAreMeasuredOncePerLoad()
    {
        auto *controller = new TableDataController;
        loadReply(controller, testReply({ { QStringLiteral("A"), QStringLiteral("A"), 10 } }, {}));
        PresenterTestGrid grid(tableScreen(false), controller, QRectF(0, 0, 100, 300));
        auto *presenter = static_cast<ColumnsRowViewController *>(
            grid.usePresenter(&ColumnsRowViewController::staticMetaObject));
        // The first reply's width for a column of length 10, on a 100-wide grid.
        const double first = presenter->columnWidth()->value("A");
        // A new reply with a longer column: kept until the grid clears.
        loadReply(controller, testReply({ { QStringLiteral("A"), QStringLiteral("A"), 20 } }, {}));
        presenter->reloadData();
        QCOMPARE(presenter->columnWidth()->value("A"), first);
        presenter->clear();
        // clear() drops the stored widths altogether. Only the next reload measures the length-20
        // column.
        QVERIFY(!presenter->columnWidth());
        presenter->reloadData();
        QVERIFY(presenter->columnWidth()->value("A") > first);
        // The header section is the stored width rounded to the nearest whole point.
        QCOMPARE(qobject_cast<QTableView *>(grid.view)->horizontalHeader()->sectionSize(0),
            int(std::lround(presenter->columnWidth()->value("A"))));
    }

    void malformedReplyShowsNothing()
    {
        auto *controller = new TableDataController;
        // The JSON text is cut off mid-object.
        loadReply(controller, QByteArray("{\"Success\": true, \"Tables\": [ {\"Columns\": 7"));
        PresenterTestGrid grid(tableScreen(true), controller);
        grid.usePresenter(&ColumnsRowViewController::staticMetaObject);
        QCOMPARE(grid.view->model()->rowCount(), 0);
        // No rows, and a single column with an empty header, which leaves nothing to measure.
        QCOMPARE(headerTexts(grid.view), QStringList { "" });
        QCOMPARE(ColumnsRowViewController::getColumnWidths(controller).size(), 0);
    }

    void modelColumns()
    {
        auto *controller = new SortingModelController;
        // NAME is given twice, first false and then true. The last one sets the mark, so true
        // shows ↓ and false, on PORT, shows ↑.
        controller->setSorts({ Sort(QStringLiteral("NAME"), false, QStringLiteral("Name")),
            Sort(QStringLiteral("NAME"), true, QStringLiteral("Name")),
            Sort(QStringLiteral("PORT"), false, QStringLiteral("Port")) });
        PresenterTestGrid grid(tableScreen(false), controller, QRectF(0, 0, 100, 300));
        auto *presenter = static_cast<ModelColumnsRowViewController *>(
            grid.usePresenter(&ModelColumnsRowViewController::staticMetaObject));
        QAbstractItemView *view = grid.view;
        // The last sort on a header decides its mark.
        QCOMPARE(headerTexts(view), (QStringList { "↓Name", "↑Port", "Note" }));
        // The model columns here are numbered from 100, so the third column carries 102.
        QCOMPARE(view->model()->headerData(2, Qt::Horizontal, RowsModel::TagRole).toInt(), 102);
        // A missing width is the header's own; a missing value is empty.
        QCOMPARE(presenter->modelColumnWidth()->value("Note"),
            advance(Theme::current()->RowLabelHeaderFont(), "Note"));
        QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("3306"));
        // Row 1's value list has no third entry, so that cell is empty.
        QCOMPARE(view->model()->index(1, 2).data().toString(), QString());

        QHeaderView *header = qobject_cast<QTableView *>(view)->horizontalHeader();
        // A tap five points into the second section reaches the controller as
        // headerLabelTouched(1).
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(1) + 5, 10));
        QCOMPARE(controller->touched, QList<qint64> { 1 });
        QVERIFY(savePicture(&grid.window, QStringLiteral("model-columns.png")));
    }

    void headerTapWithoutHandlerDoesNothing()
    {
        PresenterTestGrid grid(tableScreen(false), new ModelController);
        grid.usePresenter(&ModelColumnsRowViewController::staticMetaObject);
        QHeaderView *header = qobject_cast<QTableView *>(grid.view)->horizontalHeader();
        // ModelController has no headerLabelTouched. The tap must leave the headers as they were,
        // with no sort mark added.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(headerTexts(grid.view), (QStringList { "Name", "Port", "Note" }));
    }
};

QTEST_MAIN(TestColumnGrid)
#include "tst_columngrid.moc"
