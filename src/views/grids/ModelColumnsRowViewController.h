#pragma once

#include "views/grids/ColumnsRowViewController.h"

#include <QStringList>

// The column grid of rows that are model objects (stored bridges, files)
// rather than bridge rows: the data controller names the headers
// (columnHeaders), their widths (columnWidths) and each row's values
// (columnValues), all by position. Headers show the sort direction of the
// data controller's sorts, and a tap on one goes to the data controller's
// headerLabelTouched when it has one. Every row is on one page. Owned by its
// grid screen; main thread only.
class ModelColumnsRowViewController : public ColumnsRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ModelColumnsRowViewController(QObject *gridViewController = nullptr);

    // Header text -> width; none until measured and after clear().
    const std::optional<QHash<QString, double>> &modelColumnWidth() const { return m_widths; }
    QStringList headers() const { return m_headers; }

    void initColumns() override;
    void clear() override;
    std::optional<qint64> pageSize() override;
    void tapOnHeader(int section) override;
    // Hands the tapped header's index to the data controller (guarded).
    void headerLabelTouched(int index);

    // "↓" when the last sort on that header is ascending, "↑" when it is
    // descending, nothing when no sort names it.
    QString sortMark(const QString &header);

protected:
    QList<GridColumn> buildColumns() override;
    QVariant cellValue(quint64 row, const GridColumn &column) override;
    QString rowImageName(quint64 row) override;
    QImage rowImage(quint64 row) override;
    QString headerText(const GridColumn &column) override;
    void prepareReload() override;

private:
    std::optional<QHash<QString, double>> m_widths;
    QStringList m_headers;
    // The values of the row painted last: a row's cells are painted
    // together, and the data controller builds the list anew on each call.
    qint64 m_valuesRow = -1;
    QVariantList m_values;
};
