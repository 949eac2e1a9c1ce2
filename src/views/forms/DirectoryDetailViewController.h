#pragma once

#include "views/forms/QuickDetailViewController.h"

// The one-field form that names a folder to create or gives an item a new
// name (file browsers, workspace explorer). Its record is a file item with
// a "name" key; the name goes to the calling data controller's
// saveRow(record, sender), which creates or renames the item and calls the
// form's afterSave() when it succeeded. The item keeps its old name unless
// that happens.
//
// Owned like any form; main thread only, but for the class side.
class DirectoryDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DirectoryDetailViewController(QObject *parent = nullptr);

    // Titled "Create Folder".
    static std::shared_ptr<FormRoot> createForm();
    // Callers pass their own title for other uses ("Rename Item").
    static std::shared_ptr<FormRoot> createFormWithTitle(const QString &title);

    Q_INVOKABLE void Save(const QVariantMap &values, QObject *sender);
    QSizeF popupContentSize() override;
};
