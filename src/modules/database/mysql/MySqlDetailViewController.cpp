/*
 * Builds the MySQL connection form: the shared server form titled "MySql" plus the server word,
 * with a Charset entry bound to the "database" field, along with the popup size and the values for
 * a new server.
 */
#include "modules/database/mysql/MySqlDetailViewController.h"

#include "utilities/LocalizedStrings.h"

MySqlDetailViewController::MySqlDetailViewController(QObject *parent)
    : DatabaseDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> MySqlDetailViewController::createForm()
{
    std::shared_ptr<FormRoot> root
        = createServerFormWithTitle(QStringLiteral("MySql %1").arg(LocalizedStrings::Server()),
            QStringLiteral("MySqlDetailViewController"));
    // Autocorrection is off so a charset name like latin1 is kept exactly as typed.
    auto charset = FormElement::entry(QStringLiteral("Charset"), QStringLiteral("database"));
    charset->setAutocorrection(false);
    // Added at the end of the first section, after whatever server fields the shared form put
    // there.
    root->sections().front()->addElement(std::move(charset));
    return root;
}

QSizeF MySqlDetailViewController::popupContentSize()
{
    return { 600, 480 };
}

QVariantMap MySqlDetailViewController::defaults() const
{
    return { { QStringLiteral("port"), 3306 },
        { QStringLiteral("database"), QStringLiteral("latin1") } };
}
