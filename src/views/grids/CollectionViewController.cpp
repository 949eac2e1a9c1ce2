/*
 * Runs a grid screen made of a search bar above an item view. The item view is built by a row
 * presenter (m_rowViewContoller) that is chosen from the screen's rowView. Data comes from the
 * screen's data controller, reached either through typed calls or through
 * DataControllerPtotocol::invoke by method name. A load passes through localLoadData, then
 * afterLoad, then refreshGrid, and ends with a deferred selectRow. m_selectedRow is the logical
 * selection, m_highlightedRow is the row currently flashed, and both are reset whenever the rows
 * are reloaded or swapped. Event filters on the host view and the grid viewport handle relayout on
 * resize and the horizontal swipes that toggle editing.
 */
#include "views/grids/CollectionViewController.h"

#include "bridge/ResponseTable.h"
#include "core/Theme.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"
#include "platform/DeviceProfile.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/RowsModel.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/NavigationController.h"
#include "views/widgets/HorizontalPickerView.h"
#include "views/widgets/ImageButton.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidgetAction>

namespace {

// This is the minimum horizontal pointer travel, in pixels, before a release counts as a swipe.
constexpr int SwipeDistance = 40;

// Returns true only when the bit set exists and at least one bit is set.
bool hasAnyBit(const std::shared_ptr<BitManager> &bits)
{
    return bits && !bits->setBits().isEmpty();
}

// The data controller's tilesButtons when it has one (any integer type).
qint64 tilesButtonsOf(QObject *controller)
{
    // The method is found by its signature at run time, so any controller class may provide it or
    // leave it out. A missing controller, a missing method or a failed call all yield 0.
    if (!controller)
        return 0;
    const QMetaObject *type = controller->metaObject();
    const int index = type->indexOfMethod("tilesButtons()");
    if (index < 0)
        return 0;
    const QMetaMethod method = type->method(index);
    QVariant result(method.returnMetaType());
    if (!method.invoke(controller, Qt::DirectConnection,
            QGenericReturnArgument(method.typeName(), result.data())))
        return 0;
    return result.toLongLong();
}

const Theme *themeOf(const OrietnationViewController *controller)
{
    // This can still return null when neither a style nor a current theme exists, which is why
    // every caller checks the result.
    return controller->currentStyle() ? controller->currentStyle() : Theme::current();
}

} // namespace

CollectionViewController::CollectionViewController(QObject *parent)
    : BaseViewController(parent)
{
}

// The event filter is taken off the host view first, so that no resize reaches a controller that
// is being destroyed.
CollectionViewController::~CollectionViewController()
{
    if (isViewLoaded())
        view()->removeEventFilter(this);
    // The item view goes before the presenter that owns its model.
    dropGrid();
}

void CollectionViewController::dropGrid()
{
    // A grid being deleted still sends its viewport's events: the filter
    // goes first, so that none of them reaches a half-destroyed grid.
    if (m_gridViewport)
        m_gridViewport->removeEventFilter(this);
    m_gridViewport = nullptr;
    // m_grid is a guarded pointer, so deleting it when it is already null does nothing. After the
    // delete it reads as null, which lets createGrid build a new grid.
    delete m_grid.data();
}

QAbstractItemView *CollectionViewController::grid() const
{
    return m_grid;
}

SearchBar *CollectionViewController::searchBar() const
{
    return m_searchBar;
}

HorizontalPickerView *CollectionViewController::pagePicker() const
{
    return m_pagePicker;
}

ScreenData *CollectionViewController::screen() const
{
    return BaseViewController::screen();
}

Parent *CollectionViewController::parentNode() const
{
    return BaseViewController::parentNode();
}

BaseDataController *CollectionViewController::dataController() const
{
    return BaseViewController::dataController();
}

bool CollectionViewController::refresh() const
{
    return BaseViewController::refresh();
}

QObject *CollectionViewController::rowViewContoller() const
{
    return m_rowViewContoller.get();
}

