#pragma once

#include <QString>
#include <QStringList>

class ModuleScreenTable;

// Checks a module's screen table as data, before any screen of it opens:
// - every identifier names one row;
// - every child screen and menu tile is a row of the table or a screen the
//   central factory answers (the result screen, the filter list, ...);
// - every screen a parameter is read from is a row of the table;
// - a row with a bridge call has both its service type and its method;
// - every class (data controller, row views, detail form, of the rows and
//   of the table's defaults) resolves through the class registry, and every
//   operation a row names by selector is an invokable member of its data
//   controller;
// - every image is among the app's images;
// - every segue the module performs is registered with the storyboard.
// What later work brings (a class, a segue, a screen) is listed in
// `notYetBuilt`: it is not reported, but an entry that holds by now or that
// the table never names is, so the list only shrinks.
//
// Run after the app's registration (registerViewClasses, registerModules,
// ...). Main thread.
class ScreenTableCheck
{
public:
    ScreenTableCheck() = delete;

    // One line per problem; empty when the table holds.
    static QStringList problems(const ModuleScreenTable &table, const QString &application,
        const QStringList &segues = {}, const QStringList &notYetBuilt = {});
};
