/*
 * Builds what assistive tools see for the tile lists. A factory, put in place once by install(),
 * makes a GridAccessible for each TileListView. That GridAccessible reports one child per model
 * row and makes each GridRowAccessible only when it is first asked for, caching its QAccessible id
 * by row index. The cache belongs to the current model: child() calls watchModel, which hooks the
 * model's reset, layout and row signals and, on each of them, drops the tiles whose index is past
 * the new row count. A new model drops them all. childAt and focusChild turn a screen point or the
 * current index into a row and go through child(), so they share that cache.
 */
#include "views/grids/GridAccessible.h"

#include "views/grids/GridRowAccessible.h"
#include "views/grids/RowItemDelegate.h"
#include "views/grids/TileListView.h"

#include <QAbstractItemView>

#include <utility>

namespace {

// Returning null for any other class name lets the other factories and Qt's own interfaces answer.
QAccessibleInterface *tileListFactory(const QString &className, QObject *object)
{
    // Asked once per class on the way up from the object's own: the tile
    // lists and every view derived from them.
    if (className != QLatin1String("TileListView"))
        return nullptr;
    // qobject_cast still gives null when the object is not a TileListView, so no interface is made
    // for it.
    auto *view = qobject_cast<TileListView *>(object);
    return view ? new GridAccessible(view) : nullptr;
}

} // namespace

GridAccessible::GridAccessible(QAbstractItemView *view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

GridAccessible::~GridAccessible()
{
    // The connections run a lambda that holds this, so they are cut before anything else.
    // dropRows(0) then deletes every tile interface this object registered.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    dropRows(0);
}

void GridAccessible::install()
{
    // The static is set up only once, so each tile list can call install() and the factory still
    // goes in only once per process.
    static const bool installed = [] {
        QAccessible::installFactory(tileListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAbstractItemView *GridAccessible::view() const
{
    return qobject_cast<QAbstractItemView *>(object());
}

RowViewContoller *GridAccessible::presenterOf(const QAbstractItemView *view)
{
    const auto *delegate = view ? qobject_cast<RowItemDelegate *>(view->itemDelegate()) : nullptr;
    return delegate ? delegate->presenter() : nullptr;
}

void GridAccessible::watchModel() const
{
    QAbstractItemView *list = view();
    QAbstractItemModel *model = list ? list->model() : nullptr;
    // m_model is a QPointer, so a destroyed model reads as null. A view left with no model then
    // matches it and returns here.
    if (model == m_model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    // A different model, or none at all, drops every tile, because the old model's rows no longer
    // apply.
    dropRows(0);
    m_model = model;
    if (!model)
        return;
    // A tile's interface answers for whatever row stands at its index, so
    // readers keep theirs across reloads; only tiles past the end go.
    const auto drop = [this] { dropRows(childCount()); };
    // The view is the context object, so these connections also end with the view. Example: 10
    // cached tiles and a reset to 6 rows gives dropRows(6), so tiles 6 to 9 are deleted and 0 to 5
    // stay.
    m_connections = { QObject::connect(model, &QAbstractItemModel::modelReset, list, drop),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, list, drop),
        QObject::connect(model, &QAbstractItemModel::rowsInserted, list, drop),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, drop),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, list, drop) };
}

// Erasing returns the next entry, so the walk goes on safely. deleteAccessibleInterface
// unregisters each tile and deletes it.
void GridAccessible::dropRows(int from) const
{
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row.key() < from) {
            ++row;
            continue;
        }
        QAccessible::deleteAccessibleInterface(row.value());
        row = m_rows.erase(row);
    }
}

int GridAccessible::childCount() const
{
    const QAbstractItemView *list = view();
    const QAbstractItemModel *model = list ? list->model() : nullptr;
    return model ? model->rowCount() : 0;
}

QAccessibleInterface *GridAccessible::child(int index) const
{
    // childCount() reads the live model, so an index outside it gets no tile and nothing is cached
    // for it.
    if (index < 0 || index >= childCount())
        return nullptr;
    // Runs before the lookup, so a cache from an earlier model is emptied before it could answer.
    watchModel();
    if (const auto found = m_rows.constFind(index); found != m_rows.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *row = new GridRowAccessible(view(), index);
    // Only the registered id is kept. The id is turned back into the interface on each later call.
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Any interface can be passed in, so only tiles of this same view whose row is still in range
    // get an index.
    const auto *row = dynamic_cast<const GridRowAccessible *>(child);
    if (!row || row->view() != view() || row->row() >= childCount())
        return -1;
    return row->row();
}

QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    QAbstractItemView *list = view();
    if (!list)
        return nullptr;
    // x and y are screen coordinates. After they are mapped, a point outside the viewport (for
    // example on the header or a scroll bar) gives null.
    const QPoint point = list->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list->viewport()->rect().contains(point))
        return nullptr;
    const QModelIndex index = list->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *GridAccessible::focusChild() const
{
    QAbstractItemView *list = view();
    // There is a focused tile only while the view itself has keyboard focus and a valid current
    // index.
    if (!list || !list->hasFocus() || !list->currentIndex().isValid())
        return nullptr;
    return child(list->currentIndex().row());
}
