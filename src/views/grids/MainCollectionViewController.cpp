/*
 * The main grid screen. Built on CollectionViewController, it gives the screen its title, loads
 * data through the data controller under a progress overlay, and adds a table picker when the data
 * controller offers picker data. It also chooses the screen a segue opens and shows the menus, the
 * date picker and the sort and filter lists. Most entry points run their work through guarded(),
 * inside which failures are thrown as Exception. Callbacks held by popups and the picker capture a
 * QPointer to this controller, so they do nothing once it is gone.
 */
#include "views/grids/MainCollectionViewController.h"

#include "bridge/ManagedObjectContext.h"
#include "bridge/ResponseRow.h"
#include "bridge/ResponseTable.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/Exception.h"
#include "screens/BaseDataController.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GMGridData.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/ActionSheetDatePicker.h"
#include "views/widgets/HorizontalPickerView.h"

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
    // A screenless controller that is the root and only entry of its navigation stack is given the
    // SCREEN_BRIDGE screen before the base setup runs.
    if (!screen() && navigation && navigation->viewControllers().size() == 1
        && navigation->rootViewController() == this) {
        if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
            setScreen(delegate->GetScreen(SCREEN_BRIDGE, nullptr));
    }
    CollectionViewController::initProperties();
    QString title = screen() ? screen()->title() : QString();
    if (BaseDataController *controller = dataController()) {
        // The data controller's getTitle answer, when there is one, replaces the screen's title;
        // without it the screen title stays.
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
    guarded([&] {
        showHud();
        // The overlay comes down whatever the data controller does.
        auto hide = qScopeGuard([this] { hideHud(); });
        // The parent node is passed to loadData. With no data controller, the overlay is still
        // shown and taken down.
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
    // The picker is built before the base after-load step runs. Outside a refresh, an existing
    // picker is kept rather than built again.
    CollectionViewController::afterLoad();
}

void MainCollectionViewController::buildTablePicker()
{
    // Falls back to the app theme when the controller has no style of its own.
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    auto *picker
        = new HorizontalPickerView(QSize(100, 25), theme ? theme->buttonTitleFont() : QFont());
    picker->setObjectName(QStringLiteral("tablePicker"));
    // Both data-source lambdas read the data controller on every call, so the picker follows table
    // changes. Once this controller is gone they give 0 items and empty captions.
    QPointer<MainCollectionViewController> self(this);
    picker->setDataSource(
        [self] {
            BaseDataController *controller = self ? self->dataController() : nullptr;
            return controller ? qint64(controller->pickerData().size()) : 0;
        },
        [self](qint64 item) {
            BaseDataController *controller = self ? self->dataController() : nullptr;
            // QList::value gives an empty string for an index out of range.
            return controller ? controller->pickerData().value(item) : QString();
        });
    // Choosing a table clears the selected row, which belonged to the old table, and sets the
    // screen's row presenter again for the new one.
    picker->setDelegate([self](qint64 item) {
        if (!self || !self->dataController())
            return;
        guarded([&] {
            DataControllerPtotocol::invoke(self->dataController(), "selectTable", item);
            self->setSelectedRow(-1);
            if (self->screen())
                self->changeRowViewController(self->screen()->rowView());
        });
    });
    // The picker is labelled and shown as the right bar button. m_pickerView records it so
    // afterLoad knows it exists.
    auto *item = new QWidgetAction(this);
    item->setDefaultWidget(picker->labelledWidget(tr("Table")));
    m_pickerView = picker;
    setRightBarButtonItem(item);
    // Loaded only after the data source is set, so the first load already reads the data
    // controller.
    picker->reloadData();
}

// The child screen is chosen in this order: an explicit segueScreen, then the query segues, then,
// for a menu screen, the tapped tile's own screen, and otherwise the screen's childscreen.
// Example: a menu screen whose Parent holds a GMGridData with screen data opens that tile's id.
void MainCollectionViewController::prepareForSegue(
    const QString &segue, ViewController *destination, QObject *)
{
    auto *child = qobject_cast<BaseViewController *>(destination);
    if (!child)
        return;
    std::unique_ptr<Parent> node = createParent();
    QString childId = segueScreen();
    if (!childId.isEmpty()) {
        // The screen the segue was asked to open.
    } else if (segue == SEGUE_QUERY) {
        childId = SCREEN_QUERY_DATABASE;
    } else if (segue == SEGUE_QUERY_STUDIO) {
        childId = SCREEN_QUERY_STUDIO;
    } else if (screen() && screen()->contentismenu()) {
        const QVariant data = node->data();
        if (data.metaType() == QMetaType::fromType<GMGridData>()) {
            if (ScreenData *tile = data.value<GMGridData>().screenData())
                childId = tile->id();
        }
    } else if (screen()) {
        childId = screen()->childscreen();
    }
    // The raw pointer is taken before the move, so GetScreen can be handed the node the child now
    // owns.
    Parent *nodePtr = node.get();
    child->setParentNode(std::move(node));
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // With no app delegate the child gets a null screen.
    child->setScreen(delegate ? delegate->GetScreen(childId, nodePtr) : nullptr);
    child->setCallingViewController(this);
}

void MainCollectionViewController::navigatePage(const QString &word)
{
    guarded([&] {
        dismissPopup();
        BaseDataController *controller = dataController();
        if (!controller)
            return;
        // Nothing is reloaded when the query is unchanged, the table has a single page and this is
        // not a refresh, because there is no other page to go to.
        if (!controller->queryChanged() && controller->hasTable()
            && controller->table().TotalPages() == 1 && !refresh())
            return;
        // The selection is cleared first, so an old index does not point into the new page.
        setSelectedRow(-1);
        DataControllerPtotocol::invoke<bool>(controller, "navigatePage", word);
    });
}

void MainCollectionViewController::showScreen(const QString &screenId, const QString &segue)
{
    // With no screen there is no segue to perform.
    if (screen())
        performSegueToScreen(segue, screenId, this);
}

void MainCollectionViewController::showMenu(
    const MenuItems &items, QObject *menuBar, quint32 anchorButton)
{
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    auto *menu = new VerticalMenuViewController(items, menuBar,
        theme ? theme->toolbarColor() : VerticalMenuViewController::darkGrayColor());
    // The menu's own size plus 30 by 10 of padding.
    const QSizeF size = menu->menuSize() + QSizeF(30, 10);
    showPopupController(menu, size, 16, viewForButton(anchorButton), false, 0, false);
}

void MainCollectionViewController::showMenuPopup(const MenuItems &items, quint32 anchorButton)
{
    guarded([&] { showMenu(items, this, anchorButton); });
}

QObject *MainCollectionViewController::showDatePicker(const QString &title, const QDateTime &date,
    const QList<QPair<QString, QDateTime>> &presets, quint32 anchorButton,
    const DateSelected &selected)
{
    // Stays null if the guarded work fails before the picker is shown, or if the picker is gone by
    // the time this returns.
    QPointer<ActionSheetDatePicker> shown;
    guarded([&] {
        auto *picker = new ActionSheetDatePicker(title, date, presets, nullptr);
        QPointer<ActionSheetDatePicker> self(picker);
        // The callback gets the picker through a QPointer, so a picker already destroyed is passed
        // as null.
        picker->setSelected([self, selected](const QDateTime &chosen) {
            if (selected)
                selected(chosen, self.data());
        });
        QPointer<MainCollectionViewController> grid(this);
        picker->setDismiss([grid] {
            if (grid)
                grid->dismissPopup();
        });
        showPopupController(
            picker, ActionSheetDatePicker::contentSize(), 15, viewForButton(anchorButton), false);
        shown = picker;
    });
    return shown.data();
}

void MainCollectionViewController::showPagerPopup()
{
    guarded([&] {
        QPointer<MainCollectionViewController> self(this);
        // Each menu item gets its own closure over the page word or list key. Through the
        // QPointer, an item chosen after this controller is gone does nothing.
        auto page = [self](const QString &word) {
            return [self, word](MenuItem *) {
                if (self)
                    self->navigatePage(word);
            };
        };
        auto list = [self](const QString &key) {
            return [self, key](MenuItem *) {
                if (self)
                    self->showPopup(key);
            };
        };
        // The "Sort" and "InQuery" keys are the two that showPopup accepts.
        const MenuItems items {
            std::make_shared<MenuItem>(
                LocalizedStrings::Last(), QStringLiteral("last"), page(PAGE_LAST)),
            std::make_shared<MenuItem>(
                LocalizedStrings::Next(), QStringLiteral("next"), page(PAGE_NEXT)),
            std::make_shared<MenuItem>(
                LocalizedStrings::Previous(), QStringLiteral("prev"), page(PAGE_PREVIOUS)),
            std::make_shared<MenuItem>(
                LocalizedStrings::First(), QStringLiteral("first"), page(PAGE_FIRST)),
            std::make_shared<MenuItem>(
                LocalizedStrings::Sort(), QStringLiteral("sort"), list(QStringLiteral("Sort"))),
            std::make_shared<MenuItem>(LocalizedStrings::Filter(), QStringLiteral("filter"),
                list(QStringLiteral("InQuery"))),
        };
        // The pager menu is anchored to the search button.
        showMenu(items, nullptr, BUTTON_SEARCH);
    });
}

void MainCollectionViewController::showAddEditDeletePopup()
{
    guarded([&] {
        QPointer<MainCollectionViewController> self(this);
        // The codes 1, 2 and 3 are the ones AddEditDeleteAction turns into add, edit and delete.
        auto choose = [self](int action) {
            return [self, action](MenuItem *) {
                if (self)
                    self->AddEditDeleteAction(action);
            };
        };
        const MenuItems items {
            std::make_shared<MenuItem>(LocalizedStrings::Add(), QStringLiteral("add"), choose(1)),
            std::make_shared<MenuItem>(
                LocalizedStrings::Edit(), QStringLiteral("edit"), choose(2)),
            std::make_shared<MenuItem>(
                LocalizedStrings::Delete(), QStringLiteral("delete"), choose(3)),
        };
        showMenu(items, nullptr, BUTTON_ADDEDITDELETE);
    });
}

void MainCollectionViewController::AddEditDeleteAction(int action)
{
    guarded([&] {
        dismissPopup();
        BaseDataController *controller = dataController();
        if (!controller)
            return;
        // Any other code does nothing beyond closing the popup.
        switch (action) {
        case 1:
            controller->add(nullptr);
            break;
        case 2:
            controller->edit(nullptr);
            break;
        case 3:
            controller->remove(nullptr);
            break;
        default:
            break;
        }
    });
}

void MainCollectionViewController::showPopup(const QString &key)
{
    showPopup(key, QString());
}

void MainCollectionViewController::showPopup(const QString &key, const QString &segue)
{
    guarded([&] {
        dismissPopup();
        // Only these two keys name a list screen.
        const bool filter = key == QLatin1String("InQuery");
        const bool sort = key == QLatin1String("Sort");
        // Any other key names no list: there is nothing to open.
        if (!filter && !sort)
            return;
        // On a device where DeviceHelper::isIPAD() is true the list opens in a popup; elsewhere a
        // segue opens it.
        if (DeviceHelper::isIPAD()) {
            filter ? showFilterInPopup() : showSortInPopup();
            return;
        }
        if (!screen())
            return;
        // An empty segue falls back to the parent node's nextSegue. With no parent node it stays
        // empty.
        const QString target = segue.isEmpty() && parentNode() ? parentNode()->nextSegue() : segue;
        performSegueToScreen(target, filter ? SCREEN_INQUERY_GENERAL : SCREEN_SORT_GENERA, this);
    });
}

void MainCollectionViewController::showFilterInPopup()
{
    guarded([&] { showListInPopup(SCREEN_INQUERY_GENERAL); });
}

void MainCollectionViewController::showSortInPopup()
{
    guarded([&] { showListInPopup(SCREEN_SORT_GENERA); });
}

void MainCollectionViewController::showListInPopup(const QString &screenId)
{
    // The storyboard's instance is used only if it is a MainCollectionViewController; otherwise it
    // is deleted and a plain one is made.
    ViewController *made = Storyboard::instantiateViewControllerWithIdentifier(
        QStringLiteral("MainCollectionViewController"));
    auto *list = qobject_cast<MainCollectionViewController *>(made);
    if (!list) {
        delete made;
        list = new MainCollectionViewController;
    }
    std::unique_ptr<Parent> node = createParent();
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // The node only changes owner in the next step and is not copied, so the pointer handed to
    // GetScreen stays valid.
    list->setScreen(delegate ? delegate->GetScreen(screenId, node.get()) : nullptr);
    list->setParentNode(std::move(node));
    list->setCallingViewController(this);
    // Shown in a 500 by 500 popup inside its own navigation stack.
    showSimplePopupcontroller(
        new NavigationViewController(list), QSizeF(500, 500), QPointF(0, 0), true);
}

void MainCollectionViewController::ShowDetail(const QVariant &row)
{
    guarded([&] {
        ScreenData *record = screen();
        // A screen with no detail class does nothing. A named class that does not resolve throws
        // instead.
        if (!record || record->detailViewControllerClass().isNull())
            return;
        const QMetaObject *form = record->detailViewController();
        if (!form) {
            throw Exception(QStringLiteral("FormException"),
                LocalizedStrings::FormNotShown(record->detailViewControllerClass().name()));
        }
        BaseViewController::ShowDetail(row, form, QString());
    });
}

void MainCollectionViewController::ShowRowDetail(const QVariant &row)
{
    guarded([&] {
        const QString formClass = QStringLiteral("ResponseRowDetailViewController");
        // Only a ResponseRow can be shown in this form.
        if (row.metaType() != QMetaType::fromType<ResponseRow>())
            throw Exception(
                QStringLiteral("FormException"), LocalizedStrings::FormNotShown(formClass));
        const ResponseRow bridgeRow = row.value<ResponseRow>();
        BaseDataController *controller = dataController();
        const QList<ResponseColumn> columns = controller && controller->hasTable()
            ? controller->table().Columns()
            : QList<ResponseColumn>();
        // Titled by the row shown, which need not be the one selected.
        QString title = LocalizedStrings::Detail();
        if (const auto *record = qobject_cast<BridgeScreenData *>(screen());
            record && !record->keyFields().isEmpty()) {
            // Example: with key fields such as "ID" first, the form is titled with that row's ID.
            // A missing or null value keeps the generic detail title.
            const QVariant value = bridgeRow.GetColumnValue(record->keyFields().first(), columns);
            if (value.isValid() && !value.isNull())
                title = value.toString();
        }
        const QMetaObject *type = ClassRegistry::lookup(formClass);
        // The unique_ptr deletes the form if any check below throws.
        std::unique_ptr<QObject> instance(
            type ? type->newInstance(Q_ARG(QObject *, nullptr)) : nullptr);
        auto *form = qobject_cast<ViewController *>(instance.get());
        if (!form)
            throw Exception(
                QStringLiteral("FormException"), LocalizedStrings::FormNotShown(formClass));
        if (auto *screenForm = qobject_cast<BaseViewController *>(form))
            screenForm->setCallingViewController(this);
        // The form is built by calling a method by name; invokeMethod returns false when the form
        // has no such method or the arguments do not match.
        const bool built = QMetaObject::invokeMethod(form, "createResponseRowDetailWithTitle",
            Qt::DirectConnection, Q_ARG(QString, title), Q_ARG(QList<ResponseColumn>, columns),
            Q_ARG(ResponseRow, bridgeRow), Q_ARG(QObject *, this));
        if (!built)
            throw Exception(
                QStringLiteral("FormException"), LocalizedStrings::FormNotShown(formClass));
        NavigationController *navigation = navigationController();
        if (!navigation)
            throw Exception(
                QStringLiteral("FormException"), LocalizedStrings::FormOutsideNavigation());
        // Ownership leaves the unique_ptr just before the push, when no check can throw any more.
        instance.release();
        navigation->push(form, true);
    });
}

void MainCollectionViewController::closebuttonClicked(VyxPopoverController *)
{
    BaseDataController *controller = dataController();
    // Changes in the managed object context are rolled back only when the popup that closed was
    // opened by Add or Edit.
    const quint64 button = controller ? controller->lastClickedButton() : 0;
    if (button == BUTTON_ADD || button == BUTTON_EDIT)
        ManagedObjectContext::rollback();
}
