/*
 * The accessible face of one grid row, known only by its view and row index, so it answers for
 * whatever row now stands at that index. Every query first checks isValid: the view is still
 * alive, has a model and has that row. Name, rect and state read column 0 of the row. Selection
 * comes from the grid that the presenter reaches, found through the view's RowItemDelegate. Press
 * is always offered and Open only where the presenter reports a disclosure. doAction makes the row
 * current and then calls tapOnRow or openRow.
 */
#include "views/grids/GridRowAccessible.h"

#include "utilities/LocalizedStrings.h"
#include "views/grids/GridAccessible.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowViewContoller.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QWidget>

GridRowAccessible::GridRowAccessible(QAbstractItemView *view, int row)
    : m_view(view)
    , m_row(row)
{
}

QString GridRowAccessible::openAction()
{
    // A fixed, untranslated key; localizedActionName gives the text that is shown.
    return QStringLiteral("Open");
}

QAbstractItemView *GridRowAccessible::view() const
{
    return m_view;
}

RowViewContoller *GridRowAccessible::presenter() const
{
    return GridAccessible::presenterOf(m_view);
}

bool GridRowAccessible::isValid() const
{
    // m_view is a QPointer, so a destroyed view makes every tile invalid rather than leaving it
    // dangling.
    return m_view && m_view->model() && m_row >= 0 && m_row < m_view->model()->rowCount();
}

QObject *GridRowAccessible::object() const
{
    // A tile is not a widget, so it has no QObject of its own.
    return nullptr;
}

QWindow *GridRowAccessible::window() const
{
    QWidget *top = m_view ? m_view->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

QAccessibleInterface *GridRowAccessible::parent() const
{
    // The view's interface; for a tile list that is the GridAccessible the factory makes.
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *GridRowAccessible::child(int) const
{
    return nullptr;
}

int GridRowAccessible::childCount() const
{
    return 0;
}

int GridRowAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *GridRowAccessible::childAt(int, int) const
{
    return nullptr;
}

QString GridRowAccessible::text(QAccessible::Text type) const
{
    // Only the name is answered, and it is the display text of column 0; every other text type is
    // empty.
    if (type != QAccessible::Name || !isValid())
        return QString();
    return m_view->model()->index(m_row, 0).data(Qt::DisplayRole).toString();
}

void GridRowAccessible::setText(QAccessible::Text, const QString &) { }

QRect GridRowAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const QRect item = m_view->visualRect(m_view->model()->index(m_row, 0));
    // visualRect is in viewport coordinates, so only its corner is mapped to the screen and the
    // size is kept.
    return QRect(m_view->viewport()->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::Role GridRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State GridRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        // An invalid tile reports only that it is invalid, with no other flags.
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    const RowViewContoller *rows = presenter();
    const GridViewControllerProtocol *grid = rows ? rows->grid() : nullptr;
    // Selection is the grid's selectedRow, not the view's selection model, so both stay in step
    // with what the presenter highlights.
    state.selected = grid && grid->selectedRow() == m_row;
    state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
    const QRect item = m_view->visualRect(m_view->model()->index(m_row, 0));
    // Offscreen when the row's rectangle misses the viewport, for example when it is scrolled out
    // of sight.
    state.offscreen = !m_view->viewport()->rect().intersects(item);
    state.invisible = !m_view->isVisible();
    return state;
}

// The action interface is the only extra interface a tile offers.
void *GridRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList GridRowAccessible::actionNames() const
{
    if (!isValid())
        return {};
    QStringList names { pressAction() };
    // Open appears only for rows where the presenter reports a disclosure. isValid has already
    // made sure m_row is not negative before it becomes a quint64.
    if (const RowViewContoller *rows = presenter(); rows && rows->hasDisclosure(quint64(m_row)))
        names.append(openAction());
    return names;
}

void GridRowAccessible::doAction(const QString &actionName)
{
    // An invalid tile, or a view with no presenter, ignores every action.
    RowViewContoller *rows = isValid() ? presenter() : nullptr;
    if (!rows)
        return;
    // The tile becomes the view's current one, as under a tap.
    if (QItemSelectionModel *selection = m_view->selectionModel())
        selection->setCurrentIndex(
            m_view->model()->index(m_row, 0), QItemSelectionModel::NoUpdate);
    // Names other than Press and Open do nothing.
    if (actionName == pressAction())
        rows->tapOnRow(quint64(m_row));
    else if (actionName == openAction())
        rows->openRow(quint64(m_row));
}

QStringList GridRowAccessible::keyBindingsForAction(const QString &actionName) const
{
    // Return is the key GridFlowLayout turns into a disclosure tap on the current row.
    if (actionName == openAction())
        return { QStringLiteral("Return") };
    return {};
}

QString GridRowAccessible::localizedActionName(const QString &actionName) const
{
    if (actionName == openAction())
        return LocalizedStrings::Open();
    // Press and any other standard name keep Qt's own wording.
    return QAccessibleActionInterface::localizedActionName(actionName);
}

QString GridRowAccessible::localizedActionDescription(const QString &actionName) const
{
    if (actionName == openAction())
        return QCoreApplication::translate(
            "GridRowAccessible", "Opens what the tile leads to, as a tap on its arrow does");
    return QAccessibleActionInterface::localizedActionDescription(actionName);
}
