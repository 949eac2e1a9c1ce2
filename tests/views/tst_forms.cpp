/*
 * Tests the form screens built on QuickDetailViewController: how server, filter, sort, rename,
 * ordering and row-detail forms are defined, bound to records, saved through a data controller and
 * placed on a phone or a tablet. Most tests push a FormHostScreen onto a fresh MainWindow. Its
 * FormTestDataController checks what a form's Save hands it, records it, and can throw, hold back
 * completion or supply ordering data. The small form classes differ only in how they save (at
 * once, later, both, staying open) or in how their definition is built (held by a semaphore,
 * naming an unregistered controller). init renews the app root and delegate before each test, and
 * cleanup closes alerts, deletes the window and flushes deferred deletes in that order, so each
 * test starts with an empty store and no open screens.
 */
#include "support/Waits.h"

#include <atomic>

#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "bridge/Bridge.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/ResponseRow.h"
#include "bridge/Server.h"
#include "core/MPSegmentedButton.h"
#include "core/Theme.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/forms/DirectoryDetailViewController.h"
#include "views/forms/FilterDetailViewController.h"
#include "views/forms/FormBinding.h"
#include "views/forms/FormCell.h"
#include "views/forms/FormSortingList.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"
#include "views/forms/OrderingDetailViewController.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/forms/ResponseRowDetailViewController.h"
#include "views/forms/SortDetailViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/widgets/ZuvKeyboardControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <memory>

// A file item as the file browsers keep one: a name that a rename changes.
class TestFileItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    // name is the key the rename form's entry shows and writes through the Q_PROPERTY: the test
    // sees "Old" shown and expects "Reports" stored only after a completed save.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_name;
};

// The data controller of the screen that opens the forms: validates and
// stores what the forms hand it as the real lists do, and records it.
class FormTestDataController : public BaseDataController
{
    Q_OBJECT
public:
    // Q_INVOKABLE so the screen can create the controller from the QMetaObject that FormHostScreen
    // hands to ScreenData.
    Q_INVOKABLE explicit FormTestDataController(QObject *parent = nullptr)
        : BaseDataController(parent)
    {
    }

    // The one-argument save path. saves is counted before anything else, so refused and throwing
    // calls count too. A non-empty failure throws at once, before any check, and the test sees its
    // text under "Error".
    Q_INVOKABLE bool saveRow(const QVariant &record)
    {
        ++saves;
        if (!failure.isEmpty())
            throw Exception(QStringLiteral("KVXException"), failure);
        // Server records collect both problems before showing them, so a name of " " with an empty
        // port gives one alert with both messages.
        if (auto *server = qobject_cast<Server *>(FormBinding::objectOf(record))) {
            QStringList problems;
            if (server->name().trimmed().isEmpty())
                problems.append(LocalizedStrings::NameInvalid());
            // An empty or non-numeric port converts to 0 and fails like "0" does; "70000" and "-1"
            // fail the range 1 to 65535.
            const int port = server->port().toInt();
            if (port < 1 || port > 65535)
                problems.append(LocalizedStrings::PortInvalid());
            if (!problems.isEmpty()) {
                MessageHelper::ShowMultipleMessage(problems, false);
                return false;
            }
            // A valid server record goes to its own Save, and that result decides whether the form
            // closes.
            return server->Save();
        }
        // A filter needs all four parts non-empty and none equal to the localized None item; a
        // sort needs only its header. Any other record, a map for instance, passes.
        const QString none = LocalizedStrings::None();
        bool valid = true;
        if (record.metaType() == QMetaType::fromType<Filter>()) {
            const Filter filter = record.value<Filter>();
            for (const QString &text :
                { filter.AndOr(), filter.Header(), filter.Operator(), filter.Value() })
                valid = valid && !text.isEmpty() && text != none;
        } else if (record.metaType() == QMetaType::fromType<Sort>()) {
            const Sort sort = record.value<Sort>();
            valid = !sort.Header().isEmpty() && sort.Header() != none;
        }
        if (!valid) {
            MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
            return false;
        }
        // accepted only ever holds records that passed the checks.
        accepted.append(record);
        return true;
    }

    // The save path that also receives the sending form. A record with no "name" key reads as an
    // empty QVariant, hence an empty string, and is refused like an empty name.
    Q_INVOKABLE bool saveRow(const QVariant &record, QObject *sender)
    {
        ++asyncSaves;
        if (FormBinding::valueForKey(record, QStringLiteral("name"))
                .value_or(QVariant())
                .toString()
                .isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::InvalidName(), false);
            return false;
        }
        accepted.append(record);
        // The sender is kept in a QPointer, so it reads null once the form is deleted.
        pendingForm = qobject_cast<QuickDetailViewController *>(sender);
        // Without deferCompletion the form is told the save is done within this same call; with
        // it, the test calls afterSave itself to play the controller reporting back.
        if (!deferCompletion && pendingForm)
            pendingForm->afterSave();
        return true;
    }

    // orderingData is whatever the test put there: a list of key-title pairs, a map, or nothing.
    Q_INVOKABLE QVariant getOrderingData() { return orderingData; }
    // The row a ContinueForm shows after each save; the test expects its "fresh" name in the
    // entry.
    Q_INVOKABLE QVariant getnewRow() { return QVariantMap { { "name", "fresh" } }; }
    // Receives the keys in the order the ordering form shows them.
    Q_INVOKABLE bool onOrderingComplete(const QStringList &keys)
    {
        orderedKeys = keys;
        return true;
    }

    // saves and asyncSaves count calls to the two save paths separately, so a test can prove which
    // one ran and that it ran once.
    int saves = 0;
    int asyncSaves = 0;
    QString failure;
    bool deferCompletion = false;
    QVariantList accepted;
    QPointer<QuickDetailViewController> pendingForm;
    QVariant orderingData;
    QStringList orderedKeys;
};

// The screen a form is opened from; counts what a closing form asks of it.
class FormHostScreen : public BaseViewController
{
    Q_OBJECT
public:
    // The screen carries its data controller as a meta-object. The screen record's title also
    // becomes the screen's title.
    explicit FormHostScreen(const QMetaObject *dataController)
    {
        auto *record = new ScreenData;
        record->setId(QStringLiteral("SCREEN_FORMTEST"));
        record->setTitle(QStringLiteral("Servers"));
        record->setDataController(dataController);
        setScreen(record);
        setTitle(record->title());
    }

    FormTestDataController *controller() const
    {
        // qobject_cast returns null when the screen was made with another controller type, as in
        // orderingFormWithoutData.
        return qobject_cast<FormTestDataController *>(dataController());
    }
    // Counts each dismissal, then closes the popup as the base does.
    void dismissPopup() override
    {
        ++dismissals;
        BaseViewController::dismissPopup();
    }
    // Counts each refresh, then refreshes as the base does.
    void refreshView() override
    {
        ++refreshes;
        BaseViewController::refreshView();
    }

    int dismissals = 0;
    int refreshes = 0;
};

namespace {

// A grouped form titled "Item" with one entry keyed "name" in the first section and a Save button
// with action "onSave:" in the second. The controller name must match a registered form:
// StrayForm's "NoSuchForm" makes showing fail with an Error alert.
std::shared_ptr<FormRoot> nameForm(const QString &controller)
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("Item"));
    root->setControllerName(controller);
    root->addSection()->addElement(
        FormElement::entry(QStringLiteral("Name"), QStringLiteral("name")));
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    return root;
}

// A function-local static, made once on first use (thread-safely by the language), starting with
// no permits. Each SlowForm build waits on it until a test releases permits.
QSemaphore &slowFormGate()
{
    static QSemaphore gate;
    return gate;
}

} // namespace

// The connection form of a server kind, as a module builds it.
class ServerTestForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ServerTestForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm()
    {
        // The default title "Server" passes through to the shared server definition.
        return createFormWithTitle(QStringLiteral("Server"));
    }
    static std::shared_ptr<FormRoot> createFormWithTitle(const QString &title)
    {
        return createServerFormWithTitle(title, QStringLiteral("ServerTestForm"));
    }
    // The form's save result is saveRecord's: false keeps the form open.
    Q_INVOKABLE bool Save(const QVariantMap &values) { return saveRecord(values); }
    // Each move is recorded before the base acts on it, so the keyboard test can see what the bar
    // reported and prove that a refused move reports nothing.
    void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field) override
    {
        moves.append({ direction, field });
        QuickDetailViewController::keyboardControlsPreviousNextPressed(controls, direction, field);
    }

    // What the keyboard bar told the form: direction and the field moved to.
    QList<QPair<int, QWidget *>> moves;
};

