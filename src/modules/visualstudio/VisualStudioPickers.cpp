/*
 * Builds list pickers and shows them over the workspace, in two layouts chosen by
 * DeviceHelper::isIPAD(). On that layout a picker sits in its own navigation stack inside a popup;
 * otherwise it is pushed onto the workspace's stack. showPopup records the picker and the popup
 * stack. pushFollowUp and visibleList use whichever stack is in play, and dismissOver undoes it by
 * closing the popup or popping back to the screen. columnValue reads a named column from a picked
 * row through the picker's table.
 */
#include "modules/visualstudio/VisualStudioPickers.h"

#include "bridge/ResponseRow.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "screens/BaseDataController.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/DeviceHelper.h"
#include "views/grids/ListSelectViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"

VisualStudioPickers::VisualStudioPickers(BaseViewController *workspace, QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
{
}

ListSelectViewController *VisualStudioPickers::fixedPicker(const QStringList &rows,
    const QString &title, const QString &image,
    const ListSelectScreen::ListSelectHandler &handler) const
{
    // The rows are a fixed list of strings shown on the standard list-select screen.
    auto *picker = new ListSelectViewController(rows, handler);
    picker->setScreen(ScreenFactory::GetScreen(SCREEN_LIST_SELECT, nullptr));
    picker->screen()->setTitle(title);
    picker->setImage(image);
    return picker;
}

ListSelectViewController *VisualStudioPickers::listPicker(const QString &screenId,
    const QString &title, const QString &image, const QVariantList &parameters,
    const ListSelectScreen::ListSelectHandler &handler) const
{
    // The row list is empty here: the rows come from the module's screen, which loads with these
    // bridge parameters.
    auto *picker = new ListSelectViewController(QStringList(), handler);
    picker->setScreen(VisualStudioScreenFactory::GetScreen(screenId, nullptr));
    picker->screen()->setTitle(title);
    picker->setImage(image);
    picker->setBridgeParameters(parameters);
    return picker;
}

void VisualStudioPickers::showPopup(ListSelectViewController *picker, const QSizeF &contentSize)
{
    // With no workspace the picker cannot be shown and is deleted here, so callers must not touch
    // it after this call.
    if (!m_workspace) {
        delete picker;
        return;
    }
    // Recorded on both paths, but m_selectorController changes only on the popup path.
    m_selector = picker;
    if (DeviceHelper::isIPAD()) {
        auto *stack = new NavigationViewController(picker);
        m_selectorController = stack;
        m_workspace->showSimplePopupcontroller(stack, contentSize, QPointF(0, 0), true);
    } else if (NavigationController *navigation = m_workspace->navigationController()) {
        navigation->push(picker, true);
    } else {
        // With no stack either, the picker is deleted, as above.
        delete picker;
    }
}

void VisualStudioPickers::pushFollowUp(ListSelectViewController *picker)
{
    NavigationController *navigation = nullptr;
    // On the popup layout a follow-up goes into the popup's stack, so showPopup must have run
    // first; otherwise the picker is deleted.
    if (DeviceHelper::isIPAD())
        navigation = m_selectorController ? m_selectorController->navigation() : nullptr;
    else if (m_workspace)
        navigation = m_workspace->navigationController();
    if (!navigation) {
        delete picker;
        return;
    }
    navigation->push(picker, true);
}

void VisualStudioPickers::dismissPopup()
{
    dismissOver(m_workspace);
}

void VisualStudioPickers::dismissOver(BaseViewController *screen)
{
    if (!screen)
        return;
    if (DeviceHelper::isIPAD()) {
        screen->dismissPopup();
        return;
    }
    NavigationController *navigation = screen->navigationController();
    // Pops back only when something sits above the screen, so nothing happens when the screen is
    // already on top.
    if (navigation && navigation->topViewController() != screen)
        navigation->popTo(screen, true);
}

ListSelectViewController *VisualStudioPickers::selector() const
{
    return m_selector;
}

NavigationViewController *VisualStudioPickers::selectorController() const
{
    return m_selectorController;
}

ListSelectViewController *VisualStudioPickers::visibleList() const
{
    NavigationController *navigation = nullptr;
    if (DeviceHelper::isIPAD())
        navigation = m_selectorController ? m_selectorController->navigation() : nullptr;
    else if (m_workspace)
        navigation = m_workspace->navigationController();
    // Null when the top of the stack is not a list picker, for example once the popup has been
    // dismissed.
    return navigation ? qobject_cast<ListSelectViewController *>(navigation->topViewController())
                      : nullptr;
}

QVariant VisualStudioPickers::columnValue(
    const ListSelectViewController *picker, const QVariant &row, const QString &column)
{
    // A row that is not a ResponseRow, or a picker whose table has not loaded, gives an invalid
    // QVariant.
    if (!picker || row.metaType() != QMetaType::fromType<ResponseRow>())
        return {};
    const BaseDataController *controller = picker->dataController();
    if (!controller || !controller->hasTable())
        return {};
    return row.value<ResponseRow>().GetColumnValue(column, controller->table().Columns());
}

QString VisualStudioPickers::columnText(
    const ListSelectViewController *picker, const QVariant &row, const QString &column)
{
    const QVariant value = columnValue(picker, row, column);
    // An invalid or null value becomes an empty string.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}
