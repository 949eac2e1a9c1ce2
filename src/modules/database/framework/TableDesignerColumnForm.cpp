/*
 * Builds and runs the table designer's column form. buildForm lays out the fields with an empty
 * Type list; createFields fills that list from the designer data controller that opened the form,
 * and EnableDisable selects the first type when none is chosen. Save passes the values straight to
 * saveRecord.
 */
#include "modules/database/framework/TableDesignerColumnForm.h"

#include "modules/database/framework/TableDesignerDataController.h"
#include "modules/database/framework/TableDesignerDialect.h"
#include "utilities/LocalizedStrings.h"

namespace {

const QString TypeKey = QStringLiteral("type");

} // namespace

TableDesignerColumnForm::TableDesignerColumnForm(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> TableDesignerColumnForm::buildForm(
    const TableDesignerDialect &dialect, const QString &title, const QString &controller)
{
    auto root = std::make_shared<FormRoot>();
    // Two grouped sections: the column's fields, then the Save button, whose action is onSave:.
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(controller);
    FormSection *column = root->addSection();
    auto name = FormElement::entry(LocalizedStrings::Name(), QStringLiteral("name"));
    // Autocorrection stays off on Name and Default, whose texts must be kept exactly as typed.
    name->setAutocorrection(false);
    column->addElement(std::move(name));
    column->addElement(FormElement::radio(LocalizedStrings::Type(), {}, TypeKey));
    column->addElement(FormElement::number(LocalizedStrings::Length(), QStringLiteral("length")));
    column->addElement(
        FormElement::number(LocalizedStrings::Precision(), QStringLiteral("precision")));
    column->addElement(FormElement::number(LocalizedStrings::Scale(), QStringLiteral("scale")));
    column->addElement(
        FormElement::boolean(LocalizedStrings::Nullable(), QStringLiteral("nullable"), false));
    column->addElement(
        FormElement::boolean(LocalizedStrings::PrimaryKey(), QStringLiteral("primarykey"), false));
    // The identity switch appears only when the dialect has an identity cell to write it to.
    if (!dialect.cells.identity.isEmpty())
        column->addElement(
            FormElement::boolean(dialect.identityCaption, QStringLiteral("identity"), false));
    auto value = FormElement::entry(LocalizedStrings::Default(), QStringLiteral("defaultvalue"));
    value->setAutocorrection(false);
    column->addElement(std::move(value));
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

void TableDesignerColumnForm::createFields()
{
    QuickDetailViewController::createFields();
    auto *designer = qobject_cast<TableDesignerDataController *>(callingDataController());
    FormElement *type = root() ? root()->elementWithKey(TypeKey) : nullptr;
    // The list is filled only when the form was opened by a TableDesignerDataController and has a
    // Type element.
    if (designer && type)
        type->setItems(designer->getDataTypes());
}

void TableDesignerColumnForm::EnableDisable(bool enable)
{
    QuickDetailViewController::EnableDisable(enable);
    FormElement *type = root() ? root()->elementWithKey(TypeKey) : nullptr;
    // Only an unselected Type that has entries moves to the first entry; a type already chosen
    // stays.
    if (type && type->selected() < 0 && !type->items().isEmpty())
        type->setSelected(0);
}

bool TableDesignerColumnForm::Save(const QVariantMap &values)
{
    return saveRecord(values);
}

QSizeF TableDesignerColumnForm::popupContentSize()
{
    // The popup always has the fixed size of 600 by 570.
    return { 600, 570 };
}