// Saved at once.
class SyncForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SyncForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    // Every form below uses the same one-entry definition and differs only in the controller name
    // it records and in how it saves.
    static std::shared_ptr<FormRoot> createForm() { return nameForm(QStringLiteral("SyncForm")); }
    // The one-argument Save, answered at once by the data controller's one-argument saveRow.
    Q_INVOKABLE bool Save(const QVariantMap &values) { return saveRecord(values); }
};

// Stays open after a save, on a fresh row.
class ContinueForm : public SyncForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ContinueForm(QObject *parent = nullptr)
        : SyncForm(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm()
    {
        return nameForm(QStringLiteral("ContinueForm"));
    }
    // With continueAdd true, a successful save keeps the form open and loads the data controller's
    // new row in place of the saved one.
    bool continueAdd() override { return true; }
};

// Saved by the data controller, which reports back later.
class AsyncForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AsyncForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm() { return nameForm(QStringLiteral("AsyncForm")); }
    // Passing true takes the deferred path: the data controller's two-argument saveRow runs, and
    // the form waits for afterSave before closing.
    Q_INVOKABLE void Save(const QVariantMap &values, QObject *) { saveRecord(values, true); }
};

// Declares both save operations.
class BothSavesForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BothSavesForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm()
    {
        return nameForm(QStringLiteral("BothSavesForm"));
    }
    // With both overloads declared, saveRunsOnce expects only the deferred one to run: saves stays
    // 0 and asyncSaves becomes 1.
    Q_INVOKABLE bool Save(const QVariantMap &values) { return saveRecord(values); }
    Q_INVOKABLE void Save(const QVariantMap &values, QObject *) { saveRecord(values, true); }
};

// Its definition takes until the test opens the gate.
class SlowForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SlowForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm()
    {
        // Blocks the building thread until the test releases a permit or 10 seconds pass. The
        // result is ignored, so after the wait the form is built anyway.
        slowFormGate().tryAcquire(1, 10000);
        return nameForm(QStringLiteral("SlowForm"));
    }
};

// Names a controller nobody registered.
class StrayForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit StrayForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    static std::shared_ptr<FormRoot> createForm()
    {
        // No form is registered under this name.
        return nameForm(QStringLiteral("NoSuchForm"));
    }
};

// The helpers above the private slots are plain members, so QtTest does not run them as tests.
class TestForms : public QObject
{
    Q_OBJECT

    MainWindow *makeWindow(bool tablet)
    {
        // The idiom is set before the window is made, which takes 1024 x 768 for a tablet and 375
        // x 667 for a phone.
        DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
        auto *window = new MainWindow(tablet ? QSize(1024, 768) : QSize(375, 667));
        // m_window owns the window; reset deletes any window a previous step left.
        m_window.reset(window);
        window->show();
        QApplication::setActiveWindow(window);
        // Only a warning, so a window manager that never activates the window does not stop the
        // test.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window not active");
        return window;
    }

    // The host is pushed without animation, so it is on top as soon as this returns.
    FormHostScreen *pushHost(
        bool tablet, const QMetaObject *dataController = &FormTestDataController::staticMetaObject)
    {
        MainWindow *window = makeWindow(tablet);
        auto *host = new FormHostScreen(dataController);
        window->navigationController()->push(host, false);
        return host;
    }

    // push asks for the form to be pushed even on a tablet, where it would otherwise open in a
    // popover (see showDetailPlacesTheForm).
    template <class T>
    T *showForm(FormHostScreen *host, const QVariant &row, const QString &title = QString(),
        bool push = false)
    {
        return showDetailForm<T>(host, row, title, push);
    }

    static QLineEdit *field(QuickDetailViewController *form, const QString &key)
    {
        return formField(form, key);
    }

    static QComboBox *list(QuickDetailViewController *form, const QString &key)
    {
        return formList(form, key);
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        // Select-all and Delete first, so the typed text replaces the old value rather than adding
        // to it; an empty text leaves the entry empty.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    static void choose(QComboBox *list, const QString &item)
    {
        // A failed QVERIFY2 here returns only from this helper. The test goes on running but is
        // already marked failed.
        QVERIFY2(list->findText(item) >= 0, qPrintable(item));
        list->setCurrentIndex(list->findText(item));
    }

    static void clickSave(QuickDetailViewController *form)
    {
        QPushButton *save = nullptr;
        // Finds the button by its accessible name, the localized Save; if several match, the last
        // one found is clicked.
        for (QPushButton *button : form->view()->findChildren<QPushButton *>()) {
            if (button->accessibleName() == LocalizedStrings::Save())
                save = button;
        }
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
    }

    // Messages of the visible alerts with the given title, in the alert centre's order. An empty
    // list means no such alert is showing.
    static QStringList alertMessages(const QString &title)
    {
        QStringList messages;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->title == title)
                messages.append(alert->message);
        }
        return messages;
    }

    // Type 1 is the kind the tests read back with Server::GetServer(1). nullptr is returned when
    // the store refuses the save.
    static Server *storedServer(const QString &name, int port)
    {
        Server *server = Server::Add();
        server->setType(1);
        server->setName(name);
        server->setServer(QStringLiteral("db.example.org"));
        server->setPort(port);
        server->setUser(QStringLiteral("sa"));
        return server->Save() ? server : nullptr;
    }

    static bool storeHasChanges() { return ManagedObjectContext::current()->hasChanges(); }

    // A grid below the filter or sort list, showing a table of three columns.
    void giveGrid(FormHostScreen *host)
    {
        m_grid = std::make_unique<BaseDataController>();
        showTable(m_grid.get(),
            tableOf({ { QStringLiteral("Name"), QStringLiteral("Name") },
                        { QStringLiteral("Size"), QStringLiteral("Size MB") },
                        { QStringLiteral("Owner"), QStringLiteral("Owner") } },
                { QJsonArray { QStringLiteral("t1"), 5, QStringLiteral("dbo") } }));
        auto node = std::make_unique<Parent>();
        node->setDataController(m_grid.get());
        // m_grid keeps ownership of the controller; the Parent node, which only points at it, goes
        // to the host.
        host->setParentNode(std::move(node));
    }

    void grab(QWidget *window, const QString &name)
    {
        // Pictures are taken only when a picture folder is set; otherwise nothing is saved.
        if (pictureFolder().isEmpty())
            return;
        // Lets pending paints run so the picture shows the current state.
        QCoreApplication::processEvents();
        QVERIFY(savePicture(window, name));
    }

