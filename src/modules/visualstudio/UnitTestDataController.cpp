/*
 * Drives the unit-test screens: it builds the call parameters for the classes, methods and results
 * screens from the screen id and the parent node, and sets the tile images. It pushes a new
 * UnitTestViewController, carrying the same test container, for the methods and results screens,
 * and offers a run menu on the start button. A Run All stores RunAllMark as this controller's
 * extra data, and the results screen reads that mark through its parent node, so the mark must be
 * set before the push. sizeTouched turns the loaded reply into a pie chart through resultsChart
 * and pushes it inside a chart host.
 */
#include "modules/visualstudio/UnitTestDataController.h"

#include "bridge/MatrixResponse.h"
#include "bridge/ResponseRow.h"
#include "bridge/ResponseTable.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "screens/MenuItem.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "tools/charts/ChartHostViewController1.h"
#include "tools/charts/ChartInfo.h"
#include "tools/charts/SimplePieChart.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ViewController.h"

#include <QPointer>

namespace {

// Stored by runUnitTest(true) and compared as a string in unittestParameters; any other value,
// including the null set by Run Selected, counts as a run of the selection.
const QString RunAllMark = QStringLiteral("YES");

QString text(const QVariant &value)
{
    // An invalid or a null variant both give an empty string, so a missing column compares and
    // sends as empty.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QString screenIdOf(const GridScreen *grid)
{
    return grid && grid->screen() ? grid->screen()->id() : QString();
}

} // namespace

UnitTestDataController::UnitTestDataController(QObject *parent)
    : TableDataController(parent)
{
}

UnitTestViewController *UnitTestDataController::unittestViewController() const
{
    return qobject_cast<UnitTestViewController *>(viewController());
}

QVariantList UnitTestDataController::unittestParameters()
{
    UnitTestViewController *screen = unittestViewController();
    const QString container = screen ? screen->testContainer().fullName() : QString();
    GridScreen *owner = grid();
    const QString id = screenIdOf(owner);
    Parent *parent = owner ? owner->parentNode() : nullptr;
    // Reads the FullName of the row selected on the classes screen, through the parent node; only
    // the branches that need a class call it.
    const auto testClass = [&] {
        return text(getColumnValueInScreen(
            SCREEN_VISUALSTUDIO_UNIT_TEST_ID, QStringLiteral("FullName"), parent));
    };
    // Classes screen: the container alone. Methods screen: the container plus the class whose
    // disclosure was tapped.
    if (id == SCREEN_VISUALSTUDIO_UNIT_TEST_ID)
        return { container };
    if (id == SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID)
        return { container, testClass() };

    // The results: what was run depends on the screen the run came from.
    const QString from = parent && parent->screen() ? parent->screen()->id() : QString();
    // The parent node's data controller belongs to the screen the run was started from, and its
    // extra data holds the Run All mark.
    const BaseDataController *starter = parent ? parent->dataController() : nullptr;
    const bool all = starter && starter->extraData().toString() == RunAllMark;
    const bool fromClasses = from == SCREEN_VISUALSTUDIO_UNIT_TEST_ID;
    // Worked cases: from classes with Run All, class and method are empty; from classes with Run
    // Selected, the class only; from methods with Run All, the class only; from methods with Run
    // Selected, the class and the selected method's Name.
    const QString className = all && fromClasses ? QString() : testClass();
    const QString method = all || fromClasses
        ? QString()
        : text(getColumnValueInScreen(
            SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID, QStringLiteral("Name"), parent));
    // The results call always gets three entries, with empty strings for the parts that are not
    // sent.
    return { container, className, method };
}

std::optional<GMGridData> UnitTestDataController::getGMGridData(qint64 index)
{
    // The base cell is built first, and only its image changes per screen; results cells keep the
    // base image.
    std::optional<GMGridData> cell = TableDataController::getGMGridData(index);
    const QString id = screenIdOf(grid());
    if (cell && id == SCREEN_VISUALSTUDIO_UNIT_TEST_ID)
        cell->setImage(QStringLiteral("unittests"));
    else if (cell && id == SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID)
        cell->setImage(QStringLiteral("unittest"));
    return cell;
}

void UnitTestDataController::pushScreen(const QString &screenId)
{
    GridScreen *owner = grid();
    UnitTestViewController *current = unittestViewController();
    if (!owner || !current)
        return;
    // The node is created from the current grid, with its selected row, before the screen is
    // built. The pointer given to the factory stays valid after the move, because only ownership
    // changes.
    std::unique_ptr<Parent> node = owner->createParent();
    // Carries the same test container down, so every pushed screen's parameters name the same
    // container.
    auto *next = new UnitTestViewController(current->testContainer());
    next->setScreen(VisualStudioScreenFactory::GetScreen(screenId, node.get()));
    next->setParentNode(std::move(node));
    next->setCallingViewController(current);
    // A refused push leaves the new controller with this method, which deletes it.
    if (!owner->pushScreen(next))
        delete next;
}

void UnitTestDataController::tapOnDisclosure(qint64 index)
{
    GridScreen *owner = grid();
    // Only the classes screen drills down; an index such as -1 or count() is ignored before the
    // selection changes.
    if (screenIdOf(owner) != SCREEN_VISUALSTUDIO_UNIT_TEST_ID || index < 0
        || quint64(index) >= count())
        return;
    // The row is selected before the push, so the new parent node and the methods screen's
    // FullName lookup see this class.
    owner->setSelectedRow(index);
    pushScreen(SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID);
}

void UnitTestDataController::startTouched(QObject *)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    // The menu items can outlive this controller; the guarded pointer turns a late choice into a
    // no-op.
    QPointer<UnitTestDataController> self = this;
    MenuItems items;
    items.append(
        std::make_shared<MenuItem>(tr("Run All"), QStringLiteral("startmb"), [self](MenuItem *) {
            if (self)
                self->runUnitTest(true);
        }));
    items.append(std::make_shared<MenuItem>(
        tr("Run Selected"), QStringLiteral("startmb"), [self](MenuItem *) {
            if (self)
                self->runUnitTest(false);
        }));
    owner->showMenuPopup(items, BUTTON_START);
}

