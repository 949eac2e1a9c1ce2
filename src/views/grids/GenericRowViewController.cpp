/*
 * Builds each tile's content from its GMGridData payload, cached per reload, and answers the item
 * model's text, image, size and colour queries from the same cache. Tile sizes come from the grid
 * width, the spacing and the number of tiles per row. The list view is made once and reused.
 * Images are looked up through the data controller first, and their highlighted silhouettes are
 * cached by name. Taps on the edit and delete buttons select the row and go to the data
 * controller.
 */
#include "views/grids/GenericRowViewController.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"
#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowsModel.h"
#include "views/grids/TileItemDelegate.h"
#include "views/grids/TileListView.h"

#include <cmath>

GenericRowViewController::GenericRowViewController(QObject *gridViewController)
    : RowViewContoller(gridViewController)
{
}

GMGridData GenericRowViewController::gridData(quint64 index)
{
    // Cached per index until prepareReload. When the grid has no answer, an empty payload is
    // cached too, so the grid is asked only once per reload.
    auto found = m_gridData.constFind(index);
    if (found != m_gridData.constEnd())
        return *found;
    GMGridData data;
    if (GridViewControllerProtocol *owner = grid()) {
        if (std::optional<GMGridData> answer = owner->getGMGridData(qint64(index)))
            data = *answer;
    }
    m_gridData.insert(index, data);
    return data;
}

void GenericRowViewController::prepareReload()
{
    // Cleared before a reload so fresh payloads are fetched; the highlighted images are cached by
    // name and stay.
    m_gridData.clear();
}

QImage GenericRowViewController::tileImage(
    quint64 index, const GMGridData &data, QString *themedName)
{
    QString name = data.Image();
    if (BaseDataController *controller = dataController()) {
        // A ready image from the data controller wins, and no themed name is reported for it.
        if (auto image = DataControllerPtotocol::invoke<QImage>(
                controller, "getDynamicUIImage", qint64(index)))
            return *image;
        // A null dynamic name keeps the payload's own image name.
        if (auto dynamic = DataControllerPtotocol::invoke<QString>(
                controller, "getDynamicImage", qint64(index));
            dynamic && !dynamic->isNull())
            name = *dynamic;
    }
    if (themedName)
        *themedName = name;
    return themedImage(name);
}

QImage GenericRowViewController::highlightedImage(const QString &name)
{
    auto found = m_highlightedImages.constFind(name);
    if (found != m_highlightedImages.constEnd())
        return *found;
    const QImage image = themedImage(name);
    // A missing themed image caches an empty highlight, so the failed lookup is not repeated.
    const QImage highlighted = image.isNull()
        ? QImage()
        : UIImage::maskUIImage(image, Theme::current()->MetroRowLabelForeColor());
    m_highlightedImages.insert(name, highlighted);
    return highlighted;
}

RowContent GenericRowViewController::createRow(quint64 index, const QSizeF &cellSize)
{
    const Theme *theme = Theme::current();
    const qreal w = cellSize.width();
    RowContent content;
    content.background = theme->MetroRowBackColor();

    const GMGridData data = gridData(index);
    qreal x0 = 0;
    // A row without an image name has no image part at all, so a reused
    // cell can never show the image of another row.
    if (!data.Image().isEmpty()) {
        RowPart image;
        image.tag = ViewTag::TileImage;
        image.frame = QRectF(0, 0, 50, 50);
        QString name;
        image.image = tileImage(index, data, &name);
        if (!name.isEmpty())
            image.highlightedImage = highlightedImage(name);
        content.parts.append(image);
        // The caption starts after the 50-point image and a 1-point gap.
        x0 = 51;
    }

    const bool disclosure = showsDisclosure();
    RowPart caption;
    caption.tag = ViewTag::TileCaption;
    // In a 300-point tile with an image and a disclosure, the caption runs from x 51 to 250, a
    // width of 199.
    caption.frame = QRectF(x0, 0, w - x0 - (disclosure ? 50 : 0), 50);
    caption.text = data.Menu();
    caption.font = theme->MetroRowLabelFont();
    caption.foreground = theme->MetroRowLabelForeColor();
    caption.background = theme->MetroRowLabelBackColor();
    caption.autofit = Preferences().autofitfont();
    caption.minimumFontSize = 10;
    content.parts.append(caption);

    if (disclosure) {
        RowPart part;
        part.tag = ViewTag::Disclosure;
        part.frame = QRectF(w - 50, 0, 50, 50);
        part.image = themedImage(QStringLiteral("metrodisclosure"));
        // Hidden in edit mode, where the buttons take the right edge.
        part.hidden = editing();
        content.parts.append(part);
    }
    addTilesButtons(cellSize, content, index);
    return content;
}

void GenericRowViewController::addTilesButtons(
    const QSizeF &cellSize, RowContent &content, quint64)
{
    // Hidden buttons are simply not there: the delegate paints from scratch.
    if (tilesButtons() == 0 || !editing())
        return;
    // The delete button is 25 points square, 5 points from the right edge and centred vertically.
    // In a 300 by 50 cell it sits at (270, 12.5), and an edit button, added when bit 2 of
    // tilesButtons is set, sits at (235, 12.5).
    float x = float(cellSize.width()) - 30.0f;
    const float y = (float(cellSize.height()) - 25.0f) / 2.0f;
    RowPart remove;
    remove.tag = ViewTag::DeleteButton;
    remove.frame = QRectF(x, y, 25, 25);
    remove.image = themedImage(QStringLiteral("deletem"));
    content.parts.append(remove);
    x -= 35.0f;
    if (tilesButtons() & 2) {
        RowPart edit;
        edit.tag = ViewTag::EditButton;
        edit.frame = QRectF(x, y, 25, 25);
        edit.image = themedImage(QStringLiteral("editm"));
        content.parts.append(edit);
    }
}

