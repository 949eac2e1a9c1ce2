/*
 * Drives a grid screen backed by a bridge table: it pages through the bridge's reply, builds the
 * call's parameters, and turns rows into tiles. Paging runs navigatePage, then
 * navigateToPageNumber, then loadPageData and finally pageLoaded, which stores the reply and its
 * first table and calls the grid's afterLoad. A serial counter discards replies to requests that a
 * later one has superseded. Toolbar touches reach operations by name through
 * DataControllerPtotocol, and deletes go through a confirmation alert whose tag selects the
 * action. Mailing builds a CSV text on a dedicated pool before the mail is composed, and menu
 * screens skip the bridge and show tiles built from their child screens.
 */
#include "screens/TableDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeResponse.h"
#include "bridge/RequestTable.h"
#include "bridge/ResponseRow.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DebugHelper.h"
#include "platform/Exception.h"
#include "platform/MailComposeDelegate.h"
#include "platform/NamedThreadPool.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/CsvField.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"
#include "utilities/Strings.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <QtConcurrent>

#include <memory>

namespace {

// Sends diagnostic text to the debug helper's log; used for traces that are not shown to the user.
void logMessage(const QString &text)
{
    DebugHelper::singleton()->logMessage(text);
}

// Rolls back the application delegate's context before add, edit and delete actions; nothing
// happens when there is no delegate.
void rollbackContext()
{
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->rollbackContext();
}

// A table's text for the mail is written here, long work for a large
// table: never on the shared pool, where the window's painting waits.
QThreadPool &mailTextThreads()
{
    // A function-local static, created on first use and shared by all controllers of this class.
    static NamedThreadPool pool(QStringLiteral("mailed tables"), 2);
    return pool;
}

QString textOf(const QVariant &value)
{
    // A missing value reads as an empty caption, never as "(null)".
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    return value.toString();
}

} // namespace

TableDataController::TableDataController(QObject *parent)
    : BaseDataController(parent)
{
    // Starts with no last-clicked button recorded, so no earlier action is assumed before the
    // first touch.
    setLastClickedButton(0);
}

TableDataController::~TableDataController() = default;

ScreenData *TableDataController::shownScreen() const
{
    // Null when the controller has no grid or the grid shows no screen; most methods below stop on
    // null.
    GridScreen *owner = grid();
    return owner ? owner->screen() : nullptr;
}

BridgeScreenData *TableDataController::bridgeScreen() const
{
    // Null for screens that are not bridge screens, which carry no bridge method, parameters or
    // key fields.
    return qobject_cast<BridgeScreenData *>(shownScreen());
}

void TableDataController::loadData(Parent *node)
{
    ScreenData *screen = shownScreen();
    // A menu screen shows tiles for its child screens and never calls the bridge; when it lists no
    // children, the current rows are left as they are.
    if (screen && screen->contentismenu()) {
        if (!screen->childScreens().isEmpty())
            setRows(buildContentMenu(screen->childScreens(), node));
        return;
    }
    navigatePage(PAGE_FIRST);
}

bool TableDataController::navigatePage(const QString &word)
{
    // With no table yet, current is -1 and total is 0. Every word then ends at page 1 after the
    // clamp, and since 1 differs from current, a first load is always sent.
    const qint64 current = hasTable() ? qint64(table().CurrentPage()) : -1;
    const qint64 total = hasTable() ? qint64(table().TotalPages()) : 0;

    qint64 target = current;
    if (word == PAGE_FIRST)
        target = 1;
    else if (word == PAGE_LAST)
        target = total;
    // NEXT and PREVIOUS step from the current page and stop at the ends. For example, on page 5 of
    // 5 NEXT stays at 5, and no request goes out unless the query changed or the grid is
    // refreshing.
    if (word == PAGE_NEXT && target < total)
        target = target + 1;
    if (word == PAGE_PREVIOUS && target > 1)
        target = target - 1;
    // Pages count from 1: an empty table or a first load must not ask the
    // bridge for page 0 or -1.
    target = std::max<qint64>(target, 1);

    GridScreen *owner = grid();
    const bool refreshing = owner && owner->refresh();
    // An unchanged page is fetched again only after a filter or sort change or during a refresh;
    // false tells the caller nothing was requested.
    if (target == current && !queryChanged() && !refreshing)
        return false;

    navigateToPageNumber(target);
    // Cleared only after the request is built, because navigateToPageNumber reads the flag to
    // decide whether to send the reply id.
    setQueryChanged(false);
    return true;
}

