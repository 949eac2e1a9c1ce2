/*
 * Column form of the SQL Server table designer. createForm gives it the localized add-column
 * title, and both creation paths build it from the shared SQL Server dialect under the controller
 * name TableColumnDetailViewController.
 */
#include "modules/database/sqlserver/TableColumnDetailViewController.h"

#include "modules/database/sqlserver/SqlServerTableDesigner.h"
#include "utilities/LocalizedStrings.h"

TableColumnDetailViewController::TableColumnDetailViewController(QObject *parent)
    : TableDesignerColumnForm(parent)
{
}

std::shared_ptr<FormRoot> TableColumnDetailViewController::createForm()
{
    return createFormWithTitle(LocalizedStrings::AddColumn());
}

std::shared_ptr<FormRoot> TableColumnDetailViewController::createFormWithTitle(
    const QString &title)
{
    return buildForm(SqlServerTableDesigner::dialect(), title,
        QStringLiteral("TableColumnDetailViewController"));
}
