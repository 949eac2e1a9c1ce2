/*
 * Copies a module's screen row into a screen record. The row is found by exact identifier with a
 * linear scan. The segue and identifier are set before the lookup, so an unknown identifier still
 * yields a record carrying them. Class fields the row leaves unset fall back to the table's
 * defaults, with the menu defaults for rows that list child screens.
 */
#include "screens/ModuleScreenTable.h"

#include "screens/BitManager.h"
#include "utilities/DeviceHelper.h"

ModuleScreenTable::ModuleScreenTable(
    const Defaults &defaults, const QList<ScreenRow> &rows, const ServiceNaming &naming)
    : m_defaults(defaults)
    , m_rows(rows)
    , m_naming(naming)
{
}

const ScreenRow *ModuleScreenTable::row(const QString &id) const
{
    for (const ScreenRow &candidate : m_rows) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

void ModuleScreenTable::fill(BridgeScreenData *record, const QString &id, Parent *parent) const
{
    // A null parent leaves the segue empty.
    record->setToSegue(parent ? parent->nextSegue() : QString());
    record->setId(id);
    const ScreenRow *found = row(id);
    if (!found)
        return;
    const ScreenRow &r = *found;
    const bool menu = !r.childScreens.isEmpty();

    // The application is taken from the opening screen only when the row asks for it and that
    // screen still exists.
    if (r.applicationFromParent && parent && parent->screen())
        record->setApplication(parent->screen()->application());
    record->setTitle(r.title);
    record->setBrigeType(serviceType(r.type));
    record->setBridgeMethod(r.method);
    BridgeScreenData::ParameterMap parameters;
    for (const auto &[column, screenId] : r.parameters)
        parameters.insert(column, screenId);
    record->setBridgeParameters(parameters);
    BridgeScreenData::ParameterMap scriptParameters;
    for (const auto &[column, screenId] : r.scriptParameters)
        scriptParameters.insert(column, screenId);
    record->setScriptParameters(scriptParameters);
    record->setHelpCommand(r.helpCommand);
    record->setKeyFields(r.keyFields);
    record->setTitleField(r.titleField);
    record->setChildscreen(r.childscreen);
    record->setChildScreens(r.childScreens);
    record->setContentismenu(menu);
    // Without an explicit value, a row shows a disclosure when it is a menu or names a child
    // screen.
    record->setDisclosure(r.disclosure.value_or(menu || !r.childscreen.isEmpty()));

    QList<quint32> buttons = r.buttons;
    // Device buttons are added after the shared ones: tablet buttons on an iPad, phone buttons
    // otherwise.
    buttons += DeviceHelper::isIPAD() ? r.tabletButtons : r.phoneButtons;
    record->setButtonBits(
        BitManager::createButtonVector(buttons.constData(), int(buttons.size())));

    record->setDataController(r.dataController.value_or(
        menu ? m_defaults.menuDataController : m_defaults.dataController));
    record->setRowView(r.rowView.value_or(menu ? m_defaults.menuRowView : m_defaults.rowView));
    // A menu gets an empty class reference here, not the default alternate row view.
    record->setAlternateRowView(
        r.alternateRowView.value_or(menu ? ClassReference() : m_defaults.alternateRowView));
    record->setDetailViewController(
        r.detailViewController.value_or(m_defaults.detailViewController));

    record->setImage(r.image);
    record->setBridgeEntity(r.entity);
    record->setDeterminBridgeParameters(r.determinBridgeParameters);
    record->setDetermineChildScreen(r.determineChildScreen);
    record->setToolbarMethod(r.toolbarMethod);
    record->setSelectMethod(r.selectMethod);
}