void TableDataController::navigateToPageNumber(qint64 page)
{
    // The picker passes numbers here directly, so the pages-from-1 rule is applied here too.
    page = std::max<qint64>(page, 1);
    GridScreen *owner = grid();
    const qint64 pageSize = owner ? owner->pageSize() : -1;

    QVariantMap request;
    // Before any table is known, the request has no Tables entry and carries only the page size.
    if (hasTable()) {
        RequestTable requestTable;
        requestTable.setName(table().Name());
        requestTable.setPage(page);
        requestTable.setPageSize(pageSize);
        requestTable.setFilters(filters());
        requestTable.setSorts(sorts());
        request.insert(
            QStringLiteral("Tables"), QVariantList { QVariant::fromValue(requestTable) });
    }
    request.insert(QStringLiteral("PageSize"), pageSize);

    // Paging within one query hands the bridge the id of its last reply; a
    // reload or a changed filter or sort starts a new query without it.
    const SingleResponse *last = singleResponse();
    if (last && !last->Id().isEmpty()) {
        const bool refreshing = owner && owner->refresh();
        if (!refreshing && !queryChanged())
            request.insert(QStringLiteral("Id"), last->Id());
    }
    loadPageData(request);
}

void TableDataController::loadPageData(const QVariantMap &request)
{
    BridgeScreenData *screen = bridgeScreen();
    if (!screen || screen->bridgeMethod().isEmpty())
        return;

    std::optional<QVariantList> parameters = bridgeParameters();
    // No parameters means a named operation could not build them; the message has already been
    // shown, so nothing is sent.
    if (!parameters)
        return;

    // Each request takes a new serial, and the handler applies a reply only if its serial is still
    // the latest. For example, with requests 3 and 4 in flight, a reply to 3 that arrives after 4
    // was sent is dropped.
    const quint64 serial = ++m_pageRequest;
    // Bound to this controller: a reply that outlives it is never delivered.
    auto handler = [this, serial](const BridgeResponsePtr &response) {
        if (serial != m_pageRequest) {
            logMessage(QStringLiteral("Dropped the reply to an earlier page request of %1")
                           .arg(QString::fromLatin1(metaObject()->className())));
            return;
        }
        pageLoaded(response);
    };
    // dynamic_cast gives null when the view controller does not implement the caller protocol.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppMatrix(screen->brigeType(), screen->bridgeMethod(), request,
        *parameters, delegate, this, handler);
}

void TableDataController::pageLoaded(const std::shared_ptr<BridgeResponse> &response)
{
    // A missing, non-matrix or failed reply leaves the stored reply, table and rows untouched, and
    // afterLoad is not called.
    const MatrixResponse *matrix = response ? response->matrixResponse() : nullptr;
    if (!matrix || !matrix->Success())
        return;

    setResponse(*matrix);
    const QList<ResponseTable> &tables = matrix->Tables();
    // Only the first table is shown. A reply with no tables still replaces the stored reply but
    // keeps the previous table and rows.
    if (!tables.isEmpty()) {
        setTable(tables.first());
        // The rows are read in place: no copy, however long the page.
        setRows(RowList(table().Rows()));
        ScreenData *screen = shownScreen();
        // Screens with a search button never get the table picker; other screens get it when the
        // reply holds two or more tables.
        if (!(screen && screen->hasButton(BUTTON_SEARCH)) && tables.size() >= 2)
            initTablePickerData();
    }
    if (GridScreen *owner = grid())
        owner->afterLoad();
}

void TableDataController::initTablePickerData()
{
    const MatrixResponse *matrix = matrixResponse();
    if (!matrix || matrix->Tables().size() < 2)
        return;
    QStringList captions;
    // Captions count from 1, so three tables give T1, T2 and T3; selectTable takes the 0-based
    // position, so T1 is index 0.
    for (qsizetype i = 1; i <= matrix->Tables().size(); ++i)
        captions.append(QStringLiteral("T%1").arg(i));
    setPickerData(captions);
}

QVariantList TableDataController::getBridgeParameters()
{
    // Turns a failed build into an empty list, so callers of this method cannot tell failure from
    // no parameters.
    return bridgeParameters().value_or(QVariantList());
}