int GenericRowViewController::dynamicColumns()
{
    const float width = float(gridWidth());
    // Tiles take 300 points each, with 30 points of margin and 15 between tiles. For a width of
    // 900, floor gives 3, but 3 × 300 + 30 + 30 = 960 exceeds 900, so the loop settles on 2 (645
    // points).
    int n = width < 300.0f ? 1 : int(std::floor(width / 300.0f));
    while (n > 1 && float(n) * 300.0f + 30.0f + 15.0f * float(n - 1) > width)
        --n;
    return qMax(1, n);
}

int GenericRowViewController::ipadcolumns()
{
    const BaseDataController *controller = dataController();
    if (controller && controller->ipadColumns() != 0)
        return int(qMin<quint64>(controller->ipadColumns(), 64));
    return dynamicColumns();
}

std::optional<QSizeF> GenericRowViewController::getRowSize()
{
    const qreal width = gridWidth();
    if (DeviceHelper::isIPHONE())
        return QSizeF(qMax<qreal>(1, width - 20), 50);
    const auto tileWidth = [&](int n) {
        const int s = getSpacing();
        // A width of 1024 with spacing 10 and 3 tiles gives (1024 - (30 + 20)) / 3, about 324.7
        // points per tile.
        return float((width - (30 + s * (n - 1))) / n);
    };
    float w = tileWidth(ipadcolumns());
    // More tiles per row than the width holds would give a negative width.
    if (w <= 0)
        w = tileWidth(dynamicColumns());
    return QSizeF(qMax(1.0f, w), 50);
}

std::optional<QColor> GenericRowViewController::rowbackColor(quint64)
{
    return Theme::current()->MetroRowBackColor();
}

std::optional<qint64> GenericRowViewController::pageSize()
{
    const int tiles = Preferences().tiles();
    // A preference of 0 or less turns paging off.
    return tiles < 1 ? qint64(-1) : qint64(tiles);
}

QAbstractItemView *GenericRowViewController::makeListView(QWidget *parent)
{
    return new TileListView(parent);
}

QAbstractItemView *GenericRowViewController::collectionViewLayout(QWidget *parent)
{
    // Made once; later calls return the same view whatever parent they pass.
    if (layout())
        return layout();
    QAbstractItemView *view = makeListView(parent);
    // A flow layout's inset s on every side and s between tiles: the list's
    // own spacing would put 2 s between tiles.
    if (auto *list = qobject_cast<TileListView *>(view))
        list->setInset(getSpacing());
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setItemDelegate(new TileItemDelegate(this));
    view->setModel(model());
    QPalette colours = view->palette();
    colours.setBrush(QPalette::Base, Theme::current()->BackColor());
    colours.setBrush(QPalette::Window, Theme::current()->BackColor());
    view->setPalette(colours);
    setLayout(view);
    return view;
}

QVariant GenericRowViewController::cellData(quint64 row, int column, int role)
{
    // Only column 0 carries data.
    if (column != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return gridData(row).Menu();
    case Qt::DecorationRole: {
        const GMGridData data = gridData(row);
        // No image name means no decoration, matching createRow, which then adds no image part.
        if (data.Image().isEmpty())
            return {};
        return tileImage(row, data);
    }
    case RowsModel::ImageNameRole:
        return gridData(row).Image();
    case RowsModel::GridDataRole:
        return QVariant::fromValue(gridData(row));
    case Qt::SizeHintRole: {
        // A size set for this row wins over the common tile size. For example, 324.7 by 50 with
        // spacing 10 becomes an item of 334 by 60.
        std::optional<QSizeF> size = getRowSizeForIndex(row);
        if (!size)
            size = getRowSize();
        // The item is the tile and the gap after it (see
        // collectionViewLayout). Rounded down: tiles that add up to W
        // exactly must still fit.
        const int gap = getSpacing();
        return size ? QSize(int(size->width()) + gap, int(size->height()) + gap) : QVariant();
    }
    case Qt::BackgroundRole:
        if (std::optional<QColor> colour = rowbackColor(row))
            return *colour;
        return {};
    default:
        return {};
    }
}

void GenericRowViewController::tapOnPart(quint64 row, int tag)
{
    // Edit and delete taps go to tapOnTilesButton; every other part goes to the base handling.
    if (tag == ViewTag::EditButton || tag == ViewTag::DeleteButton)
        tapOnTilesButton(row, tag);
    else
        RowViewContoller::tapOnPart(row, tag);
}

void GenericRowViewController::tapOnTilesButton(quint64 index, int tag)
{
    guarded([&] {
        // Stops if the row cannot be selected. Edit and remove are called with no sender.
        if (!selectForTap(index))
            return;
        BaseDataController *controller = dataController();
        if (!controller)
            return;
        if (tag == ViewTag::EditButton)
            controller->edit(nullptr);
        else
            controller->remove(nullptr);
    });
}