qint64 CollectionViewController::pageSize() const
{
    // Returns -1 when there is no presenter or the presenter reports no page size.
    return m_rowViewContoller ? m_rowViewContoller->pageSize().value_or(-1) : -1;
}

// The new node shares this screen's parent node, screen record and data controller. It carries row
// data only while a row is selected.
std::unique_ptr<Parent> CollectionViewController::createParent()
{
    auto node = std::make_unique<Parent>();
    node->setParentNode(parentNode());
    node->setScreen(screen());
    if (m_selectedRow != -1 && dataController())
        node->setData(dataController()->getRowData(m_selectedRow));
    node->setDataController(dataController());
    return node;
}

std::optional<GMGridData> CollectionViewController::getGMGridData(qint64 index)
{
    BaseDataController *controller = dataController();
    if (!controller)
        return std::nullopt;
    // Returns nullopt when there is no controller or the named call yields nothing.
    if (auto answer = DataControllerPtotocol::invoke<std::optional<GMGridData>>(
            controller, "getGMGridData", index))
        return *answer;
    return std::nullopt;
}

void CollectionViewController::tapOnItem(qint64 index)
{
    if (BaseDataController *controller = dataController())
        DataControllerPtotocol::invoke(controller, "tapOnItem", index);
}

void CollectionViewController::tapOnDisclosure(qint64 index)
{
    if (BaseDataController *controller = dataController())
        DataControllerPtotocol::invoke(controller, "tapOnDisclosure", index);
}

void CollectionViewController::initProperties()
{
    BaseViewController::initProperties();
    // The old presenter is dropped even when no screen record exists, which leaves the screen
    // without a grid.
    m_rowViewContoller.reset();
    if (ScreenData *record = screen())
        m_rowViewContoller = RowViewContoller::create(record->rowView(), this);
}

void CollectionViewController::loadView()
{
    BaseViewController::loadView();
    guarded([&] {
        QWidget *host = view();
        host->installEventFilter(this);

        m_searchBar = new SearchBar(host);
        m_searchBar->setPlaceholder(LocalizedStrings::Search());
        if (const Theme *theme = themeOf(this)) {
            QPalette palette = m_searchBar->palette();
            palette.setColor(QPalette::Window, theme->SearchBarColor());
            m_searchBar->setPalette(palette);
        }
        connect(m_searchBar, &SearchBar::textDidBeginEditing, this,
            [this] { m_searchBar->setShowsCancelButton(true); });
        connect(m_searchBar, &SearchBar::textDidEndEditing, this,
            [this] { m_searchBar->setShowsCancelButton(false); });
        connect(m_searchBar, &SearchBar::textDidChange, this,
            [this](const QString &text) { guarded([&] { searchTextChanged(text); }); });
        connect(m_searchBar, &SearchBar::cancelButtonClicked, this,
            [this] { guarded([&] { searchCancelled(); }); });
        connect(m_searchBar, &SearchBar::searchButtonClicked, this,
            [this] { m_searchBar->resignFirstResponder(); });
        connect(m_searchBar, &SearchBar::bookmarkButtonClicked, this, [this] {
            guarded([&] {
                if (BaseDataController *controller = dataController())
                    DataControllerPtotocol::invoke(controller, "searchBarBookmarkClicked");
            });
        });

        ScreenData *record = screen();
        // On an iPhone whose top bar already has the search button, the bar starts hidden and
        // showHideSearchBar toggles it.
        if (DeviceHelper::isIPHONE() && record && record->topButtonBits()
            && record->topButtonBits()->getBit(BUTTON_SEARCH))
            m_searchBar->setVisible(false);
        // Setting the refresh flag before the grid exists lets the first localLoadData actually
        // load.
        setRefresh(true);
        createGrid();
        if (record && record->searchbarBookmark()) {
            m_searchBar->setShowsBookmarkButton(true);
            if (BaseDataController *controller = dataController()) {
                const auto images = DataControllerPtotocol::invoke<QStringList>(
                    controller, "searchbarBookmarkImage");
                // Bookmark icons are set only when the controller supplies at least two image
                // names. The first and second names are used.
                if (images && images->size() >= 2) {
                    m_searchBar->setBookmarkIcons(
                        QIcon(QPixmap::fromImage(UIImage::themedimageNamed(images->at(0)))),
                        QIcon(QPixmap::fromImage(UIImage::themedimageNamed(images->at(1)))));
                }
            }
        }
        layoutSubviews();
    });
}