std::optional<QVariantList> TableDataController::bridgeParameters()
{
    BridgeScreenData *screen = bridgeScreen();
    // A non-bridge screen needs no parameters; it gets an empty list, not a failure.
    if (!screen)
        return QVariantList();
    const QString operation = screen->determinBridgeParameters();
    // Without an operation, the parameters come from the definition's map of columns to screens.
    if (operation.isEmpty())
        return buildParameters(screen->bridgeParameters());

    const std::optional<QVariant> result
        = DataControllerPtotocol::performOperation(this, operation);
    if (!result) {
        // A definition naming an operation this controller lacks would send
        // a call with made-up parameters; say so instead.
        MessageHelper::ShowMessage(LocalizedStrings::RequestNotBuilt(screen->id(),
                                       QString::fromLatin1(metaObject()->className()), operation),
            true);
        return std::nullopt;
    }
    // A result that is not a list converts to an empty list.
    return result->toList();
}

QVariantList TableDataController::buildParameters(const BridgeScreenData::ParameterMap &map) const
{
    QVariantList parameters;
    GridScreen *owner = grid();
    // Column lookups start from the grid's parent node; the start is null when there is no grid.
    Parent *start = owner ? owner->parentNode() : nullptr;
    for (const auto &[column, screenId] : map) {
        // The placeholder is sent unchanged and keeps its position in the list.
        if (column == PLACEHOLDER_PARAM) {
            parameters.append(PLACEHOLDER_PARAM);
            continue;
        }
        // The value is looked up in the screen named by the map entry; an invalid value means none
        // was found.
        const QVariant value = getColumnValueInScreen(screenId, column, start);
        if (value.isValid()) {
            parameters.append(value);
            continue;
        }
        // Left out, as the bridge expects; the later parameters move up one
        // place, so leave a trace of it.
        logMessage(QStringLiteral("Parameter %1 from screen %2 has no value and was left out")
                       .arg(column, screenId));
    }
    return parameters;
}

std::optional<GMGridData> TableDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    // Menu tiles are stored ready-made and returned unchanged, bridge rows are wrapped in a tile,
    // and any other row gives no tile.
    if (row.metaType() == QMetaType::fromType<GMGridData>())
        return row.value<GMGridData>();
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return std::nullopt;

    GMGridData data(row);
    GridScreen *owner = grid();
    QObject *presenter = owner ? owner->rowViewContoller() : nullptr;
    // Only the generic row view gets a caption and an image. The caption is the value of the first
    // key field, or empty when the screen defines no key fields.
    if (presenter && presenter->inherits("GenericRowViewController")) {
        BridgeScreenData *screen = bridgeScreen();
        if (screen && !screen->keyFields().isEmpty()) {
            data.setMenu(textOf(row.value<ResponseRow>().GetColumnValue(
                screen->keyFields().first(), table().Columns())));
        } else {
            data.setMenu(QString());
        }
        data.setImage(getImage());
    }
    return data;
}

QString TableDataController::getImage()
{
    ScreenData *screen = shownScreen();
    if (!screen)
        return QString();
    // The child definition is built and discarded on every call. When either screen has child
    // screens, a non-empty child image wins; otherwise the screen's own image is used.
    if (!screen->childscreen().isEmpty()) {
        GridScreen *owner = grid();
        std::unique_ptr<Parent> node = owner->createParent();
        std::unique_ptr<ScreenData> child(
            ScreenFactory::GetScreen(screen->childscreen(), node.get()));
        const bool menu = !screen->childScreens().isEmpty() || !child->childScreens().isEmpty();
        if (menu && !child->image().isEmpty())
            return child->image();
    }
    return screen->image();
}

