/*
 * Column form of the MySQL table designer, built by the shared form builder using
 * MySqlTableDesigner's dialect.
 */
#include "modules/database/mysql/MySqlTableColumnDetailViewController.h"

#include "modules/database/mysql/MySqlTableDesigner.h"
#include "utilities/LocalizedStrings.h"

MySqlTableColumnDetailViewController::MySqlTableColumnDetailViewController(QObject *parent)
    : TableDesignerColumnForm(parent)
{
}

std::shared_ptr<FormRoot> MySqlTableColumnDetailViewController::createForm()
{
    // A fresh form is titled for adding a column; createFormWithTitle lets callers give another
    // title.
    return createFormWithTitle(LocalizedStrings::AddColumn());
}

std::shared_ptr<FormRoot> MySqlTableColumnDetailViewController::createFormWithTitle(
    const QString &title)
{
    return buildForm(MySqlTableDesigner::dialect(), title,
        QStringLiteral("MySqlTableColumnDetailViewController"));
}
