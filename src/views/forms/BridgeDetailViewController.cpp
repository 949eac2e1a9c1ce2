/*
 * Builds the bridge connection form and prepares its values before saving. The form has three
 * sections: the address (server, port, SSL, timeout), the login (user and password), and a save
 * button bound to onSave:. Save replaces a newly typed password with its MD5 digest, keeps an
 * unchanged one, and fills in a default timeout and port when they are nil, then passes the values
 * to saveRecord.
 */
#include "views/forms/BridgeDetailViewController.h"

#include "bridge/MD5.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"
#include "views/forms/FormBinding.h"

namespace {

// These keys are used both to build the form and to adjust values in Save, so the two uses stay in
// step.
const QString PasswordKey = QStringLiteral("password");
const QString PortKey = QStringLiteral("port");
const QString TimeoutKey = QStringLiteral("timeout");

// Turns autocorrection off and passes the element through, so a factory call can be wrapped
// inline.
std::unique_ptr<FormElement> withoutAutocorrection(std::unique_ptr<FormElement> element)
{
    element->setAutocorrection(false);
    return element;
}

} // namespace

BridgeDetailViewController::BridgeDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> BridgeDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("Bridge"));
    root->setControllerName(QStringLiteral("BridgeDetailViewController"));

    FormSection *address = root->addSection();
    address->addElement(withoutAutocorrection(
        FormElement::entry(LocalizedStrings::BridgeServer(), QStringLiteral("server"))));
    address->addElement(
        withoutAutocorrection(FormElement::number(LocalizedStrings::Port(), PortKey)));
    address->addElement(
        FormElement::boolean(LocalizedStrings::SSL(), QStringLiteral("ssl"), false));
    address->addElement(
        withoutAutocorrection(FormElement::number(LocalizedStrings::Timeout(), TimeoutKey)));

    FormSection *login = root->addSection(LocalizedStrings::LoginInfo());
    login->addElement(withoutAutocorrection(
        FormElement::entry(LocalizedStrings::User(), QStringLiteral("userid"))));
    login->addElement(FormElement::secureEntry(LocalizedStrings::Password(), PasswordKey));

    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

QSizeF BridgeDetailViewController::popupContentSize()
{
    return { 600, 500 };
}

bool BridgeDetailViewController::Save(const QVariantMap &given)
{
    QVariantMap values = given;
    // The password is only adjusted when the values carry that key; otherwise the stored one is
    // not read.
    if (values.contains(PasswordKey)) {
        // The field shows the stored digest: unchanged, it stays as it is. An
        // empty field is no password, never the digest of the empty text.
        const QString entered = values.value(PasswordKey).toString();
        // This is the current row's stored password, or empty when the row has none.
        const QString stored
            = FormBinding::valueForKey(currentRow(), PasswordKey).value_or(QVariant()).toString();
        // For example: leaving the stored digest untouched keeps it; typing "abc" stores the
        // digest of "abc"; clearing the field stores an empty string.
        if (entered.isEmpty())
            values.insert(PasswordKey, QStringLiteral(""));
        else if (entered != stored)
            values.insert(PasswordKey, MD5(entered));
    }
    // A nil timeout becomes 30 and a nil port becomes 12345; values that were given are kept.
    if (RunTime::isNil(values.value(TimeoutKey)))
        values.insert(TimeoutKey, 30);
    if (RunTime::isNil(values.value(PortKey)))
        values.insert(PortKey, 12345);
    return saveRecord(values);
}
