/*
 * Implements the shared form controller. A process-wide registry maps form classes to their
 * builders, and buildRoot finds a class's builders by walking up its superclasses.
 * controllerForRoot makes the controller named by a built root. loadView adds fields, binds the
 * root to currentRow and builds the table, whose actions are routed to the form's own methods by
 * name. onSave dispatches to the subclass's synchronous or asynchronous Save. saveRecord writes
 * the values into the record, asks the calling data controller's saveRow and puts the old values
 * back on refusal. An asynchronous save is held as pending until afterSave commits it, or until a
 * new save or leaving the form abandons it.
 */
#include "views/forms/QuickDetailViewController.h"

#include "bridge/ManagedObjectContext.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DebugHelper.h"
#include "platform/Exception.h"
#include "platform/NamedThreadPool.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormBinding.h"
#include "views/forms/FormTableView.h"
#include "views/navigation/NavigationController.h"

#include <QHash>
#include <QLineEdit>
#include <QMetaMethod>
#include <QReadWriteLock>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Either factory may be empty, since registerFormBuilders accepts any callables; buildRoot checks
// each one before calling it.
struct FormBuilders
{
    QuickDetailViewController::FormFactory createForm;
    QuickDetailViewController::TitledFormFactory createFormWithTitle;
};

struct BuilderRegistry
{
    // Builders run on build-pool threads while registration may happen elsewhere, so lookups take
    // the shared read lock and registration takes the write lock.
    QReadWriteLock lock;
    QHash<const QMetaObject *, FormBuilders> builders;
};

BuilderRegistry &builderRegistry()
{
    // A function-local static is created once, on first use, and its initialisation is
    // thread-safe.
    static BuilderRegistry registry;
    return registry;
}

std::optional<FormBuilders> buildersOf(const QMetaObject *formClass)
{
    BuilderRegistry &registry = builderRegistry();
    QReadLocker locker(&registry.lock);
    // The nearest registered class wins. An unregistered subclass of a registered form gets that
    // form's builders, and a class with no registered ancestor gets nothing. A copy is returned,
    // so the factories run after the lock is released.
    for (const QMetaObject *type = formClass; type; type = type->superClass()) {
        const auto found = registry.builders.constFind(type);
        if (found != registry.builders.constEnd())
            return *found;
    }
    return std::nullopt;
}

// Calls saveRow(record) or saveRow(record, sender) when the data controller
// declares it. A declaration without a result counts as accepted.
std::optional<bool> callSaveRow(QObject *controller, const QVariant &record, QObject *sender)
{
    if (!controller)
        return std::nullopt;
    // A non-null sender selects only the two-argument saveRow; there is no fallback to the other
    // overload.
    const QByteArray signature = sender ? "saveRow(QVariant,QObject*)" : "saveRow(QVariant)";
    const QMetaObject *meta = controller->metaObject();
    const int index = meta->indexOfMethod(signature.constData());
    if (index < 0)
        return std::nullopt;
    const QMetaMethod method = meta->method(index);
    // A bool-returning saveRow is accepted only when the call ran and answered true. A void one
    // counts as accepted whenever the invocation ran.
    if (method.returnMetaType() == QMetaType::fromType<bool>()) {
        bool accepted = false;
        const bool ran = sender
            ? method.invoke(controller, Qt::DirectConnection, Q_RETURN_ARG(bool, accepted),
                Q_ARG(QVariant, record), Q_ARG(QObject *, sender))
            : method.invoke(controller, Qt::DirectConnection, Q_RETURN_ARG(bool, accepted),
                Q_ARG(QVariant, record));
        return ran && accepted;
    }
    const bool ran = sender
        ? method.invoke(
            controller, Qt::DirectConnection, Q_ARG(QVariant, record), Q_ARG(QObject *, sender))
        : method.invoke(controller, Qt::DirectConnection, Q_ARG(QVariant, record));
    return ran;
}

