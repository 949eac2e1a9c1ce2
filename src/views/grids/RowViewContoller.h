#pragma once

#include "views/grids/RowPart.h"

#include <QAbstractItemView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <memory>
#include <optional>

class BaseDataController;
class GridViewControllerProtocol;
class QWidget;
class RowsModel;
struct QMetaObject;

// The row presenter of a grid screen: decides what a row looks like, how big
// it is, which item view lays the rows out, the header row where there is
// one, and how many rows make a bridge page. The grid makes one from the
// screen definition's `rowView` (or `alternateRowView`) class and owns it; it
// is replaced whole when the row view changes.
//
// How a grid screen uses a presenter:
//   auto presenter = RowViewContoller::create(screen->rowView(), this);
//   QAbstractItemView *view = presenter->collectionViewLayout(gridParent);
//       // a TileListView (wrapping tiles) or a GridFlowLayout table (columns,
//       // with its pinned header row), model and delegate already set; the
//       // grid places it and connects the view's clicked() to selectRow()
//   presenter->setTilesButtons(...);     // on every refresh
//   presenter->reloadData();             // refreshGrid: the rows again
//   presenter->clear();                  // after a load: measure afresh
//   presenter->pageSize().value_or(-1);  // GridScreen::pageSize()
//   presenter->setEditing(true/false);   // the swipes
//   presenter->rowbackColor(row);        // the colour a deselected row flashes to
//   presenter->model()->setFlashColor(row, colour);  // the selection flash
// Taps on a row's disclosure and tile buttons reach the grid through
// GridViewControllerProtocol (setSelectedRow, selectRow, tapOnDisclosure)
// and the data controller (edit, remove); the view does not emit clicked()
// for them. Reordering presenters move rows themselves (OrderableTileView).
// Parts are found by tag: RowsModel::TagRole on cells and header sections,
// and the tagged RowPart frames that createRow() answers for tiles.
//
// The members of the row-presenter protocol are virtual; where the grid has
// a fallback the base answers "not implemented" (an empty optional, or false
// from the matching respondsTo...()). No row views exist: the rows are items
// of `model()` painted by the presenter's item delegate, so a page of
// thousands of rows costs nothing per row that is not on screen.
//
// Main thread only.
class RowViewContoller : public QObject
{
    Q_OBJECT
public:
    // initWithParent: the grid screen (a QObject that implements
    // GridViewControllerProtocol), held weakly.
    Q_INVOKABLE explicit RowViewContoller(QObject *gridViewController = nullptr);
    ~RowViewContoller() override;

    // A new presenter of that class for the grid; nullptr when the class is
    // null, not a presenter or cannot be made.
    static std::unique_ptr<RowViewContoller> create(
        const QMetaObject *presenterClass, QObject *gridViewController);

    QObject *gridViewController() const { return m_gridViewController; }
    GridViewControllerProtocol *grid() const;
    BaseDataController *dataController() const;
    // True when the grid's screen definition shows a disclosure.
    bool showsDisclosure() const;

    // The view made by collectionViewLayout(), while it lives.
    QAbstractItemView *layout() const { return m_layout; }
    // Adapter over the data controller's active rows; owned by the presenter.
    RowsModel *model() const { return m_model; }
    // Always 0: nothing in the family changes it.
    quint64 rows() const { return m_rows; }
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    qint8 tilesButtons() const { return m_tilesButtons; }
    void setTilesButtons(qint8 buttons) { m_tilesButtons = buttons; }

    // Shows the data controller's rows again (a model reset, then the view
    // lays itself out again). The grid's refreshGrid calls it.
    void reloadData();
    // Rows the model shows: the data controller's active rows.
    int rowCount() const;

    // --- the row-presenter protocol ------------------------------------
    // What row `index` shows in a cell of `cellSize` (tile presenters).
    virtual RowContent createRow(quint64 index, const QSizeF &cellSize);
    // The size of one row when rows differ; none means getRowSize().
    virtual std::optional<QSizeF> getRowSizeForIndex(quint64 index);
    virtual std::optional<QSizeF> getRowSize();
    // Column presenters draw a header row: its cells are the model's
    // horizontal header sections.
    virtual bool respondsToCreateHeader() const { return false; }
    virtual QVariant CreateHeader(int section, int role);
    // 10 on a phone, 15 elsewhere.
    virtual int getSpacing();
    // Forgets cached measurements (column presenters).
    virtual void clear() { }
    // The colour a row goes back to when it loses the selection.
    virtual std::optional<QColor> rowbackColor(quint64 index);
    // Rows of one bridge page; -1 means all rows on one page.
    virtual std::optional<qint64> pageSize();
    // Makes the item view once (a child of `parent`) and keeps it; later
    // calls answer the same view. The base makes none.
    virtual QAbstractItemView *collectionViewLayout(QWidget *parent);
    // Drag-to-reorder: the view reports each drop twice, before and after.
    virtual bool respondsToMoveItem() const { return false; }
    virtual void WillMoveItemFromIndex(int from, int to);
    virtual void DidMoveItemFromIndex(int from, int to);

    // --- what the model and the delegates ask --------------------------
    virtual int columnCount() { return 1; }
    // The data of one cell for a role (see RowsModel::Role).
    virtual QVariant cellData(quint64 row, int column, int role);
    // A tap on a tagged part of a row (disclosure, edit or delete button);
    // the base opens the child screen for the disclosure.
    virtual void tapOnPart(quint64 row, int tag);
    // Selects the row, then opens its child screen (guarded).
    void localtapOnDisclousure(quint64 index);
    // What a tap on the row itself does: the grid selects it (guarded). For
    // the keyboard and assistive tools, which reach rows without a pointer.
    void tapOnRow(quint64 row);
    // True when the row shows a disclosure to tap: the screen has them and
    // the tiles are not in edit mode, which hides them.
    virtual bool hasDisclosure(quint64 row) const;
    // What a tap on the row's disclosure does (the next screen, a login);
    // false, doing nothing, for a row without one.
    bool openRow(quint64 row);
    // A tap on a header section (column presenters).
    virtual void tapOnHeader(int section);

    // The themed image of that name, cached for the presenter's life; a null
    // image for an empty or unknown name.
    QImage themedImage(const QString &name);
    // A value as a cell shows it ("%@"): numbers in their shortest form,
    // flags as 1 and 0, nil and JSON null as the empty text.
    static QString textOf(const QVariant &value);
    // The value of a property of a row object (a gadget such as Filter or
    // Sort, a QObject or a dictionary); nil when it has none.
    static QVariant valueForKey(const QVariant &object, const char *key);

protected:
    // Called inside the model reset, before the view asks anything again.
    virtual void prepareReload() { }
    void setLayout(QAbstractItemView *view);
    // The width W of the grid's content rectangle (0 without a grid).
    qreal gridWidth() const;
    // Makes the tapped row the grid's selection, as a tap on a row part
    // does first; the grid, or null when there is none.
    GridViewControllerProtocol *selectForTap(quint64 index);

private:
    QPointer<QObject> m_gridViewController;
    QPointer<QAbstractItemView> m_layout;
    RowsModel *m_model = nullptr;
    quint64 m_rows = 0;
    bool m_editing = false;
    qint8 m_tilesButtons = 0;
    QHash<QString, QImage> m_images;

    friend class RowsModel;
};
