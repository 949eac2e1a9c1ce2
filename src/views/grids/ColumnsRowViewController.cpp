/*
 * Lays out the data controller's table as grid columns and serves them to the model. On each
 * reload, prepareReload calls initColumns, which sets up the image state and measures widths only
 * when none are cached, and then buildColumns. CreateHeader and cellData answer header and cell
 * roles from the resulting m_gridColumns. Widths stay cached in m_columnWidth until clear(), so
 * later reloads reuse them. collectionViewLayout builds the GridFlowLayout view with a
 * ColumnItemDelegate only once.
 */
#include "views/grids/ColumnsRowViewController.h"

#include "bridge/ResponseTable.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/ColumnItemDelegate.h"
#include "views/grids/GridFlowLayout.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowsModel.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

const QLatin1String ImagePrefix("QDGUDP");

} // namespace

ColumnsRowViewController::ColumnsRowViewController(QObject *gridViewController)
    : RowViewContoller(gridViewController)
{
}

void ColumnsRowViewController::setColumnWidth(const std::optional<QHash<QString, double>> &widths)
{
    m_columnWidth = widths;
}

// Space is reserved for length + 4 because the loop can overshoot by up to three characters. For
// example, 3 gives "MMM", while 22 gives "MaWq" six times (24 characters) cut down to 22.
QString ColumnsRowViewController::measuringString(quint64 length)
{
    if (length <= 20)
        return QString(qsizetype(length), QLatin1Char('M'));
    QString text;
    text.reserve(qsizetype(length) + 4);
    while (quint64(text.size()) < length)
        text += QLatin1String("MaWq");
    text.truncate(qsizetype(length));
    return text;
}

QHash<QString, double> ColumnsRowViewController::getColumnWidths(
    const ResponseTable &table, qreal width, std::optional<qreal> reserved)
{
    // Widths come from the theme's header and row fonts, so the same table measures differently
    // under another theme.
    const Theme *theme = Theme::current();
    const QFontMetricsF headerMetrics(theme->RowLabelHeaderFont());
    const QFontMetricsF rowMetrics(theme->RowLabelFont());
    const int sampleRows = qMin(table.rowCount(), SampleRows);

    QHash<QString, double> widths;
    const QList<ResponseColumn> &columns = table.Columns();
    for (int c = 0; c < columns.size(); ++c) {
        const ResponseColumn &column = columns.at(c);
        // Image columns are checked before the hidden test, so even a hidden image column gets an
        // entry: its header's width, at least 30.
        if (column.Name().startsWith(ImagePrefix)) {
            widths.insert(
                column.Name(), qMax<qreal>(headerMetrics.horizontalAdvance(column.Header()), 30));
            continue;
        }
        if (column.isHidden())
            continue;
        // A declared Length is trusted as it is; values are neither sampled nor padded.
        if (column.Length() > 0) {
            widths.insert(
                column.Name(), rowMetrics.horizontalAdvance(measuringString(column.Length())));
            continue;
        }
        // The header width is widened by each non-empty value among the first min(rowCount, 200)
        // rows, then padded and clamped to [30, 400]. A longest value of 500 points therefore
        // gives 400.
        qreal sampled = headerMetrics.horizontalAdvance(column.Header());
        for (int r = 0; r < sampleRows; ++r) {
            const QString text = RowViewContoller::textOf(table.value(r, c));
            if (!text.isEmpty())
                sampled = qMax(sampled, rowMetrics.horizontalAdvance(text));
        }
        widths.insert(column.Name(),
            std::clamp(sampled + SampledPadding, SampledMinimumWidth, SampledMaximumWidth));
    }

    // The sum covers only the text columns, because only they are stretched below.
    float sum = 0;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        if (!it.key().startsWith(ImagePrefix))
            sum += float(it.value());
    }
    // Without `reserved`, image column widths are not taken off the room, so the text columns
    // alone fill the whole width.
    float room = float(width);
    if (reserved) {
        room -= float(*reserved);
        for (const ResponseColumn &column : columns) {
            if (column.Name().startsWith(ImagePrefix) && !column.isHidden())
                room -= float(widths.value(column.Name()));
        }
    }
    // Nothing to share out when the text columns measure nothing at all.
    if (sum > 0 && room > sum) {
        // Columns only grow, never shrink. For example, with room 600 and text columns 100 and 300
        // (sum 400), the factor is 1.5 and the widths become 150 and 450. A room smaller than the
        // sum leaves the widths as measured.
        const float factor = room / sum;
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            if (!it.key().startsWith(ImagePrefix))
                it.value() = double(float(it.value()) * factor);
        }
    }
    return widths;
}