double heightRule(qint64 rows, double portraitLimit, double landscapeLimit)
{
    // Negative counts clamp to 0, giving 150. For example, 5 rows want 400, which fits either
    // limit; 12 rows want 750, which calculateHeight caps at 650 in portrait and 480 in landscape.
    const double wanted = 50.0 * double(std::max<qint64>(rows, 0)) + 150.0;
    return std::min(wanted, DeviceHelper::isPortrait() ? portraitLimit : landscapeLimit);
}

} // namespace

QuickDetailViewController::QuickDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
}

QuickDetailViewController::~QuickDetailViewController() = default;

std::shared_ptr<FormRoot> QuickDetailViewController::createForm()
{
    return nullptr;
}

std::shared_ptr<FormRoot> QuickDetailViewController::createFormWithTitle(const QString &)
{
    return nullptr;
}

std::shared_ptr<FormRoot> QuickDetailViewController::createServerFormWithTitle(
    const QString &title, const QString &controller)
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(controller);

    // The lambda takes the element, turns autocorrection off and hands ownership back; the
    // password entry is added without it.
    auto plain = [](std::unique_ptr<FormElement> element) {
        element->setAutocorrection(false);
        return element;
    };
    FormSection *server = root->addSection();
    server->addElement(
        plain(FormElement::entry(LocalizedStrings::Name(), QStringLiteral("name"))));
    server->addElement(
        plain(FormElement::entry(LocalizedStrings::Server(), QStringLiteral("server"))));
    server->addElement(
        plain(FormElement::number(LocalizedStrings::Port(), QStringLiteral("port"))));

    FormSection *login = root->addSection(LocalizedStrings::LoginInfo());
    login->addElement(plain(FormElement::entry(LocalizedStrings::User(), QStringLiteral("user"))));
    login->addElement(
        FormElement::secureEntry(LocalizedStrings::Password(), QStringLiteral("password")));

    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

void QuickDetailViewController::registerFormBuilders(
    const QMetaObject *formClass, FormFactory createForm, TitledFormFactory createFormWithTitle)
{
    // A null class is ignored. Registering the same class again replaces its builders.
    if (!formClass)
        return;
    BuilderRegistry &registry = builderRegistry();
    QWriteLocker locker(&registry.lock);
    registry.builders.insert(
        formClass, FormBuilders { std::move(createForm), std::move(createFormWithTitle) });
}

std::shared_ptr<FormRoot> QuickDetailViewController::buildRoot(
    const QMetaObject *formClass, const QString &title)
{
    const std::optional<FormBuilders> builders = buildersOf(formClass);
    if (!builders)
        return nullptr;
    std::shared_ptr<FormRoot> root;
    // An empty title skips the titled factory. A titled factory that answers null falls back to
    // createForm, which then takes the title. So a class whose createFormWithTitle is the base's
    // gets its plain form under the caller's title.
    if (!title.isEmpty() && builders->createFormWithTitle)
        root = builders->createFormWithTitle(title);
    if (!root && builders->createForm) {
        root = builders->createForm();
        if (root && !title.isEmpty())
            root->setTitle(title);
    }
    return root;
}

QThreadPool *QuickDetailViewController::buildPool()
{
    // A few forms built at once are plenty; their threads go after a while
    // unused, as the shared pool's do. At exit it waits for builds under way.
    static NamedThreadPool pool(QStringLiteral("form builds"), 4);
    return &pool;
}

QuickDetailViewController *QuickDetailViewController::controllerForRoot(
    const std::shared_ptr<FormRoot> &root)
{
    // The class must have an invokable constructor taking a QObject* parent. Anything made that is
    // not a form controller is deleted before the exception, so nothing leaks.
    const QString name = root ? root->controllerName() : QString();
    const QMetaObject *type = ClassRegistry::lookup(name);
    QObject *instance = type ? type->newInstance(Q_ARG(QObject *, nullptr)) : nullptr;
    auto *form = qobject_cast<QuickDetailViewController *>(instance);
    if (!form) {
        delete instance;
        throw Exception(QStringLiteral("FormException"), LocalizedStrings::FormNotShown(name));
    }
    form->initWithRoot(root);
    return form;
}

