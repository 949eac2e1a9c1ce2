/*
 * Oracle's column form. createForm uses the AddColumn string as its title, while
 * createFormWithTitle builds the form with any given title from OracleTableDesigner's dialect,
 * passing this class's name to buildForm.
 */
#include "modules/database/oracle/OracleTableColumnDetailViewController.h"

#include "modules/database/oracle/OracleTableDesigner.h"
#include "utilities/LocalizedStrings.h"

OracleTableColumnDetailViewController::OracleTableColumnDetailViewController(QObject *parent)
    : TableDesignerColumnForm(parent)
{
}

std::shared_ptr<FormRoot> OracleTableColumnDetailViewController::createForm()
{
    return createFormWithTitle(LocalizedStrings::AddColumn());
}

std::shared_ptr<FormRoot> OracleTableColumnDetailViewController::createFormWithTitle(
    const QString &title)
{
    return buildForm(OracleTableDesigner::dialect(), title,
        QStringLiteral("OracleTableColumnDetailViewController"));
}
