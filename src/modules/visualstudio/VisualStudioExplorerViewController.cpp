/*
 * Drives one level of the solution explorer grid. It reads columns of the selected row or of the
 * node the level was opened from, allows each add only where it fits, and pushes deeper levels
 * onto the navigation stack. A root level comes from initWithSolution and has no parent node. Each
 * level that openLevel makes gets the selected node as its parent, the same delegate, and a screen
 * record whose bridge method is GetSolutionChild. afterLoad moves the selection after an add,
 * using the button the data controller recorded.
 */
#include "modules/visualstudio/VisualStudioExplorerViewController.h"

#include "bridge/ResponseRow.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/NavigationController.h"

namespace {

// Column names of the explorer's response rows.
const QString Id = QStringLiteral("Id");
const QString Type = QStringLiteral("Type");

// A column of the row a node holds, read through the columns of the level
// that showed it.
QVariant nodeValue(const Parent *node, const QString &column)
{
    // A null node, or one whose data is not a ResponseRow, gives an invalid QVariant. Otherwise
    // the row is read through the column list of the data controller that showed the node.
    if (!node || node->data().metaType() != QMetaType::fromType<ResponseRow>())
        return QVariant();
    const BaseDataController *shown = node->dataController();
    if (!shown)
        return QVariant();
    return node->data().value<ResponseRow>().GetColumnValue(column, shown->table().Columns());
}

} // namespace

VisualStudioExplorerViewController::VisualStudioExplorerViewController(QObject *parent)
    : MainCollectionViewController(parent)
{
}

VisualStudioExplorerViewController::~VisualStudioExplorerViewController() = default;

VisualStudioExplorerViewController *VisualStudioExplorerViewController::initWithSolution(
    const FileInfo &solution)
{
    auto *level = new VisualStudioExplorerViewController;
    level->m_solution = solution;
    return level;
}

VisualStudioExplorerDataController *
VisualStudioExplorerViewController::explorerDataController() const
{
    return qobject_cast<VisualStudioExplorerDataController *>(dataController());
}

// A level is the root exactly when it was not opened from a node; initWithSolution never gives it
// one.
bool VisualStudioExplorerViewController::isRootLevel() const
{
    return parentNode() == nullptr;
}

QVariant VisualStudioExplorerViewController::openedValue(const QString &column) const
{
    return nodeValue(parentNode(), column);
}

QVariant VisualStudioExplorerViewController::selectedValue(const QString &column) const
{
    const VisualStudioExplorerDataController *controller = explorerDataController();
    // The index must lie within the controller's count. With no selection (-1) or an index past
    // the rows, the node the level was opened from answers instead, which at the root is an
    // invalid QVariant.
    if (controller && selectedRow() >= 0 && quint64(selectedRow()) < controller->count())
        return controller->valueOf(controller->getRowData(selectedRow()), column);
    return openedValue(column);
}

QString VisualStudioExplorerViewController::getSelectedId() const
{
    const QVariant id = selectedValue(Id);
    // An invalid or null id becomes an empty string rather than the string conversion of a null.
    return id.isValid() && !id.isNull() ? id.toString() : QString();
}

bool VisualStudioExplorerViewController::isProjectSelected() const
{
    bool project = false;
    // The flag starts false, and only one of the matches below sets it.
    guarded([&] {
        if (selectedValue(Type).toString() == QLatin1String("Project")) {
            project = true;
            return;
        }
        // Walks from this level's node up through every ancestor, so a node several levels deep
        // still counts. Example, Project > Folder > Sub: at Sub's level with nothing selected, the
        // selected value is Sub's Type, so that fails. Then Sub fails, Folder fails, and Project
        // matches.
        for (const Parent *node = parentNode(); node; node = node->parentNode()) {
            if (nodeValue(node, Type).toString() == QLatin1String("Project")) {
                project = true;
                return;
            }
        }
    });
    return project;
}

void VisualStudioExplorerViewController::addSolutionFolder()
{
    guarded([&] {
        // Solution folders go only at the root or inside another solution folder; anywhere else
        // the call does nothing.
        if (!isRootLevel() && openedValue(Type).toString() != QLatin1String("SolutionFolder"))
            return;
        if (VisualStudioExplorerDataController *controller = explorerDataController())
            controller->showNameForm(
                VisualStudioExplorerDataController::Operation::AddSolutionFolder,
                LocalizedStrings::CreateSolutionFolder());
    });
}

void VisualStudioExplorerViewController::addFolder()
{
    guarded([&] {
        // A project row selected at the root is not enough: the folder form opens only from a
        // level inside a project.
        if (isRootLevel() || !isProjectSelected())
            return;
        if (VisualStudioExplorerDataController *controller = explorerDataController())
            controller->showNameForm(VisualStudioExplorerDataController::Operation::AddFolder,
                LocalizedStrings::CreateFolder());
    });
}

void VisualStudioExplorerViewController::addNewProject()
{
    // Unlike the two adds above, there is no placement check here: the form opens at any level.
    if (VisualStudioExplorerDataController *controller = explorerDataController())
        controller->showNameForm(VisualStudioExplorerDataController::Operation::NewProject,
            LocalizedStrings::ProjectName());
}

void VisualStudioExplorerViewController::addNewItem()
{
    if (VisualStudioExplorerDataController *controller = explorerDataController())
        controller->showNameForm(
            VisualStudioExplorerDataController::Operation::AddItem, LocalizedStrings::ItemName());
}

void VisualStudioExplorerViewController::openLevel()
{
    NavigationController *stack = navigationController();
    // Without a stack there is nowhere to push, so nothing is built.
    if (!stack)
        return;
    // The node goes to the screen factory through get() before it is moved into the new level,
    // which owns it from then on; reversing the two would pass a null node.
    std::unique_ptr<Parent> node = createParent();
    VisualStudioBridgeScreenData *record
        = VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_EXPLORER, node.get());
    // Every deeper level loads its rows through GetSolutionChild.
    record->setBridgeMethod(QStringLiteral("GetSolutionChild"));
    auto *level = new VisualStudioExplorerViewController;
    level->setScreen(record);
    level->setParentNode(std::move(node));
    // Passing on the delegate and the caller keeps every level tied to the same workspace.
    level->setDelegate(m_delegate);
    level->setCallingViewController(this);
    stack->push(level, true);
}

void VisualStudioExplorerViewController::afterLoad()
{
    VisualStudioExplorerDataController *controller = explorerDataController();
    // The add button is cleared at once, so only the first load after an add moves the selection.
    // The row is chosen before the base load runs and applied after it.
    const bool added = controller && controller->lastClickedButton() == BUTTON_ADD;
    const qint64 chosen = added ? controller->determineSelectedRow() : -1;
    if (added)
        controller->setLastClickedButton(0);
    MainCollectionViewController::afterLoad();
    // The node just added or renamed is selected by its name, and nothing
    // when it is not among the rows.
    if (added) {
        setSelectedRow(chosen);
        // Redraws the rows so that the new selection shows.
        refreshGrid();
    }
}

void VisualStudioExplorerViewController::viewWillAppear(bool animated)
{
    MainCollectionViewController::viewWillAppear(animated);
    // Only levels made by initWithSolution carry a solution, so the solution's name is set as the
    // title only on such a root level.
    if (isRootLevel() && m_solution)
        setTitle(m_solution->name());
}