void QuickDetailViewController::initWithRoot(const std::shared_ptr<FormRoot> &root)
{
    // A null root is replaced by an empty one, so m_root is never null after this call.
    m_root = root ? root : std::make_shared<FormRoot>();
    const Theme *theme = Theme::current();
    FormAppearance &appearance = m_root->appearance();
    appearance.buttonAlignment = Qt::AlignCenter;
    appearance.tableBackgroundColor = theme->BackColor();
    appearance.labelFont = theme->labelFont();
    appearance.entryFont = theme->inputFont();
    appearance.valueFont = theme->inputFont();
    appearance.valueAlignment = Qt::AlignLeft;
    setTitle(m_root->title());
}

void QuickDetailViewController::setTableView(FormTableView *tableView)
{
    // The delegate's style is preferred, with Theme::current() used when there is no delegate. The
    // style is set even when the table is null.
    setCurrentStyle(TrelkAppDelegate::ApplicationDelegate()
            ? TrelkAppDelegate::ApplicationDelegate()->currentStyle()
            : Theme::current());
    m_tableView = tableView;
    if (!tableView)
        return;
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    // No background view of its own: the table shows the theme's background.
    QPalette colours = tableView->viewport()->palette();
    colours.setBrush(QPalette::Window, theme->BackColor());
    tableView->viewport()->setPalette(colours);
    tableView->viewport()->setAutoFillBackground(true);
}

FormTableView *QuickDetailViewController::tableView() const
{
    return m_tableView;
}

QList<QLineEdit *> QuickDetailViewController::textFields() const
{
    // This is empty before the table is handed over or after it is destroyed, since m_tableView is
    // a QPointer.
    return m_tableView ? m_tableView->textFields() : QList<QLineEdit *>();
}

QList<QWidget *> QuickDetailViewController::getTextFields()
{
    QList<QWidget *> fields;
    // The same entries as textFields(), widened to QWidget for the base class's keyboard bar.
    for (QLineEdit *field : textFields())
        fields.append(field);
    return fields;
}

void QuickDetailViewController::setCurrentRow(const QVariant &row)
{
    // Rows are normalised on the way in, the same way loadData does, so bindToObject and
    // saveRecord see one form of record.
    m_currentRow = FormBinding::normalized(row);
}

BaseViewController *QuickDetailViewController::callingScreen() const
{
    return qobject_cast<BaseViewController *>(callingViewController());
}

BaseDataController *QuickDetailViewController::callingDataController() const
{
    BaseViewController *screen = callingScreen();
    return screen ? screen->dataController() : nullptr;
}

QStringList QuickDetailViewController::parentGridHeaders() const
{
    QStringList headers;
    const BaseViewController *screen = callingScreen();
    // Each link in the chain may be missing; any gap yields an empty list.
    const Parent *node = screen ? screen->parentNode() : nullptr;
    const BaseDataController *grid = node ? node->dataController() : nullptr;
    if (!grid || !grid->hasTable())
        return headers;
    for (const ResponseColumn &column : grid->table().Columns())
        headers.append(column.Header());
    return headers;
}

void QuickDetailViewController::initProperties() { }

void QuickDetailViewController::createFields() { }

void QuickDetailViewController::EnableDisable(bool) { }

void QuickDetailViewController::loadView()
{
    // A form made without controllerForRoot still gets an empty root here. The button is recorded
    // while the calling data controller exists, so callingButton() has an answer after it is gone.
    if (!m_root)
        initWithRoot(nullptr);
    m_buttonWhenShown = callingDataController() ? callingDataController()->lastClickedButton() : 0;
    // createFields must run before binding so that its elements receive the row's values. A
    // failure here does not stop the view from being built.
    guarded([&] {
        createFields();
        if (m_currentRow.isValid())
            m_root->bindToObject(m_currentRow);
        EnableDisable(false);
    });
    buildView();
    initProperties();
    setBackGround();
}