QString TableDataController::getTitle()
{
    ScreenData *screen = shownScreen();
    if (!screen)
        return QString();
    const QString title = screen->title();
    BridgeScreenData *bridge = bridgeScreen();
    GridScreen *owner = grid();
    // The definition's title is used unless the definition names a title field and the grid has a
    // parent node to read it from.
    if (!bridge || bridge->titleField().isEmpty() || !owner || !owner->parentNode())
        return title;

    Parent *node = owner->parentNode();
    // When the parent screen is a menu, its node holds a tile rather than a record, so the title
    // is read from the node above it.
    if (node->screen() && node->screen()->contentismenu())
        node = node->parentNode();
    if (!node)
        return title;

    const QVariant data = node->data();
    QVariant value;
    // A QObject record is read by property name, and a bridge row by column, using the columns of
    // the controller that loaded that row.
    if (data.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        if (const QObject *record = data.value<QObject *>())
            value = record->property(bridge->titleField().toLatin1().constData());
    } else if (data.metaType() == QMetaType::fromType<ResponseRow>()) {
        if (const BaseDataController *controller = node->dataController()) {
            value = data.value<ResponseRow>().GetColumnValue(
                bridge->titleField(), controller->table().Columns());
        }
    }
    // Without a value the definition's own title is more use than nothing.
    return value.isValid() && !value.isNull() ? value.toString() : title;
}

void TableDataController::tapOnDisclosure(qint64 index)
{
    GridScreen *owner = grid();
    // A QPointer, so the restore guard writes back only to a screen that still exists.
    QPointer<ScreenData> screen = shownScreen();
    if (!owner || !screen)
        return;

    std::unique_ptr<Parent> node = owner->createParent();
    QString childId;
    const bool menu = screen->contentismenu();
    const QString childscreen = screen->childscreen();
    const QString toSegue = screen->toSegue();
    // Whatever a hook changes on the way holds for this one navigation only.
    auto restore = qScopeGuard([&] {
        // Menu screens are left alone here, so only non-menu screens are restored. The saved
        // values were taken before any hook ran.
        if (!menu && screen) {
            screen->setChildscreen(childscreen);
            screen->setToSegue(toSegue);
        }
    });

    if (menu) {
        // A menu tile comes from the new node's data or, failing that, from the row at the index.
        // Only a tile that carries a screen definition yields a child.
        QVariant tile = node ? node->data() : QVariant();
        if (tile.metaType() != QMetaType::fromType<GMGridData>())
            tile = getRowData(index);
        if (tile.metaType() == QMetaType::fromType<GMGridData>()) {
            if (ScreenData *record = tile.value<GMGridData>().screenData())
                childId = record->id();
        }
    } else {
        childId = screen->childscreen();
        BridgeScreenData *bridge = qobject_cast<BridgeScreenData *>(screen.data());
        // An operation that returns nothing keeps the definition's own child screen.
        if (bridge && !bridge->determineChildScreen().isEmpty()) {
            // The child chosen for this row opens once; the definition keeps
            // its own.
            if (const auto chosen
                = DataControllerPtotocol::performOperation(this, bridge->determineChildScreen()))
                childId = chosen->toString();
        }
    }
    // With no child the tap does nothing: no screen is built and nothing opens.
    if (childId.isEmpty())
        return;

    // The child is built to check for a select method. When it has one, that operation runs
    // instead of navigating, and the method returns whether or not the operation answered.
    std::unique_ptr<ScreenData> child(ScreenFactory::GetScreen(childId, node.get()));
    auto *bridgeChild = qobject_cast<BridgeScreenData *>(child.get());
    if (bridgeChild && !bridgeChild->selectMethod().isEmpty()) {
        if (!DataControllerPtotocol::performOperation(this, bridgeChild->selectMethod())) {
            logMessage(QStringLiteral("%1 does not answer %2 of screen %3")
                           .arg(QString::fromLatin1(metaObject()->className()),
                               bridgeChild->selectMethod(), childId));
        }
        return;
    }
    // toSegue is read after the hooks, so a segue changed by a hook applies to this navigation
    // before the guard restores it.
    owner->performSegueToScreen(screen->toSegue(), childId, viewController());
}

void TableDataController::toolbarAction(QObject *sender)
{
    BridgeScreenData *screen = bridgeScreen();
    if (!screen || screen->toolbarMethod().isEmpty())
        return;
    // The sender is passed on, so one toolbar method serves the start, stop, pause, restart and
    // suspend buttons alike.
    if (!DataControllerPtotocol::performOperation(this, screen->toolbarMethod(), sender)) {
        logMessage(QStringLiteral("%1 does not answer %2 of screen %3")
                       .arg(QString::fromLatin1(metaObject()->className()),
                           screen->toolbarMethod(), screen->id()));
    }
}