QHash<QString, double> ColumnsRowViewController::getColumnWidths(BaseDataController *controller)
{
    // A null controller gives an empty hash, so every column later reads width 0.
    if (!controller)
        return {};
    qreal width = 0;
    // The width stays 0 when the controller's view controller is not a grid screen; the room is
    // then never larger than the sum, so no scaling happens.
    if (auto *screen = dynamic_cast<GridViewControllerProtocol *>(controller->viewController()))
        width = screen->gridviewContentSize().width();
    return getColumnWidths(controller->table(), width);
}

// The +1 counts the header row. With 20 rows, 21 x 30 = 630 exceeds a 600-point frame, so the
// scroll bar's extent is taken off the width.
qreal ColumnsRowViewController::availableWidth()
{
    GridViewControllerProtocol *owner = grid();
    if (!owner)
        return 0;
    const QRectF frame = owner->gridviewContentSize();
    qreal width = frame.width();
    QAbstractItemView *view = layout();
    if (view && view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && qreal(rowCount() + 1) * 30 > frame.height()) {
        width -= view->style()->pixelMetric(
            QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    }
    return width;
}

// The image state is reset on each call, so an answer from the previous table cannot carry over
// into this one.
void ColumnsRowViewController::initColumns()
{
    BaseDataController *controller = dataController();
    m_image = QString();
    m_screenImage = QString();
    m_dynamicImage = false;
    if (controller) {
        if (auto name = DataControllerPtotocol::invoke<QString>(controller, "getImage"))
            m_image = m_screenImage = *name;
        // A controller that answers getDynamicImage turns m_image into empty but non-null text.
        // The image column then stays shown, and each row asks for its own image.
        if (DataControllerPtotocol::respondsToName<qint64>(controller, "getDynamicImage")) {
            m_image = QStringLiteral("");
            m_dynamicImage = true;
        }
    }
    // Widths are measured only when nothing is cached. The reserve is 30 for each leading cell,
    // under the same conditions buildColumns uses, so the row fits the available width.
    if (!m_columnWidth && controller) {
        const ResponseTable &table = controller->table();
        const qreal reserved = (showsDisclosure() ? 30 : 0)
            + (!m_image.isNull() && table.columnCount() > 0 ? 30 : 0);
        m_columnWidth = getColumnWidths(table, availableWidth(), reserved);
    }
}

// The leading 30-point cells come first, then each shown table column in table order. A column
// missing from the cached widths gets 0.
QList<ColumnsRowViewController::GridColumn> ColumnsRowViewController::buildColumns()
{
    const BaseDataController *controller = dataController();
    if (!controller)
        return {};
    const ResponseTable &table = controller->table();
    QList<GridColumn> columns = leadingColumns(!m_image.isNull() && table.columnCount() > 0);
    const QHash<QString, double> widths = m_columnWidth.value_or(QHash<QString, double>());
    for (const ResponseColumn &column : table.Columns()) {
        // Hidden columns, image columns included, take no room at all.
        if (column.isHidden())
            continue;
        GridColumn shown;
        shown.kind
            = column.Name().startsWith(ImagePrefix) ? GridColumn::ImageValue : GridColumn::Text;
        shown.tag = int(column.Order()) + ViewTag::ColumnLabelOffset;
        shown.name = column.Name();
        shown.header = column.Header();
        shown.order = column.Order();
        shown.width = widths.value(column.Name(), 0);
        columns.append(shown);
    }
    return columns;
}

QList<ColumnsRowViewController::GridColumn> ColumnsRowViewController::leadingColumns(
    bool withImage) const
{
    QList<GridColumn> columns;
    if (showsDisclosure()) {
        GridColumn disclosure;
        disclosure.kind = GridColumn::Disclosure;
        disclosure.tag = ViewTag::DisclosureHeader;
        disclosure.width = 30;
        columns.append(disclosure);
    }
    if (withImage) {
        GridColumn image;
        image.kind = GridColumn::RowImage;
        image.tag = ViewTag::ImageColumn;
        image.width = 30;
        columns.append(image);
    }
    return columns;
}

// initColumns must run first because buildColumns reads the m_image and m_columnWidth values it
// sets.
void ColumnsRowViewController::prepareReload()
{
    initColumns();
    m_gridColumns = buildColumns();
}

// Only the width cache is dropped; m_gridColumns keeps the old layout until the next reload
// measures again.
void ColumnsRowViewController::clear()
{
    m_columnWidth.reset();
}

QString ColumnsRowViewController::headerText(const GridColumn &column)
{
    return column.kind == GridColumn::Text ? column.header : QString();
}

// A section out of range, or a role not handled here, gives an invalid QVariant.
QVariant ColumnsRowViewController::CreateHeader(int section, int role)
{
    if (section < 0 || section >= m_gridColumns.size())
        return {};
    const GridColumn &column = m_gridColumns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return headerText(column);
    case RowsModel::TagRole:
        return column.kind == GridColumn::RowImage ? int(ViewTag::ImageColumn) : column.tag;
    case RowsModel::ColumnNameRole:
        return column.name;
    case Qt::SizeHintRole:
        return QSizeF(column.width, 30);
    default:
        return {};
    }
}