void QuickDetailViewController::buildView()
{
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("form"));
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *table = new FormTableView(m_root.get(), container);
    layout->addWidget(table, 1);
    setView(container);
    guarded([&] { setTableView(table); });

    // The keyboard bar is made when the view has loaded; rows made again
    // later bring new entries.
    connect(table, &FormTableView::reloaded, this, [this] { reloadKeyboardControls(); });
    connect(table, &FormTableView::actionTriggered, this,
        [this](const QString &action, QObject *sender) {
            guarded([&] {
                // The action is tried first with the sender and then without it. Only when neither
                // form exists is it logged; the user sees nothing.
                if (!DataControllerPtotocol::performOperation(this, action, sender)
                    && !DataControllerPtotocol::performOperation(this, action))
                    DebugHelper::singleton()->logMessage(
                        QStringLiteral("The form %1 has no action %2")
                            .arg(QString::fromLatin1(metaObject()->className()), action));
            });
        });
}

void QuickDetailViewController::loadData(const QVariant &row)
{
    guarded([&] {
        if (!m_root)
            initWithRoot(nullptr);
        // currentRow changes only after binding succeeds, so a failed bind leaves the previous row
        // in place.
        const QVariant record = FormBinding::normalized(row);
        m_root->bindToObject(record);
        if (m_tableView)
            m_tableView->reloadData();
        m_currentRow = record;
    });
}

void QuickDetailViewController::onSave(QObject *)
{
    guarded([&] {
        if (!m_root)
            return;
        QVariantMap values;
        // The values come from the elements, not from the widgets' record, so a form's Save always
        // sees the latest input.
        m_root->fetchValueIntoObject(values);
        // Both declared: the asynchronous one alone, so the record is saved once.
        if (DataControllerPtotocol::respondsTo(this, "Save(QVariantMap,QObject*)")) {
            DataControllerPtotocol::invoke(this, "Save", values, static_cast<QObject *>(this));
            return;
        }
        // A missing synchronous Save, or one answering false, keeps the form open with the user's
        // input.
        if (DataControllerPtotocol::invoke<bool>(this, "Save", values).value_or(false))
            afterSave();
    });
}

bool QuickDetailViewController::saveRecord(const QVariantMap &values, bool withSender)
{
    // An earlier unfinished asynchronous save is undone first, so its values are not taken as this
    // save's previous values. Only the keys being saved are snapshotted.
    abandonPendingSave();
    QVariant record = m_currentRow;
    const bool isObject = FormBinding::objectOf(record) != nullptr;
    const QVariantMap previous
        = isObject ? FormBinding::valuesForKeys(record, values.keys()) : QVariantMap();
    bool accepted = false;
    // A refusal, or an exception on its way to the user, puts the record back.
    auto restore = qScopeGuard([&] {
        if (accepted)
            return;
        if (isObject)
            FormBinding::restoreValues(record, previous);
        m_pendingSave.reset();
    });
    FormBinding::setValuesForKeys(record, values);
    if (withSender) {
        // The pending save is set before calling, so a data controller that calls afterSave inside
        // saveRow commits it at once.
        m_pendingSave = PendingSave { record, previous };
        accepted = callSaveRow(callingDataController(), record, this).value_or(false);
        return accepted;
    }
    const std::optional<bool> answer = callSaveRow(callingDataController(), record, nullptr);
    // No saveRow at all is logged and counts as a refusal.
    if (!answer)
        DebugHelper::singleton()->logMessage(
            QStringLiteral("No data controller saves the rows of the form %1")
                .arg(QString::fromLatin1(metaObject()->className())));
    accepted = answer.value_or(false);
    // For a value record, m_currentRow keeps the shown value until this point, then takes the
    // edited copy.
    if (accepted)
        m_currentRow = record;
    return accepted;
}

void QuickDetailViewController::commitPendingSave()
{
    if (!m_pendingSave)
        return;
    m_currentRow = m_pendingSave->record;
    m_pendingSave.reset();
}