private slots:
    // Runs once before all tests. The forms are registered so that ShowDetail and ClassRegistry
    // lookups can make them by class; StrayForm is registered even though its definition names a
    // controller that is not.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_forms")));
        Timing::setScale(0);
        registerViewClasses();
        QuickDetailViewController::registerForm<ServerTestForm>();
        QuickDetailViewController::registerForm<SyncForm>();
        QuickDetailViewController::registerForm<AsyncForm>();
        QuickDetailViewController::registerForm<BothSavesForm>();
        QuickDetailViewController::registerForm<ContinueForm>();
        QuickDetailViewController::registerForm<SlowForm>();
        QuickDetailViewController::registerForm<StrayForm>();
    }

    // Each test gets a renewed app root and a newly launched delegate, so the store holds nothing
    // from an earlier test.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    // The order matters: alerts go first, then the window and its screens. Objects queued with
    // deleteLater are flushed next, so they are destroyed before the grid controller and the
    // delegate are released.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_grid.reset();
        m_delegate.reset();
    }

    // The server definition: section 0 holds name, server and port (a number entry); section 1,
    // "Login Info", holds user and a secure password; section 2 holds the Save button, whose key
    // is empty.
    void serverFormElements_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secure");
        const int entry = int(FormElement::Kind::Entry);
        QTest::newRow("name") << 0 << 0 << entry << "Name"
                              << "name" << false;
        QTest::newRow("server") << 0 << 1 << entry << "Server"
                                << "server" << false;
        QTest::newRow("port") << 0 << 2 << int(FormElement::Kind::Number) << "Port"
                              << "port" << false;
        QTest::newRow("user") << 1 << 0 << entry << "User"
                              << "user" << false;
        QTest::newRow("password") << 1 << 1 << entry << "Password"
                                  << "password" << true;
        QTest::newRow("save") << 2 << 0 << int(FormElement::Kind::Button) << "Save"
                              << "" << false;
    }

    void serverFormElements()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(bool, secure);
        // The definition is built from a title and a controller name alone, with no form or window
        // shown.
        const std::shared_ptr<FormRoot> root
            = QuickDetailViewController::createServerFormWithTitle(
                QStringLiteral("MySQL"), QStringLiteral("MySqlDetailViewController"));
        QVERIFY(root->grouped());
        QCOMPARE(root->title(), QStringLiteral("MySQL"));
        QCOMPARE(root->controllerName(), QStringLiteral("MySqlDetailViewController"));
        QCOMPARE(root->count(), 3);
        QCOMPARE(root->sectionAt(0)->title(), QString());
        QCOMPARE(root->sectionAt(1)->title(), QStringLiteral("Login Info"));
        const FormElement *element = root->sectionAt(section)->elementAt(row);
        QVERIFY(element);
        QCOMPARE(int(element->kind()), kind);
        QCOMPARE(element->title(), title);
        QCOMPARE(element->key(), key);
        QCOMPARE(element->isSecure(), secure);
        // Text entries have autocorrection off and start empty; the one other element in these
        // rows is the Save button, whose action is "onSave:".
        if (element->isTextEntry()) {
            QVERIFY(!element->autocorrection());
            QVERIFY(element->text().isEmpty());
        } else {
            QCOMPARE(element->action(), QStringLiteral("onSave:"));
        }
    }

    // The same four elements are bound to three record shapes: an object with properties, a Sort
    // value and a plain map. Keys a record lacks come back as the element defaults: "" for the
    // entry, an invalid QVariant for the number, false for the switch, and the preselected "Name"
    // for the radio.
    void bindingReadsAndWritesRecords_data()
    {
        QTest::addColumn<QVariant>("record");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QString>("writable");
        // The bridge is owned by the test object, so it lives across all rows of this data table.
        auto *bridge = new Bridge(this);
        bridge->setServer(QStringLiteral("bridge.local"));
        bridge->setPort(12345);
        bridge->setSsl(true);
        QTest::newRow("stored bridge")
            << QVariant::fromValue(bridge)
            << QVariantMap { { "server", "bridge.local" }, { "port", 12345 }, { "ssl", true },
                   { "Header", "Name" } }
            << "server";
        // This sort's header is "Size MB", so the radio reads that item instead of its preselected
        // one.
        Sort sort(QStringLiteral("NAME"), false, QStringLiteral("Size MB"));
        QTest::newRow("sort value") << QVariant::fromValue(sort)
                                    << QVariantMap { { "server", "" }, { "port", QVariant() },
                                           { "ssl", false }, { "Header", "Size MB" } }
                                    << "Header";
        // The port is a string here and comes back as the integer 8080 through the number element.
        QTest::newRow("dictionary")
            << QVariant(QVariantMap { { "server", "h2" }, { "port", "8080" } })
            << QVariantMap { { "server", "h2" }, { "port", 8080 }, { "ssl", false },
                   { "Header", "Name" } }
            << "server";
    }

    void bindingReadsAndWritesRecords()
    {
        QFETCH(QVariant, record);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, writable);
        FormRoot root;
        FormSection *section = root.addSection();
        section->addElement(
            FormElement::entry(QStringLiteral("Server"), QStringLiteral("server")));
        section->addElement(FormElement::number(QStringLiteral("Port"), QStringLiteral("port")));
        section->addElement(
            FormElement::boolean(QStringLiteral("SSL"), QStringLiteral("ssl"), false));
        section->addElement(FormElement::radio(QStringLiteral("Column"),
            { QStringLiteral("None"), QStringLiteral("Name"), QStringLiteral("Size MB") },
            QStringLiteral("Header")));
        // Index 1 of None, Name, Size MB preselects "Name", the value kept when the record has no
        // Header key.
        root.elementWithKey(QStringLiteral("Header"))->setSelected(1);
        root.bindToObject(record);
        QVariantMap values;
        // The values are collected into a map under each element's key, four keys whatever the
        // record holds.
        root.fetchValueIntoObject(values);
        QCOMPARE(values, expected);

        // Writing back goes through the record's own types.
        QVariant edited = record;
        FormBinding::setValuesForKeys(edited, { { writable, "changed" } });
        QCOMPARE(FormBinding::valueForKey(edited, writable).value_or(QVariant()).toString(),
            QStringLiteral("changed"));
        // An unknown key gives an empty optional, not an empty value.
        QVERIFY(!FormBinding::valueForKey(edited, QStringLiteral("nosuchkey")));
    }

    void formShowsRecordAndSavesTypedValues_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void formShowsRecordAndSavesTypedValues()
    {
        QFETCH(bool, tablet);
        FormHostScreen *host = pushHost(tablet);
        Server *server = storedServer(QStringLiteral("Alpha"), 1433);
        QVERIFY(server);
        // The last clicked button is Edit, so the form treats the record as an existing server.
        host->controller()->setLastClickedButton(BUTTON_EDIT);
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server), QStringLiteral("Edit"));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Edit"));
        QCOMPARE(field(form, "name")->text(), QStringLiteral("Alpha"));
        QCOMPARE(field(form, "server")->text(), QStringLiteral("db.example.org"));
        QCOMPARE(field(form, "port")->text(), QStringLiteral("1433"));
        QCOMPARE(field(form, "user")->text(), QStringLiteral("sa"));
        QCOMPARE(field(form, "password")->echoMode(), QLineEdit::Password);

        // Showing the popover first closes whatever popup was open.
        const int dismissalsBeforeSave = host->dismissals;
        // Replaces the whole text, so the saved name is exactly Beta and the port 5432.
        typeInto(field(form, "name"), QStringLiteral("Beta"));
        typeInto(field(form, "port"), QStringLiteral("5432"));
        clickSave(form);

        // One call to the one-argument save path, with no alert shown.
        QCOMPARE(host->controller()->saves, 1);
        QVERIFY(alertMessages(QStringLiteral("Information")).isEmpty());
        // The QPointer clears once the form is deleted, which happens only after a successful
        // save.
        QTRY_VERIFY(!form);
        const QList<Server *> stored = Server::GetServer(1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->name(), QStringLiteral("Beta"));
        QCOMPARE(stored.first()->port().toInt(), 5432);
        // The save marked the host dirty; addEditPrefixAndParentDirty shows the flag is false
        // until then.
        QVERIFY(host->refresh());
        // A tablet closes the popover and reloads the grid at once; a phone
        // reloads when the grid shows again.
        QCOMPARE(host->dismissals - dismissalsBeforeSave, tablet ? 1 : 0);
        QCOMPARE(host->refreshes, tablet ? 1 : 0);
    }

    void refusedInputKeepsTheForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // "both" is worked through saveRow: " " trims to empty and "" converts to port 0, so one
        // alert carries the two messages joined by "\r\n".
        QTest::newRow("empty name") << ""
                                    << "1433" << LocalizedStrings::NameInvalid();
        QTest::newRow("port zero") << "Db"
                                   << "0" << LocalizedStrings::PortInvalid();
        QTest::newRow("port too high") << "Db"
                                       << "70000" << LocalizedStrings::PortInvalid();
        QTest::newRow("negative port") << "Db"
                                       << "-1" << LocalizedStrings::PortInvalid();
        QTest::newRow("both") << " "
                              << ""
                              << LocalizedStrings::NameInvalid() + "\r\n"
                + LocalizedStrings::PortInvalid();
    }

    void refusedInputKeepsTheForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, port);
        QFETCH(QString, message);
        FormHostScreen *host = pushHost(false);
        Server *server = storedServer(QStringLiteral("Alpha"), 1433);
        host->controller()->setLastClickedButton(BUTTON_EDIT);
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        typeInto(field(form, "name"), name);
        typeInto(field(form, "port"), port);
        clickSave(form);

        // Exactly one Information alert, holding exactly the expected message.
        QCOMPARE(alertMessages(QStringLiteral("Information")), QStringList { message });
        // The form stays on top and keeps what was typed, so the user can correct it.
        QCOMPARE(host->navigationController()->topViewController(), form.data());
        QCOMPARE(field(form, "name")->text(), name);
        QCOMPARE(field(form, "port")->text(), port);
        // Nothing saved, and the record in memory is as it was.
        QCOMPARE(server->name(), QStringLiteral("Alpha"));
        QCOMPARE(server->port().toInt(), 1433);
        QVERIFY(!storeHasChanges());
    }

    // With failure set, saveRow throws before it checks anything. The exception's text is shown
    // under "Error", and neither the form nor the stored record changes.
    void exceptionInSaveIsShown()
    {
        FormHostScreen *host = pushHost(false);
        Server *server = storedServer(QStringLiteral("Alpha"), 1433);
        host->controller()->setLastClickedButton(BUTTON_EDIT);
        host->controller()->failure = QStringLiteral("The store is full.");
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        typeInto(field(form, "name"), QStringLiteral("Beta"));
        clickSave(form);

        QCOMPARE(alertMessages(QStringLiteral("Error")), QStringList { "The store is full." });
        QCOMPARE(host->navigationController()->topViewController(), form.data());
        QCOMPARE(field(form, "name")->text(), QStringLiteral("Beta"));
        QCOMPARE(server->name(), QStringLiteral("Alpha"));
    }

    void leavingUnsavedRollsBack_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("add") << int(BUTTON_ADD);
        QTest::newRow("edit") << int(BUTTON_EDIT);
    }

    // An Add starts from a server inserted but not saved; an Edit starts from one already stored.
    // Typing and then going back must leave the store as it was in both cases: no server for Add,
    // and Alpha still named Alpha for Edit.
    void leavingUnsavedRollsBack()
    {
        QFETCH(int, button);
        FormHostScreen *host = pushHost(false);
        Server *server = nullptr;
        if (button == BUTTON_ADD) {
            server = Server::Add();
            server->setType(1);
        } else {
            server = storedServer(QStringLiteral("Alpha"), 1433);
        }
        host->controller()->setLastClickedButton(quint64(button));
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        typeInto(field(form, "name"), QStringLiteral("Typed"));
        // Back leaves the form unsaved; the unsaved insert or edit is then rolled back.
        QTest::mouseClick(host->navigationController()->backButton(), Qt::LeftButton);

        QCOMPARE(host->navigationController()->topViewController(), host);
        QVERIFY(!storeHasChanges());
        const QList<Server *> stored = Server::GetServer(1);
        QCOMPARE(stored.size(), button == BUTTON_ADD ? 0 : 1);
        if (button == BUTTON_EDIT)
            QCOMPARE(stored.first()->name(), QStringLiteral("Alpha"));
    }

    // Pushing another screen over the form is not leaving it. The unsaved server stays among the
    // store's inserted objects, and the form keeps its typed name when shown again.
    void screenPushedOverFormRollsNothingBack()
    {
        FormHostScreen *host = pushHost(false);
        Server *server = Server::Add();
        server->setType(1);
        host->controller()->setLastClickedButton(BUTTON_ADD);
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        typeInto(field(form, "name"), QStringLiteral("Gamma"));
        NavigationController *navigation = host->navigationController();
        // Animated push and pop, unlike the other tests, so the form is covered and shown again
        // through the full transitions.
        navigation->push(new ViewController, true);
        QVERIFY(ManagedObjectContext::current()->insertedObjects().contains(server));

        navigation->pop(true);
        QCOMPARE(navigation->topViewController(), form.data());
        QCOMPARE(field(form, "name")->text(), QStringLiteral("Gamma"));
        typeInto(field(form, "port"), QStringLiteral("3306"));
        clickSave(form);
        QTRY_VERIFY(!form);
        // The one server stored is the one added before the push.
        QCOMPARE(Server::GetServer(1).size(), 1);
    }

    void listReloadWhileFormIsOpenLosesNothing()
    {
        FormHostScreen *host = pushHost(false);
        Server *server = Server::Add();
        server->setType(1);
        host->controller()->setLastClickedButton(BUTTON_ADD);
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        typeInto(field(form, "name"), QStringLiteral("Delta"));
        // Reading the list drops every unsaved change of the store.
        QCOMPARE(Server::GetServer(1).size(), 0);
        // The form still holds the typed name after the store dropped the insert, and the save
        // stores both values: Delta and 1521.
        typeInto(field(form, "port"), QStringLiteral("1521"));
        clickSave(form);

        QTRY_VERIFY(!form);
        const QList<Server *> stored = Server::GetServer(1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->name(), QStringLiteral("Delta"));
        QCOMPARE(stored.first()->port().toInt(), 1521);
    }

    // Each form must reach exactly one save path: SyncForm the one-argument path only, AsyncForm
    // the deferred path with completion held back, and BothSavesForm the deferred path only,
    // though it declares both.
    void saveRunsOnce_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("asyncSaves");
        QTest::newRow("decided at once") << "SyncForm" << false << 1 << 0;
        QTest::newRow("completes later") << "AsyncForm" << true << 0 << 1;
        QTest::newRow("both declared") << "BothSavesForm" << false << 0 << 1;
    }

    void saveRunsOnce()
    {
        QFETCH(QString, form);
        QFETCH(bool, defer);
        QFETCH(int, saves);
        QFETCH(int, asyncSaves);
        FormHostScreen *host = pushHost(false);
        host->controller()->deferCompletion = defer;
        const QVariant row = QVariantMap { { "name", "first" } };
        // Shown through the class lookup by name. The form's definition may be built later, so the
        // next lines wait for it.
        host->ShowDetail(row, ClassRegistry::lookup(form), QString(), false);
        QTRY_VERIFY(host->dataController()->lastDetailViewController());
        QPointer<QuickDetailViewController> shown = qobject_cast<QuickDetailViewController *>(
            host->dataController()->lastDetailViewController());
        QTRY_COMPARE(host->navigationController()->topViewController(), shown.data());
        typeInto(field(shown, "name"), QStringLiteral("second"));
        clickSave(shown);

        QCOMPARE(host->controller()->saves, saves);
        QCOMPARE(host->controller()->asyncSaves, asyncSaves);
        if (defer) {
            // Open until the data controller reports the save done.
            QCOMPARE(host->navigationController()->topViewController(), shown.data());
            // While completion is held back, the row the form holds still reads first, though
            // second was handed to the data controller.
            QCOMPARE(shown->currentRow().toMap().value("name"), QVariant("first"));
            // Plays the data controller reporting back; only then does the form close.
            host->controller()->pendingForm->afterSave();
        }
        QTRY_VERIFY(!shown);
    }

    void continueAddShowsAFreshRow()
    {
        FormHostScreen *host = pushHost(false);
        host->controller()->setLastClickedButton(BUTTON_ADD);
        // A row with an empty name, Add as the last button, and a form that stays open after
        // saving.
        QPointer<ContinueForm> form = showForm<ContinueForm>(host, QVariantMap { { "name", "" } });
        QVERIFY(form);
        typeInto(field(form, "name"), QStringLiteral("first"));
        clickSave(form);
        QCOMPARE(host->controller()->accepted.size(), 1);
        // The record handed over carries the typed name.
        QCOMPARE(host->controller()->accepted.first().toMap().value("name"), QVariant("first"));
        QCOMPARE(host->navigationController()->topViewController(), form.data());
        // The saved row is replaced by the data controller's new row, whose name is fresh.
        QCOMPARE(field(form, "name")->text(), QStringLiteral("fresh"));
        QVERIFY(host->refresh());
    }

    // Two images for three items: None takes "add", MySQL takes "bridge", and Oracle, past the end
    // of the list, takes "unknown", which still gives a picture.
    void imagesFollowTheChoice_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("image");
        QTest::newRow("first item") << "None"
                                    << "add";
        QTest::newRow("second item") << "MySQL"
                                     << "bridge";
        QTest::newRow("past the image list") << "Oracle"
                                             << "unknown";
    }

    void imagesFollowTheChoice()
    {
        QFETCH(QString, item);
        QFETCH(QString, image);
        FormAppearance appearance;
        auto kind = FormElement::radio(QStringLiteral("Kind"),
            { QStringLiteral("None"), QStringLiteral("MySQL"), QStringLiteral("Oracle") },
            QStringLiteral("kind"));
        kind->setItemImages({ QStringLiteral("add"), QStringLiteral("bridge") });
        // Starting with nothing selected makes even choosing the first item, None, a change the
        // cell reacts to.
        kind->setSelected(-1);
        FormCell cell(kind.get(), appearance, 60);
        choose(cell.comboBox(), item);
        QCOMPARE(kind->value().toString(), item);
        QVERIFY(cell.imageLabel());
        QCOMPARE(cell.imageLabel()->property("imageName").toString(), image);
        QVERIFY(!cell.imageLabel()->pixmap().isNull());

        // A label's second argument is the value shown beside the title, and its image is set by
        // name.
        auto label = FormElement::label(QStringLiteral("Bridge"), QStringLiteral("office"));
        label->setImageName(QStringLiteral("bridge"));
        FormCell labelCell(label.get(), appearance, 60);
        QVERIFY(!labelCell.imageLabel()->pixmap().isNull());
        QCOMPARE(labelCell.valueLabel()->text(), QStringLiteral("office"));
    }

    // The rows fit 0 giving 150 and 4 giving 350, 150 plus 50 a row. Twelve rows would give 750,
    // which calculateHeight holds to 650 on a portrait screen and 480 on a landscape one.
    // calculateActualHeight keeps 750 in portrait but gives 675 in landscape.
    void heights_data()
    {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("actualHeight");
        QTest::newRow("4 rows") << qint64(4) << true << 350.0 << 350.0;
        QTest::newRow("12 rows portrait") << qint64(12) << true << 650.0 << 750.0;
        QTest::newRow("12 rows landscape") << qint64(12) << false << 480.0 << 675.0;
        QTest::newRow("none") << qint64(0) << false << 150.0 << 150.0;
    }

    void heights()
    {
        QFETCH(qint64, rows);
        QFETCH(bool, portrait);
        QFETCH(double, height);
        QFETCH(double, actualHeight);
        // Both calculations read the profile's default screen size, so each row sets it first.
        DeviceProfile::current().setDefaultScreenSize(
            portrait ? QSize(768, 1024) : QSize(1024, 768));
        QCOMPARE(QuickDetailViewController::calculateHeight(rows), height);
        QCOMPARE(QuickDetailViewController::calculateActualHeight(rows), actualHeight);
    }

    // A filter is refused when any part is missing: choosing the None item counts as no operator,
    // and an empty value fails too.
    void filterFormEditsACopy_data()
    {
        QTest::addColumn<QString>("andOr");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("complete") << "And"
                                  << "Size MB"
                                  << "Contains"
                                  << "abc" << true;
        QTest::newRow("no operator") << "Or"
                                     << "Name"
                                     << "None"
                                     << "abc" << false;
        QTest::newRow("no value") << "And"
                                  << "Owner"
                                  << "Equal To"
                                  << "" << false;
    }

    void filterFormEditsACopy()
    {
        QFETCH(QString, andOr);
        QFETCH(QString, column);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        FormHostScreen *host = pushHost(false);
        giveGrid(host);
        host->controller()->setLastClickedButton(BUTTON_ADD);
        // All four parts empty, so no list starts with a selection and the value entry is blank.
        Filter fresh;
        fresh.setAndOr(QString(""));
        fresh.setHeader(QString(""));
        fresh.setOperator(QString(""));
        fresh.setValue(QString(""));
        QPointer<FilterDetailViewController> form
            = showForm<FilterDetailViewController>(host, QVariant::fromValue(fresh));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Filter"));
        QCOMPARE(list(form, "AndOr")->currentIndex(), -1);
        QCOMPARE(list(form, "Header")->currentIndex(), -1);
        QCOMPARE(list(form, "Operator")->currentIndex(), -1);
        QCOMPARE(field(form, "Value")->text(), QString());
        QStringList columns;
        for (int i = 0; i < list(form, "Header")->count(); ++i)
            columns.append(list(form, "Header")->itemText(i));
        // The Header list is None followed by the grid's column titles, in column order.
        QCOMPARE(columns, (QStringList { "None", "Name", "Size MB", "Owner" }));
        QCOMPARE(list(form, "Operator")->count(), 9);

        choose(list(form, "AndOr"), andOr);
        choose(list(form, "Header"), column);
        choose(list(form, "Operator"), op);
        typeInto(field(form, "Value"), value);
        clickSave(form);

        // On success the data controller received the four chosen strings and the form closed.
        if (valid) {
            QCOMPARE(host->controller()->accepted.size(), 1);
            const Filter saved = host->controller()->accepted.first().value<Filter>();
            QCOMPARE(saved.AndOr(), andOr);
            QCOMPARE(saved.Header(), column);
            QCOMPARE(saved.Operator(), op);
            QCOMPARE(saved.Value(), value);
            QTRY_VERIFY(!form);
        } else {
            QCOMPARE(alertMessages(QStringLiteral("Information")),
                QStringList { LocalizedStrings::InvalidData() });
            QVERIFY(host->controller()->accepted.isEmpty());
            // After a refusal, the row the form holds is still the untouched fresh filter,
            // compared part by part.
            QCOMPARE(form->currentRow().value<Filter>(), fresh);
            QCOMPARE(host->navigationController()->topViewController(), form.data());
        }
    }

    void sortFormStartsAscending()
    {
        FormHostScreen *host = pushHost(false);
        giveGrid(host);
        host->controller()->setLastClickedButton(BUTTON_ADD);
        // An empty header with ascending set, so the switch starts checked.
        const Sort fresh(QString(""), true, QString(""));
        QPointer<SortDetailViewController> form
            = showForm<SortDetailViewController>(host, QVariant::fromValue(fresh));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Sort Columns"));
        QCOMPARE(list(form, "Header")->currentIndex(), -1);
        QCOMPARE(list(form, "Header")->itemText(0), QStringLiteral("None"));
        auto *ascending = qobject_cast<FormSwitch *>(
            form->tableView()->controlForKey(QStringLiteral("Ascending")));
        QVERIFY(ascending);
        QVERIFY(ascending->isChecked());

        // Saving without a column is refused and leaves no trace.
        clickSave(form);
        QCOMPARE(alertMessages(QStringLiteral("Information")),
            QStringList { LocalizedStrings::InvalidData() });
        QCOMPARE(form->currentRow().value<Sort>(), fresh);
        // Clears the refusal's alert before the second attempt.
        AlertCenter::instance()->dismissAll();

        choose(list(form, "Header"), QStringLiteral("Owner"));
        // One click turns the switch off, so the sort is saved as descending.
        QTest::mouseClick(ascending, Qt::LeftButton);
        QVERIFY(!ascending->isChecked());
        clickSave(form);
        QCOMPARE(host->controller()->accepted.size(), 1);
        const Sort saved = host->controller()->accepted.first().value<Sort>();
        QCOMPARE(saved.Header(), QStringLiteral("Owner"));
        QVERIFY(!saved.Ascending());
    }

    // name is what the item must be called afterwards. A refused empty name and a deferred save
    // left with Back both keep Old.
    void directoryFormRenamesOnlyWhenSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed") << "Reports" << false << false << "Reports";
        QTest::newRow("refused") << "" << false << false << "Old";
        QTest::newRow("left before done") << "Reports" << true << true << "Old";
    }

    void directoryFormRenamesOnlyWhenSaved()
    {
        QFETCH(QString, typed);
        QFETCH(bool, defer);
        QFETCH(bool, leave);
        QFETCH(QString, name);
        FormHostScreen *host = pushHost(false);
        host->controller()->deferCompletion = defer;
        // The item lives on the stack and the form receives a pointer to it, so the rename reaches
        // this object directly.
        TestFileItem item;
        item.setName(QStringLiteral("Old"));
        QPointer<DirectoryDetailViewController> form = showForm<DirectoryDetailViewController>(
            host, QVariant::fromValue(&item), QStringLiteral("Rename Item"));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Rename Item"));
        QCOMPARE(field(form, "name")->text(), QStringLiteral("Old"));
        typeInto(field(form, "name"), typed);
        clickSave(form);
        if (typed.isEmpty()) {
            QCOMPARE(alertMessages(QStringLiteral("Information")),
                QStringList { LocalizedStrings::InvalidName() });
            QCOMPARE(host->navigationController()->topViewController(), form.data());
        }
        // Going back before the data controller reports the save done leaves the name unchanged,
        // though the data controller already accepted "Reports".
        if (leave)
            QTest::mouseClick(host->navigationController()->backButton(), Qt::LeftButton);
        QCOMPARE(item.name(), name);
    }

    void directoryFormTitles()
    {
        // The untitled definition is "Create Folder"; with a title, the rename definition is built
        // under that title.
        QCOMPARE(
            DirectoryDetailViewController::createForm()->title(), QStringLiteral("Create Folder"));
        const std::shared_ptr<FormRoot> root = QuickDetailViewController::buildRoot(
            &DirectoryDetailViewController::staticMetaObject, QStringLiteral("Rename Item"));
        QCOMPARE(root->title(), QStringLiteral("Rename Item"));
        QCOMPARE(root->controllerName(), QStringLiteral("DirectoryDetailViewController"));
        // A form without a titled definition keeps its own under the title.
        const std::shared_ptr<FormRoot> filter = QuickDetailViewController::buildRoot(
            &FilterDetailViewController::staticMetaObject, QStringLiteral("Edit"));
        // The controller name still names the filter form, whatever title is given.
        QCOMPARE(filter->controllerName(), QStringLiteral("FilterDetailViewController"));
        QCOMPARE(filter->title(), QStringLiteral("Edit"));
    }

    // Owner's value is trimmed, and numbers show as text. A value too wide for the 375-pixel grid,
    // here 300 W, leaves the label empty and moves the whole value into a text element below it.
    void rowDetailLines_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("lines");
        const QString wide = QString(300, QLatin1Char('W'));
        QTest::newRow("short value") << QVariant("Alice") << QStringList { "label:Owner=Alice" };
        QTest::newRow("trimmed") << QVariant(" \tBob\t ") << QStringList { "label:Owner=Bob" };
        QTest::newRow("number") << QVariant(42) << QStringList { "label:Owner=42" };
        QTest::newRow("too wide") << QVariant(wide)
                                  << QStringList { "label:Owner=", "text:" + wide };
        QTest::newRow("missing") << QVariant() << QStringList { "label:Owner=" };
    }

    void rowDetailLines()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, lines);
        // The grid is only resized, never shown; its width decides when a value counts as too
        // wide.
        BaseViewController grid;
        grid.view()->resize(375, 600);
        // Of the three columns only Owner yields elements: the icon column and the Secret column,
        // built with the extra arguments, give none.
        const QList<ResponseColumn> columns {
            ResponseColumn(QStringLiteral("QDGUDPIcon"), QStringLiteral("Icon"), 1),
            ResponseColumn(QStringLiteral("Owner"), QStringLiteral("Owner"), 2),
            ResponseColumn(
                QStringLiteral("Secret"), QStringLiteral("Secret"), 3, {}, 0, QStringLiteral("Y")),
        };
        ResponseRow row;
        row.appendColumn(1, QStringLiteral("tableicon"));
        if (value.isValid())
            row.appendColumn(2, value);
        row.appendColumn(3, QStringLiteral("hidden"));
        // An empty title falls back to "Detail".
        const std::shared_ptr<FormRoot> root
            = ResponseRowDetailViewController::createResponseRowDetailWithTitle(
                QString(), columns, row, &grid);
        QCOMPARE(root->title(), QStringLiteral("Detail"));
        QCOMPARE(root->controllerName(), QStringLiteral("ResponseRowDetailViewController"));
        QStringList shown;
        // Each element becomes "label:title=value" or "text:value", so the expected lines check
        // kind, order and content at once. The detail holds no buttons.
        for (const FormElement *element : root->allElements()) {
            QVERIFY(element->kind() != FormElement::Kind::Button);
            shown.append(element->kind() == FormElement::Kind::Label
                    ? QStringLiteral("label:%1=%2").arg(element->title(), element->textValue())
                    : QStringLiteral("text:%1").arg(element->textValue()));
        }
        QCOMPARE(shown, lines);
    }

    // A list keeps the order given. A QVariantMap is ordered by key, so the map shows Alpha, Beta,
    // Gamma. Moving the last entry to the top gives c, b, a for the list and c, a, b for the map.
    void orderingForm_data()
    {
        QTest::addColumn<QVariant>("entries");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("own order")
            << QVariant(QVariantList { QStringList { "b", "Beta" }, QStringList { "a", "Alpha" },
                   QStringList { "c", "Gamma" } })
            << QStringList { "Beta", "Alpha", "Gamma" } << QStringList { "c", "b", "a" };
        QTest::newRow("dictionary")
            << QVariant(QVariantMap { { "b", "Beta" }, { "a", "Alpha" }, { "c", "Gamma" } })
            << QStringList { "Alpha", "Beta", "Gamma" } << QStringList { "c", "a", "b" };
    }

    void orderingForm()
    {
        QFETCH(QVariant, entries);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, saved);
        FormHostScreen *host = pushHost(false);
        host->controller()->orderingData = entries;
        QPointer<OrderingDetailViewController> form
            = showForm<OrderingDetailViewController>(host, QVariantMap());
        QVERIFY(form);
        // With ordering data the popup is 400 by 300.
        QCOMPARE(form->popupContentSize(), QSizeF(400, 300));
        QCOMPARE(form->title(), QStringLiteral("Order"));
        FormSortingList *rows = form->tableView()->sortingList("sortingSection");
        QVERIFY(rows);
        QCOMPARE(rows->accessibleName(), QStringLiteral("Order"));
        QStringList shown;
        for (int i = 0; i < rows->count(); ++i)
            shown.append(rows->item(i)->text());
        QCOMPARE(shown, titles);
        // A drag of the last entry to the top.
        rows->insertItem(0, rows->takeItem(2));
        clickSave(form);
        // The keys come back in the order shown, not the order given.
        QCOMPARE(host->controller()->orderedKeys, saved);
        QTRY_VERIFY(!form);
    }

    // A plain BaseDataController supplies no ordering data. The form then shows one cell in a
    // popup 150 high, and Save neither closes it nor raises an alert.
    void orderingFormWithoutData()
    {
        FormHostScreen *host = pushHost(false, &BaseDataController::staticMetaObject);
        QPointer<OrderingDetailViewController> form
            = showForm<OrderingDetailViewController>(host, QVariantMap());
        QVERIFY(form);
        QCOMPARE(form->popupContentSize().height(), 150.0);
        QVERIFY(!form->tableView()->sortingList("sortingSection"));
        QCOMPARE(form->tableView()->cells().size(), 1);
        clickSave(form);
        QCOMPARE(host->navigationController()->topViewController(), form.data());
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    void keyboardBarWalksTheEntries()
    {
        FormHostScreen *host = pushHost(false);
        Server *server = storedServer(QStringLiteral("Alpha"), 1433);
        QPointer<ServerTestForm> form
            = showForm<ServerTestForm>(host, QVariant::fromValue(server));
        QVERIFY(form);
        ZuvKeyboardControls *bar = form->keyboardControls();
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        // Five text entries in form order: name, server, port, user, password. Segment 0 moves to
        // the previous one and segment 1 to the next.
        QCOMPARE(bar->textFields().size(), 5);
        MPSegmentedButton *moves = bar->segmentedPreviousNext();
        using Move = QPair<int, QWidget *>;

        QTest::mouseClick(field(form, "name"), Qt::LeftButton);
        QTRY_COMPARE(bar->activeTextField(), field(form, "name"));
        QVERIFY(bar->isVisible());
        // On the first entry Previous is disabled and Next enabled.
        QVERIFY(!moves->isEnabledForSegment(0));
        QVERIFY(moves->isEnabledForSegment(1));

        QTest::mouseClick(moves->segment(1), Qt::LeftButton);
        // The form is told the direction and the entry moved to, here Next to server.
        QCOMPARE(form->moves.last(), Move(1, field(form, "server")));
        QTest::mouseClick(moves->segment(1), Qt::LeftButton);
        QCOMPARE(bar->activeTextField(), field(form, "port"));
        QTRY_VERIFY(field(form, "port")->hasFocus());
        QTest::mouseClick(moves->segment(0), Qt::LeftButton);
        QCOMPARE(bar->activeTextField(), field(form, "server"));
        // Previous from port to server is recorded with direction 0.
        QCOMPARE(form->moves.last(), Move(0, field(form, "server")));
        QTRY_VERIFY(field(form, "server")->hasFocus());
        QVERIFY(bar->isVisible());
        // Three Nexts from server go to port, user and then password, the last entry.
        QTest::mouseClick(moves->segment(1), Qt::LeftButton);
        QTest::mouseClick(moves->segment(1), Qt::LeftButton);
        QTest::mouseClick(moves->segment(1), Qt::LeftButton);
        QCOMPARE(bar->activeTextField(), field(form, "password"));
        QVERIFY(moves->isEnabledForSegment(0));
        QVERIFY(!moves->isEnabledForSegment(1));
        // Next on the last entry goes nowhere, and tells nobody.
        const auto told = form->moves.size();
        // Called directly, since the Next segment is disabled on the last entry; the active entry
        // does not change and no move is reported.
        bar->next();
        QCOMPARE(bar->activeTextField(), field(form, "password"));
        QCOMPARE(form->moves.size(), told);

        // Done hides the bar, takes focus from the entry and clears the active entry.
        QTest::mouseClick(bar->buttonDone()->defaultWidget(), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QVERIFY(!field(form, "password")->hasFocus());
        QVERIFY(!bar->activeTextField());
    }

    void entriesLineUpInOneColumn()
    {
        FormHostScreen *host = pushHost(false);
        QPointer<ServerTestForm> form = showForm<ServerTestForm>(host, QVariant());
        QVERIFY(form);
        const FormAppearance &appearance = form->root()->appearance();
        // The form's fonts come from the current theme: the label font for titles and the input
        // font for entries.
        QCOMPARE(appearance.labelFont, Theme::current()->labelFont());
        QCOMPARE(appearance.entryFont, Theme::current()->inputFont());
        const QFontMetricsF metrics(appearance.labelFont);
        // t is the widest title of the three entries plus 10, so all of them start at the same x.
        const double t
            = std::max({ metrics.horizontalAdvance("Name"), metrics.horizontalAdvance("Server"),
                  metrics.horizontalAdvance("Port") })
            + 10;
        // (t + 20, 10, W - t - b - m, H - 20), b the cell border, m the
        // margin of an entry with its clear button; whole pixels, so within
        // one of the exact values.
        const double b = appearance.cellBorderWidth;
        for (const char *key : { "name", "server", "port" }) {
            QLineEdit *entry = field(form, key);
            const QWidget *cell = entry->parentWidget();
            // Waits until the cell is laid out, since entry frames are set only once a cell has a
            // width.
            QTRY_VERIFY(cell->width() > 0);
            // An entry with a clear button keeps a margin of 10 and one without keeps 15, the same
            // 5-pixel gap that entryFrameRule shows.
            const double m = entry->isClearButtonEnabled() ? 10 : 15;
            const QRect frame = entry->geometry();
            QVERIFY2(std::abs(frame.x() - (t + 20)) <= 1, key);
            QCOMPARE(frame.y(), 10);
            QVERIFY2(std::abs(frame.width() - (cell->width() - t - b - m)) <= 1, key);
            QCOMPARE(frame.height(), cell->height() - 20);
        }
        // name and port start at the same x, though their titles differ in width.
        QCOMPARE(field(form, "name")->x(), field(form, "port")->x());
    }

    // The column rule on a 400 x 50 cell with a border of 10, worked out by
    // hand.
    void entryFrameRule_data()
    {
        QTest::addColumn<double>("title"); // the title column's width; 0: no title
        QTest::addColumn<double>("image");
        QTest::addColumn<bool>("clearButton");
        QTest::addColumn<QRectF>("frame");
        // A title 100 wide gives x 120 (100 + 20) and width 280 (400 - 100 - 10 - 10); height 30
        // is 50 - 20. Without a clear button the width is 275. With a title, an image changes
        // nothing.
        QTest::newRow("title, clear button") << 100.0 << 0.0 << true << QRectF(120, 10, 280, 30);
        QTest::newRow("title, no clear button")
            << 100.0 << 0.0 << false << QRectF(120, 10, 275, 30);
        QTest::newRow("title and image") << 100.0 << 30.0 << true << QRectF(120, 10, 280, 30);
        // With no title and no image, the entry starts at 10 and ends at 390 with a clear button
        // (width 380) or at 385 without (375).
        QTest::newRow("bare, clear button") << 0.0 << 0.0 << true << QRectF(10, 10, 380, 30);
        QTest::newRow("bare") << 0.0 << 0.0 << false << QRectF(10, 10, 375, 30);
        // A 30-wide image alone moves x to 56 and keeps the same right edges: 390 - 56 = 334 and
        // 385 - 56 = 329.
        QTest::newRow("image, clear button") << 0.0 << 30.0 << true << QRectF(56, 10, 334, 30);
        QTest::newRow("image") << 0.0 << 30.0 << false << QRectF(56, 10, 329, 30);
    }
    void entryFrameRule()
    {
        QFETCH(double, title);
        QFETCH(double, image);
        QFETCH(bool, clearButton);
        QFETCH(QRectF, frame);
        // title > 0 also serves as the has-title flag, so a zero width means a bare entry.
        QCOMPARE(FormCell::entryFrame(title, title > 0, image, clearButton, 400, 50, 10), frame);
    }

    // A phone always pushes; a tablet opens a popover unless a push is asked for.
    void showDetailPlacesTheForm_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("push");
        QTest::addColumn<bool>("popover");
        QTest::newRow("phone") << false << false << false;
        QTest::newRow("tablet") << true << false << true;
        QTest::newRow("tablet asked to push") << true << true << false;
    }

    void showDetailPlacesTheForm()
    {
        QFETCH(bool, tablet);
        QFETCH(bool, push);
        QFETCH(bool, popover);
        FormHostScreen *host = pushHost(tablet);
        giveGrid(host);
        Filter condition;
        condition.setHeader(QStringLiteral("Owner"));
        QPointer<FilterDetailViewController> form = showForm<FilterDetailViewController>(
            host, QVariant::fromValue(condition), QString(), push);
        QVERIFY(form);
        // The calling controller is the host in all three placements.
        QCOMPARE(form->callingViewController(), host);
        QCOMPARE(form->isShownInPopover(), popover);
        QCOMPARE(form->currentRow().value<Filter>().Header(), QStringLiteral("Owner"));
        QCOMPARE(list(form, "Header")->currentText(), QStringLiteral("Owner"));
        // The filter form asks for 600 by 350 whether it is pushed or not.
        QCOMPARE(form->popupContentSize(), QSizeF(600, 350));
        if (!popover) {
            QCOMPARE(host->navigationController()->topViewController(), form.data());
            // A pushed form leaves the host with no popup.
            QVERIFY(!host->popupController());
            return;
        }
        // An arrow-less popover of the form's size, with its done button.
        VyxPopoverController *shown = host->popupController();
        QVERIFY(shown);
        // The popover takes the form's content size.
        QCOMPARE(shown->contentSize(), QSizeF(600, 350));
        QCOMPARE(shown->arrowDirection(), 16);
        QVERIFY(shown->doneButton());
    }

    // The form's definition is still being built when its screen goes away. When the build ends,
    // nothing is shown and no alert appears.
    void showDetailAfterTheScreenClosed()
    {
        FormHostScreen *host = pushHost(false);
        QPointer<FormHostScreen> watched(host);
        // The build waits on the gate, so the host is popped and deleted while it runs.
        host->ShowDetail(QVariant(), &SlowForm::staticMetaObject, QString(), false);
        m_window->navigationController()->pop(false);
        QTRY_VERIFY(!watched);
        slowFormGate().release();
        // Waits for the held build to finish, then delivers what it posted, including deferred
        // deletes, before the checks.
        QuickDetailViewController::buildPool()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the one controller left after the pop remains.
        QCOMPARE(m_window->navigationController()->viewControllers().size(), 1);
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    // Forms whose definitions wait (on a synchronous bridge call, say) hold
    // none of the shared pool's threads: the window's painting, which splits
    // large fills across them, still runs meanwhile.
    void formBuildsLeaveTheSharedPoolFree()
    {
        FormHostScreen *host = pushHost(false);
        QThreadPool *shared = QThreadPool::globalInstance();
        // As many held builds as the global pool has threads. If the builds took those threads,
        // the task below could not start until the gate opened, and the wait for ran would time
        // out.
        const int waiting = shared->maxThreadCount();
        for (int i = 0; i < waiting; ++i)
            host->ShowDetail(QVariant(), &SlowForm::staticMetaObject, QString(), false);
        std::atomic<bool> ran = false;
        shared->start([&ran] { ran = true; });
        QTRY_VERIFY(ran);
        // One permit for each held build, so every build ends.
        slowFormGate().release(waiting);
        QuickDetailViewController::buildPool()->waitForDone();
        // Once all builds finish, the last one is shown.
        QTRY_VERIFY(qobject_cast<SlowForm *>(host->dataController()->lastDetailViewController()));
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    // One form names a controller that was never registered, and the bare base class has no
    // definition at all; each must end in one Error alert and no form.
    void formThatCannotBeMadeShowsError_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("unregistered controller") << "StrayForm";
        QTest::newRow("no definition") << "QuickDetailViewController";
    }

    void formThatCannotBeMadeShowsError()
    {
        QFETCH(QString, form);
        const QMetaObject *type = form == QLatin1String("StrayForm")
            ? &StrayForm::staticMetaObject
            : &QuickDetailViewController::staticMetaObject;
        FormHostScreen *host = pushHost(false);
        // Counts alerts shown from here on, so the test can wait for the one alert that building
        // the form, done later, raises.
        QSignalSpy shown(AlertCenter::instance(), &AlertCenter::alertShown);
        host->ShowDetail(QVariant(), type, QString(), false);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(AlertCenter::instance()->lastAlert()->title, QStringLiteral("Error"));
        QCOMPARE(host->navigationController()->topViewController(), host);
        // No form is recorded as the last detail, and the host stays on top.
        QVERIFY(!host->dataController()->lastDetailViewController());
    }

    void addEditPrefixAndParentDirty()
    {
        FormHostScreen *host = pushHost(false);
        QPointer<SyncForm> form = showForm<SyncForm>(host, QVariantMap());
        QVERIFY(form);
        // Add and Edit give their prefixes; any other button value, here 27, gives an empty
        // prefix.
        const QList<QPair<quint64, QString>> cases { { BUTTON_ADD, "Add" },
            { BUTTON_EDIT, "Edit" }, { 27, QString() } };
        for (const auto &[button, prefix] : cases) {
            host->controller()->setLastClickedButton(button);
            QCOMPARE(form->getAddEditPrefix(), prefix);
        }
        // The host is not dirty until the form marks it so.
        QVERIFY(!host->refresh());
        form->SetParentDirty();
        QVERIFY(host->refresh());
        // The status bar stays hidden until the preference turns it on.
        QVERIFY(form->prefersStatusBarHidden());
        m_delegate->currentPreferences()->setStatusbar(true);
        QVERIFY(!form->prefersStatusBarHidden());
    }

    void everyControlHasItsName()
    {
        FormHostScreen *host = pushHost(false);
        giveGrid(host);
        QPointer<ServerTestForm> server = showForm<ServerTestForm>(host, QVariant());
        QVERIFY(server);
        QCOMPARE(field(server, "name")->accessibleName(), QStringLiteral("Name"));
        QCOMPARE(field(server, "password")->accessibleName(), QStringLiteral("Password"));
        ZuvKeyboardControls *bar = server->keyboardControls();
        // An entry is made active before the bar's Done and segment names are read.
        bar->setActiveTextField(field(server, "name"));
        QCOMPARE(bar->buttonDone()->defaultWidget()->accessibleName(), QStringLiteral("Done"));
        QCOMPARE(bar->segmentedPreviousNext()->segment(0)->accessibleName(),
            QStringLiteral("Previous"));
        QCOMPARE(
            bar->segmentedPreviousNext()->segment(1)->accessibleName(), QStringLiteral("Next"));
        // The server form is popped before the sort form is shown on the same host.
        m_window->navigationController()->pop(false);

        QPointer<SortDetailViewController> sort
            = showForm<SortDetailViewController>(host, QVariant::fromValue(Sort()));
        QVERIFY(sort);
        QCOMPARE(list(sort, "Header")->accessibleName(), QStringLiteral("Column"));
        QCOMPARE(sort->tableView()->controlForKey("Ascending")->accessibleName(),
            QStringLiteral("Ascending"));
        // Every visible line edit, list or button in the sort form must carry a name; any that
        // does not is reported by its class name.
        for (QWidget *control : sort->view()->findChildren<QWidget *>()) {
            const bool acted = qobject_cast<QLineEdit *>(control)
                || qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractButton *>(control);
            if (acted && control->isVisibleTo(sort->view()))
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
        }
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void pictures()
    {
        // Skipped unless a picture folder is given in OSTRADA_GRAB_DIR.
        if (qEnvironmentVariableIsEmpty("OSTRADA_GRAB_DIR"))
            QSKIP("Pictures only when OSTRADA_GRAB_DIR is set.");
        QFETCH(bool, tablet);
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
        FormHostScreen *host = pushHost(tablet);
        giveGrid(host);
        Server *stored = storedServer(QStringLiteral("Accounts"), 3306);
        // Pushed even on a tablet, so each picture shows the form in the window.
        QPointer<ServerTestForm> server = showForm<ServerTestForm>(
            host, QVariant::fromValue(stored), QStringLiteral("Edit"), true);
        QVERIFY(server);
        // The click makes the server entry active, so the keyboard bar is in the picture.
        QTest::mouseClick(field(server, "server"), Qt::LeftButton);
        grab(m_window.get(), QStringLiteral("form-server-%1.png").arg(device));
        m_window->navigationController()->pop(false);

        Filter condition;
        condition.setAndOr(LocalizedStrings::And());
        condition.setHeader(QStringLiteral("Size MB"));
        condition.setOperator(LocalizedStrings::GreaterThan());
        condition.setValue(QStringLiteral("10"));
        QPointer<FilterDetailViewController> filter = showForm<FilterDetailViewController>(
            host, QVariant::fromValue(condition), QString(), true);
        QVERIFY(filter);
        grab(m_window.get(), QStringLiteral("form-filter-%1.png").arg(device));
        m_window->navigationController()->pop(false);
        if (tablet) {
            // What the popover holds: the form at its own size.
            std::unique_ptr<QuickDetailViewController> content(
                QuickDetailViewController::controllerForRoot(
                    FilterDetailViewController::createForm()));
            content->setCallingViewController(host);
            content->loadData(QVariant::fromValue(condition));
            content->view()->resize(content->popupContentSize().toSize());
            content->view()->show();
            QVERIFY(QTest::qWaitForWindowExposed(content->view()));
            grab(content->view(), QStringLiteral("form-filter-popover.png"));
        }

        // A row's detail, pushed on both devices.
        const QList<ResponseColumn> columns {
            ResponseColumn(QStringLiteral("Name"), QStringLiteral("Name"), 1),
            ResponseColumn(QStringLiteral("Definition"), QStringLiteral("Definition"), 2),
        };
        ResponseRow row;
        row.appendColumn(1, QStringLiteral("Customers"));
        // A long definition, so the row's detail shows a value too wide for a label.
        row.appendColumn(2,
            QStringLiteral("CREATE TABLE Customers (Id int primary key, Name varchar(80) not "
                           "null, City varchar(40), Created datetime default now())"));
        auto *detail = QuickDetailViewController::controllerForRoot(
            ResponseRowDetailViewController::createResponseRowDetailWithTitle(
                QStringLiteral("Customers"), columns, row, host));
        m_window->navigationController()->push(detail, false);
        grab(m_window.get(), QStringLiteral("form-rowdetail-%1.png").arg(device));
    }

private:
    // Members are destroyed in reverse order: the grid controller, then the window, then the
    // delegate, then the app root.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<BaseDataController> m_grid;
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
