#pragma once

#include "demo/tfs/TfsDemoBuilds.h"
#include "demo/tfs/TfsDemoVersionControl.h"
#include "demo/tfs/TfsDemoWorkItems.h"

#include <QList>
#include <QString>

// One team project collection of the demo TFS server: its projects, users
// and groups, and what they hold (work items, builds, version control). The
// TFS service changes it as the app acts, for as long as the bridge runs.
// standard() is the data set `make run` and the tests start from.
//
// A plain value owned by the TFS service; any one thread.
class TfsDemoCollection
{
public:
    struct Project
    {
        QString name;
        QString id;
        QString description;
    };

    struct User
    {
        QString account; // "DEMO\\ana.ruiz"
        QString displayName;
        QString mail;
    };

    struct Group
    {
        QString account;
        QString description;
    };

    QString name;
    QString id;
    QString description;
    QList<Project> projects;
    QList<User> users;
    QList<Group> groups;
    TfsDemoWorkItems workItems;
    TfsDemoBuilds builds;
    TfsDemoVersionControl versionControl;

    // Two collections: "DefaultCollection" with the projects Harbor and
    // Lighthouse, and an empty "ArchiveCollection".
    static QList<TfsDemoCollection> standard();

    DemoTable projectTable() const;
    DemoTable userTable() const;
    DemoTable groupTable() const;
    bool hasProject(const QString &name) const;
    QStringList displayNames() const;
    // The display name of an account ("DEMO\\demo" or plain "demo"), or the
    // account itself when it is no user of the collection.
    QString displayName(const QString &account) const;
};