bool TableDataController::isRowSelected()
{
    // A selection left over from rows since replaced selects nothing.
    GridScreen *owner = grid();
    const qint64 selected = owner ? owner->selectedRow() : -1;
    // For example, a selected row of 4 with only 3 rows is out of range and shows the
    // please-select message, just as -1 does.
    if (selected >= 0 && quint64(selected) < count())
        return true;
    MessageHelper::ShowMessage(LocalizedStrings::PleaseSelectRow(), false);
    return false;
}

void TableDataController::addTouched(QObject *)
{
    rollbackContext();
    // Called by name after the rollback, so the add runs against a rolled-back context.
    DataControllerPtotocol::invoke(this, "addRow");
}

void TableDataController::editTouched(QObject *)
{
    if (isRowSelected())
        editRow();
}

void TableDataController::editRow()
{
    rollbackContext();
    GridScreen *owner = grid();
    if (!owner)
        return;
    const QVariant row = getRowData(owner->selectedRow());
    // beforeEdit is invoked by name with the same row the form then receives; the row comes from
    // the grid's selection.
    DataControllerPtotocol::invoke(this, "beforeEdit", row);
    owner->ShowDetail(row);
}

void TableDataController::removeTouched(QObject *)
{
    confirmDelete();
}

void TableDataController::confirmDelete()
{
    if (!isRowSelected())
        return;
    // When canDelete gives no answer the delete is allowed; when deleteMessage gives none, the
    // standard text is used.
    if (!DataControllerPtotocol::invoke<bool>(this, "canDelete").value_or(true))
        return;
    const QString message = DataControllerPtotocol::invoke<QString>(this, "deleteMessage")
                                .value_or(LocalizedStrings::DeleteRecord());
    // The alert is tagged with the delete code, and confirmed reads that tag back once Ok is
    // touched.
    askConfirmation(message, BUTTON_DELETE);
}

Alert *TableDataController::askConfirmation(const QString &message, quint32 code)
{
    return AlertViewHelper::showAlertWithTitle(
        LocalizedStrings::Confirmation(), message, this, int(code));
}

void TableDataController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    // "Cancel" does nothing; "Ok" acts by the alert's tag.
    if (buttonIndex != 1 || !alert)
        return;
    const int code = alert->tag;
    guarded([&] { confirmed(code); });
}

void TableDataController::confirmed(int code)
{
    // Other alerts name this controller too (a save's Close/Open report,
    // tagged 1000 or 1001): only the delete confirmation deletes.
    if (code != int(BUTTON_DELETE))
        return;
    rollbackContext();
    // The view is refreshed only when deleteRow answers true; no answer counts as false.
    if (DataControllerPtotocol::invoke<bool>(this, "deleteRow").value_or(false))
        refreshView();
}

bool TableDataController::showResult(const MatrixResponse &response)
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen)
        return false;
    // The reply is stored as extra data before the segue to the result screen.
    setExtraData(QVariant::fromValue(response));
    QString segue = screen->toSegue();
    // From the query studio, the parent node's next segue is used in place of the screen's own.
    if (segue == SEGUE_QUERY_STUDIO && owner->parentNode())
        segue = owner->parentNode()->nextSegue();
    return owner->performSegueToScreen(segue, SCREEN_QUERY_RESULT, viewController());
}

void TableDataController::refresh(QObject *)
{
    guarded([&] { refreshView(); });
}

void TableDataController::expandcollapseTouched(QObject *)
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen || !screen->alternateRowView())
        return;
    const QObject *presenter = owner->rowViewContoller();
    const QMetaObject *rowView = screen->rowView();
    // A toggle: while the main row view (or a subclass of it) is shown, switch to the alternate
    // view; otherwise switch back to the main one.
    const bool showingRowView = presenter && rowView && presenter->metaObject()->inherits(rowView);
    owner->changeRowViewController(showingRowView ? screen->alternateRowView() : rowView);
}

void TableDataController::detailTouched(QObject *)
{
    if (!isRowSelected())
        return;
    if (GridScreen *owner = grid())
        owner->ShowRowDetail(getRowData(owner->selectedRow()));
}

void TableDataController::searchTouched(QObject *sender)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    // The same button toggles the search bar when it sits in the top bar, and opens the page
    // picker anywhere else.
    if (owner->isButtonInTopBar(qobject_cast<QWidget *>(sender)))
        owner->showHideSearchBar();
    else
        owner->showPagerPopup();
}

