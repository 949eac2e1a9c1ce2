#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ModuleScreenTable;

// One screen of a module's table as the module must show it: its title,
// image and entity, its toolbar buttons (on every device, then the
// tablet's and the phone's extras) and its row view and alternate row view
// by class name (empty: none).
struct ExpectedScreen
{
    QString id;
    QString title;
    QString image;
    QString entity;
    QList<quint32> buttons;
    QList<quint32> tabletButtons;
    QList<quint32> phoneButtons;
    QString rowView;
    QString alternateRowView;
};

// A module's whole table, as its screens must be: every screen it holds,
// each exactly once, and no other.
struct ExpectedScreenTable
{
    QString application;
    QList<ExpectedScreen> screens;
};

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
// - every segue the module performs is registered with the storyboard;
// and, given the expected table, that the records the table makes (on a
// tablet and on a phone) hold exactly the expected screens, each with its
// title, image, entity, buttons and row views.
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
    static QStringList problems(const ModuleScreenTable &table,
        const ExpectedScreenTable &expected, const QStringList &segues = {},
        const QStringList &notYetBuilt = {});
    // The checks of what the table names alone, without the expected rows.
    static QStringList problems(const ModuleScreenTable &table, const QString &application,
        const QStringList &segues = {}, const QStringList &notYetBuilt = {});
    // The differences between the records the table makes and the expected
    // screens alone.
    static QStringList rowProblems(
        const ModuleScreenTable &table, const ExpectedScreenTable &expected);
};

// The screens of every module's table as the module must show them (see
// ExpectedScreen). Button codes as the toolbar knows them; row views by
// class name.
class ExpectedScreenTables
{
public:
    ExpectedScreenTables() = delete;

    static ExpectedScreenTable mySql();
    static ExpectedScreenTable postgreSql();
    static ExpectedScreenTable db2();
    static ExpectedScreenTable access();
    static ExpectedScreenTable sqlServer();
    static ExpectedScreenTable oracle();
    static ExpectedScreenTable tfs();
    static ExpectedScreenTable windows();
    static ExpectedScreenTable visualStudio();
};