// A row past the end of activeRows, or an item that is not a ResponseRow, yields an invalid value,
// which textOf turns into the cell text.
QVariant ColumnsRowViewController::cellValue(quint64 row, const GridColumn &column)
{
    const BaseDataController *controller = dataController();
    if (!controller)
        return {};
    const RowList &rows = controller->activeRows();
    if (row >= quint64(rows.size()))
        return {};
    // A table's rows are read in place, without making the row.
    if (const ResponseRows *table = rows.tableRows())
        return table->valueForColumn(qsizetype(row), column.order);
    const QVariant data = rows.at(qsizetype(row));
    if (data.metaType() != QMetaType::fromType<ResponseRow>())
        return {};
    return static_cast<const ResponseRow *>(data.constData())->valueForColumn(column.order);
}

// The per-row query runs only in dynamic mode; otherwise every row shares m_image, which is null
// when there is no image cell.
QString ColumnsRowViewController::rowImageName(quint64 row)
{
    if (!m_dynamicImage)
        return m_image;
    // Per row: a nil answer shows the screen's image, never the image of
    // whichever row happened to be drawn before.
    if (BaseDataController *controller = dataController()) {
        if (auto name
            = DataControllerPtotocol::invoke<QString>(controller, "getDynamicImage", qint64(row));
            name && !name->isNull())
            return *name;
    }
    return m_screenImage;
}

QImage ColumnsRowViewController::rowImage(quint64 row)
{
    return themedImage(rowImageName(row));
}

// Only ImageValue, RowImage and Disclosure columns return a decoration; text columns return none,
// which sends ColumnItemDelegate down its text path.
QVariant ColumnsRowViewController::cellData(quint64 row, int column, int role)
{
    if (column < 0 || column >= m_gridColumns.size())
        return {};
    const GridColumn &grid = m_gridColumns.at(column);
    switch (role) {
    case RowsModel::TagRole:
        switch (grid.kind) {
        case GridColumn::Disclosure:
            return int(ViewTag::Disclosure);
        case GridColumn::RowImage:
            return int(ViewTag::ImageColumn);
        default:
            return grid.tag;
        }
    case RowsModel::ColumnNameRole:
        return grid.name;
    case Qt::DisplayRole:
        return grid.kind == GridColumn::Text ? textOf(cellValue(row, grid)) : QString();
    case RowsModel::ImageNameRole:
        if (grid.kind == GridColumn::RowImage)
            return rowImageName(row);
        if (grid.kind == GridColumn::ImageValue)
            return textOf(cellValue(row, grid));
        if (grid.kind == GridColumn::Disclosure)
            return QStringLiteral("metrodisclosuresmall");
        return {};
    case Qt::DecorationRole:
        switch (grid.kind) {
        case GridColumn::Disclosure:
            return themedImage(QStringLiteral("metrodisclosuresmall"));
        case GridColumn::RowImage:
            return rowImage(row);
        case GridColumn::ImageValue:
            return themedImage(textOf(cellValue(row, grid)));
        default:
            return {};
        }
    case Qt::BackgroundRole:
        // Rows alternate colour: even rows use RowBackColor and odd rows use
        // RowAlternateBackColor.
        if (std::optional<QColor> colour = rowbackColor(row))
            return *colour;
        return {};
    case Qt::SizeHintRole:
        // The width is truncated to a whole number here, while getRowSize sums the unrounded
        // widths.
        return QSize(int(grid.width), 30);
    default:
        return {};
    }
}

// The row is as wide as all its columns. For example, a disclosure cell (30), an image cell (30),
// and text columns of 150 and 450 give 660 x 30.
std::optional<QSizeF> ColumnsRowViewController::getRowSize()
{
    qreal width = 0;
    for (const GridColumn &column : m_gridColumns)
        width += column.width;
    return QSizeF(width, 30);
}

std::optional<QColor> ColumnsRowViewController::rowbackColor(quint64 index)
{
    const Theme *theme = Theme::current();
    return index % 2 ? theme->RowAlternateBackColor() : theme->RowBackColor();
}

// A preference of 0 or less gives -1, which means all rows on one page.
std::optional<qint64> ColumnsRowViewController::pageSize()
{
    const int rows = Preferences().rows();
    return rows < 1 ? qint64(-1) : qint64(rows);
}

// The view is built only once; later calls return it and ignore `parent`.
QAbstractItemView *ColumnsRowViewController::collectionViewLayout(QWidget *parent)
{
    if (layout())
        return layout();
    auto *view = new GridFlowLayout(this, parent);
    view->setItemDelegate(new ColumnItemDelegate(this));
    setLayout(view);
    view->setModel(model());
    reloadData();
    return view;
}
