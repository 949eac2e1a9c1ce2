#pragma once

#include "screens/ListEditorDataController.h"

// The sort list of a table screen ("SCREEN_SORT_GENERA"): one tile per sort
// column, captioned with its header and "Ascending" or "Descending". A sort
// saved from the sort form gets the column name of its header and is kept
// only when a column is chosen (not "None") and every field is filled;
// otherwise "Please enter valid data." and the form stays open.
//
// Owned by its grid view controller; main thread only.
class SortDataController : public ListEditorDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortDataController(QObject *parent = nullptr);

    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    // A new sort, ascending, in the sort form.
    Q_INVOKABLE void addRow();
    // The sort form on the entry at that index, as an edit.
    using ListEditorDataController::editRow;
    Q_INVOKABLE void editRow(qint64 index);
    // The form's sort (a Sort); true when it is kept.
    Q_INVOKABLE bool saveRow(const QVariant &record);

protected:
    QVariantList ownerRows(const BaseDataController &owner) const override;
    void setOwnerRows(BaseDataController &owner, const QVariantList &rows) const override;
    QString headerOf(const QVariant &row) const override;
};
