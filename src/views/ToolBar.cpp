/*
 * Maps toolbar button codes to image buttons and routes their taps, by action name, to a delegate
 * object. A static table pairs each code with an image name and an action name. buttonForCode
 * builds an ImageButton for one code and connects its trigger to send, which invokes the
 * delegate's slot named after the action, passing the tapped tool button. createButtons takes the
 * table entries whose bit is set in m_buttonBits, in table order, with fixed gaps between them.
 * ShowToolBar puts that list in a controller's bottom toolbar and showTopBar puts it in its right
 * bar items; both end the list with a flexible space.
 */
#include "views/ToolBar.h"

#include "platform/DebugHelper.h"
#include "screens/BitManager.h"
#include "screens/ButtonCode.h"
#include "utilities/ExceptionGuard.h"
#include "views/ImageButton.h"
#include "views/NavigationController.h"
#include "views/ViewController.h"

#include <QSizePolicy>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

namespace {

// Width in pixels of the gap placed between two adjacent buttons.
constexpr int ButtonSpacing = 10;
// Dynamic property set on spacer actions, holding "fixed" or "flexible" to mark their kind.
constexpr const char *SpacerProperty = "barSpacer";

} // namespace

const QList<ToolBar::Entry> &ToolBar::buttonTable()
{
    // Each entry is a code, an image name and an action name. Table order is the order in which
    // buttons appear. The action name is the slot looked up on the delegate, so BUTTON_DELETE
    // calls remove(QObject*) and BUTTON_DEPENDENCY calls dependent(QObject*).
    static const QList<Entry> table = {
        { BUTTON_HOME, "home", "home" },
        { BUTTON_REFRESH, "refresh", "refresh" },
        { BUTTON_ADDEDITDELETE, "addeditdelete", "addeditdelete" },
        { BUTTON_ADD, "add", "add" },
        { BUTTON_EDIT, "edit", "edit" },
        { BUTTON_DELETE, "delete", "remove" },
        { BUTTON_OPEN, "open", "open" },
        { BUTTON_SAVE, "save", "save" },
        { BUTTON_NEXT, "next", "next" },
        { BUTTON_SEARCH, "search", "search" },
        { BUTTON_FILTER, "filter", "filter" },
        { BUTTON_SORT, "sort", "sort" },
        { BUTTON_QUERY, "query", "query" },
        { BUTTON_SCRIPT, "script", "script" },
        { BUTTON_DEPENDENCY, "dependency", "dependent" },
        { BUTTON_REFERENCE, "reference", "reference" },
        { BUTTON_SIZE, "size", "size" },
        { BUTTON_CHART, "chart", "chart" },
        { BUTTON_START, "start", "start" },
        { BUTTON_STOP, "stop", "stop" },
        { BUTTON_HISTORY, "history", "history" },
        { BUTTON_NOTE, "note", "note" },
        { BUTTON_UNLOCK, "unlock", "unlock" },
        { BUTTON_UNDO, "undo", "undo" },
        { BUTTON_CHECKIN, "checkin", "checkin" },
        { BUTTON_CHECKOUT, "checkout", "checkout" },
        { BUTTON_PAUSE, "pause", "pause" },
        { BUTTON_RESTART, "restart", "restart" },
        { BUTTON_SUSPEND, "suspend", "suspend" },
        { BUTTON_HELP, "help", "help" },
        { BUTTON_CALENDAR, "calendar", "calendar" },
        { BUTTON_DETAIL, "detail", "detail" },
        { BUTTON_SETTINGS, "settings", "settings" },
        { BUTTON_MAIL, "mail", "mail" },
        { BUTTON_SHARE, "share", "share" },
        { BUTTON_QUICKSTART, "quickstart", "quickstart" },
        { BUTTON_VIDEO, "video", "video" },
        { BUTTON_EXPANDCOLLAPSE, "expandcollapse", "expandcollapse" },
        { BUTTON_COLUMNS, "columnselect", "columns" },
        { BUTTON_ORDER, "order", "order" },
        { BUTTON_APPLY, "tick", "apply" },
        { BUTTON_SENDICLOUD, "sendicloud", "sendicloud" },
        { BUTTON_DATABASE, "databaset", "database" },
    };
    return table;
}

