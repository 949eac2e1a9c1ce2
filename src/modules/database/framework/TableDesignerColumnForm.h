#pragma once

#include "views/forms/QuickDetailViewController.h"

struct TableDesignerDialect;

// The base of the table designer's column form: Name, Type (the data types
// the designer fetched, with the edited column's own type among them),
// Length, Precision, Scale, the Nullable, Primary Key and (where the dialect
// has it) identity switches, Default, then Save, which hands the column to
// the designer's saveRow. A dialect's subclass gives createForm() and
// createFormWithTitle() through buildForm() with its own class name.
//
// Owned like any form; main thread only, but for the class side.
class TableDesignerColumnForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE bool Save(const QVariantMap &values);
    QSizeF popupContentSize() override;

    // The form's definition for a dialect, titled and named; any thread.
    static std::shared_ptr<FormRoot> buildForm(
        const TableDesignerDialect &dialect, const QString &title, const QString &controller);

protected:
    explicit TableDesignerColumnForm(QObject *parent = nullptr);
    // The Type list from the designer (fetched before the form shows).
    void createFields() override;
    // A column without a type starts on the first entry.
    void EnableDisable(bool enable) override;
};
