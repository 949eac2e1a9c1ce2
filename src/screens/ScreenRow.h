#pragma once

#include "screens/ClassReference.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One row of a module's screen table: everything a screen definition of the
// module holds, as data. A module writes its table as a list of these and
// hands it to ModuleScreenTable, which turns the row of an identifier into a
// screen record. Plain value; any thread.
//
// Conventions:
// - `type` is the service type's short form ("MySql.Database"); the record
//   gets the full name by the table's naming rule. Empty: no bridge
//   call (a menu, or a screen whose data controller loads otherwise).
// - `parameters`: column name -> identifier of the ancestor screen whose
//   selected row supplies it, in parameter order.
// - `childScreens` non-empty makes a menu screen: one tile per child, with
//   the table's menu classes unless the row names its own.
// - The classes: nullopt takes the table's default; a null ClassReference
//   means none.
// - `disclosure` unset: on exactly when the screen leads somewhere.
struct ScreenRow
{
    QString id {};
    QString title {};
    QString type {};
    QString method {};
    QList<QPair<QString, QString>> parameters {};
    QStringList keyFields {};
    QString titleField {};
    QString childscreen {};
    QStringList childScreens {};
    // The toolbar: every device, then the tablet's or the phone's extras.
    QList<quint32> buttons {};
    QList<quint32> tabletButtons {};
    QList<quint32> phoneButtons {};
    std::optional<ClassReference> dataController {};
    std::optional<ClassReference> rowView {};
    std::optional<ClassReference> alternateRowView {};
    std::optional<ClassReference> detailViewController {};
    QString image {};
    QString entity {};
    // Data-controller operations performed by name.
    QString determinBridgeParameters {};
    QString determineChildScreen {};
    QString toolbarMethod {};
    QString selectMethod {};
    std::optional<bool> disclosure {};
    // The Script action's parameters, in the form of `parameters`, and the
    // procedure the Help action runs (modules whose actions read them).
    QList<QPair<QString, QString>> scriptParameters {};
    QString helpCommand {};
    // The record carries the application tag of the screen it was opened
    // from instead of the module's own.
    bool applicationFromParent = false;
};