ToolBar::ToolBar(QObject *delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

ToolBar::~ToolBar() = default;

// Returns a new button for the first entry with this code, or nullptr when the code is not in the
// table.
ImageButton *ToolBar::buttonForCode(quint32 code, QObject *owner)
{
    for (const Entry &entry : buttonTable()) {
        if (entry.code != code)
            continue;
        auto *item = new ImageButton(
            QString::fromLatin1(entry.image), nullptr, nullptr, int(entry.code), owner);
        const QByteArray action(entry.action);
        // The tool button and the toolbar are held through QPointer. A tap after the toolbar is
        // destroyed does nothing, and a tap after the tool button is gone passes nullptr as the
        // sender, instead of using a dangling pointer.
        QPointer<QToolButton> inner = item->button();
        QPointer<ToolBar> self(this);
        // The connection's context object is the button itself, so the connection ends when the
        // button is destroyed.
        connect(item, &QAction::triggered, item, [self, action, inner] {
            if (self)
                self->send(action, inner.data());
        });
        return item;
    }
    return nullptr;
}

void ToolBar::send(const QByteArray &action, QObject *sender)
{
    guarded([&] {
        QObject *target = m_delegate;
        if (!target) {
            DebugHelper::singleton()->logMessage(
                QStringLiteral("Toolbar tap \"%1\" without a delegate")
                    .arg(QString::fromLatin1(action)));
            return;
        }
        // The slot must take exactly one QObject*. For example, "refresh" is looked up as
        // "refresh(QObject*)", and a slot with any other signature counts as missing.
        const QByteArray signature = action + "(QObject*)";
        if (target->metaObject()->indexOfMethod(signature.constData()) < 0) {
            // Not every screen handles every button (nobody handles next):
            // the tap is left without effect.
            DebugHelper::singleton()->logMessage(
                QStringLiteral("%1 does not handle the toolbar action \"%2\"")
                    .arg(QString::fromLatin1(target->metaObject()->className()),
                        QString::fromLatin1(action)));
            return;
        }
        // The call is direct, so the slot runs before send returns, still inside the guarded
        // block.
        QMetaObject::invokeMethod(
            target, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, sender));
    });
}

QList<QAction *> ToolBar::createButtons(QObject *owner)
{
    QList<QAction *> buttons;
    // Without button bits, no buttons are made and the returned list is empty.
    if (m_buttonBits) {
        for (const Entry &entry : buttonTable()) {
            if (m_buttonBits->getBit(entry.code))
                buttons.append(buttonForCode(entry.code, owner));
        }
    }
    // Gaps go only between buttons. Three buttons A, B and C give A, gap, B, gap, C: five actions
    // in all.
    QList<QAction *> spaced;
    for (QAction *button : buttons) {
        if (!spaced.isEmpty())
            spaced.append(fixedSpace(ButtonSpacing, owner));
        spaced.append(button);
    }
    return spaced;
}

// When no button is on, the navigation toolbar is hidden and the items are cleared. Otherwise the
// toolbar is shown with the buttons and a trailing flexible space.
void ToolBar::ShowToolBar(ViewController *controller)
{
    if (!controller)
        return;
    NavigationController *navigation = controller->navigationController();
    QList<QAction *> items = createButtons(controller);
    if (items.isEmpty()) {
        if (navigation)
            navigation->setToolbarHidden(true, false);
        controller->setToolbarItems({});
        return;
    }
    // The flexible space after the last button takes the remaining width, which keeps the buttons
    // at the leading edge.
    items.append(flexibleSpace(controller));
    if (navigation)
        navigation->setToolbarHidden(false, false);
    controller->setToolbarItems(items);
}

// Unlike ShowToolBar, the bar items are set even when no button is on, leaving only the flexible
// space, and the navigation toolbar is neither shown nor hidden.
void ToolBar::showTopBar(ViewController *controller)
{
    if (!controller)
        return;
    QList<QAction *> items = createButtons(controller);
    for (QAction *item : items) {
        // The cast lets only ImageButtons switch to top-bar mode; the gap actions are skipped.
        if (auto *button = qobject_cast<ImageButton *>(item))
            button->setTopbar(true);
    }
    items.append(flexibleSpace(controller));
    controller->setRightBarButtonItems(items);
}

// The spacer widget is created without a parent; setDefaultWidget hands it to the action, and the
// action is owned by parent.
QAction *ToolBar::fixedSpace(int width, QObject *parent)
{
    auto *space = new QWidgetAction(parent);
    auto *widget = new QWidget;
    widget->setFixedWidth(width);
    // A fixed horizontal policy keeps the gap at exactly width pixels however the bar is resized.
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    space->setDefaultWidget(widget);
    space->setProperty(SpacerProperty, QStringLiteral("fixed"));
    return space;
}

QAction *ToolBar::flexibleSpace(QObject *parent)
{
    auto *space = new QWidgetAction(parent);
    auto *widget = new QWidget;
    // Expanding horizontally, this spacer absorbs whatever width the buttons leave free.
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    space->setDefaultWidget(widget);
    space->setProperty(SpacerProperty, QStringLiteral("flexible"));
    return space;
}

