#pragma once

#include "views/grids/RowItemDelegate.h"
#include "views/grids/RowViewContoller.h"

#include <QHash>
#include <QList>
#include <QString>

class ResponseTable;

// A table of the data controller's current ResponseTable: a header row of
// column titles pinned above the rows, and per row a disclosure cell (when
// the screen shows one), an image cell (when the rows have an image), then
// one cell per shown column: its text, or for a "QDGUDP..." column the
// themed image its value names. Laid out by a GridFlowLayout table view and
// painted by a ColumnItemDelegate; columns are measured once per load.
// Cells are read by their column's Order, so two columns of the same name
// each show their own value. Owned by its grid screen; main thread only.
class ColumnsRowViewController : public RowViewContoller
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ColumnsRowViewController(QObject *gridViewController = nullptr);

    // One column of the grid as the model and the header show it.
    struct GridColumn
    {
        enum Kind { Disclosure, RowImage, Text, ImageValue };
        Kind kind = Text;
        int tag = 0;
        // The column's Name (bridge rows) or header text (model rows).
        QString name;
        QString header;
        quint64 order = 0; // bridge rows: the column's Order
        int index = 0; // model rows: the position among the headers
        qreal width = 0;
    };

    QObject *mainGridViewController() const { return gridViewController(); }

    // The rows' image: null when there is no image column, empty when each
    // row names its own (the data controller answers getDynamicImage).
    QString image() const { return m_image; }
    // Column Name -> width in points; none until measured and after clear().
    const std::optional<QHash<QString, double>> &columnWidth() const { return m_columnWidth; }
    void setColumnWidth(const std::optional<QHash<QString, double>> &widths);

    // Refreshes `image` and measures the columns when they are not cached.
    virtual void initColumns();
    // The columns shown, in order, as the last reload laid them out.
    const QList<GridColumn> &gridColumns() const { return m_gridColumns; }

    bool respondsToCreateHeader() const override { return true; }
    QVariant CreateHeader(int section, int role) override;
    QVariant cellData(quint64 row, int column, int role) override;
    std::optional<QSizeF> getRowSize() override;
    int getSpacing() override { return 1; }
    void clear() override;
    std::optional<QColor> rowbackColor(quint64 index) override;
    // The "rows" preference; -1 (all rows) when it is below 1.
    std::optional<qint64> pageSize() override;
    QAbstractItemView *collectionViewLayout(QWidget *parent) override;
    int columnCount() override { return int(m_gridColumns.size()); }

    // The column widths of the data controller's table on its screen's width.
    static QHash<QString, double> getColumnWidths(BaseDataController *controller);
    // The width rule: a text column is as wide as `Length` characters of
    // measuringString() in the row font; an image column as its header in
    // the header font, at least 30. Only shown text columns get an entry;
    // image columns always do. When W is wider than the text columns, they
    // grow in proportion to fill it exactly.
    //
    // A reply that gives a text column no Length (0) gets a width from the
    // header and a bounded sample of its values (the first SampleRows rows):
    // a large page is never scanned, and a column is never 0 points wide.
    //
    // The grid passes `reserved` (its disclosure and row-image cells) so that
    // the text columns fill only what the row's other cells leave: a row is
    // then exactly W wide instead of wider than the screen by its image
    // cells. Reports pass nothing and get the text columns filling W.
    static QHash<QString, double> getColumnWidths(
        const ResponseTable &table, qreal width, std::optional<qreal> reserved = {});
    // Length x "M" up to 20 characters; "MaWq" repeated and cut beyond.
    static QString measuringString(quint64 length);
    static constexpr int SampleRows = 200;
    static constexpr qreal SampledMinimumWidth = 30;
    static constexpr qreal SampledMaximumWidth = 400;
    // Room for the text insets of the cell, so a sampled value is not cut.
    static constexpr qreal SampledPadding = 2 * RowItemDelegate::TextInset;

protected:
    void prepareReload() override;
    // The grid's columns for the current table (after initColumns()).
    virtual QList<GridColumn> buildColumns();
    // The 30-point cells in front of the data columns: the disclosure when
    // the screen shows one, then the row image when `withImage`.
    QList<GridColumn> leadingColumns(bool withImage) const;
    // The value of a cell; nil when the row has none.
    virtual QVariant cellValue(quint64 row, const GridColumn &column);
    // The image name of the row's image cell; null for none.
    virtual QString rowImageName(quint64 row);
    // The image of the row's image cell.
    virtual QImage rowImage(quint64 row);
    // The header text of a column.
    virtual QString headerText(const GridColumn &column);
    // The width W the columns may fill: the grid's, less a vertical scroll
    // bar when the rows will need one.
    qreal availableWidth();

    QString m_image;
    // What getImage answered: a row whose dynamic image is nil shows it.
    QString m_screenImage;
    bool m_dynamicImage = false;

private:
    std::optional<QHash<QString, double>> m_columnWidth;
    QList<GridColumn> m_gridColumns;
};
