/*
 * Builds the directory's new-user form and passes its values on when Save is pressed. createForm
 * lays out one grouped section with three plain entries and a masked password entry, each keyed by
 * a WindowsUser property name, followed by a Save button. Save sets the form's values onto the
 * current row and hands the resulting WindowsUser to the data controller that opened the form.
 */
#include "modules/windows/WindowsUserDetailViewController.h"

#include "modules/windows/WindowsBridgeDataController.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormBinding.h"

WindowsUserDetailViewController::WindowsUserDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> WindowsUserDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::User());
    root->setControllerName(QStringLiteral("WindowsUserDetailViewController"));
    FormSection *names = root->addSection();
    for (const auto &[label, key] : { std::pair { LocalizedStrings::FirstName(), "firstName" },
             std::pair { LocalizedStrings::LastName(), "lastName" },
             std::pair { LocalizedStrings::LogonName(), "logonName" } }) {
        auto entry = FormElement::entry(label, QString::fromLatin1(key));
        // Autocorrection stays off so that names and logon names are kept exactly as typed.
        entry->setAutocorrection(false);
        names->addElement(std::move(entry));
    }
    names->addElement(
        FormElement::secureEntry(LocalizedStrings::Password(), QStringLiteral("password")));
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

void WindowsUserDetailViewController::Save(const QVariantMap &values, QObject *)
{
    auto *list = qobject_cast<WindowsBridgeDataController *>(callingDataController());
    // When the form was not opened from a WindowsBridgeDataController, Save does nothing and no
    // user is created.
    if (!list)
        return;
    QVariant user = currentRow();
    FormBinding::setValuesForKeys(user, values);
    list->saveUser(user.value<WindowsUser>(), this);
}
