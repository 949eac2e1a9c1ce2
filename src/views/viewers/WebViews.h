#pragma once

#include <QtGlobal>

// The in-app browser and video pages. They are built as a module of their
// own, because the web engine they bring takes longer to load than the rest
// of the app takes to show its first screen: the app loads the module the
// first time a page opens, and the module's one entry point makes the pages
// known to ClassRegistry by their class names.
void registerWebViews();

extern "C" Q_DECL_EXPORT void ostradaRegisterWebViews();