void UnitTestDataController::runUnitTest(bool all)
{
    // Run Selected needs a selected row; Run All does not.
    if (!all && !isRowSelected())
        return;
    // Set before the push because the results screen reads it. Clearing it on Run Selected stops
    // an earlier Run All mark from widening a later run.
    setExtraData(all ? QVariant(RunAllMark) : QVariant());
    pushScreen(SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID);
}

bool UnitTestDataController::isAsyncLoad()
{
    return true;
}

std::optional<ChartInfo> UnitTestDataController::resultsChart(const MatrixResponse &reply)
{
    // Outcomes come from the second table and per-class percentages from an optional third table;
    // the first table is not read here.
    const QList<ResponseTable> tables = reply.Tables();
    if (tables.size() < 2)
        return std::nullopt;
    const ResponseTable &outcomes = tables.at(1);
    const QString outcome = QStringLiteral("Outcome");
    const QString percentage = QStringLiteral("Percentage");
    ChartInfo chart;
    chart.setTitle(LocalizedStrings::TestResults());
    // Example: outcomes Passed 80 and Failed 20, with class rows (Passed, A, 50), (Passed, B, 30)
    // and (Failed, A, 20), give a Passed slice that drills into A 50 and B 30, and a Failed slice
    // that drills into A 20.
    for (int row = 0; row < outcomes.Rows().size(); ++row) {
        ChartData point(text(outcomes.value(row, outcome)), outcomes.value(row, percentage));
        if (tables.size() > 2) {
            const ResponseTable &classes = tables.at(2);
            ChartInfo drill;
            drill.setTitle(point.label());
            drill.setYtitle(QStringLiteral("%"));
            // The class table is scanned once per outcome; rows whose Outcome text differs from
            // the slice label are skipped.
            for (int each = 0; each < classes.Rows().size(); ++each) {
                if (text(classes.value(each, outcome)) != point.label())
                    continue;
                drill.addChartData(
                    ChartData(text(classes.value(each, QStringLiteral("TestClass"))),
                        classes.value(each, percentage)));
            }
            point.setChildChart(drill);
        }
        chart.addChartData(point);
    }
    return chart;
}

void UnitTestDataController::sizeTouched(QObject *)
{
    GridScreen *owner = grid();
    // When there is no reply, or it has fewer than two tables, the user gets a message instead of
    // a chart.
    const MatrixResponse *reply = matrixResponse();
    const std::optional<ChartInfo> chart
        = reply ? resultsChart(*reply) : std::optional<ChartInfo>();
    if (!chart) {
        MessageHelper::ShowMessage(tr("These results hold no outcomes to chart."), false);
        return;
    }
    // The chart goes onto the grid's own navigation stack; a grid that is not a ViewController, or
    // has no navigation controller, does nothing.
    auto *screen = dynamic_cast<ViewController *>(owner);
    NavigationController *navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    auto pie = std::make_unique<SimplePieChart>(*chart);
    pie->setParentViewController(screen);
    // The host is pushed first and then takes ownership of the pie.
    auto *host = new ChartHostViewController1;
    navigation->push(host, true);
    host->setPlotItem(std::move(pie));
}