void TableDataController::addeditdeleteTouched(QObject *)
{
    if (GridScreen *owner = grid())
        owner->showAddEditDeletePopup();
}

void TableDataController::homeTouched(QObject *)
{
    gotoHome(grid());
}

void TableDataController::mailTouched(QObject *)
{
    // The busy indicator stays up until the finished handler hides it, which happens only if a
    // grid is still attached.
    if (GridScreen *owner = grid())
        owner->showHud();
    // The reply may be replaced while the worker reads: it reads a copy.
    const QList<ResponseTable> tables
        = matrixResponse() ? matrixResponse()->Tables() : QList<ResponseTable>();
    struct Built
    {
        QString text;
        std::exception_ptr failure;
    };
    // Parented to this controller and deleted later, once its result has been read.
    auto *watcher = new QFutureWatcher<Built>(this);
    // Owned by this controller: a screen closed meanwhile hears nothing.
    connect(watcher, &QFutureWatcher<Built>::finished, this, [this, watcher] {
        watcher->deleteLater();
        Built built = watcher->result();
        GridScreen *owner = grid();
        if (owner)
            owner->hideHud();
        // A failure is shown and then also reported as no data, because its text is cleared.
        if (built.failure) {
            MessageHelper::ShowException(built.failure);
            built.text.clear();
        }
        // The text is also empty when there are no tables or every table has no rows, since
        // csvText skips empty tables.
        if (built.text.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::NoDataEmail(), false);
            return;
        }
        MailHelper::sendEmailToWithAttachment(mailPlaceholderRecipient(), QStringLiteral("Result"),
            built.text, dynamic_cast<MailComposeDelegate *>(viewController()));
    });
    // The worker captures the copied tables by value and records any exception in its result, so
    // nothing is thrown on the pool thread.
    watcher->setFuture(QtConcurrent::task([tables] {
        Built built;
        try {
            built.text = csvText(tables);
        } catch (...) {
            built.failure = std::current_exception();
        }
        return built;
    })
                           .onThreadPool(mailTextThreads())
                           .withPriority(QThread::HighPriority)
                           .spawn());
}

void TableDataController::shareTouched(QObject *)
{
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->showShareMenu(this);
}

void TableDataController::columnsTouched(QObject *)
{
    GridScreen *owner = grid();
    QObject *presenter = owner ? owner->rowViewContoller() : nullptr;
    if (!presenter || !presenter->inherits("GenericRowViewController"))
        return;
    QPointer<TableDataController> self(this);
    MenuItems items;
    // Offers four choices, 1 to 4 columns. Each handler holds a QPointer, so a choice made after
    // the controller is gone does nothing.
    for (quint64 n = 1; n <= 4; ++n) {
        items.append(std::make_shared<MenuItem>(
            QStringLiteral("%1 %2").arg(n).arg(LocalizedStrings::Column()),
            QStringLiteral("columnselect"), [self, n](MenuItem *) {
                if (self)
                    self->columnsHandler(n);
            }));
    }
    owner->showMenuPopup(items, BUTTON_COLUMNS);
}

void TableDataController::columnsHandler(quint64 columns)
{
    // Stores the column count, then asks the grid to redraw.
    setIpadColumns(columns);
    refreshGrid();
}

void TableDataController::orderTouched(QObject *)
{
    GridScreen *owner = grid();
    // With no rows there is nothing to order, so the form does not open.
    if (!owner || rows().isEmpty())
        return;
    // The ordering form opens on an empty map, and its controller class is looked up by name.
    owner->ShowDetail(QVariant(QVariantMap()),
        ClassRegistry::lookup(QStringLiteral("OrderingDetailViewController")), QString());
}

void TableDataController::query(QObject *)
{
    // Clears the reply that showResult stored before opening the query studio.
    setExtraData(QVariant());
    if (GridScreen *owner = grid())
        owner->performSegue(SEGUE_QUERY_STUDIO, viewController());
}

void TableDataController::selectTable(qint64 index)
{
    const MatrixResponse *matrix = matrixResponse();
    // The index is the 0-based picker position, so caption T1 selects table 0; anything out of
    // range is ignored.
    if (!matrix || index < 0 || index >= matrix->Tables().size())
        return;
    setTable(matrix->Tables().at(index));
    setRows(RowList(table().Rows()));
}

void TableDataController::refreshGrid()
{
    if (GridScreen *owner = grid())
        owner->refreshGrid();
}