void CollectionViewController::createGrid()
{
    // An existing grid is kept and only the presenter's cached state is cleared, so repeated
    // loadView or createGrid calls never stack grids.
    if (m_grid) {
        if (m_rowViewContoller)
            m_rowViewContoller->clear();
        return;
    }
    m_selectedRow = -1;
    if (!m_rowViewContoller || !isViewLoaded())
        return;
    // The presenter builds the item view. A null result leaves m_grid empty, and later code then
    // skips everything that needs the grid.
    QAbstractItemView *grid = m_rowViewContoller->collectionViewLayout(view());
    if (!grid)
        return;
    m_grid = grid;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setParent(view());
    grid->setGeometry(gridviewContentSize().toRect());
    if (const Theme *theme = themeOf(this)) {
        QPalette palette = grid->palette();
        palette.setBrush(QPalette::Base, theme->BackColor());
        grid->setPalette(palette);
    }
    connect(grid, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { guarded([&] { itemClicked(index); }); });
    m_gridViewport = grid->viewport();
    // The viewport, not the grid itself, receives the mouse events that the swipe detection reads.
    m_gridViewport->installEventFilter(this);
    grid->show();
}

void CollectionViewController::itemClicked(const QModelIndex &index)
{
    if (index.isValid())
        selectRow(index.row());
}

QRectF CollectionViewController::gridviewContentSize()
{
    // Before the view loads, the full screen size stands in for the bounds.
    if (!isViewLoaded())
        return QRectF(QPointF(0, 0), DeviceHelper::getScreenSize().size());
    QWidget *host = view();
    const QRectF bounds = host->rect();
    const qreal h = (m_searchBar && !m_searchBar->isHidden()) ? m_searchBar->height() : 0;
    const qreal inset = DeviceHelper::safeArea().x();
    QWidget *root = host->window();
    const qreal x0 = root ? host->mapTo(root, QPoint(0, 0)).x() : 0;
    // The left inset applies only when the view starts inside the safe-area margin. For example, a
    // 400x600 view at window x 0, with a visible 44-high search bar and an inset of 20, gives (20,
    // 44, 380, 556). The same view at window x 320 gets no inset.
    const qreal left = x0 < inset ? inset : 0;
    return QRectF(left, bounds.y() + h, bounds.width() - left, bounds.height() - h);
}

void CollectionViewController::layoutSubviews()
{
    if (!isViewLoaded())
        return;
    // The search bar spans the full width at the top and keeps its own height. The grid fills what
    // gridviewContentSize leaves below it.
    if (m_searchBar)
        m_searchBar->setGeometry(0, 0, view()->width(), m_searchBar->height());
    if (m_grid)
        m_grid->setGeometry(gridviewContentSize().toRect());
}

