/*
 * Builds and saves the detail form for a server connection whose kind is looked up by its type in
 * ServerKindRegistry. createKindForm turns the kind's sections and fields into a grouped form and
 * ends it with a Save button bound to onSave:. popupContentSize takes the kind's popup size. On
 * Save, completedValues fills in the kind's defaults and encrypts any changed secrets, then
 * saveRecord stores the map.
 */
#include "modules/framework/ServerDetailViewController.h"

#include "bridge/CryptoHelper.h"
#include "screens/ServerKindRegistry.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"
#include "views/forms/FormBinding.h"

namespace {

QString textOf(ServerKind::Text text)
{
    // A kind may leave a caption unset; a null text function gives an empty string.
    return text ? text() : QString();
}

std::unique_ptr<FormElement> elementOf(const ServerKind::Field &field)
{
    std::unique_ptr<FormElement> element;
    switch (field.element) {
    case ServerKind::Field::Entry:
        element = FormElement::entry(textOf(field.label), field.key);
        // Plain and number entries turn autocorrection off. Secure entries keep the element's
        // default setting, and switches start off.
        element->setAutocorrection(false);
        break;
    case ServerKind::Field::SecureEntry:
        element = FormElement::secureEntry(textOf(field.label), field.key);
        break;
    case ServerKind::Field::Number:
        element = FormElement::number(textOf(field.label), field.key);
        element->setAutocorrection(false);
        break;
    case ServerKind::Field::Switch:
        element = FormElement::boolean(textOf(field.label), field.key, false);
        break;
    }
    return element;
}

} // namespace

ServerDetailViewController::ServerDetailViewController(int type, QObject *parent)
    : QuickDetailViewController(parent)
    , m_type(type)
{
}

std::shared_ptr<FormRoot> ServerDetailViewController::createKindForm(int type)
{
    const ServerKindRegistry::KindPtr kind = ServerKindRegistry::kind(type);
    // For an unknown type there is no form at all, so callers get null.
    if (!kind)
        return nullptr;
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(textOf(kind->form.title));
    root->setControllerName(kind->detailViewController.name());
    for (const ServerKind::Section &section : kind->form.sections) {
        FormSection *group = root->addSection(textOf(section.title));
        for (const ServerKind::Field &field : section.fields)
            group->addElement(elementOf(field));
    }
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

QSizeF ServerDetailViewController::popupContentSize()
{
    const ServerKindRegistry::KindPtr kind = ServerKindRegistry::kind(m_type);
    return kind ? kind->form.popupSize : QuickDetailViewController::popupContentSize();
}

QVariantMap ServerDetailViewController::completedValues(const QVariantMap &given) const
{
    QVariantMap values = given;
    const ServerKindRegistry::KindPtr kind = ServerKindRegistry::kind(m_type);
    if (!kind)
        return values;
    for (auto it = kind->defaults.constBegin(); it != kind->defaults.constEnd(); ++it) {
        // A default fills a key only when RunTime::isNil holds for its current value; values that
        // are not nil are kept.
        if (RunTime::isNil(values.value(it.key())))
            values.insert(it.key(), it.value());
    }
    for (const QString &secret : kind->form.secrets) {
        // A secret missing from the submitted map stays missing; it is not copied from the stored
        // row.
        if (!values.contains(secret))
            continue;
        const QString entered = values.value(secret).toString();
        const QString stored
            = FormBinding::valueForKey(currentRow(), secret).value_or(QVariant()).toString();
        // Only a new, non-empty secret is encrypted. An empty field, or one equal to the stored
        // row's value, is kept as submitted, so an unchanged stored string is not encrypted a
        // second time.
        if (!entered.isEmpty() && entered != stored)
            values.insert(secret, CryptoHelper::encrypt(entered));
    }
    return values;
}

bool ServerDetailViewController::Save(const QVariantMap &values)
{
    return saveRecord(completedValues(values));
}
