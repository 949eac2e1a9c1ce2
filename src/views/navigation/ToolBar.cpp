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

constexpr int ButtonSpacing = 10;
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
    const ToolBarAction::Entry *entry = ToolBarAction::entryForCode(code);
    if (!entry)
        return nullptr;
    auto *item
        = new ImageButton(QString::fromLatin1(entry->image), nullptr, nullptr, int(code), owner);
    const QByteArray action(entry->action);
    QPointer<QToolButton> inner = item->button();
    QPointer<ToolBar> self(this);
    connect(item, &QAction::triggered, item, [self, action, inner] {
        if (self)
            self->send(action, inner.data());
    });
    return item;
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
    if (m_buttonBits) {
        for (const ToolBarAction::Entry &entry : ToolBarAction::actions()) {
            if (m_buttonBits->getBit(entry.code))
                buttons.append(buttonForCode(entry.code, owner));
        }
    }
    QList<QAction *> spaced;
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
    if (items.isEmpty()) {
        if (navigation)
            navigation->setToolbarHidden(true, false);
        controller->setToolbarItems({});
        return;
    }
    items.append(flexibleSpace(controller));
    if (navigation)
        navigation->setToolbarHidden(false, false);
    controller->setToolbarItems(items);
}

void ToolBar::showTopBar(ViewController *controller)
{
    if (!controller)
        return;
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

#define OSTRADA_TOOLBAR_GETTER(code, getter, ...)                                                 \
    ImageButton *ToolBar::getter()                                                                \
    {                                                                                             \
        return buttonForCode(code);                                                               \
    }
OSTRADA_TOOLBAR_BUTTONS(OSTRADA_TOOLBAR_GETTER, OSTRADA_TOOLBAR_GETTER)
#undef OSTRADA_TOOLBAR_GETTER