bool CollectionViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutSubviews();
    if (m_gridViewport && watched == m_gridViewport) {
        // A horizontal drag over the rows is the swipe of a touch screen.
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressPosition = static_cast<QMouseEvent *>(event)->position().toPoint();
            m_pressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            const QPoint delta
                = static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressPosition;
            // A swipe needs a presenter with tile buttons, at least 40 pixels of horizontal
            // travel, and a horizontal travel more than twice the vertical one. dx -50 with dy 20
            // is a left swipe. dx 60 with dy 35 is not, because 60 is less than 70.
            const bool swipe = m_rowViewContoller && m_rowViewContoller->tilesButtons() != 0
                && qAbs(delta.x()) >= SwipeDistance && qAbs(delta.x()) > 2 * qAbs(delta.y());
            if (swipe) {
                guarded([&] { delta.x() < 0 ? leftSwipeHandle() : rightSwipeHandle(); });
                // The release is consumed, so the grid never sees it and a swipe does not also
                // click a row.
                return true;
            }
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void CollectionViewController::leftSwipeHandle()
{
    // Each swipe handler acts only when the editing state actually changes, so repeating the same
    // swipe does not reload the grid.
    if (m_rowViewContoller && !m_rowViewContoller->editing()) {
        m_rowViewContoller->setEditing(true);
        refreshGrid();
    }
}

void CollectionViewController::rightSwipeHandle()
{
    if (m_rowViewContoller && m_rowViewContoller->editing()) {
        m_rowViewContoller->setEditing(false);
        refreshGrid();
    }
}

void CollectionViewController::customViewWillAppear()
{
    BaseViewController::customViewWillAppear();
    const int current = DeviceHelper::getCurrentOrientation();
    // If the orientation changed while the screen was hidden, cached headers are rebuilt for the
    // new layout before the orientation is recorded.
    if (orientation() != current) {
        clearHeaders();
        refreshGrid();
        setOrientation(current);
    }
    localLoadData(true);
}

void CollectionViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The rows take the keyboard whenever the screen shows, and have it
    // again when the window comes back: only the user moves it into the
    // search field (the window would hand it to the first field it finds).
    if (m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
}

void CollectionViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

void CollectionViewController::localLoadData(bool flag)
{
    // Nothing loads unless the refresh flag is set. afterLoad clears that flag, so a second
    // appearance does not reload by itself.
    if (!refresh())
        return;
    loadData();
    BaseDataController *controller = dataController();
    // With an asynchronous controller, afterLoad is skipped here.
    if (flag && !(controller && controller->isAsyncLoad()))
        afterLoad();
}

// Empty hook; subclasses fill it with the actual fetch.
void CollectionViewController::loadData() { }

void CollectionViewController::afterLoad()
{
    BaseDataController *controller = dataController();
    // The search was made over the rows this load replaced: it runs again,
    // so that no row that went (a deleted one) stays on show.
    if (controller && controller->isSearchActive() && m_searchBar
        && !m_searchBar->text().isEmpty())
        DataControllerPtotocol::invoke(controller, "searchData", m_searchBar->text());
    const qint64 count = controller ? qint64(controller->count()) : 0;
    const quint64 button = controller ? controller->lastClickedButton() : 0;
    // For example, with 5 rows after an add, the selection defaults to row 4, or to the
    // controller's determineSelectedRow result when that is at least 0. After a delete, the
    // selection is cleared.
    if (button == BUTTON_ADD || button == BUTTON_DELETE) {
        m_selectedRow = count - 1;
        // An added row lands where the data controller says (a sorted or
        // paged screen), at the end otherwise.
        if (button == BUTTON_ADD) {
            const qint64 chosen = controller->determineSelectedRow();
            if (chosen >= 0)
                m_selectedRow = chosen;
        }
        if (button == BUTTON_DELETE)
            m_selectedRow = -1;
    }
    // Any selection outside -1 through count-1, for instance one left over from a larger list, is
    // dropped before the grid redraws.
    if (m_selectedRow >= count || m_selectedRow < -1)
        m_selectedRow = -1;
    if (m_rowViewContoller)
        m_rowViewContoller->clear();
    refreshGrid();
    if (controller)
        controller->setLastClickedButton(0);
    setRefresh(false);
    displayPageNumber();
}

void CollectionViewController::refreshGrid()
{
    BaseDataController *controller = dataController();
    if (m_rowViewContoller) {
        // The presenter gets the controller's tile-button mask before reloading, because the swipe
        // test reads it.
        m_rowViewContoller->setTilesButtons(qint8(tilesButtonsOf(controller)));
        layoutSubviews();
        m_rowViewContoller->reloadData();
        // A reload discards any row colours, so the highlight index is forgotten and selectRow
        // will not try to unflash a stale row.
        m_highlightedRow = -1;
    }
    if (controller && controller->count() > 0 && m_selectedRow >= 0) {
        // Selection is deferred by a short timer so it runs after the reload has been applied to
        // the view.
        QTimer::singleShot(
            Timing::msecs(0.1), this, [this] { guarded([&] { internalSelectRow(); }); });
    }
}

void CollectionViewController::internalSelectRow()
{
    selectRow(m_selectedRow);
}

void CollectionViewController::refreshView()
{
    BaseViewController::refreshView();
    localLoadData(true);
}

void CollectionViewController::selectRow(qint64 index)
{
    BaseDataController *controller = dataController();
    // An index of -1 or an empty controller leaves both the selection and the highlight untouched.
    if (index == -1 || !controller || controller->count() == 0)
        return;
    m_selectedRow = index;
    bool needsSelect = true;
    QItemSelectionModel *selection = m_grid ? m_grid->selectionModel() : nullptr;
    if (selection) {
        const QModelIndexList selected = selection->selectedIndexes();
        // If the view already has this row selected, the selection model is not touched again. The
        // row is still flashed, and the controller is still told about the tap.
        if (!selected.isEmpty() && selected.first().row() == index)
            needsSelect = false;
    }
    if (m_highlightedRow >= 0 && m_highlightedRow != index)
        unselectRow(m_highlightedRow);
    m_highlightedRow = -1;
    // An index past the end clears the selection without highlighting anything.
    if (m_selectedRow >= qint64(controller->count())) {
        m_selectedRow = -1;
        return;
    }
    if (needsSelect && selection && m_grid->model()) {
        const QModelIndex item = m_grid->model()->index(int(index), 0);
        selection->select(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without changing the selection that was just made.
        selection->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
    }
    if (const Theme *theme = themeOf(this))
        flash(index, theme->RowHighLightColor(), true);
    m_highlightedRow = index;
    // Every successful selection, including re-selecting the same row, forwards a tapOnItem to the
    // data controller.
    if (m_selectedRow >= 0)
        tapOnItem(m_selectedRow);
}

void CollectionViewController::unselectRow(qint64 index)
{
    if (index == -1 || !m_rowViewContoller)
        return;
    // Without a row back colour the end colour is invalid, so flash skips the animation and simply
    // clears the row's flash colour.
    const std::optional<QColor> back = m_rowViewContoller->rowbackColor(quint64(index));
    flash(index, back.value_or(QColor()), false);
}

void CollectionViewController::flash(qint64 row, const QColor &end, bool keep)
{
    RowsModel *model = m_rowViewContoller ? m_rowViewContoller->model() : nullptr;
    const Theme *theme = themeOf(this);
    if (!model || !theme || row < 0)
        return;
    const int item = int(row);
    const QColor start = theme->AnimateColor();
    // The model is held through a guarded pointer, so a finish that runs after the model is gone
    // does nothing. keep leaves the end colour on the row, while otherwise the override is
    // removed.
    auto finish = [model = QPointer<RowsModel>(model), item, end, keep] {
        if (!model)
            return;
        if (keep && end.isValid())
            model->setFlashColor(item, end);
        else
            model->clearFlashColor(item);
    };
    const int duration = Timing::msecs(0.5);
    if (duration <= 0 || !end.isValid()) {
        finish();
        return;
    }
    // The animation belongs to this controller and deletes itself when it stops. The valueChanged
    // connection is tied to the model, so it ends if the model goes first.
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->setDuration(duration);
    connect(
        animation, &QVariantAnimation::valueChanged, model, [model, item](const QVariant &value) {
            model->setFlashColor(item, value.value<QColor>());
        });
    connect(animation, &QVariantAnimation::finished, this, finish);
    model->setFlashColor(item, start);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CollectionViewController::searchTextChanged(const QString &text)
{
    BaseDataController *controller = dataController();
    // Non-empty text clears the selection and, if a row was selected, the controller's detail row,
    // then runs the search over the full data.
    if (!text.isEmpty()) {
        // The selection goes with the rows it pointed into; so does the row
        // the data controller would edit or delete.
        if (m_selectedRow != -1 && controller)
            controller->setDetailRowInAction(QVariant());
        m_selectedRow = -1;
        if (controller)
            DataControllerPtotocol::invoke(controller, "searchData", text);
        return;
    }
    if (!controller)
        return;
    // The selection was an index into the search rows: carry it over to the
    // same row of the full list, or drop it, so that edit and delete never
    // act on another row.
    const QVariant selected = controller->isSearchActive() && m_selectedRow >= 0
        ? controller->getRowData(m_selectedRow)
        : QVariant();
    const bool wasSearching = controller->isSearchActive();
    controller->setIsSearchActive(false);
    if (wasSearching) {
        const qint64 before = m_selectedRow;
        // For example, if search row 2 holds row R and R sits at index 7 of the full rows, the
        // selection becomes 7. If R is no longer present, the selection becomes -1 and the detail
        // row is cleared.
        m_selectedRow = selected.isValid() ? qint64(controller->rows().indexOf(selected)) : -1;
        if (before >= 0 && m_selectedRow < 0)
            controller->setDetailRowInAction(QVariant());
    }
    refreshGrid();
}

void CollectionViewController::searchCancelled()
{
    if (!m_searchBar)
        return;
    {
        // The blocker stops setText from emitting textDidChange, so searchTextChanged runs only
        // once, through the direct call below.
        const QSignalBlocker blocker(m_searchBar);
        m_searchBar->setText(QString());
    }
    m_searchBar->setShowsCancelButton(false);
    m_searchBar->resignFirstResponder();
    searchTextChanged(QString());
}

void CollectionViewController::ShowDetail(
    const QVariant &data, const QMetaObject *detailType, const QString &title)
{
    BaseViewController::ShowDetail(data, detailType, title);
}

bool CollectionViewController::isButtonInTopBar(const QWidget *button) const
{
    return BaseViewController::isButtonInTopBar(button);
}

void CollectionViewController::dismissPopup()
{
    BaseViewController::dismissPopup();
}

void CollectionViewController::popViewController()
{
    NavigationController *navigation = navigationController();
    // The controller pops only while it is the top screen, so a late call never pops some other
    // screen.
    if (navigation && navigation->topViewController() == this)
        navigation->pop(true);
}

bool CollectionViewController::pushScreen(QObject *screen)
{
    auto *pushed = qobject_cast<ViewController *>(screen);
    NavigationController *navigation = navigationController();
    // Returns false, and changes nothing, when the object is not a view controller or there is no
    // navigation stack.
    if (!pushed || !navigation)
        return false;
    navigation->push(pushed, true);
    return true;
}

bool CollectionViewController::showPopupScreen(
    QObject *screen, const QSizeF &contentSize, bool doneButton)
{
    auto *content = qobject_cast<ViewController *>(screen);
    if (!content)
        return false;
    // No anchor and no arrow: the popup hangs from the middle of the screen.
    showPopupController(content, contentSize, 16, nullptr, doneButton);
    return true;
}

void CollectionViewController::showHideSearchBar()
{
    if (!m_searchBar)
        return;
    // This toggles visibility. The relayout then moves the grid up into the bar's space, or back
    // down below it.
    m_searchBar->setVisible(m_searchBar->isHidden());
    layoutSubviews();
}

void CollectionViewController::changeRowViewController(const QMetaObject *presenterClass)
{
    // createGrid resets m_selectedRow, so the selection is saved before the presenter swap and
    // restored afterwards for refreshGrid to reselect.
    const qint64 kept = m_selectedRow;
    dropGrid();
    m_rowViewContoller = RowViewContoller::create(presenterClass, this);
    createGrid();
    m_selectedRow = kept;
    refreshGrid();
}

void CollectionViewController::clearHeaders()
{
    if (m_rowViewContoller)
        m_rowViewContoller->clear();
}

void CollectionViewController::orientationChanged()
{
    guarded([&] {
        BaseViewController::orientationChanged();
        clearHeaders();
        refreshGrid();
    });
}

void CollectionViewController::setBackGround()
{
    BaseViewController::setBackGround();
    // The grid's Base brush is reapplied because the base class does not repaint the item view.
    if (m_grid) {
        if (const Theme *theme = themeOf(this)) {
            QPalette palette = m_grid->palette();
            palette.setBrush(QPalette::Base, theme->BackColor());
            m_grid->setPalette(palette);
        }
    }
}

QWidget *CollectionViewController::viewForButton(quint32 code) const
{
    // Returns the widget of the first toolbar item whose tag equals the code, or null when no item
    // matches.
    for (QAction *item : toolbarItems()) {
        if (ViewTag::tag(item) != int(code))
            continue;
        if (auto *button = qobject_cast<ImageButton *>(item))
            return button->button();
        if (auto *widgetItem = qobject_cast<QWidgetAction *>(item))
            return widgetItem->defaultWidget();
    }
    return nullptr;
}

void CollectionViewController::setPageItem(QAction *item)
{
    m_pagePickerItem = item;
    // Passing null removes the page item from the right side of the bar.
    setRightBarButtonItem(item);
}

void CollectionViewController::displayPageNumber()
{
    ScreenData *record = screen();
    // Paging shows only on screens that have a search button and no top-bar button bits set.
    if (!record || !record->hasButton(BUTTON_SEARCH) || hasAnyBit(record->topButtonBits()))
        return;
    BaseDataController *controller = dataController();
    if (controller && controller->hasTable() && controller->table().TotalPages() != 0) {
        // The picker is built once. Its data source and delegate hold guarded pointers, so they
        // return 0 or an empty string, or do nothing, once the controller is deleted.
        if (!m_pagePicker) {
            const Theme *theme = themeOf(this);
            auto *picker = new HorizontalPickerView(
                QSize(60, 25), theme ? theme->subbuttonTitleFont() : QFont());
            picker->setObjectName(QStringLiteral("pagePicker"));
            QPointer<BaseDataController> source(controller);
            QPointer<HorizontalPickerView> self(picker);
            picker->setDataSource(
                [source, self] { return source ? source->numberOfItemsInPickerView(self) : 0; },
                [source, self](qint64 item) {
                    return source ? source->pickerViewTitleForItem(self, item) : QString();
                });
            picker->setDelegate([source, self](qint64 item) {
                if (source)
                    guarded([&] { source->pickerViewDidSelectItem(self, item); });
            });
            auto *item = new QWidgetAction(this);
            item->setDefaultWidget(picker->labelledWidget(tr("Page")));
            m_pagePicker = picker;
            setPageItem(item);
        } else if (!rightBarButtonItems().contains(m_pagePickerItem.data())) {
            setPageItem(m_pagePickerItem);
        }
        m_pagePicker->reloadData();
        const qint64 total = qint64(controller->table().TotalPages());
        // A reply whose current page lies outside its page count shows the
        // nearest page rather than none.
        m_pagePicker->selectItem(
            qBound<qint64>(0, qint64(controller->table().CurrentPage()) - 1, total - 1));
        return;
    }
    // With no pages the picker is forgotten and its bar item removed, so a later paged load builds
    // a new one.
    m_pagePicker = nullptr;
    setPageItem(nullptr);
}

void CollectionViewController::showHud()
{
    BaseViewController::showHud();
}

void CollectionViewController::hideHud()
{
    BaseViewController::hideHud();
}

void CollectionViewController::performSegue(const QString &segue, QObject *sender)
{
    ViewController::performSegue(segue, sender);
}

bool CollectionViewController::performSegueToScreen(
    const QString &segue, const QString &screenId, QObject *sender)
{
    return BaseViewController::performSegueToScreen(segue, screenId, sender);
}

void CollectionViewController::popToRootViewController()
{
    // Pops with animation to the stack's root, and does nothing when there is no navigation
    // controller.
    if (NavigationController *navigation = navigationController())
        navigation->popToRoot(true);
}

void CollectionViewController::poptoscreen(const QString &screenId)
{
    BaseViewController::poptoscreen(screenId);
}
