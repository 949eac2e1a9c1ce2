/*
 * Builds a screen's toolbar from the button codes set in its shared bit set and passes each tap to
 * the delegate by name. createButtons walks the ToolBarAction table, makes one ImageButton per set
 * bit through buttonForCode and puts a fixed spacer between neighbours. ShowToolBar and showTopBar
 * add a flexible spacer and hand the list to a ViewController. Because the actions are parented to
 * that controller, its setters delete the old ones when a later show replaces them. A tap goes
 * through send, which calls the delegate slot named by the entry's action, passing the tapped
 * widget; nothing is cached between shows.
 */
#include "views/navigation/ToolBar.h"

#include "platform/DebugHelper.h"
#include "screens/BitManager.h"
#include "screens/ButtonCode.h"
#include "screens/ToolBarAction.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ViewController.h"
#include "views/widgets/ImageButton.h"

#include <QSizePolicy>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

namespace {

// Gap in pixels between two neighbouring buttons; no gap goes before the first button or after the
// last.
constexpr int ButtonSpacing = 10;
// Dynamic property name on spacer actions, with the value "fixed" or "flexible", so a reader of
// the item list can tell spacers from buttons.
constexpr const char *SpacerProperty = "barSpacer";

} // namespace

ToolBar::ToolBar(QObject *delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

ToolBar::~ToolBar() = default;

ImageButton *ToolBar::buttonForCode(quint32 code, QObject *owner)
{
    // A code with no table row gives null, and so do the generated getters for such a code.
    const ToolBarAction::Entry *entry = ToolBarAction::entryForCode(code);
    if (!entry)
        return nullptr;
    auto *item
        = new ImageButton(QString::fromLatin1(entry->image), nullptr, nullptr, int(code), owner);
    // The accessible name comes from buttonName; a code that the switch there does not list gets
    // an empty name.
    item->button()->setAccessibleName(buttonName(code));
    const QByteArray action(entry->action);
    // The captures are guarded pointers: a tap that arrives after the toolbar is destroyed does
    // nothing. If the inner button is already gone, the delegate receives a null sender.
    QPointer<QToolButton> inner = item->button();
    QPointer<ToolBar> self(this);
    // The action bytes are copied into the lambda, so the table entry is not read again when the
    // tap comes.
    connect(item, &QAction::triggered, item, [self, action, inner] {
        if (self)
            self->send(action, inner.data());
    });
    return item;
}

QString ToolBar::buttonName(quint32 code)
{
    // Only the accessible name is chosen here; the image and action come from the table entry.
    switch (code) {
    case BUTTON_ADD:
        return tr("Add");
    case BUTTON_EDIT:
        return tr("Edit");
    case BUTTON_DELETE:
        return tr("Delete");
    case BUTTON_REFRESH:
        return tr("Refresh");
    case BUTTON_QUERY:
        return tr("Query");
    case BUTTON_NEXT:
        return tr("Next");
    case BUTTON_SEARCH:
        return tr("Search");
    case BUTTON_SCRIPT:
        return tr("Script");
    case BUTTON_MAIL:
        return tr("Mail");
    case BUTTON_DEPENDENCY:
        return tr("Dependencies");
    case BUTTON_REFERENCE:
        return tr("References");
    case BUTTON_HOME:
        return tr("Home");
    case BUTTON_SIZE:
        return tr("Size");
    case BUTTON_START:
        return tr("Start");
    case BUTTON_STOP:
        return tr("Stop");
    case BUTTON_NOTE:
        return tr("Note");
    case BUTTON_HISTORY:
        return tr("History");
    case BUTTON_UNLOCK:
        return tr("Unlock");
    case BUTTON_UNDO:
        return tr("Undo");
    case BUTTON_CHECKIN:
        return tr("Check In");
    case BUTTON_CHECKOUT:
        return tr("Check Out");
    case BUTTON_PAUSE:
        return tr("Pause");
    case BUTTON_RESTART:
        return tr("Restart");
    case BUTTON_SUSPEND:
        return tr("Suspend");
    case BUTTON_HELP:
        return tr("Help");
    case BUTTON_CALENDAR:
        return tr("Calendar");
    case BUTTON_DETAIL:
        return tr("Detail");
    case BUTTON_SETTINGS:
        return tr("Settings");
    case BUTTON_ADDEDITDELETE:
        return tr("Add, Edit or Delete");
    case BUTTON_SAVE:
        return tr("Save");
    case BUTTON_OPEN:
        return tr("Open");
    case BUTTON_VIDEO:
        return tr("Videos");
    case BUTTON_QUICKSTART:
        return tr("Quick Start");
    case BUTTON_EXPANDCOLLAPSE:
        return tr("Expand or Collapse");
    case BUTTON_SORT:
        return tr("Sort");
    case BUTTON_COLUMNS:
        return tr("Columns");
    case BUTTON_ORDER:
        return tr("Order");
    case BUTTON_CHART:
        return tr("Chart");
    case BUTTON_SHARE:
        return tr("Share");
    case BUTTON_FILTER:
        return tr("Filter");
    case BUTTON_APPLY:
        return tr("Apply");
    case BUTTON_SENDICLOUD:
        return tr("Send to the Cloud");
    case BUTTON_DATABASE:
        return tr("Database");
    default:
        return QString();
    }
}

// The slot is resolved by name on each tap. For the action "add", the delegate needs a method
// add(QObject*), and it is called synchronously before send returns.
void ToolBar::send(const QByteArray &action, QObject *sender)
{
    guarded([&] {
        // m_delegate is a QPointer, so a destroyed delegate reads null here and the tap is only
        // logged.
        QObject *target = m_delegate;
        if (!target) {
            DebugHelper::singleton()->logMessage(
                QStringLiteral("Toolbar tap \"%1\" without a delegate")
                    .arg(QString::fromLatin1(action)));
            return;
        }
        // indexOfMethod matches the full signature, so a slot with a different argument list is
        // not found and the tap is dropped with a log line.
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
        QMetaObject::invokeMethod(
            target, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, sender));
    });
}

