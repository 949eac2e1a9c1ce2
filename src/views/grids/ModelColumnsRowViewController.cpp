/*
 * Lays out and fills a column grid from a data controller that answers by position: initColumns
 * reads the row image setting, the headers and the widths, and scales the text columns to the
 * grid's width. buildColumns turns each header into a column. cellValue asks for a row's values
 * once and serves every cell of that row from the cache. Header captions carry the sort mark, and
 * header taps go back to the data controller. The widths stay until clear(), and the cached values
 * stay until prepareReload().
 */
#include "views/grids/ModelColumnsRowViewController.h"

#include "core/Theme.h"
#include "core/ViewTag.h"
#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/RowsModel.h"

#include <QFontMetricsF>

namespace {

const QLatin1String ImagePrefix("QDGUDP");

} // namespace

ModelColumnsRowViewController::ModelColumnsRowViewController(QObject *gridViewController)
    : ColumnsRowViewController(gridViewController)
{
}

void ModelColumnsRowViewController::initColumns()
{
    BaseDataController *controller = dataController();
    m_image = QString();
    m_screenImage = QString();
    m_dynamicImage = false;
    if (!controller)
        return;
    if (auto name = DataControllerPtotocol::invoke<QString>(controller, "getImage"))
        m_image = m_screenImage = *name;
    if (DataControllerPtotocol::respondsToName<qint64>(controller, "getDynamicImage")) {
        // An empty but non-null name keeps the leading image cell in buildColumns
        // (m_image.isNull() is false) even though each row's name comes from getDynamicImage.
        m_image = QStringLiteral("");
        m_dynamicImage = true;
    }
    // Widths already measured keep the earlier headers and widths; only the image settings above
    // are refreshed on each call.
    if (m_widths && !m_widths->isEmpty())
        return;

    m_headers = DataControllerPtotocol::invoke<QStringList>(controller, "columnHeaders")
                    .value_or(QStringList());
    const QVariantList given
        = DataControllerPtotocol::invoke<QVariantList>(controller, "columnWidths")
              .value_or(QVariantList());
    const QFontMetricsF metrics(Theme::current()->RowLabelHeaderFont());
    QHash<QString, double> widths;
    for (int i = 0; i < m_headers.size(); ++i) {
        // A width list shorter than the headers: the header's own width.
        const double width = i < given.size() ? given.at(i).toDouble()
                                              : metrics.horizontalAdvance(m_headers.at(i));
        // Widths are keyed by header text, so a repeated header keeps only its last width and is
        // counted once in the sums below.
        widths.insert(m_headers.at(i), width);
    }
    float sum = 0;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        if (!it.key().startsWith(ImagePrefix))
            sum += float(it.value());
    }
    // As for bridge rows: the text columns fill what the disclosure and
    // image cells leave, so a row is exactly as wide as the grid.
    float width
        = float(availableWidth()) - (showsDisclosure() ? 30 : 0) - (m_image.isNull() ? 0 : 30);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        if (it.key().startsWith(ImagePrefix))
            width -= float(it.value());
    }
    // Example: available 400, with disclosure and image, gives 340; text widths of 100 and 70 sum
    // to 170, so the factor is 2 and they become 200 and 140. Columns are only widened: when the
    // width is not more than the sum, the given widths stay and the row may overflow.
    if (sum > 0 && width > sum) {
        const float factor = width / sum;
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            if (!it.key().startsWith(ImagePrefix))
                it.value() = double(float(it.value()) * factor);
        }
    }
    m_widths = widths;
}

void ModelColumnsRowViewController::clear()
{
    m_widths.reset();
}

std::optional<qint64> ModelColumnsRowViewController::pageSize()
{
    // -1 rather than an empty optional.
    return -1;
}

void ModelColumnsRowViewController::prepareReload()
{
    m_valuesRow = -1;
    // A reload may change what a row index holds, so the cached row is dropped and the next
    // cellValue asks again.
    m_values.clear();
    ColumnsRowViewController::prepareReload();
}

QList<ColumnsRowViewController::GridColumn> ModelColumnsRowViewController::buildColumns()
{
    if (!dataController())
        return {};
    // The leading cells come first; the header columns follow them, so a section number here is
    // not a header index.
    QList<GridColumn> columns = leadingColumns(!m_image.isNull());
    const QHash<QString, double> widths = m_widths.value_or(QHash<QString, double>());
    for (int i = 0; i < m_headers.size(); ++i) {
        GridColumn column;
        column.kind
            = m_headers.at(i).startsWith(ImagePrefix) ? GridColumn::ImageValue : GridColumn::Text;
        // index is the header's position in columnHeaders, which is also its place in columnValues
        // and the number headerLabelTouched receives.
        column.tag = i + ViewTag::ColumnLabelOffset;
        column.name = m_headers.at(i);
        column.header = m_headers.at(i);
        column.index = i;
        // A header with no measured width gets a zero-width column.
        column.width = widths.value(m_headers.at(i), 0);
        columns.append(column);
    }
    return columns;
}

QVariant ModelColumnsRowViewController::cellValue(quint64 row, const GridColumn &column)
{
    // Only a change of row calls columnValues. Painting row 3 and then row 3 again uses the cache,
    // but painting row 3, then row 4, then row 3 asks three times.
    if (m_valuesRow != qint64(row)) {
        m_values = DataControllerPtotocol::invoke<QVariantList>(
            dataController(), "columnValues", qint64(row))
                       .value_or(QVariantList());
        m_valuesRow = qint64(row);
    }
    // A value list shorter than the headers: the missing cells are empty.
    return column.index < m_values.size() ? m_values.at(column.index) : QVariant();
}

QString ModelColumnsRowViewController::rowImageName(quint64 row)
{
    if (!m_dynamicImage)
        return m_image;
    // Model rows: a nil answer means no image for that row.
    return DataControllerPtotocol::invoke<QString>(
        dataController(), "getDynamicImage", qint64(row))
        .value_or(QString());
}

QImage ModelColumnsRowViewController::rowImage(quint64 row)
{
    // A ready image from getDynamicUIImage wins over any image name.
    if (auto image = DataControllerPtotocol::invoke<QImage>(
            dataController(), "getDynamicUIImage", qint64(row)))
        return *image;
    return themedImage(rowImageName(row));
}

QString ModelColumnsRowViewController::sortMark(const QString &header)
{
    const BaseDataController *controller = dataController();
    if (!controller)
        return QString();
    QString mark;
    for (const Sort &sort : controller->sorts()) {
        // Every sort is checked and the last one naming the header decides the mark.
        if (sort.Header() == header)
            mark = sort.Ascending() ? QStringLiteral("↓") : QStringLiteral("↑");
    }
    return mark;
}

QString ModelColumnsRowViewController::headerText(const GridColumn &column)
{
    // Image columns show no caption.
    if (column.kind != GridColumn::Text)
        return QString();
    return sortMark(column.header) + column.header;
}

void ModelColumnsRowViewController::tapOnHeader(int section)
{
    if (section < 0 || section >= gridColumns().size())
        return;
    const GridColumn &column = gridColumns().at(section);
    // Sections of the leading cells are not forwarded; a header column passes its header position,
    // not its section.
    if (column.kind == GridColumn::Text || column.kind == GridColumn::ImageValue)
        headerLabelTouched(column.index);
}

void ModelColumnsRowViewController::headerLabelTouched(int index)
{
    guarded([&] {
        DataControllerPtotocol::invoke(dataController(), "headerLabelTouched", qint64(index));
    });
}
