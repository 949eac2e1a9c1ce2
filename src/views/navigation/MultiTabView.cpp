/*
 * A scroll area of tab cells laid over a screen's view, plus an add button that is a separate
 * child of the same host. Pages live in m_tabPages. m_cells is a parallel list of buttons that
 * reloadData keeps at the same length, and fillCell binds cell i to page i, renumbering the page
 * and pinning it on the cell's close button. Selection goes through loadPage: it detaches the
 * previous page's view, reparents the chosen one under the host at pageFrame, and then tells the
 * owning screen through MultiTabProtocol. An event filter on the host reruns the whole layout on
 * every resize.
 */
#include "views/navigation/MultiTabView.h"

#include "core/Theme.h"
#include "core/ViewTag.h"
#include "platform/Timing.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MultiTabProtocol.h"
#include "views/navigation/TabPage.h"
#include "views/widgets/UIImageButton.h"
#include "views/widgets/ViewAdditions.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const Theme *theme()
{
    return Theme::current();
}

// Sets the colour for the window, base and button roles and turns on autofill, so a scroll area,
// its viewport and a flat push button all paint it.
void fillWith(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

MultiTabView::MultiTabView(BaseViewController *parent)
    : MultiTabView(parent, QPoint(0, 0), true, true)
{
}

MultiTabView::MultiTabView(
    BaseViewController *parent, const QPoint &position, bool displayAddButton, bool stickyFirstTab)
    : QScrollArea(parent ? parent->view() : nullptr)
    , m_parent(parent)
    , m_position(position)
    , m_displayAddButton(displayAddButton)
    , m_stickyFirstTab(stickyFirstTab)
{
    setObjectName(QStringLiteral("tabStrip"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: reloadData sizes the content widget itself to the total width of the tabs,
    // which is what lets the strip scroll sideways.
    setWidgetResizable(false);
    fillWith(this, theme()->toolbarColor());
    fillWith(viewport(), theme()->toolbarColor());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tabs"));
    fillWith(content, theme()->toolbarColor());
    setWidget(content);

    QWidget *host = parentView();
    // The add button is a child of the host, not of the strip, so it sits outside the scrolling
    // area (resetContentFrame places it). Without a host there is no add button.
    if (m_displayAddButton && host) {
        auto *add = new UIImageButton(QStringLiteral("addtab"), nullptr, nullptr, AddButtonTag,
            QRect(0, 0, AddButtonWidth, StripHeight), host);
        add->setObjectName(QStringLiteral("addTab"));
        add->setAccessibleName(LocalizedStrings::Add());
        add->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; "
                                          "background-color: %1; }")
                               .arg(theme()->toolbarColor().name()));
        connect(add, &QAbstractButton::clicked, this, [this] { newTab(); });
        add->show();
        m_addButton = add;
    }
    if (host)
        host->installEventFilter(this);
    resetContentFrame();
    // Hidden until the first page arrives; after that, showHideMe follows the page count.
    setVisible(false);
}

MultiTabView::~MultiTabView()
{
    // Deleted explicitly because its parent is the host, not the strip. If the host has already
    // deleted it, the QPointer is null and nothing happens.
    delete m_addButton.data();
}

BaseViewController *MultiTabView::parentController() const
{
    return m_parent;
}

QWidget *MultiTabView::parentView() const
{
    return parentWidget();
}

MultiTabProtocol *MultiTabView::protocol() const
{
    // Null when the screen is gone or does not implement the protocol; callers then do nothing.
    return dynamic_cast<MultiTabProtocol *>(m_parent.data());
}

ViewController *MultiTabView::currentPage() const
{
    return m_tabPage ? m_tabPage->tabpageController() : nullptr;
}

UIImageButton *MultiTabView::addButton() const
{
    return m_addButton;
}

QPushButton *MultiTabView::tabCell(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

QRect MultiTabView::stripFrame() const
{
    const QWidget *host = parentView();
    const QPointF inset = DeviceHelper::safeArea();
    const int left = int(inset.x());
    // Example: host 800 wide, left inset 20, with an add button: width 800 - 20 - 30 = 750, at x
    // 20 plus the position's x. Clamped at 0 for a narrow or missing host.
    const int width = (host ? host->width() : 0) - left - (m_addButton ? AddButtonWidth : 0);
    return QRect(
        left + m_position.x(), int(inset.y()) + m_position.y(), qMax(0, width), StripHeight);
}

QRect MultiTabView::pageFrame() const
{
    const QWidget *host = parentView();
    const QRect strip = stripFrame();
    const int left = int(DeviceHelper::safeArea().x());
    const int top = strip.y() + strip.height();
    // The page spans the host's width less the left inset (the add button is not subtracted) and
    // all the height below the strip. Example: host 800 x 600, insets (20, 40), position (0, 0):
    // the strip is at y 40, so the page is (20, 70, 780, 530).
    return QRect(strip.x(), top, qMax(0, (host ? host->width() : 0) - left),
        qMax(0, (host ? host->height() : 0) - top));
}

int MultiTabView::tabWidth() const
{
    const int count = int(m_tabPages.size());
    // Example: a 750-wide strip with 5 tabs gives 150 each. With 10 tabs, 75 falls below the
    // minimum, so each gets 100 (1000 in all) and the strip scrolls.
    return count == 0 ? MinimumTabWidth : qMax(stripFrame().width() / count, MinimumTabWidth);
}

TabPage *MultiTabView::addPage(ViewController *controller, const QString &title)
{
    // Given the page frame now, although loadPage is what puts the view on the host.
    if (controller)
        controller->view()->setGeometry(pageFrame());
    auto *page = new TabPage(controller, title.isNull() ? LocalizedStrings::New() : title,
        int(m_tabPages.size()), this);
    m_tabPages.append(page);
    showHideMe();
    reloadData();
    selectLater(page, 0.02);
    return page;
}

void MultiTabView::selectLater(TabPage *page, double seconds)
{
    // The page is held weakly and looked up again when the timer fires. A page removed or deleted
    // in between is skipped, instead of selecting whatever tab now holds its old index.
    QTimer::singleShot(Timing::msecs(seconds), this, [this, target = QPointer<TabPage>(page)] {
        const qsizetype index = target ? m_tabPages.indexOf(target.data()) : -1;
        if (index >= 0)
            guarded([&] { selectTab(int(index)); });
    });
}

void MultiTabView::selectTab(int index)
{
    if (index < 0 || index >= m_tabPages.size())
        return;
    // A tab chosen out of sight is brought into it.
    if (QPushButton *cell = tabCell(index))
        ensureWidgetVisible(cell, 0, 0);
    loadPage(index);
}

void MultiTabView::selectLastTab()
{
    selectTab(int(m_tabPages.size()) - 1);
}

void MultiTabView::loadPage(int index)
{
    if (index < 0 || index >= m_tabPages.size())
        return;
    // Only when a page is shown: its view is detached and its cell dimmed before the new one takes
    // over.
    if (m_tabPage) {
        removeCurrentPage();
        highlight(m_currentIndex, false);
    }
    TabPage *page = m_tabPages.at(index);
    if (ViewController *controller = page->tabpageController(); controller && parentView()) {
        QWidget *content = controller->view();
        // Reparented onto the host every time, because removeCurrentPage leaves the view without a
        // parent.
        content->setParent(parentView());
        content->setGeometry(pageFrame());
        content->show();
    }
    m_currentIndex = index;
    highlight(index, true);
    m_tabPage = page;
    // The owner hears of the page only after its view shows and m_tabPage points at it.
    if (MultiTabProtocol *owner = protocol())
        owner->tabSelected(page);
}

void MultiTabView::removeCurrentPage()
{
    if (ViewController *controller = currentPage(); controller && controller->isViewLoaded()) {
        QWidget *content = controller->view();
        content->hide();
        // The view leaves the host but is not deleted, so the page can be shown again later.
        content->setParent(nullptr);
    }
    m_tabPage = nullptr;
}

void MultiTabView::deletePage(int index)
{
    // The sticky check runs before the range check, so a sticky strip with one page (or none)
    // ignores every index.
    if (m_tabPages.size() <= 1 && m_stickyFirstTab)
        return;
    if (index < 0 || index >= m_tabPages.size())
        return;
    TabPage *page = m_tabPages.at(index);
    if (MultiTabProtocol *owner = protocol())
        owner->tabClosed(page);
    // The owner may have changed the strip while it heard of the page.
    index = int(m_tabPages.indexOf(page));
    if (index < 0)
        return;
    // Read before removal, since removeCurrentPage clears m_tabPage.
    const bool shown = page == m_tabPage;
    if (shown)
        removeCurrentPage();
    m_tabPages.removeAt(index);
    // Deleted on a later turn of the event loop, not here.
    page->deleteLater();
    renumber();

    // Example with pages A B C D and C shown. Removing B (not shown) picks C at its new index 1.
    // Removing C (shown, index 2) picks 1, now B. Removing A while it is shown at 0 picks 0, now
    // B.
    int chosen = 0;
    if (!shown)
        chosen = m_tabPage ? int(m_tabPages.indexOf(m_tabPage.data())) : 0;
    else if (index > 0)
        chosen = index - 1;
    m_currentIndex = chosen;
    showHideMe();
    // Rebuilding drops the surplus cell, and fillCell pins each remaining page onto its close
    // button again.
    reloadData();
    if (!m_tabPages.isEmpty())
        selectLater(m_tabPages.at(chosen), 0.01);
    else
        removeCurrentPage();
}

void MultiTabView::renumber()
{
    for (int i = 0; i < m_tabPages.size(); ++i)
        m_tabPages.at(i)->setIndex(i);
}

void MultiTabView::refreshTitle()
{
    // Uses the page's own index, which renumber and fillCell keep equal to its position in the
    // list.
    if (m_tabPage)
        fillCell(m_tabPage->index());
}

void MultiTabView::showHideMe()
{
    setVisible(!m_tabPages.isEmpty());
}

void MultiTabView::resetTabs()
{
    removeCurrentPage();
    // A page's own button may be what asked for this: pages go later.
    for (TabPage *page : std::as_const(m_tabPages))
        page->deleteLater();
    m_tabPages.clear();
    // Cells are removed by reloadData below, since the page list is now empty.
    m_currentIndex = 0;
    reloadData();
    setVisible(false);
}

void MultiTabView::resetContentFrame()
{
    setGeometry(stripFrame());
    if (m_addButton) {
        const QWidget *host = parentView();
        const QPointF inset = DeviceHelper::safeArea();
        m_addButton->setGeometry((host ? host->width() : 0) - AddButtonWidth - int(inset.x()),
            int(inset.y()) + m_position.y(), AddButtonWidth, StripHeight);
        m_addButton->raise();
    }
    const QRect frame = pageFrame();
    for (TabPage *page : std::as_const(m_tabPages)) {
        ViewController *controller = page->tabpageController();
        // Only loaded views are moved, and only when the frame differs, so resizing never creates
        // the view of a page that is not shown.
        if (controller && controller->isViewLoaded() && controller->view()->geometry() != frame)
            controller->view()->setGeometry(frame);
    }
    reloadData();
}

void MultiTabView::reloadData()
{
    // Cells are added or removed only at the end; the surviving cells are reused for whatever page
    // now sits at their index.
    while (m_cells.size() > m_tabPages.size())
        delete m_cells.takeLast();
    while (m_cells.size() < m_tabPages.size())
        m_cells.append(makeCell());
    const int width = tabWidth();
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells.at(i)->setGeometry(i * width, 0, width, StripHeight);
        fillCell(i);
    }
    // The content is at least as wide as the strip, so a few tabs still fill it; anything wider is
    // reached by scrolling sideways.
    widget()->resize(qMax(int(m_cells.size()) * width, stripFrame().width()), StripHeight);
}

QPushButton *MultiTabView::makeCell()
{
    auto *cell = new QPushButton(widget());
    cell->setObjectName(QStringLiteral("tabCell"));
    cell->setFlat(true);
    cell->setFocusPolicy(Qt::TabFocus);
    auto *label = new QLabel(cell);
    // Tagged so that fillCell and highlight can find the label again through ViewTag.
    ViewTag::setTag(label, LabelTag);
    label->setFont(theme()->MetroRowLabelFont());
    label->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the cell beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a button a label would take the button's text colour.
    label->setForegroundRole(QPalette::WindowText);
    auto *close = new UIImageButton(QStringLiteral("closetab"), nullptr, nullptr, CloseButtonTag,
        QRect(0, 0, CloseButtonSide, CloseButtonSide), cell);
    close->setAccessibleName(LocalizedStrings::Close());
    close->setFocusPolicy(Qt::TabFocus);
    connect(cell, &QAbstractButton::clicked, this, [this, cell] {
        // Looked up at click time; loadPage ignores -1 if the cell has left the list.
        const qsizetype index = m_cells.indexOf(cell);
        guarded([&] { loadPage(int(index)); });
    });
    connect(close, &QAbstractButton::clicked, this, [this, close] {
        // The page comes from what fillCell last stored on this button, and it is checked against
        // the live list, so a page already removed is ignored.
        auto *page = static_cast<TabPage *>(close->extraData().value<QObject *>());
        if (m_tabPages.contains(page))
            deleteTab(page);
    });
    cell->show();
    return cell;
}

void MultiTabView::fillCell(int index)
{
    QPushButton *cell = tabCell(index);
    // Cells and pages can briefly differ in number; an index that lacks either one is skipped.
    if (!cell || index >= m_tabPages.size())
        return;
    TabPage *page = m_tabPages.at(index);
    page->setIndex(index);
    auto *label = qobject_cast<QLabel *>(ViewTag::viewWithTag(cell, LabelTag));
    auto *close = qobject_cast<UIImageButton *>(ViewTag::viewWithTag(cell, CloseButtonTag));
    label->setGeometry(cell->rect());
    // A title too long for its tab ends in an ellipsis, clear of the close
    // button; the whole title stays the tab's name and tip.
    const int room = cell->width() - 2 * CloseButtonSide;
    label->setText(QFontMetrics(label->font()).elidedText(page->title(), Qt::ElideRight, room));
    cell->setAccessibleName(page->title());
    cell->setToolTip(page->title());
    close->setExtraData(QVariant::fromValue(static_cast<QObject *>(page)));
    // The close button is hidden only on tab 0 of a sticky strip.
    close->setVisible(!(index == 0 && m_stickyFirstTab));
    close->raise();
    // Repainted as selected only when this page is the one shown.
    highlight(index, m_tabPage && m_tabPage == page);
}

void MultiTabView::highlight(int index, bool selected)
{
    QPushButton *cell = tabCell(index);
    if (!cell)
        return;
    // The selected tab uses the toolbar colour with label-coloured text. The others are dimmed and
    // use the toolbar colour for their text.
    fillWith(cell, selected ? theme()->toolbarColor() : theme()->dimmedToolbarColor());
    if (auto *label = qobject_cast<QLabel *>(ViewTag::viewWithTag(cell, LabelTag))) {
        QPalette colours = label->palette();
        colours.setColor(
            QPalette::WindowText, selected ? theme()->labelColor() : theme()->toolbarColor());
        label->setPalette(colours);
    }
}

void MultiTabView::newTab()
{
    guarded([&] {
        if (MultiTabProtocol *owner = protocol())
            owner->newTab();
    });
}

void MultiTabView::deleteTab(TabPage *page)
{
    guarded([&] {
        // A null page never reaches the owner.
        if (MultiTabProtocol *owner = protocol(); owner && page)
            owner->deleteTab(page);
    });
}

bool MultiTabView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of the host reruns the whole layout, pages included.
    if (watched == parentView() && event->type() == QEvent::Resize)
        resetContentFrame();
    return QScrollArea::eventFilter(watched, event);
}

void MultiTabView::wheelEvent(QWheelEvent *event)
{
    // Falls back to the normal wheel handling when scrollSideways does not take the event.
    if (!ViewAdditions::scrollSideways(this, event))
        QScrollArea::wheelEvent(event);
}
