#pragma once

#include "screens/TableDataController.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class WorkItem;
class WorkItemLookups;

// The data controller of every TFS grid screen. The framework loads, pages,
// searches and sorts the rows; this adds what the TFS screen table names by
// operation: the parameter builders of the screens whose parameters depend
// on where they were opened from, and the choosers that pick a tapped row's
// child screen (a folder nests, a file opens in the viewer). Its toolbar
// actions queue and stop builds, follow a row's history (its changesets)
// and notes (its work items), undo and unlock pending changes, delete
// workspaces and their mappings, each remote one after a confirmation; on
// the four work-item screens add and edit open the work-item form once its
// look-ups have answered, and its save sends the work item.
//
// Values read along the navigation path that are not there (a reply
// without the expected column) go out as the empty text.
//
// Owned by its grid view controller; main thread only.
class TFSBridgeDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSBridgeDataController(QObject *parent = nullptr);
    ~TFSBridgeDataController() override;

    // A tap only selects; the disclosure and the toolbar act.
    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // Folder and file tiles in source control; the screen's image elsewhere.
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    // --- parameter builders, each [collection Id, ...]
    Q_INVOKABLE QVariantList sourceControlParameters();
    Q_INVOKABLE QVariantList queryParameters();
    Q_INVOKABLE QVariantList executeQueryParameters();
    Q_INVOKABLE QVariantList buildDetailParameters();
    Q_INVOKABLE QVariantList buildChangesetParameters();
    Q_INVOKABLE QVariantList changesParameters();
    Q_INVOKABLE QVariantList changesetWorkItemParameters();
    Q_INVOKABLE QVariantList workitemChangesetParameters();
    Q_INVOKABLE QVariantList pendingChangesParameters();
    Q_INVOKABLE QVariantList labelItemsParameters();
    Q_INVOKABLE QVariantList shelvesetParameters();

    // --- child-screen choosers: the screen a tap on the selected row's
    // disclosure opens; empty when it leads nowhere. The framework puts the
    // screen's own child screen and segue back after the navigation.
    Q_INVOKABLE QString queryChildScreen();
    Q_INVOKABLE QString sourceControlChildScreen();
    Q_INVOKABLE QString changesChildScreen();
    Q_INVOKABLE QString labelItemsChildScreen();
    Q_INVOKABLE QString shelvesetChangeseChildScreen();

    // --- toolbar actions
    Q_INVOKABLE void startTouched(QObject *sender) override;
    Q_INVOKABLE void stopTouched(QObject *sender) override;
    Q_INVOKABLE void historyTouched(QObject *sender);
    Q_INVOKABLE void noteTouched(QObject *sender);
    Q_INVOKABLE void undoTouched(QObject *sender);
    Q_INVOKABLE void unlockTouched(QObject *sender);
    // "Undo the selected item?" (19) or "Unlock the selected item?" (18).
    void ShowActionAlertView(int code);
    // The answers ("Ok"): delete (3) removes a workspace or mapping, never
    // a row; start (14) and stop (15) queue and stop a build; 18 and 19
    // unlock and undo.
    void confirmed(int code) override;
    void queueBuild();
    void stopBuild();
    void UndoUnlock(int code);
    void deleteWorkspace();

    // --- work items
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    // On a work-item screen: the look-ups, then the form for a new work item
    // (add) or the selected one (edit).
    void showWorkItemScreen();
    // Checks the work item (one alert listing what is wrong, nothing sent)
    // and sends it; the form closes when the bridge has taken it.
    Q_INVOKABLE bool saveRow(const QVariant &record, QObject *sender);
    // What is wrong with a work item, in the form's order.
    static QStringList validationMessages(const WorkItem &item);
    const WorkItemLookups &workItemLookups() const { return *m_lookups; }

    // "IsLocked" (and any yes/no cell) as a truth value: a flag as it is, a
    // number when not zero; a text after leading blanks, an optional sign
    // and leading zeros when its next character is Y, y, T, t or a digit 1
    // to 9; false for anything else and for no value.
    static bool isLocked(const QVariant &value);

protected:
    // The value of a column in the row selected on the screen of that id,
    // from this grid up; the empty text when the path has none.
    QVariant chainValue(const QString &screenId, const QString &column) const;
    // The column of the row that was opened to reach this screen (the
    // parent node's), whatever screen it was on; the empty text when none.
    QVariant openedRowValue(const QString &column) const;
    // The screen of the node this screen was opened with; empty when none.
    QString openedFromScreen() const;
    // The column of this screen's selected row; invalid without a selection.
    QVariant selectedValue(const QString &column) const;
    QVariant collection() const;
    QVariant project() const;

private:
    // A file opens in the viewer, a folder leads nowhere (or, with
    // `folderScreen`, there).
    QString fileOrFolder(const QString &folderScreen, bool sourceSegue);
    // Opens `destination` below the selected row for one navigation.
    void openRelated(const QString &destination);
    // One single call on the screen's behalf; `onSuccess` gets the reply's
    // first row.
    void send(const QString &type, const QString &method, const QVariantList &parameters,
        const std::function<void(const QString &firstRow)> &onSuccess);
    bool isScreen(const QString &id) const;

    WorkItemLookups *m_lookups;
};
