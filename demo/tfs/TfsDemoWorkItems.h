#pragma once

#include "demo/bridge/DemoTable.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The work items of a demo collection: the work-item types with their
// states, transitions and reasons, the areas, iterations and query tree of
// each project, and the items themselves, which the service creates and
// edits as a server would, checking every value against the project.
//
// A plain value owned by its TfsDemoCollection; any one thread.
class TfsDemoWorkItems
{
public:
    struct Type
    {
        QString name;
        QString initialState;
        // state -> the states it may move to
        QMap<QString, QStringList> next;
        // state -> the reasons for being in it
        QMap<QString, QStringList> reasons;
    };

    struct ProjectPlan
    {
        QString project;
        QStringList areas;
        QStringList iterations;
    };

    // A folder of the query tree, or a query: a flat list of the work items
    // of its project that pass every condition it has.
    struct Query
    {
        QString id {};
        QString project {};
        QString name {};
        QString path {}; // "Shared Queries/Active Bugs"; its parent's path before the last "/"
        bool folder = false;
        QString type {}; // conditions; empty: any
        QStringList states {};
        QStringList notStates {};
        bool assignedToCaller = false;
    };

    struct Item
    {
        int id = 0;
        QString project;
        QString type;
        QString title;
        QString description;
        QString areaPath;
        QString iterationPath;
        QString state;
        QString reason;
        QString assignedTo; // a display name, or empty
        QString createdBy;
        QString changedBy;
        QDateTime changedDate;
        int revision = 1;
    };

    QList<Type> types;
    QList<ProjectPlan> plans;
    QList<Query> queries;
    QList<Item> items;

    // The columns every work-item list has, in this order.
    static QList<DemoTable::Column> itemColumns();
    // The items of those ids, in that order (unknown ids left out).
    DemoTable table(const QString &name, const QList<int> &ids) const;
    DemoTable projectItems(const QString &project) const;

    // The children of a folder of the query tree ("" for the top).
    DemoTable queriesIn(const QString &project, const QString &path) const;
    // The items of a query; `caller` is the display name "@Me" stands for.
    std::optional<DemoTable> execute(
        const QString &queryId, const QString &caller, QString *error) const;

    // --- the look-ups of the work-item form
    QStringList typeNames() const;
    const Type *type(const QString &name) const;
    const ProjectPlan *plan(const QString &project) const;
    // The states an item may take: from none (a new item of the type, or of
    // any type when none is given) its type's first state; from a state, the
    // state itself and those it may move to.
    std::optional<QStringList> states(
        const QString &typeName, const QString &state, QString *error) const;
    // The reasons of every state `states` gives for the same arguments.
    std::optional<QStringList> reasons(
        const QString &typeName, const QString &state, QString *error) const;

    // --- changes, each answering the message the app shows or an error.
    // `fields` is the work item as the bridge receives it (keys of the
    // fields that have a value); `users` the display names that may be
    // assigned; `author` the caller's display name.
    std::optional<QString> create(const QJsonObject &fields, const QStringList &users,
        const QString &author, const QDateTime &now, QString *error);
    std::optional<QString> update(const QJsonObject &fields, const QStringList &users,
        const QString &author, const QDateTime &now, QString *error);

    const Item *item(int id) const;

private:
    bool check(const Item &item, const QString &fromState, const QStringList &users,
        QString *error) const;
};
