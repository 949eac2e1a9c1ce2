/*
 * Builds the SQL Server connection form as a grouped form tree. A server section holds Name and
 * Data Source; a Login Info section holds the Windows Authentication switch, User and Password; an
 * untitled last section holds Save, whose action is named "onSave:". No defaults are supplied.
 */
#include "modules/database/sqlserver/SqlServerDetailViewController.h"

#include "utilities/LocalizedStrings.h"

SqlServerDetailViewController::SqlServerDetailViewController(QObject *parent)
    : DatabaseDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> SqlServerDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("Sql Server"));
    root->setControllerName(QStringLiteral("SqlServerDetailViewController"));
    // Text entries have autocorrection turned off so names, hosts and users stay as typed; the
    // switch and the password entry are added without this wrapper.
    auto plain = [](std::unique_ptr<FormElement> element) {
        element->setAutocorrection(false);
        return element;
    };
    FormSection *server = root->addSection();
    server->addElement(
        plain(FormElement::entry(LocalizedStrings::Name(), QStringLiteral("name"))));
    server->addElement(
        plain(FormElement::entry(LocalizedStrings::DataSource(), QStringLiteral("server"))));
    FormSection *login = root->addSection(LocalizedStrings::LoginInfo());
    login->addElement(FormElement::boolean(
        LocalizedStrings::WindowsAuthentication(), QStringLiteral("winauth"), false));
    login->addElement(plain(FormElement::entry(LocalizedStrings::User(), QStringLiteral("user"))));
    login->addElement(
        FormElement::secureEntry(LocalizedStrings::Password(), QStringLiteral("password")));
    // Save stands alone in its own section, after the login fields.
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

QVariantMap SqlServerDetailViewController::defaults() const
{
    return {};
}