QList<QAction *> ToolBar::createButtons(QObject *owner)
{
    QList<QAction *> buttons;
    // Without a bit set, the list is empty and ShowToolBar hides the bar.
    if (m_buttonBits) {
        // The buttons follow table order, not the order the bits were set in.
        for (const ToolBarAction::Entry &entry : ToolBarAction::actions()) {
            if (m_buttonBits->getBit(entry.code))
                buttons.append(buttonForCode(entry.code, owner));
        }
    }
    QList<QAction *> spaced;
    // A spacer goes only between buttons: three buttons give b1, s, b2, s, b3 (five actions), and
    // one button gives one action with no spacer.
    for (QAction *button : buttons) {
        if (!spaced.isEmpty())
            spaced.append(fixedSpace(ButtonSpacing, owner));
        spaced.append(button);
    }
    return spaced;
}

void ToolBar::ShowToolBar(ViewController *controller)
{
    if (!controller)
        return;
    NavigationController *navigation = controller->navigationController();
    QList<QAction *> items = createButtons(controller);
    // An empty list still replaces the controller's items, so the buttons shown before are
    // released and cannot reappear when the bar is shown again.
    if (items.isEmpty()) {
        if (navigation)
            navigation->setToolbarHidden(true, false);
        controller->setToolbarItems({});
        return;
    }
    // The trailing expanding spacer pushes the buttons to the leading edge.
    items.append(flexibleSpace(controller));
    if (navigation)
        navigation->setToolbarHidden(false, false);
    controller->setToolbarItems(items);
}

void ToolBar::showTopBar(ViewController *controller)
{
    if (!controller)
        return;
    // Unlike ShowToolBar, an empty list is not special-cased here: the right-hand items become
    // just the flexible spacer.
    QList<QAction *> items = createButtons(controller);
    for (QAction *item : items) {
        if (auto *button = qobject_cast<ImageButton *>(item))
            button->setTopbar(true);
    }
    items.append(flexibleSpace(controller));
    controller->setRightBarButtonItems(items);
}

QAction *ToolBar::fixedSpace(int width, QObject *parent)
{
    auto *space = new QWidgetAction(parent);
    // The widget has no parent; the QWidgetAction takes ownership of its default widget.
    auto *widget = new QWidget;
    widget->setFixedWidth(width);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    space->setDefaultWidget(widget);
    space->setProperty(SpacerProperty, QStringLiteral("fixed"));
    return space;
}

QAction *ToolBar::flexibleSpace(QObject *parent)
{
    auto *space = new QWidgetAction(parent);
    auto *widget = new QWidget;
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    space->setDefaultWidget(widget);
    space->setProperty(SpacerProperty, QStringLiteral("flexible"));
    return space;
}

// One getter for each entry listed by OSTRADA_TOOLBAR_BUTTONS; each returns a new button with no
// owner, which the caller must parent or delete.
#define OSTRADA_TOOLBAR_GETTER(code, getter, ...)                                                 \
    ImageButton *ToolBar::getter()                                                                \
    {                                                                                             \
        return buttonForCode(code);                                                               \
    }
OSTRADA_TOOLBAR_BUTTONS(OSTRADA_TOOLBAR_GETTER, OSTRADA_TOOLBAR_GETTER)
#undef OSTRADA_TOOLBAR_GETTER