void TableDataController::refreshView()
{
    if (GridScreen *owner = grid())
        owner->refreshView();
}

void TableDataController::searchData(const QString &text)
{
    filterRows(text, getTableSearchBlock(text));
}

void TableDataController::startTouched(QObject *sender)
{
    toolbarAction(sender);
}

void TableDataController::stopTouched(QObject *sender)
{
    toolbarAction(sender);
}

void TableDataController::pauseTouched(QObject *sender)
{
    toolbarAction(sender);
}

void TableDataController::restartTouched(QObject *sender)
{
    toolbarAction(sender);
}

void TableDataController::suspendTouched(QObject *sender)
{
    toolbarAction(sender);
}

void TableDataController::filterRows(
    const QString &, const std::function<bool(const QVariant &)> &block)
{
    // The search text is not used here; the block decides for each row, and the matches go into
    // the search rows while the full rows stay unchanged.
    setIsSearchActive(true);
    setSearchRows(rows().filtered(block));
    if (GridScreen *owner = grid())
        owner->refreshGrid();
}

qint64 TableDataController::numberOfItemsInPickerView(QObject *)
{
    // One item per page, where item i stands for page i + 1. On a five-page table, item 0 is
    // titled 1/5.
    return hasTable() ? qint64(table().TotalPages()) : 0;
}

QString TableDataController::pickerViewTitleForItem(QObject *, qint64 item)
{
    return QStringLiteral("%1/%2").arg(item + 1).arg(hasTable() ? table().TotalPages() : 0);
}

void TableDataController::pickerViewDidSelectItem(QObject *, qint64 item)
{
    GridScreen *owner = grid();
    const bool refreshing = owner && owner->refresh();
    // A single-page table is not fetched again unless the query changed or the grid is refreshing.
    if (!queryChanged() && hasTable() && table().TotalPages() == 1 && !refreshing)
        return;
    guarded([&] {
        if (owner)
            owner->setSelectedRow(-1);
        navigateToPageNumber(item + 1);
    });
}

QVariantList TableDataController::buildContentMenu(const QStringList &screenIds, Parent *parent)
{
    QVariantList tiles;
    tiles.reserve(screenIds.size());
    for (const QString &id : screenIds) {
        // Each tile shares the child definition, which keeps it alive for tapOnDisclosure to read
        // its id.
        QSharedPointer<ScreenData> child(ScreenFactory::GetScreen(id, parent));
        GMGridData tile(child->title(), child->image());
        tile.setScreenData(child);
        tiles.append(QVariant::fromValue(tile));
    }
    return tiles;
}

QVariantList TableDataController::buildContentMenu(
    const QStringList &captions, const QString &image)
{
    QVariantList tiles;
    tiles.reserve(captions.size());
    for (const QString &caption : captions)
        tiles.append(QVariant::fromValue(GMGridData(caption, image)));
    return tiles;
}

QVariantList TableDataController::buildContentMenuWithImage(
    const QStringList &captions, const QStringList &images)
{
    QVariantList tiles;
    tiles.reserve(captions.size());
    // A caption past the end of the images gets an empty image, because QStringList::value returns
    // an empty string out of range; extra images are ignored.
    for (qsizetype i = 0; i < captions.size(); ++i)
        tiles.append(QVariant::fromValue(GMGridData(captions.at(i), images.value(i))));
    return tiles;
}

QString TableDataController::homeScreenFor(const QString &tag)
{
    // Maps an application tag to its home screen id; an unknown tag gives an empty id.
    if (tag == APP_MYSQL)
        return SCREEN_MYSQL_HOME;
    if (tag == APP_SQLSERVER)
        return SCREEN_SQLSERVER_HOME;
    if (tag == APP_ORACLE)
        return SCREEN_ORACLE_USER_HOME;
    if (tag == APP_POSTGRESQL)
        return SCREEN_POSTGRESQL_HOME;
    if (tag == APP_DB2)
        return SCREEN_DB2_SCHEMA_HOME;
    if (tag == APP_WINDOWS)
        return SCREEN_WIN_HOME_ID;
    if (tag == APP_TFS)
        return SCREEN_TFS_COLLECTION_HOME_ID;
    if (tag == APP_ACCESS)
        return SCREEN_ACCESS_HOME;
    return QString();
}