void QuickDetailViewController::abandonPendingSave()
{
    if (!m_pendingSave)
        return;
    // Only object records need their values put back; a value record's edited copy is simply
    // dropped.
    QVariant record = m_pendingSave->record;
    if (FormBinding::objectOf(record))
        FormBinding::restoreValues(record, m_pendingSave->previous);
    m_pendingSave.reset();
}

void QuickDetailViewController::afterSave()
{
    afterSave(true);
}

void QuickDetailViewController::afterSave(bool refresh)
{
    guarded([&] {
        // Committing first makes currentRow reflect the save before any reload or close.
        commitPendingSave();
        BaseViewController *caller = callingScreen();
        if (caller)
            caller->setRefresh(refresh);
        if (continueAdd()) {
            // A data controller without getnewRow makes the form load an invalid row.
            const std::optional<QVariant> row
                = DataControllerPtotocol::performOperation(callingDataController(), "getnewRow");
            loadData(row.value_or(QVariant()));
            return;
        }
        // Dismissing the popup can delete this form, so the QPointer is checked before anything
        // else touches it.
        const QPointer<QuickDetailViewController> self(this);
        if (m_shownInPopover && DeviceHelper::isIPAD() && caller) {
            caller->dismissPopup();
            if (refresh)
                caller->refreshView();
        }
        // The popover may have released the form already.
        if (!self)
            return;
        // Pushed (a phone, or asked for), or held by a popover that shows
        // its content on the caller's stack.
        NavigationController *navigation = navigationController();
        // Only a form on top of the stack is popped, so a screen pushed over it is never closed
        // here.
        if (navigation && navigation->topViewController() == this)
            navigation->pop(true);
    });
}

bool QuickDetailViewController::continueAdd()
{
    return false;
}

QSizeF QuickDetailViewController::popupContentSize()
{
    // The base size, used by forms that do not override it.
    return { 600, 450 };
}

double QuickDetailViewController::calculateHeight(qint64 rows)
{
    return heightRule(rows, 650, 480);
}

double QuickDetailViewController::calculateActualHeight(qint64 rows)
{
    return heightRule(rows, 900, 675);
}

quint64 QuickDetailViewController::callingButton() const
{
    const BaseDataController *controller = callingDataController();
    // The live controller's answer wins; the snapshot from loadView is used only once that
    // controller is gone.
    return controller ? controller->lastClickedButton() : m_buttonWhenShown;
}

QString QuickDetailViewController::getAddEditPrefix() const
{
    switch (callingButton()) {
    case BUTTON_ADD:
        return LocalizedStrings::Add();
    case BUTTON_EDIT:
        return LocalizedStrings::Edit();
    default:
        return QString();
    }
}

void QuickDetailViewController::SetParentDirty()
{
    if (BaseViewController *caller = callingScreen())
        caller->setRefresh(true);
}

bool QuickDetailViewController::prefersStatusBarHidden() const
{
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    // Without a delegate, a Preferences made here is read instead.
    if (Preferences *preferences = delegate ? delegate->currentPreferences() : nullptr)
        return !preferences->statusbar();
    return !Preferences().statusbar();
}

void QuickDetailViewController::viewWillDisappear(bool animated)
{
    // The base handler runs before the form decides whether it is leaving.
    BaseViewController::viewWillDisappear(animated);
    guarded([&] {
        // Another screen pushed over the form: the form is still open.
        if (NavigationController *navigation = navigationController()) {
            const QList<ViewController *> stack = navigation->viewControllers();
            // For example, with the stack [list, form, picker] the form is second from the top and
            // stays open, keeping its pending save.
            if (stack.size() >= 2 && stack.at(stack.size() - 2) == this)
                return;
        }
        // An unfinished asynchronous save is undone before the store is rolled back for an add or
        // an edit.
        abandonPendingSave();
        const quint64 button = callingButton();
        if (button == BUTTON_ADD || button == BUTTON_EDIT)
            ManagedObjectContext::rollback();
    });
}
