/*
 * Edits the table screen's list in place. Rows are loaded from the owner controller found through
 * this grid's parent node, and every accepted add, edit, delete or drag is written back at once
 * through storeRows. On an edit, beforeEdit must run before keepRow, because the edited entry is
 * found again by value from m_editedRow. Subclasses supply how the owner's list is read and
 * written, and each entry's header.
 */
#include "screens/ListEditorDataController.h"

#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QPointer>

ListEditorDataController::ListEditorDataController(QObject *parent)
    : TableDataController(parent)
{
}

BaseDataController *ListEditorDataController::listOwner() const
{
    GridScreen *owner = grid();
    Parent *node = owner ? owner->parentNode() : nullptr;
    // Null at any broken link: no grid, no parent node, or a node whose controller is gone.
    return node ? node->dataController() : nullptr;
}

void ListEditorDataController::loadData(Parent *)
{
    BaseDataController *owner = listOwner();
    // Without an owner the list shows empty instead of keeping its old rows.
    setRows(owner ? ownerRows(*owner) : QVariantList());
}

void ListEditorDataController::storeRows()
{
    if (BaseDataController *owner = listOwner())
        setOwnerRows(*owner, rows());
}

bool ListEditorDataController::deleteRow()
{
    GridScreen *owner = grid();
    const QVariant chosen = owner ? getRowData(owner->selectedRow()) : QVariant();
    QVariantList entries = rows();
    // The chosen row is found by value, so among duplicate entries the first equal one goes; an
    // invalid or missing row gives -1 and nothing changes.
    const qsizetype index = chosen.isValid() ? entries.indexOf(chosen) : -1;
    if (index < 0)
        return false;
    entries.removeAt(index);
    setRows(entries);
    storeRows();
    return true;
}

void ListEditorDataController::beforeEdit(const QVariant &row)
{
    m_editedRow = row;
}

void ListEditorDataController::itemsReorderd()
{
    storeRows();
}

bool ListEditorDataController::keepRow(const QVariant &row, bool valid)
{
    if (!valid) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
        return false;
    }
    QVariantList entries = rows();
    if (lastClickedButton() == BUTTON_ADD) {
        entries.append(row);
    } else {
        // Found by value, so an edit of one of several equal entries changes the first of them.
        const qsizetype index = entries.indexOf(m_editedRow);
        // The entry went meanwhile: there is nothing left to change.
        if (index < 0)
            return true;
        entries[index] = row;
        // Keeps the remembered entry in step, so a second save from the same form finds the new
        // value.
        m_editedRow = row;
    }
    setRows(entries);
    storeRows();
    return true;
}

QString ListEditorDataController::columnForHeader(const QString &header) const
{
    const BaseDataController *owner = listOwner();
    return owner && owner->hasTable() ? owner->table().columnForHeader(header) : QString();
}

void ListEditorDataController::searchTouched(QObject *)
{
    BaseDataController *owner = listOwner();
    GridScreen *table = owner ? owner->grid() : nullptr;
    if (!table)
        return;
    // Set before paging, so the first page is requested as a new query.
    owner->setQueryChanged(true);
    // The table screen closes popups as it pages, this list's among them on
    // a tablet: nothing of this controller is used after it.
    QPointer<ListEditorDataController> self(this);
    table->navigatePage(PAGE_FIRST);
    // On a phone, self reads null if paging destroyed this controller, and grid() is then not
    // called.
    if (DeviceHelper::isIPAD())
        table->dismissPopup();
    else if (self && grid())
        grid()->popViewController();
}

void ListEditorDataController::searchData(const QString &text)
{
    filterRows(text, [this, text](const QVariant &row) {
        return containsIgnoringCaseAndDiacritics(headerOf(row), text);
    });
}
