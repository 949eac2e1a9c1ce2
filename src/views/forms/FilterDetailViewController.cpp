/*
 * Builds the filter form in two steps. createForm makes an empty, titled root, and createFields
 * later adds the condition section and the save section to the controller's root. The condition
 * offers radio choices for and/or, column and operator, plus a free-text value, and Save hands the
 * values to saveRecord unchanged.
 */
#include "views/forms/FilterDetailViewController.h"

#include "utilities/LocalizedStrings.h"

FilterDetailViewController::FilterDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> FilterDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::Filter());
    root->setControllerName(QStringLiteral("FilterDetailViewController"));
    return root;
}

// Needs root() set and the parent grid's headers available. Each call adds both sections again.
void FilterDetailViewController::createFields()
{
    const QString none = LocalizedStrings::None();
    FormSection *condition = root()->addSection();
    // The and/or, column and operator lists each start with None. The column list is None followed
    // by the parent grid's headers, in their order.
    condition->addElement(FormElement::radio(
        QStringLiteral("%1/%2").arg(LocalizedStrings::And(), LocalizedStrings::Or()),
        { none, LocalizedStrings::And(), LocalizedStrings::Or() }, QStringLiteral("AndOr")));
    condition->addElement(FormElement::radio(LocalizedStrings::Column(),
        QStringList { none } + parentGridHeaders(), QStringLiteral("Header")));
    condition->addElement(FormElement::radio(LocalizedStrings::Operator(),
        { none, LocalizedStrings::EqualTo(), LocalizedStrings::NotEqualTo(),
            LocalizedStrings::GreaterThan(), LocalizedStrings::GreaterThanOrEqualTo(),
            LocalizedStrings::LessThan(), LocalizedStrings::LessThanOrEqualTo(),
            LocalizedStrings::Contains(), LocalizedStrings::NotContains() },
        QStringLiteral("Operator")));
    condition->addElement(FormElement::entry(LocalizedStrings::Value(), QStringLiteral("Value")));
    root()->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    // Sets the same title that createForm gives the root.
    root()->setTitle(LocalizedStrings::Filter());
}

bool FilterDetailViewController::Save(const QVariantMap &values)
{
    // The values are saved exactly as the form gives them.
    return saveRecord(values);
}

QSizeF FilterDetailViewController::popupContentSize()
{
    return { 600, 350 };
}
