/*
 * Defines the form for one sort entry. createForm makes only the grouped, titled root.
 * createFields then adds a column radio list, led by None and followed by the parent grid's
 * headers and bound to "Header", plus an "Ascending" switch that starts on. A separate section
 * holds a Save button wired to "onSave:". Save returns whatever saveRecord decides.
 */
#include "views/forms/SortDetailViewController.h"

#include "utilities/LocalizedStrings.h"

SortDetailViewController::SortDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> SortDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::SortColumns());
    root->setControllerName(QStringLiteral("SortDetailViewController"));
    return root;
}

void SortDetailViewController::createFields()
{
    FormSection *entry = root()->addSection();
    entry->addElement(FormElement::radio(LocalizedStrings::Column(),
        QStringList { LocalizedStrings::None() } + parentGridHeaders(), QStringLiteral("Header")));
    entry->addElement(
        FormElement::boolean(LocalizedStrings::Ascending(), QStringLiteral("Ascending"), true));
    root()->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
}

bool SortDetailViewController::Save(const QVariantMap &values)
{
    return saveRecord(values);
}

// The popup size is fixed and does not depend on how many headers the radio list holds.
QSizeF SortDetailViewController::popupContentSize()
{
    return { 600, 275 };
}
