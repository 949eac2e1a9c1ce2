#pragma once

#include "demo/bridge/DemoTable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The version control of a demo collection: folders and text files with
// every version they had, the changesets that made them (with the work
// items they are linked to), labels, branches, workspaces with their
// mappings and pending changes, and shelvesets. Check-out, check-in and
// undo act on the workspace named after the device, made on its first
// check-out; a check-in makes a new changeset.
//
// A plain value owned by its TfsDemoCollection; any one thread.
class TfsDemoVersionControl
{
public:
    struct Version
    {
        int changeset = 0;
        QString content;
    };

    struct Item
    {
        int id = 0;
        QString path; // "$/Project/folder/file.txt"
        bool folder = false;
        QList<Version> versions; // oldest first; a folder's are empty texts
    };

    struct Change
    {
        QString path;
        QString changeType; // "add", "edit", "branch"
    };

    struct Changeset
    {
        int id = 0;
        QString owner;
        QDateTime date;
        QString comment;
        QList<Change> changes;
        QList<int> workItems;
    };

    struct Label
    {
        QString project;
        QString name;
        QString owner;
        QString comment;
        QDateTime modified;
        QString scope; // the folder labelled, at `changeset`
        int changeset = 0;
    };

    struct Branch
    {
        QString project;
        QString path;
        QString owner;
        QString description;
        QString parent;
        QDateTime created;
    };

    struct Mapping
    {
        QString serverItem;
        QString localItem;
        bool cloak = false;
    };

    struct PendingChange
    {
        QString path;
        QString changeType;
        bool locked = false;
        QString content; // what a check-in commits
    };

    struct Workspace
    {
        QString name;
        QString owner;
        QString computer;
        QString comment;
        QDateTime lastAccess;
        QList<Mapping> mappings;
        QList<PendingChange> pending;
    };

    struct ShelvedChange
    {
        QString path;
        QString changeType;
        bool folder = false;
        QString content;
    };

    struct Shelveset
    {
        QString name;
        QString owner;
        QString comment;
        QDateTime created;
        QList<ShelvedChange> changes;
    };

    QList<Item> items;
    QList<Changeset> changesets;
    QList<Label> labels;
    QList<Branch> branches;
    QList<Workspace> workspaces;
    QList<Shelveset> shelvesets;

    // --- lists
    // The folders and files directly in a folder, folders first.
    std::optional<DemoTable> children(const QString &path, QString *error) const;
    // The changesets that touched the item (or anything below a folder),
    // newest first.
    std::optional<DemoTable> history(const QString &path, QString *error) const;
    // Changesets by id, in the order given (unknown ids left out).
    DemoTable changesetTable(const QList<int> &ids) const;
    std::optional<DemoTable> changes(int changeset, QString *error) const;
    DemoTable labelTable(const QString &project) const;
    std::optional<DemoTable> labelItems(
        const QString &project, const QString &label, QString *error) const;
    DemoTable branchTable(const QString &project) const;
    // Workspaces with pending changes under the project's folder.
    DemoTable pendingSets(const QString &project) const;
    std::optional<DemoTable> pendingChanges(
        const QString &project, const QString &pendingSet, QString *error) const;
    DemoTable workspaceTable() const;
    std::optional<DemoTable> mappings(
        const QString &workspace, const QString &owner, QString *error) const;
    // Shelvesets, of that name and owner when given.
    DemoTable shelvesetTable(const QString &name, const QString &owner) const;
    std::optional<DemoTable> shelvedChanges(
        const QString &name, const QString &owner, QString *error) const;

    // --- file texts
    // The latest version of a file by its path.
    std::optional<QString> latest(const QString &path, QString *error) const;
    // The version of the file of that item id in that changeset (the last
    // version made at or before it).
    std::optional<QString> atChangeset(int itemId, int changeset, QString *error) const;
    std::optional<QString> shelved(
        const QString &path, const QString &shelveset, const QString &owner, QString *error) const;

    // --- changes, each answering its message or an error
    std::optional<QString> unlockOrUndo(
        const QString &pendingSet, const QString &path, bool undo, QString *error);
    std::optional<QString> deleteWorkspace(
        const QString &name, const QString &owner, const QString &computer, QString *error);
    std::optional<QString> deleteMapping(const QString &name, const QString &owner,
        const QString &computer, const QString &serverItem, QString *error);
    std::optional<QString> checkOut(
        const QString &device, const QString &owner, const QString &path, QString *error);
    std::optional<QString> checkIn(const QString &device, const QString &owner,
        const QString &path, const QString &content, const QString &comment, const QDateTime &now,
        QString *error);
    std::optional<QString> undo(
        const QString &device, const QString &owner, const QString &path, QString *error);

    const Item *item(const QString &path) const;
    const Changeset *changeset(int id) const;
    // The work items of changesets, each once, in order of first mention.
    QList<int> workItemsOf(const QList<int> &changesetIds) const;
    // The changesets linked to a work item, newest first.
    QList<int> changesetsOf(int workItemId) const;

    static QString fileName(const QString &path);

private:
    Workspace *workspace(const QString &name, const QString &owner);
    const Item *fileItem(const QString &path, QString *error) const;
    static void addChangesetRow(DemoTable &table, const Changeset &changeset);
};
