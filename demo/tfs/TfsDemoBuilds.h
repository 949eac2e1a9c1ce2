#pragma once

#include "demo/bridge/DemoTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The build definitions of a demo collection and their runs. Queuing a
// definition starts a run that stays in progress until it is stopped (the
// demo builds nothing); a run that ended cannot be stopped.
//
// A plain value owned by its TfsDemoCollection; any one thread.
class TfsDemoBuilds
{
public:
    struct Definition
    {
        QString project;
        QString name;
        QString description;
        QString trigger;
    };

    struct Run
    {
        QString project;
        QString definition;
        QString number; // "<definition>_<yyyyMMdd>.<n>"
        QString status; // "Succeeded", "Failed", "InProgress", "Stopped", ...
        QString reason;
        QString requestedBy;
        QDateTime start;
        QDateTime finish;
        QList<int> changesets;
    };

    QList<Definition> definitions;
    QList<Run> runs;

    DemoTable definitionTable(const QString &project) const;
    std::optional<DemoTable> runTable(
        const QString &project, const QString &definition, QString *error) const;
    // The run of that number (of that project, and definition when given).
    const Run *run(const QString &project, const QString &definition, const QString &number) const;

    std::optional<QString> queue(const QString &project, const QString &definition,
        const QString &requestedBy, const QDateTime &now, QString *error);
    std::optional<QString> stop(const QString &project, const QString &definition,
        const QString &number, const QDateTime &now, QString *error);

private:
    const Definition *definition(const QString &project, const QString &name) const;
};
