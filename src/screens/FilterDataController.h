#pragma once

#include "screens/ListEditorDataController.h"

// The filter list of a table screen ("SCREEN_INQUERY_GENERAL"): one tile per
// condition, captioned with its readable form. A condition saved from the
// filter form gets the column name of its header and its readable form, and
// is kept only when it is complete: an and/or word, a column and an operator
// chosen (not "None") and every field filled; otherwise "Please enter valid
// data." and the form stays open.
//
// Owned by its grid view controller; main thread only.
class FilterDataController : public ListEditorDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterDataController(QObject *parent = nullptr);

    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    // A new condition, every text empty, in the filter form.
    Q_INVOKABLE void addRow();
    // The form's condition (a Filter); true when it is kept.
    Q_INVOKABLE bool saveRow(const QVariant &record);

protected:
    QVariantList ownerRows(const BaseDataController &owner) const override;
    void setOwnerRows(BaseDataController &owner, const QVariantList &rows) const override;
    QString headerOf(const QVariant &row) const override;
};
