#pragma once

#include <QString>

class Parent;
class ScreenData;

// The central screen table. Answers the screens of the application core (the
// Bridges list, the home menu, the saved-server list of every registered
// kind (ServerKindRegistry), the generic filter, sort, result, file-browser
// and list-picker screens) and hands every other identifier to the module
// factory of the parent screen's application tag, or to BridgeScreenFactory
// when there is none. No state: every call
// builds a new definition, which the caller owns. Main thread only.
class ScreenFactory
{
public:
    ScreenFactory() = delete;

    // Never null. `parent` is the node of the screen being left, or null.
    static ScreenData *GetScreen(const QString &id, Parent *parent);
    // The segue into a module's screens after a server login ("Menus1").
    static QString getProductSegue();
};
