#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>

class RowViewContoller;

// The item model of a grid: one item per active row of the screen's data
// controller (columns as the presenter lays them out), with the data the
// presenter answers. Holds no rows of its own; a reload is a model reset.
//
// The view asks for data while it paints, many times a second: a failure
// there (in data(), headerData() or a delegate's paint, all run through
// quietly()) must not open an alert in the middle of painting, nor one per
// cell. Each different failure is logged once per reload, and the first one
// since the last reload is shown in one alert once the event loop is free
// again.
//
// Owned by its presenter; main thread only.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        // The view tag of the cell's or header section's part (2000
        // disclosure, 10000 disclosure header, 10001 image column, Order +
        // 100 or index + 100 for a column).
        TagRole = Qt::UserRole + 1,
        // The name of the image shown (tile image or image column).
        ImageNameRole,
        // The row's GMGridData (tile presenters).
        GridDataRole,
        // The colour a flash paints over the row; invalid when none.
        FlashColorRole,
        // The column's name (bridge columns) or header text (model columns).
        ColumnNameRole,
    };

    explicit RowsModel(RowViewContoller *presenter);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;

    // Shows the data controller's rows again.
    void reload();
    // Runs one step of answering or painting the view: what `body` answers,
    // or `fallback` when it throws (the failure is logged and reported as
    // above).
    template <typename R, typename F> R quietly(R fallback, F &&body) const
    {
        try {
            return std::invoke(std::forward<F>(body));
        } catch (...) {
            failed(std::current_exception());
        }
        return fallback;
    }
    // The selection flash: a colour painted over a row until cleared.
    void setFlashColor(int row, const QColor &color);
    void clearFlashColor(int row);

private:
    void failed(std::exception_ptr failure) const;

    QPointer<RowViewContoller> m_presenter;
    QHash<int, QColor> m_flash;
    // The failures logged since the last reload; the first one's alert is
    // queued.
    mutable QSet<QString> m_failures;
};
