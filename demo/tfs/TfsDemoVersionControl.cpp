/*
 * Answers the demo's version-control calls from in-memory lists of items, changesets, labels,
 * branches, workspaces and shelvesets, and changes those lists on check-out, check-in, undo,
 * unlock and deletion. Every lookup is a linear search, and paths are compared after normalised()
 * trims them and drops trailing slashes. An item's versions are read as ascending by changeset:
 * the last is the latest text, and a version at a changeset is the last one not after it. checkIn
 * keeps that order by appending a version with a changeset number above every existing one.
 * Pointers and iterators these methods return point into the lists and last only until an element
 * is appended to or removed from that list.
 */
#include "demo/tfs/TfsDemoVersionControl.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The text form of every DateTime column: year, month, day, hours and minutes, with no seconds.
const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
// The column type name of every text column.
const QString Text = QStringLiteral("String");

// The parent folder of a server path. "$/A/b.txt" gives "$/A"; "$/A" gives "$/" because its only
// slash is at index 1; "$/" and a path without any slash also give "$/", so the root is its own
// parent.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 1 ? QStringLiteral("$/") : path.left(slash);
}

// The path without a trailing slash ("$/" stays as it is).
QString normalised(const QString &path)
{
    // Trimming first lets " $/A/ " match "$/A". The size check stops at two characters, so "$/"
    // keeps its slash while "$/A//" becomes "$/A".
    QString result = path.trimmed();
    while (result.size() > 2 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

// True for the folder itself or anything inside it. The slash added to the prefix keeps "$/AB"
// from counting as below "$/A". "$/" already ends in a slash, so every "$/" path is below it. Case
// matters.
bool isBelow(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path == folder || path.startsWith(prefix);
}

// The text of the IsLocked column.
QString lockText(bool locked)
{
    return locked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The last path segment: "$/A/b.txt" gives "b.txt", a text without slashes gives itself, and "$/"
// gives an empty text.
QString TfsDemoVersionControl::fileName(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// The first item whose path equals the normalised path exactly, case included, or null.
const TfsDemoVersionControl::Item *TfsDemoVersionControl::item(const QString &path) const
{
    const QString wanted = normalised(path);
    for (const Item &candidate : items) {
        if (candidate.path == wanted)
            return &candidate;
    }
    return nullptr;
}

// The first changeset with that number, or null.
const TfsDemoVersionControl::Changeset *TfsDemoVersionControl::changeset(int id) const
{
    for (const Changeset &candidate : changesets) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

// The workspace is matched by name ignoring case and by owner exactly, so a device named "PC1"
// finds the workspace "pc1". The pointer is writable so callers can change its pending changes.
TfsDemoVersionControl::Workspace *TfsDemoVersionControl::workspace(
    const QString &name, const QString &owner)
{
    for (Workspace &candidate : workspaces) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0 && candidate.owner == owner)
            return &candidate;
    }
    return nullptr;
}

// Sets *error and returns null both for a missing path and for a folder, so check-out and
// latest-version reads only ever see files.
const TfsDemoVersionControl::Item *TfsDemoVersionControl::fileItem(
    const QString &path, QString *error) const
{
    const Item *found = item(path);
    if (!found) {
        *error = QStringLiteral("The item %1 was not found in source control.").arg(path);
        return nullptr;
    }
    if (found->folder) {
        *error = QStringLiteral("%1 is a folder, not a file.").arg(found->path);
        return nullptr;
    }
    return found;
}

// The root "$/" is listed without an item of its own. Any other path must be an existing folder
// item; a file or a missing path is refused with a message saying which.
std::optional<DemoTable> TfsDemoVersionControl::children(const QString &path, QString *error) const
{
    const QString folder = normalised(path);
    if (folder != QLatin1String("$/")) {
        const Item *found = item(folder);
        if (!found || !found->folder) {
            *error = found
                ? QStringLiteral("%1 is a file, not a folder.").arg(folder)
                : QStringLiteral("The item %1 was not found in source control.").arg(folder);
            return std::nullopt;
        }
    }
    DemoTable table(QStringLiteral("SourceControl"),
        { { QStringLiteral("Item"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("ItemType"), Text }, { QStringLiteral("ChangesetId"), "Int32" },
            { QStringLiteral("CheckinDate"), QStringLiteral("DateTime") },
            { QStringLiteral("Size"), QStringLiteral("Int64") } });
    QList<const Item *> found;
    for (const Item &candidate : items) {
        // Direct children only, found through parentOf(). The folder itself is skipped because the
        // root is its own parent and would otherwise list itself.
        if (candidate.path != folder && parentOf(candidate.path) == folder)
            found.append(&candidate);
    }
    // Folders come before files, and within each group paths sort ignoring case. The stable sort
    // keeps list order for paths that differ only in case.
    std::stable_sort(found.begin(), found.end(), [](const Item *a, const Item *b) {
        if (a->folder != b->folder)
            return a->folder;
        return QString::compare(a->path, b->path, Qt::CaseInsensitive) < 0;
    });
    for (const Item *entry : found) {
        // value() rather than last(), so an item without versions yields a default-constructed
        // Version instead of reading past the list. If no changeset carries the version's number,
        // CheckinDate is an empty text. Size is the UTF-8 byte count of the latest text, and null
        // for folders.
        const Version last = entry->versions.value(entry->versions.size() - 1);
        const Changeset *made = changeset(last.changeset);
        table.addRow({ fileName(entry->path), entry->path,
            entry->folder ? QStringLiteral("Folder") : QStringLiteral("File"), last.changeset,
            made ? made->date.toString(DateFormat) : QString(),
            entry->folder ? QJsonValue(QJsonValue::Null)
                          : QJsonValue(qint64(last.content.toUtf8().size())) });
    }
    return table;
}

// The values follow the column order of changesetTable(); Changes is the number of changes, not
// their list.
void TfsDemoVersionControl::addChangesetRow(DemoTable &table, const Changeset &changeset)
{
    table.addRow({ changeset.id, changeset.owner, changeset.date.toString(DateFormat),
        changeset.comment, qint64(changeset.changes.size()) });
}

// Rows follow the order of ids, and ids without a changeset are left out silently, so the table
// never fails.
DemoTable TfsDemoVersionControl::changesetTable(const QList<int> &ids) const
{
    DemoTable table(QStringLiteral("Changesets"),
        { { QStringLiteral("Id"), QStringLiteral("Int32") }, { QStringLiteral("Owner"), Text },
            { QStringLiteral("CreationDate"), QStringLiteral("DateTime") },
            { QStringLiteral("Comment"), Text },
            { QStringLiteral("Changes"), QStringLiteral("Int32") } });
    for (int id : ids) {
        if (const Changeset *found = changeset(id))
            addChangesetRow(table, *found);
    }
    return table;
}

// The item may be a file or a folder. Each changeset with at least one change at or below the path
// is taken once, thanks to the break, and the numbers are sorted descending so the newest come
// first.
std::optional<DemoTable> TfsDemoVersionControl::history(const QString &path, QString *error) const
{
    const QString wanted = normalised(path);
    if (!item(wanted)) {
        *error = QStringLiteral("The item %1 was not found in source control.").arg(path);
        return std::nullopt;
    }
    QList<int> ids;
    for (const Changeset &candidate : changesets) {
        for (const Change &change : candidate.changes) {
            if (isBelow(change.path, wanted)) {
                ids.append(candidate.id);
                break;
            }
        }
    }
    std::sort(ids.begin(), ids.end(), std::greater<int>());
    return changesetTable(ids);
}

std::optional<DemoTable> TfsDemoVersionControl::changes(int id, QString *error) const
{
    const Changeset *found = changeset(id);
    if (!found) {
        *error = QStringLiteral("Changeset %1 does not exist.").arg(id);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("Changes"),
        { { QStringLiteral("Item"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("ItemType"), Text }, { QStringLiteral("ChangeType"), Text },
            { QStringLiteral("Id"), QStringLiteral("Int32") },
            { QStringLiteral("Changeset"), QStringLiteral("Int32") } });
    // A changed path that is no longer an item is still listed, as "File" with the item Id 0.
    for (const Change &change : found->changes) {
        const Item *changed = item(change.path);
        table.addRow({ fileName(change.path), change.path,
            changed && changed->folder ? QStringLiteral("Folder") : QStringLiteral("File"),
            change.changeType, changed ? changed->id : 0, found->id });
    }
    return table;
}

// Only labels of exactly this project, in list order.
DemoTable TfsDemoVersionControl::labelTable(const QString &project) const
{
    DemoTable table(QStringLiteral("Labels"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("OwnerName"), Text },
            { QStringLiteral("LastModifiedDate"), QStringLiteral("DateTime") },
            { QStringLiteral("Comment"), Text }, { QStringLiteral("Scope"), Text },
            { QStringLiteral("ChangeSet"), QStringLiteral("Int32") } });
    for (const Label &label : labels) {
        if (label.project == project) {
            table.addRow({ label.name, label.owner, label.modified.toString(DateFormat),
                label.comment, label.scope, label.changeset });
        }
    }
    return table;
}

// Lists the items inside the label's scope as they stood at the label's changeset. Items whose
// first version is later than the label are skipped. For the rest, the version shown is the last
// one not after the label: with versions at 3, 7 and 12 and a label at 10, the row shows 7.
std::optional<DemoTable> TfsDemoVersionControl::labelItems(
    const QString &project, const QString &name, QString *error) const
{
    const auto label = std::find_if(labels.cbegin(), labels.cend(), [&](const Label &candidate) {
        return candidate.project == project && candidate.name == name;
    });
    if (label == labels.cend()) {
        *error = QStringLiteral("The label %1 was not found in the team project %2.")
                     .arg(name, project);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("LabelItems"),
        { { QStringLiteral("Item"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("ItemType"), Text }, { QStringLiteral("Id"), "Int32" },
            { QStringLiteral("ChangeSet"), QStringLiteral("Int32") } });
    for (const Item &candidate : items) {
        if (!isBelow(candidate.path, label->scope) || candidate.versions.isEmpty()
            || candidate.versions.first().changeset > label->changeset)
            continue;
        int version = 0;
        for (const Version &made : candidate.versions) {
            if (made.changeset <= label->changeset)
                version = made.changeset;
        }
        table.addRow({ fileName(candidate.path), candidate.path,
            candidate.folder ? QStringLiteral("Folder") : QStringLiteral("File"), candidate.id,
            version });
    }
    return table;
}

DemoTable TfsDemoVersionControl::branchTable(const QString &project) const
{
    DemoTable table(QStringLiteral("Branches"),
        { { QStringLiteral("Branch"), Text }, { QStringLiteral("Owner"), Text },
            { QStringLiteral("DateCreated"), QStringLiteral("DateTime") },
            { QStringLiteral("Description"), Text }, { QStringLiteral("ParentBranch"), Text } });
    for (const Branch &branch : branches) {
        if (branch.project == project) {
            table.addRow({ branch.path, branch.owner, branch.created.toString(DateFormat),
                branch.description, branch.parent });
        }
    }
    return table;
}

// One row per workspace with at least one pending change under "$/<project>". The count covers
// only those changes, and Type is always "Workspace". An empty project gives the root "$/", which
// matches every pending change.
DemoTable TfsDemoVersionControl::pendingSets(const QString &project) const
{
    DemoTable table(QStringLiteral("PendingSets"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("OwnerName"), Text },
            { QStringLiteral("Computer"), Text }, { QStringLiteral("Type"), Text },
            { QStringLiteral("PendingChanges"), QStringLiteral("Int32") } });
    const QString root = QStringLiteral("$/") + project;
    for (const Workspace &candidate : workspaces) {
        const auto count = std::count_if(candidate.pending.cbegin(), candidate.pending.cend(),
            [&root](const PendingChange &change) { return isBelow(change.path, root); });
        if (count > 0) {
            table.addRow({ candidate.name, candidate.owner, candidate.computer,
                QStringLiteral("Workspace"), qint64(count) });
        }
    }
    return table;
}

// The pending set is the first workspace with exactly this name, whatever its owner. Only its
// changes under the project are listed.
std::optional<DemoTable> TfsDemoVersionControl::pendingChanges(
    const QString &project, const QString &pendingSet, QString *error) const
{
    const auto found = std::find_if(workspaces.cbegin(), workspaces.cend(),
        [&pendingSet](const Workspace &candidate) { return candidate.name == pendingSet; });
    if (found == workspaces.cend()) {
        *error = QStringLiteral("The pending set %1 was not found.").arg(pendingSet);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("PendingChanges"),
        { { QStringLiteral("FileName"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("LocalItem"), Text }, { QStringLiteral("ChangeType"), Text },
            { QStringLiteral("IsLocked"), Text }, { QStringLiteral("LockLevel"), Text } });
    const QString root = QStringLiteral("$/") + project;
    for (const PendingChange &change : found->pending) {
        if (!isBelow(change.path, root))
            continue;
        // The local path joins a non-cloaked mapping's local item with the rest of the server
        // path, with slashes turned into backslashes. A mapping "$/P" -> "C:\W" turns "$/P/a.txt"
        // into "C:\W\a.txt". Each covering mapping overwrites the last, so the last one in the
        // list wins. The text stays empty when no mapping covers the path.
        QString local;
        for (const Mapping &mapping : found->mappings) {
            if (!mapping.cloak && isBelow(change.path, mapping.serverItem)) {
                local = mapping.localItem
                    + QString(change.path.mid(mapping.serverItem.size()))
                          .replace(QLatin1Char('/'), QLatin1Char('\\'));
            }
        }
        // LockLevel is "CheckOut" for a locked change and "None" otherwise.
        table.addRow({ fileName(change.path), change.path, local, change.changeType,
            lockText(change.locked),
            change.locked ? QStringLiteral("CheckOut") : QStringLiteral("None") });
    }
    return table;
}

// Every workspace, whoever owns it, in list order.
DemoTable TfsDemoVersionControl::workspaceTable() const
{
    DemoTable table(QStringLiteral("WorkSpaces"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("OwnerName"), Text },
            { QStringLiteral("Computer"), Text }, { QStringLiteral("Comment"), Text },
            { QStringLiteral("LastAccessDate"), QStringLiteral("DateTime") } });
    for (const Workspace &candidate : workspaces) {
        table.addRow({ candidate.name, candidate.owner, candidate.computer, candidate.comment,
            candidate.lastAccess.toString(DateFormat) });
    }
    return table;
}

// Unlike workspace(), the name must match with its case. Depth is always "Full", and a cloak shows
// as the type "Cloak".
std::optional<DemoTable> TfsDemoVersionControl::mappings(
    const QString &name, const QString &owner, QString *error) const
{
    const auto found
        = std::find_if(workspaces.cbegin(), workspaces.cend(), [&](const Workspace &candidate) {
              return candidate.name == name && candidate.owner == owner;
          });
    if (found == workspaces.cend()) {
        *error = QStringLiteral("The workspace %1;%2 was not found.").arg(name, owner);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("Mapping"),
        { { QStringLiteral("LocalItem"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("Type"), Text }, { QStringLiteral("Depth"), Text } });
    for (const Mapping &mapping : found->mappings) {
        table.addRow({ mapping.localItem, mapping.serverItem,
            mapping.cloak ? QStringLiteral("Cloak") : QStringLiteral("Map"),
            QStringLiteral("Full") });
    }
    return table;
}

// An empty name or owner matches any, so ("", "") lists every shelveset.
DemoTable TfsDemoVersionControl::shelvesetTable(const QString &name, const QString &owner) const
{
    DemoTable table(QStringLiteral("ShelveSets"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("OwnerName"), Text },
            { QStringLiteral("CreationDate"), QStringLiteral("DateTime") },
            { QStringLiteral("Comment"), Text },
            { QStringLiteral("Changes"), QStringLiteral("Int32") } });
    for (const Shelveset &candidate : shelvesets) {
        if ((!name.isEmpty() && candidate.name != name)
            || (!owner.isEmpty() && candidate.owner != owner))
            continue;
        table.addRow({ candidate.name, candidate.owner, candidate.created.toString(DateFormat),
            candidate.comment, qint64(candidate.changes.size()) });
    }
    return table;
}

// Needs the name and the owner to match exactly; the wildcards of shelvesetTable() do not apply
// here.
std::optional<DemoTable> TfsDemoVersionControl::shelvedChanges(
    const QString &name, const QString &owner, QString *error) const
{
    const auto found
        = std::find_if(shelvesets.cbegin(), shelvesets.cend(), [&](const Shelveset &candidate) {
              return candidate.name == name && candidate.owner == owner;
          });
    if (found == shelvesets.cend()) {
        *error = QStringLiteral("The shelveset %1;%2 was not found.").arg(name, owner);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("ShelveSetChanges"),
        { { QStringLiteral("FileName"), Text }, { QStringLiteral("ServerItem"), Text },
            { QStringLiteral("ItemType"), Text }, { QStringLiteral("ChangeType"), Text } });
    for (const ShelvedChange &change : found->changes) {
        table.addRow({ fileName(change.path), change.path,
            change.folder ? QStringLiteral("Folder") : QStringLiteral("File"),
            change.changeType });
    }
    return table;
}

// The error of fileItem() passes straight through. A file without versions gives an empty text,
// not a refusal.
std::optional<QString> TfsDemoVersionControl::latest(const QString &path, QString *error) const
{
    const Item *found = fileItem(path, error);
    if (!found)
        return std::nullopt;
    return found->versions.isEmpty() ? QString() : found->versions.last().content;
}

// Looks the item up by its Id, not its path. It returns the text of the last version not after the
// changeset: with versions at 3 and 7, changeset 5 gives version 3's text and changeset 2 is
// refused, because the file did not exist yet.
std::optional<QString> TfsDemoVersionControl::atChangeset(
    int itemId, int changesetId, QString *error) const
{
    const auto found = std::find_if(items.cbegin(), items.cend(),
        [itemId](const Item &candidate) { return candidate.id == itemId; });
    if (found == items.cend()) {
        *error = QStringLiteral("The item with the id %1 was not found.").arg(itemId);
        return std::nullopt;
    }
    if (found->folder) {
        *error = QStringLiteral("%1 is a folder, not a file.").arg(found->path);
        return std::nullopt;
    }
    std::optional<QString> content;
    for (const Version &version : found->versions) {
        if (version.changeset <= changesetId)
            content = version.content;
    }
    if (!content) {
        *error = QStringLiteral("%1 did not exist in changeset %2.")
                     .arg(found->path)
                     .arg(changesetId);
    }
    return content;
}

// Only the first shelveset with this name and owner is searched. If it holds no change of the
// normalised path, the call is refused without looking at other shelvesets.
std::optional<QString> TfsDemoVersionControl::shelved(
    const QString &path, const QString &name, const QString &owner, QString *error) const
{
    for (const Shelveset &candidate : shelvesets) {
        if (candidate.name != name || candidate.owner != owner)
            continue;
        for (const ShelvedChange &change : candidate.changes) {
            if (change.path != normalised(path))
                continue;
            if (change.folder) {
                *error = QStringLiteral("%1 is a folder, not a file.").arg(change.path);
                return std::nullopt;
            }
            return change.content;
        }
        *error = QStringLiteral("The shelveset %1 holds no change of %2.").arg(name, path);
        return std::nullopt;
    }
    *error = QStringLiteral("The shelveset %1;%2 was not found.").arg(name, owner);
    return std::nullopt;
}

// The pending set is the first workspace with this name, whatever its owner. An undo removes the
// pending change whether or not it is locked. An unlock only clears the lock and keeps the change,
// and unlocking an unlocked change is refused.
std::optional<QString> TfsDemoVersionControl::unlockOrUndo(
    const QString &pendingSet, const QString &path, bool undo, QString *error)
{
    for (Workspace &candidate : workspaces) {
        if (candidate.name != pendingSet)
            continue;
        for (qsizetype i = 0; i < candidate.pending.size(); ++i) {
            PendingChange &change = candidate.pending[i];
            if (change.path != normalised(path))
                continue;
            if (undo) {
                candidate.pending.removeAt(i);
                return QStringLiteral("Undid the pending change of %1.").arg(path);
            }
            if (!change.locked) {
                *error = QStringLiteral("%1 is not locked.").arg(path);
                return std::nullopt;
            }
            change.locked = false;
            return QStringLiteral("Unlocked %1.").arg(path);
        }
        *error = QStringLiteral("The pending set %1 has no pending change of %2.")
                     .arg(pendingSet, path);
        return std::nullopt;
    }
    *error = QStringLiteral("The pending set %1 was not found.").arg(pendingSet);
    return std::nullopt;
}

// Name, owner and computer must all match exactly. The first match is removed along with its
// mappings and pending changes.
std::optional<QString> TfsDemoVersionControl::deleteWorkspace(
    const QString &name, const QString &owner, const QString &computer, QString *error)
{
    for (qsizetype i = 0; i < workspaces.size(); ++i) {
        const Workspace &candidate = workspaces.at(i);
        if (candidate.name == name && candidate.owner == owner && candidate.computer == computer) {
            workspaces.removeAt(i);
            return QStringLiteral("Workspace %1;%2 deleted.").arg(name, owner);
        }
    }
    *error = QStringLiteral("The workspace %1;%2 on %3 was not found.").arg(name, owner, computer);
    return std::nullopt;
}

// The server item is compared as given, without normalising, so "$/P/" does not remove a mapping
// of "$/P". Only the first such mapping is removed.
std::optional<QString> TfsDemoVersionControl::deleteMapping(const QString &name,
    const QString &owner, const QString &computer, const QString &serverItem, QString *error)
{
    for (Workspace &candidate : workspaces) {
        if (candidate.name != name || candidate.owner != owner || candidate.computer != computer)
            continue;
        for (qsizetype i = 0; i < candidate.mappings.size(); ++i) {
            if (candidate.mappings.at(i).serverItem == serverItem) {
                candidate.mappings.removeAt(i);
                return QStringLiteral("Mapping of %1 removed from %2.").arg(serverItem, name);
            }
        }
        *error = QStringLiteral("The workspace %1 maps no %2.").arg(name, serverItem);
        return std::nullopt;
    }
    *error = QStringLiteral("The workspace %1;%2 on %3 was not found.").arg(name, owner, computer);
    return std::nullopt;
}

// Every refusal comes before anything is changed: a blank computer name, a path that is not a
// file, or a lock on the file held in any workspace other than the caller's own. The caller's own
// workspace is matched by name ignoring case and by owner.
std::optional<QString> TfsDemoVersionControl::checkOut(
    const QString &device, const QString &owner, const QString &path, QString *error)
{
    if (device.trimmed().isEmpty()) {
        *error = QStringLiteral("A check-out needs the name of the computer.");
        return std::nullopt;
    }
    const Item *file = fileItem(path, error);
    if (!file)
        return std::nullopt;
    for (const Workspace &other : std::as_const(workspaces)) {
        for (const PendingChange &change : other.pending) {
            if (change.path == file->path && change.locked
                && (other.name.compare(device, Qt::CaseInsensitive) != 0
                    || other.owner != owner)) {
                *error = QStringLiteral("%1 is locked for check-out by %2 in workspace %3.")
                             .arg(file->path, other.owner, other.name);
                return std::nullopt;
            }
        }
    }
    // The first check-out from a device makes the workspace named after it, mapping the root. The
    // pointer is taken from the list after the append, because the local copy is not the stored
    // one.
    Workspace *own = workspace(device, owner);
    if (!own) {
        Workspace made;
        made.name = device;
        made.owner = owner;
        made.computer = device;
        made.comment = QStringLiteral("Made by the first check-out from this device.");
        made.mappings.append({ QStringLiteral("$/"), QStringLiteral("C:\\Ostrada"), false });
        workspaces.append(made);
        own = &workspaces.last();
    }
    // The access time is updated even when the file is already checked out. That case is answered
    // as a success and adds no second pending change.
    own->lastAccess = QDateTime::currentDateTime();
    for (const PendingChange &change : std::as_const(own->pending)) {
        if (change.path == file->path)
            return QStringLiteral("%1 is already checked out in %2.").arg(file->path, own->name);
    }
    // The new pending change is an unlocked "edit" that starts from the latest text.
    own->pending.append({ file->path, QStringLiteral("edit"), false,
        file->versions.isEmpty() ? QString() : file->versions.last().content });
    return QStringLiteral("%1 checked out for edit in %2.").arg(file->path, own->name);
}

// Needs the caller's workspace, matched as in checkOut(), with a pending change of the normalised
// path, and an item at that path. Both checks run before anything is changed, so a refusal leaves
// the data as it was. The default iterator is never compared, because !own is tested first.
std::optional<QString> TfsDemoVersionControl::checkIn(const QString &device, const QString &owner,
    const QString &path, const QString &content, const QString &comment, const QDateTime &now,
    QString *error)
{
    Workspace *own = workspace(device, owner);
    const QString wanted = normalised(path);
    const auto pending = own
        ? std::find_if(own->pending.begin(), own->pending.end(),
            [&wanted](const PendingChange &change) { return change.path == wanted; })
        : QList<PendingChange>::iterator();
    if (!own || pending == own->pending.end()) {
        *error = QStringLiteral("%1 has no pending change in the workspace %2; check it out "
                                "first.")
                     .arg(wanted, device);
        return std::nullopt;
    }
    auto file = std::find_if(
        items.begin(), items.end(), [&wanted](const Item &entry) { return entry.path == wanted; });
    if (file == items.end()) {
        *error = QStringLiteral("The item %1 was not found in source control.").arg(wanted);
        return std::nullopt;
    }
    // The new number is one above the highest existing one, or 1 when there are none: ids 5, 9 and
    // 7 give 10. The version is appended with that number, which keeps the item's versions
    // ascending.
    int last = 0;
    for (const Changeset &existing : std::as_const(changesets))
        last = std::max(last, existing.id);
    Changeset made;
    made.id = last + 1;
    made.owner = owner;
    made.date = now;
    made.comment = comment;
    made.changes.append({ wanted, QStringLiteral("edit") });
    changesets.append(made);
    file->versions.append({ made.id, content });
    // Erasing through the iterator found above is possible because nothing has changed
    // own->pending since it was taken. The check-in ends the pending change whether or not it was
    // locked.
    own->pending.erase(pending);
    own->lastAccess = now;
    return QStringLiteral("Changeset %1 checked in.").arg(made.id);
}

// Removes the first pending change of the normalised path in the caller's workspace. A missing
// workspace and a missing change give the same refusal.
std::optional<QString> TfsDemoVersionControl::undo(
    const QString &device, const QString &owner, const QString &path, QString *error)
{
    Workspace *own = workspace(device, owner);
    const QString wanted = normalised(path);
    if (own) {
        for (qsizetype i = 0; i < own->pending.size(); ++i) {
            if (own->pending.at(i).path == wanted) {
                own->pending.removeAt(i);
                return QStringLiteral("Undid the pending change of %1.").arg(wanted);
            }
        }
    }
    *error = QStringLiteral("No pending changes were found for %1 in the workspace %2.")
                 .arg(wanted, device);
    return std::nullopt;
}

// The work items of the given changesets, in the order first seen, each once. Numbers without a
// changeset add nothing.
QList<int> TfsDemoVersionControl::workItemsOf(const QList<int> &changesetIds) const
{
    QList<int> ids;
    for (int id : changesetIds) {
        if (const Changeset *found = changeset(id)) {
            for (int workItem : found->workItems) {
                if (!ids.contains(workItem))
                    ids.append(workItem);
            }
        }
    }
    return ids;
}

// The changesets linked to the work item, sorted descending so the newest come first.
QList<int> TfsDemoVersionControl::changesetsOf(int workItemId) const
{
    QList<int> ids;
    for (const Changeset &candidate : changesets) {
        if (candidate.workItems.contains(workItemId))
            ids.append(candidate.id);
    }
    std::sort(ids.begin(), ids.end(), std::greater<int>());
    return ids;
}
