/*
 * Drives a grid screen: it picks the screen definition and title, loads data, builds a horizontal
 * table picker and prepares child screens for segues. Calls into the data controller go by method
 * name through DataControllerPtotocol::invoke, and user-driven entry points run inside guarded, so
 * a failing controller is reported to the user. The screen assigned in initProperties is what the
 * picker's tap handler and prepareForSegue later read for the row view and the child screen id.
 */
#include "views/MainCollectionViewController.h"

#include "bridge/ResponseTable.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GMGridData.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/ExceptionGuard.h"
#include "views/HorizontalPickerView.h"
#include "views/NavigationController.h"
#include "views/SearchBar.h"

#include <QScopeGuard>
#include <QWidgetAction>

MainCollectionViewController::MainCollectionViewController(QObject *parent)
    : CollectionViewController(parent)
{
}

MainCollectionViewController::~MainCollectionViewController() = default;

void MainCollectionViewController::initProperties()
{
    NavigationController *navigation = navigationController();
    // Only a controller with no screen that is the root and sole entry of its stack falls back to
    // the bridge screen.
    if (!screen() && navigation && navigation->viewControllers().size() == 1
        && navigation->rootViewController() == this) {
        if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
            setScreen(delegate->GetScreen(SCREEN_BRIDGE, nullptr));
    }
    // The base initialisation runs after the fallback, so it already sees the bridge screen.
    CollectionViewController::initProperties();
    QString title = screen() ? screen()->title() : QString();
    if (BaseDataController *controller = dataController()) {
        // A data controller that answers getTitle overrides the screen title; when the call gives
        // no answer, the screen title stays.
        if (const auto answer = DataControllerPtotocol::invoke<QString>(controller, "getTitle"))
            title = *answer;
    }
    setTitle(title);
}

QWidget *MainCollectionViewController::styledSearchBar() const
{
    return searchBar();
}

void MainCollectionViewController::loadData()
{
    // A failure inside the data controller's load is reported to the user instead of leaving this
    // method.
    guarded([&] {
        showHud();
        // The overlay comes down whatever the data controller does.
        auto hide = qScopeGuard([this] { hideHud(); });
        if (BaseDataController *controller = dataController())
            DataControllerPtotocol::invoke(controller, "loadData", parentNode());
    });
}

void MainCollectionViewController::afterLoad()
{
    BaseDataController *controller = dataController();
    // A reply that arrives after the first after-load step (the table data
    // controller loads asynchronously) still brings its table picker.
    if (controller && !controller->pickerData().isEmpty() && (refresh() || !m_pickerView))
        buildTablePicker();
    CollectionViewController::afterLoad();
}

void MainCollectionViewController::buildTablePicker()
{
    // The controller's own style comes before the app theme; with neither, the picker gets a
    // default font.
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    auto *picker
        = new HorizontalPickerView(QSize(100, 25), theme ? theme->buttonTitleFont() : QFont());
    picker->setObjectName(QStringLiteral("tablePicker"));
    // The closures hold a QPointer, so once this controller is destroyed they report zero items
    // and empty titles and ignore taps.
    QPointer<MainCollectionViewController> self(this);
    picker->setDataSource(
        [self] {
            BaseDataController *controller = self ? self->dataController() : nullptr;
            return controller ? qint64(controller->pickerData().size()) : 0;
        },
        [self](qint64 item) {
            BaseDataController *controller = self ? self->dataController() : nullptr;
            return controller ? controller->pickerData().value(item) : QString();
        });
    picker->setDelegate([self](qint64 item) {
        if (!self || !self->dataController())
            return;
        guarded([&] {
            DataControllerPtotocol::invoke(self->dataController(), "selectTable", item);
            // The old selection is dropped and the row view is rebuilt from the screen definition
            // for the newly chosen table.
            self->setSelectedRow(-1);
            if (self->screen())
                self->changeRowViewController(self->screen()->rowView());
        });
    });
    // The action is parented to this controller and owns the picker as its default widget;
    // m_pickerView only observes it, and afterLoad uses it to tell whether a picker already
    // exists.
    auto *item = new QWidgetAction(this);
    item->setDefaultWidget(picker);
    m_pickerView = picker;
    setRightBarButtonItem(item);
    // Loads the items only after the data source is set.
    picker->reloadData();
}

void MainCollectionViewController::prepareForSegue(
    const QString &segue, ViewController *destination, QObject *)
{
    auto *child = qobject_cast<BaseViewController *>(destination);
    if (!child)
        return;
    std::unique_ptr<Parent> node = createParent();
    QString childId;
    if (segue == SEGUE_QUERY) {
        childId = SCREEN_QUERY_DATABASE;
    } else if (segue == SEGUE_QUERY_STUDIO) {
        childId = SCREEN_QUERY_STUDIO;
    } else if (screen() && screen()->contentismenu()) {
        const QVariant data = node->data();
        // Only node data of type GMGridData carries a tile; any other data leaves childId empty.
        if (data.metaType() == QMetaType::fromType<GMGridData>()) {
            if (ScreenData *tile = data.value<GMGridData>().screenData())
                childId = tile->id();
        }
    } else if (screen()) {
        childId = screen()->childscreen();
    }
    // The child takes ownership of the node; nodePtr stays a borrowed pointer to it for GetScreen.
    Parent *nodePtr = node.get();
    child->setParentNode(std::move(node));
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // Without an app delegate, the child gets no screen.
    child->setScreen(delegate ? delegate->GetScreen(childId, nodePtr) : nullptr);
    child->setCallingViewController(this);
}

void MainCollectionViewController::navigatePage(const QString &word)
{
    guarded([&] {
        BaseDataController *controller = dataController();
        if (!controller)
            return;
        // Example: a one-page table with an unchanged query and no pending refresh returns here;
        // the same table after its query changes goes on to navigatePage.
        if (!controller->queryChanged() && controller->hasTable()
            && controller->table().TotalPages() == 1 && !refresh())
            return;
        // The selection is cleared before the request, so no row index from the old page stays
        // selected.
        setSelectedRow(-1);
        DataControllerPtotocol::invoke<bool>(controller, "navigatePage", word);
    });
}
