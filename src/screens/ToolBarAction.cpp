/*
 * Expands the toolbar's button table once into a static list, which entryForCode() and
 * actionForCode() search by button code.
 */
#include "screens/ToolBarAction.h"

#include "screens/ButtonCode.h"

const QList<ToolBarAction::Entry> &ToolBarAction::actions()
{
#define OSTRADA_HOOKED_ENTRY(code, getter, image, action, hook) { code, image, #action, #hook },
#define OSTRADA_OWN_ENTRY(code, getter, image, action) { code, image, #action, nullptr },
    static const QList<Entry> table
        = { OSTRADA_TOOLBAR_BUTTONS(OSTRADA_HOOKED_ENTRY, OSTRADA_OWN_ENTRY) };
#undef OSTRADA_HOOKED_ENTRY
#undef OSTRADA_OWN_ENTRY
    return table;
}

const ToolBarAction::Entry *ToolBarAction::entryForCode(quint32 code)
{
    for (const Entry &entry : actions()) {
        // The returned pointer points into the static table, so it stays valid; if a code were
        // duplicated, its first row would win.
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

QByteArray ToolBarAction::actionForCode(quint32 code)
{
    const Entry *entry = entryForCode(code);
    return entry ? QByteArray(entry->action) : QByteArray();
}
