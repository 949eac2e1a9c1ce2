/*
 * Builds a one-field name form with a save button, and saves only the name it holds.
 */
#include "views/forms/DirectoryDetailViewController.h"

#include "utilities/LocalizedStrings.h"

DirectoryDetailViewController::DirectoryDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> DirectoryDetailViewController::createForm()
{
    return createFormWithTitle(LocalizedStrings::CreateFolder());
}

// Builds the same form for any title; only the title differs between its uses.
std::shared_ptr<FormRoot> DirectoryDetailViewController::createFormWithTitle(const QString &title)
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(QStringLiteral("DirectoryDetailViewController"));
    auto name = FormElement::entry(LocalizedStrings::Name(), QStringLiteral("name"));
    name->setAutocorrection(false);
    root->addSection()->addElement(std::move(name));
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

// Only the name key is passed on, and every other value the form holds is dropped. The sender is
// ignored, and true is passed to saveRecord as its second argument.
void DirectoryDetailViewController::Save(const QVariantMap &values, QObject *)
{
    const QString key = QStringLiteral("name");
    saveRecord({ { key, values.value(key) } }, true);
}

QSizeF DirectoryDetailViewController::popupContentSize()
{
    return { 400, 200 };
}