void TableDataController::gotoHome(GridScreen *controller)
{
    if (!controller)
        return;
    ScreenData *screen = controller->screen();
    // A screen without an application gives an empty tag, and the resulting empty id is passed to
    // poptoscreen as it is.
    controller->poptoscreen(homeScreenFor(screen ? screen->application() : QString()));
}

std::function<bool(const QVariant &)> TableDataController::getTableSearchBlock(const QString &text)
{
    // Only bridge rows can match. Strings, flags and numbers are compared, while cells of other
    // types are skipped; for example, searching "1" matches a true flag and the number 12.
    return [text](const QVariant &row) {
        if (row.metaType() != QMetaType::fromType<ResponseRow>())
            return false;
        const ResponseRow bridgeRow = row.value<ResponseRow>();
        for (const ResponseRowColumn &cell : bridgeRow.Columns()) {
            const QVariant &value = cell.Value();
            QString cellText;
            if (value.typeId() == QMetaType::QString)
                cellText = value.toString();
            else if (value.typeId() == QMetaType::Bool)
                cellText = QString::number(int(value.toBool())); // a flag is the number 1 or 0
            else if (RunTime::isNumber(value))
                cellText = value.toString();
            // An empty cell never matches, even when the search text is empty.
            if (!cellText.isEmpty() && containsIgnoringCaseAndDiacritics(cellText, text))
                return true;
        }
        return false;
    };
}

std::function<bool(const QVariant &)> TableDataController::getMenuSearchBlock(const QString &text)
{
    // Menu search compares tile captions only; rows that are not tiles never match.
    return [text](const QVariant &row) {
        return row.metaType() == QMetaType::fromType<GMGridData>()
            && containsIgnoringCaseAndDiacritics(row.value<GMGridData>().Menu(), text);
    };
}

QString TableDataController::csvText(const QList<ResponseTable> &tables)
{
    constexpr auto quoting = CsvField::Quoting::AlwaysWithApostrophes;
    QByteArray text;
    for (const ResponseTable &table : tables) {
        if (table.rowCount() == 0)
            continue;
        // Technical columns are left out of both the header line and the rows.
        QList<ResponseColumn> visible;
        for (const ResponseColumn &column : table.Columns()) {
            if (!column.isTechnical())
                visible.append(column);
        }
        // Each table after the first is preceded by a line of empty fields. With three visible
        // columns, that line is two commas and a line break.
        if (!text.isEmpty())
            text += QByteArray(std::max<qsizetype>(visible.size() - 1, 0), ',') + "\r\n";
        for (qsizetype i = 0; i < visible.size(); ++i) {
            if (i > 0)
                text += ',';
            CsvField::append(text, visible.at(i).Header(), quoting);
        }
        text += "\r\n";
        for (const ResponseRow &row : table.Rows()) {
            for (qsizetype i = 0; i < visible.size(); ++i) {
                if (i > 0)
                    text += ',';
                // A flag is written as the local search reads it, 1 or 0.
                const QVariant value = row.valueForColumn(visible.at(i).Order());
                const QString cell = value.typeId() == QMetaType::Bool
                    ? QString::number(int(value.toBool()))
                    : Strings::getString(value);
                // An empty cell leaves its field empty: two separators meet.
                if (!cell.isEmpty())
                    CsvField::append(text, cell, quoting);
            }
            text += "\r\n";
        }
        text += "\r\n";
    }
    // The text is built as UTF-8 bytes and decoded once at the end.
    return QString::fromUtf8(text);
}

QString TableDataController::mailPlaceholderRecipient()
{
    return QStringLiteral("recipient@example.com");
}

bool TableDataController::containsIgnoringCaseAndDiacritics(
    const QString &text, const QString &part)
{
    auto fold = [](const QString &value) {
        // Compatibility decomposition splits an accented letter into its base letter and marks.
        // Dropping the non-spacing marks and then case folding makes "é" match "E".
        const QString decomposed = value.normalized(QString::NormalizationForm_KD);
        QString folded;
        folded.reserve(decomposed.size());
        for (const QChar c : decomposed) {
            if (c.category() != QChar::Mark_NonSpacing)
                folded.append(c);
        }
        return folded.toCaseFolded();
    };
    // Both sides are folded the same way, and an empty part is contained in any text.
    return fold(text).contains(fold(part));
}
