#pragma once

#include "screens/TableDataController.h"

class VisualStudioExplorerViewController;

// The data controller of every level of the solution explorer: the level's
// parameters (the solution at the root, the opened node below), its tiles,
// opening a deeper level or a file, and the adds, renames and deletes of
// nodes on the machine. The operation a name form saves is fixed when the
// form opens, so one save sends exactly one call: a choice left from an
// earlier form closed unsaved is never repeated by a later rename.
//
// Owned by its explorer level; main thread only.
class VisualStudioExplorerDataController : public TableDataController
{
    Q_OBJECT
public:
    enum class Operation { None, AddSolutionFolder, AddFolder, NewProject, AddItem, Rename };

    Q_INVOKABLE explicit VisualStudioExplorerDataController(QObject *parent = nullptr);

    VisualStudioExplorerViewController *explorer() const;
    QString lastAddedItem() const { return m_lastAddedItem; }
    Operation pendingOperation() const { return m_pending; }

    Q_INVOKABLE QVariantList explorerParameters();
    std::optional<GMGridData> getGMGridData(qint64 index) override;
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    void tapOnDisclosure(qint64 index) override;
    Q_INVOKABLE void openTouched(QObject *sender);
    void addTouched(QObject *sender) override;
    void editRow() override;
    Q_INVOKABLE bool canDelete();
    Q_INVOKABLE QString deleteMessage();
    Q_INVOKABLE bool deleteRow();
    qint64 determineSelectedRow() override;
    // The rows arrive with the reply: the level's after-load step waits for
    // them.
    Q_INVOKABLE bool isAsyncLoad() override { return true; }

    // Opens the name form of an operation (the rename starts with the
    // node's name).
    void showNameForm(Operation operation, const QString &title, const QString &name = QString());
    // The name form's save: the operation it was opened for, once.
    Q_INVOKABLE bool saveRow(const QVariant &record, QObject *sender);

    // The row's column, read through this level's columns.
    QVariant valueOf(const QVariant &row, const QString &column) const;

private:
    void send(
        const QString &method, const QVariantList &parameters, const QString &name, QObject *form);
    QString container() const;

    QString m_lastAddedItem;
    Operation m_pending = Operation::None;
    QVariant m_renamedRow;
};
