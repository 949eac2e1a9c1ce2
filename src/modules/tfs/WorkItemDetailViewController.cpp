/*
 * The work-item form. createForm makes an empty grouped frame, and createFields fills it once from
 * the calling data controller's look-up lists, choosing add or edit from the last clicked button.
 * EnableDisable moves unset choices to their first item, and Save passes the values on through
 * saveRecord.
 */
#include "modules/tfs/WorkItemDetailViewController.h"

#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/WorkItem.h"
#include "modules/tfs/WorkItemLookups.h"
#include "screens/ButtonCode.h"
#include "utilities/LocalizedStrings.h"

WorkItemDetailViewController::WorkItemDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> WorkItemDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("WorkItem"));
    root->setControllerName(QStringLiteral("WorkItemDetailViewController"));
    return root;
}

void WorkItemDetailViewController::createFields()
{
    auto *controller = qobject_cast<TFSBridgeDataController *>(callingDataController());
    FormRoot *form = root();
    // Without a bridge data controller nothing is built. A form that already has elements is left
    // as it is, so showing it again does not duplicate fields.
    if (!controller || !form || form->count() > 0)
        return;
    const WorkItemLookups &lookups = controller->workItemLookups();
    // Any other button leaves the frame's title "WorkItem".
    const bool adding = controller->lastClickedButton() == BUTTON_ADD;
    if (adding)
        form->setTitle(LocalizedStrings::AddWorkItem());
    else if (controller->lastClickedButton() == BUTTON_EDIT)
        form->setTitle(LocalizedStrings::EditWorkItem());

    FormSection *fields = form->addSection();
    if (adding) {
        fields->addElement(FormElement::radio(
            QStringLiteral("Type"), lookups.workitemTypes(), QStringLiteral("Type")));
    } else {
        // When editing, the type is read from the current row's WorkItem and shown as fixed text.
        fields->addElement(
            FormElement::label(QStringLiteral("Type"), currentRow().value<WorkItem>().Type()));
    }
    fields->addElement(
        FormElement::multilineEntry(QStringLiteral("Title"), QStringLiteral("Title")));
    fields->addElement(
        FormElement::multilineEntry(QStringLiteral("Detail"), QStringLiteral("Description")));
    fields->addElement(
        FormElement::radio(QStringLiteral("Area"), lookups.areas(), QStringLiteral("AreaPath")));
    fields->addElement(FormElement::radio(
        QStringLiteral("Iteration"), lookups.iterations(), QStringLiteral("IterationPath")));
    fields->addElement(
        FormElement::radio(QStringLiteral("State"), lookups.states(), QStringLiteral("State")));
    fields->addElement(
        FormElement::radio(QStringLiteral("Reason"), lookups.reasons(), QStringLiteral("Reason")));
    // A server that names no users leaves the assignee to be typed in.
    const QStringList users = lookups.validUsers();
    // Each look-up list starts with the "None" entry, so a size of one means the server named no
    // users and the assignee becomes a free text entry.
    if (users.size() == 1) {
        fields->addElement(
            FormElement::entry(QStringLiteral("Assigned to"), QStringLiteral("AssignedTo")));
    } else {
        fields->addElement(FormElement::radio(
            QStringLiteral("Assigned to"), users, QStringLiteral("AssignedTo")));
    }
    form->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    setTitle(form->title());
}

void WorkItemDetailViewController::EnableDisable(bool enable)
{
    QuickDetailViewController::EnableDisable(enable);
    if (!root())
        return;
    for (FormElement *element : root()->allElements()) {
        // A choice with items and no selection goes to index 0, the "None" entry. A choice whose
        // list is empty keeps no selection.
        if (element->kind() == FormElement::Kind::Radio && element->selected() < 0
            && !element->items().isEmpty())
            element->setSelected(0);
    }
}

void WorkItemDetailViewController::Save(const QVariantMap &values, QObject *)
{
    saveRecord(values, true);
}

QSizeF WorkItemDetailViewController::popupContentSize()
{
    return { 600, 525 };
}
