#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// The toolbar actions a data controller receives, by button code: the
// invokable action the toolbar calls ("add") and the optional hook the
// action then calls on the controller ("addTouched"). BaseDataController
// implements every action that records its code; refresh, query, next and
// check-in have no hook and are implemented by the controllers that show
// them. Class operations only; any thread.
class ToolBarAction
{
public:
    ToolBarAction() = delete;

    struct Entry
    {
        quint32 code;
        const char *action;
        const char *hook; // nullptr: the action is the controller's own
    };

    // Every toolbar action, in code order.
    static const QList<Entry> &actions();
    // The action of a button code ("add" for 1); empty for an unknown code.
    static QByteArray actionForCode(quint32 code);
};