// Each getter builds a new button on every call, with buttonForCode's default owner. Every code
// these getters ask for is in the table, so none of them returns nullptr.
ImageButton *ToolBar::getHomeButton()
{
    return buttonForCode(BUTTON_HOME);
}
ImageButton *ToolBar::getRefreshButton()
{
    return buttonForCode(BUTTON_REFRESH);
}
ImageButton *ToolBar::getAddEditDeleteButton()
{
    return buttonForCode(BUTTON_ADDEDITDELETE);
}
ImageButton *ToolBar::getAddButton()
{
    return buttonForCode(BUTTON_ADD);
}
ImageButton *ToolBar::getEditButton()
{
    return buttonForCode(BUTTON_EDIT);
}
ImageButton *ToolBar::getDeleteButton()
{
    return buttonForCode(BUTTON_DELETE);
}
ImageButton *ToolBar::getOpenButton()
{
    return buttonForCode(BUTTON_OPEN);
}
ImageButton *ToolBar::getSaveButton()
{
    return buttonForCode(BUTTON_SAVE);
}
ImageButton *ToolBar::getNextButton()
{
    return buttonForCode(BUTTON_NEXT);
}
ImageButton *ToolBar::getSearchButton()
{
    return buttonForCode(BUTTON_SEARCH);
}
ImageButton *ToolBar::getFilterButton()
{
    return buttonForCode(BUTTON_FILTER);
}
ImageButton *ToolBar::getSortButton()
{
    return buttonForCode(BUTTON_SORT);
}
ImageButton *ToolBar::getQueryButton()
{
    return buttonForCode(BUTTON_QUERY);
}
ImageButton *ToolBar::getScriptButton()
{
    return buttonForCode(BUTTON_SCRIPT);
}
ImageButton *ToolBar::getDependencyButton()
{
    return buttonForCode(BUTTON_DEPENDENCY);
}
ImageButton *ToolBar::getReferenceButton()
{
    return buttonForCode(BUTTON_REFERENCE);
}
ImageButton *ToolBar::getSizeButton()
{
    return buttonForCode(BUTTON_SIZE);
}
ImageButton *ToolBar::getChartButton()
{
    return buttonForCode(BUTTON_CHART);
}
ImageButton *ToolBar::getStartButton()
{
    return buttonForCode(BUTTON_START);
}
ImageButton *ToolBar::getStopButton()
{
    return buttonForCode(BUTTON_STOP);
}
ImageButton *ToolBar::getHistoryButton()
{
    return buttonForCode(BUTTON_HISTORY);
}
ImageButton *ToolBar::getNoteButton()
{
    return buttonForCode(BUTTON_NOTE);
}
ImageButton *ToolBar::getUnlockButton()
{
    return buttonForCode(BUTTON_UNLOCK);
}
ImageButton *ToolBar::getUndoButton()
{
    return buttonForCode(BUTTON_UNDO);
}
ImageButton *ToolBar::getCheckinButton()
{
    return buttonForCode(BUTTON_CHECKIN);
}
ImageButton *ToolBar::getCheckoutButton()
{
    return buttonForCode(BUTTON_CHECKOUT);
}
ImageButton *ToolBar::getPauseButton()
{
    return buttonForCode(BUTTON_PAUSE);
}
ImageButton *ToolBar::getRestartButton()
{
    return buttonForCode(BUTTON_RESTART);
}
ImageButton *ToolBar::getSuspendButton()
{
    return buttonForCode(BUTTON_SUSPEND);
}
ImageButton *ToolBar::getHelpButton()
{
    return buttonForCode(BUTTON_HELP);
}
ImageButton *ToolBar::getCalendarButton()
{
    return buttonForCode(BUTTON_CALENDAR);
}
ImageButton *ToolBar::getDetailButton()
{
    return buttonForCode(BUTTON_DETAIL);
}
ImageButton *ToolBar::getSettingsButton()
{
    return buttonForCode(BUTTON_SETTINGS);
}
ImageButton *ToolBar::getMailButton()
{
    return buttonForCode(BUTTON_MAIL);
}
ImageButton *ToolBar::getShareButton()
{
    return buttonForCode(BUTTON_SHARE);
}
ImageButton *ToolBar::getQuickStartButton()
{
    return buttonForCode(BUTTON_QUICKSTART);
}
ImageButton *ToolBar::getVideoButton()
{
    return buttonForCode(BUTTON_VIDEO);
}
ImageButton *ToolBar::getExpandCollapseButton()
{
    return buttonForCode(BUTTON_EXPANDCOLLAPSE);
}
ImageButton *ToolBar::getColumnsButton()
{
    return buttonForCode(BUTTON_COLUMNS);
}
ImageButton *ToolBar::getOrderButton()
{
    return buttonForCode(BUTTON_ORDER);
}
ImageButton *ToolBar::getApplyButton()
{
    return buttonForCode(BUTTON_APPLY);
}
ImageButton *ToolBar::getSendiCloudButton()
{
    return buttonForCode(BUTTON_SENDICLOUD);
}
ImageButton *ToolBar::getDatabaseButton()
{
    return buttonForCode(BUTTON_DATABASE);
}
