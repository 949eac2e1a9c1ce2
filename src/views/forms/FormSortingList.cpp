/*
 * Shows a sorting section's elements as draggable list items, each keeping its element's key under
 * Qt::UserRole, and writes every completed drag back into the section's element order.
 * updateFromSection sets m_updating while it rebuilds the items, so the model signals from
 * clearing and inserting do not call syncSection. syncSection compares the keys shown with the
 * section and moves elements until the two match.
 */
#include "views/forms/FormSortingList.h"

#include "views/forms/FormAppearance.h"
#include "views/forms/FormSection.h"

#include <algorithm>

FormSortingList::FormSortingList(
    FormSection *section, const FormAppearance &appearance, const QString &name, QWidget *parent)
    : QListWidget(parent)
    , m_section(section)
    , m_rowHeight(appearance.cellHeight)
{
    // A section without a key falls back to a fixed object name.
    setObjectName(section->key().isEmpty() ? QStringLiteral("sortingSection") : section->key());
    setAccessibleName(name);
    setFont(appearance.labelFont);
    setFrameShape(QFrame::NoFrame);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateFromSection();
    // A drop removes and inserts rows, or moves them: either way the section
    // follows once the model has settled.
    auto follow = [this] {
        if (!m_updating)
            syncSection();
    };
    connect(model(), &QAbstractItemModel::rowsMoved, this, follow);
    connect(model(), &QAbstractItemModel::rowsInserted, this, follow);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, follow);
}

void FormSortingList::updateFromSection()
{
    m_updating = true;
    clear();
    for (const FormElement *element : m_section->elements()) {
        auto *item = new QListWidgetItem(element->title(), this);
        item->setData(Qt::UserRole, element->key());
        item->setData(Qt::AccessibleTextRole, element->title());
        // Width 0 leaves the width to the view, and the height comes from the appearance; uniform
        // item sizes let the view size every row from this one.
        item->setSizeHint(QSize(0, m_rowHeight));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    m_updating = false;
    // With both scroll bars off, the fixed height is what keeps every row visible.
    setFixedHeight(sizeHint().height());
}

QStringList FormSortingList::keys() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(item(i)->data(Qt::UserRole).toString());
    return list;
}

void FormSortingList::syncSection()
{
    const QStringList order = keys();
    // Mid-drop the list can hold an item twice or miss one: wait for the
    // complete list.
    if (order.size() != m_section->count())
        return;
    for (int target = 0; target < order.size(); ++target) {
        const QStringList current = m_section->elementKeys();
        // The search starts at target because positions before it already match. Example: section
        // a b c, list c a b. At target 0, c is found at 2 and moved to 0, giving c a b. At target
        // 1, a is found at 1 and nothing moves. A key that is missing gives -1 and is skipped.
        const int from = int(current.indexOf(order.at(target), target));
        if (from > target)
            m_section->moveElement(from, target);
    }
}

QSize FormSortingList::sizeHint() const
{
    // An empty list still reserves one row. Example: three rows of 44 give 3 × 44 + 2 = 134.
    return { QListWidget::sizeHint().width(), std::max(1, count()) * m_rowHeight + 2 };
}
