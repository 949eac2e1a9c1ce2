/*
 * Drives the bridge list screen. loadData turns the stored bridges into rows, and the grid, column
 * and search methods read each row back through bridgeOf, so a row that is not a Bridge object is
 * skipped. Editing runs addRow or beforeEdit, then saveRow, which shows every problem from
 * validationMessages in one alert before it saves. Toolbar handlers open popup menus whose items
 * reach the controller only through a QPointer. Viewers are made by class name and deleted when
 * the grid refuses them. The demo import fetches a JSON list and checks all of it, then adds only
 * the missing records under one Save, and rolls the context back if anything stops it before that
 * Save succeeds.
 */
#include "screens/BridgeDataController.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "platform/Timing.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/GridScreen.h"
#include "screens/Numbers.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/Viewers.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"
#include "utilities/Util.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QScopeGuard>
#include <QSizeF>
#include <QTimer>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The image carried by every item of this screen's popup menus, set in menuItem.
const QString MenuImage = QStringLiteral("newitem");
// A relative path, which TrelkAppDelegate::getUrl turns into a full address for both the help menu
// item and the Quick Start button.
const QString QuickStartPath = QStringLiteral("Products/Ostrada/QuickStart.aspx");
const QString QuickStartTitle = QStringLiteral("Quick Start");
// Class names, used as they stand. The preferences and file browser names are checked with
// ClassRegistry and give a not-available message when unregistered. The web and video names go to
// Viewers::make, and a null result there shows nothing.
const QString PreferencesForm = QStringLiteral("PreferencesDetailViewController");
const QString LocalFileBrowser = QStringLiteral("LocalFileBroswerDataController");
const QString WebBrowser = QStringLiteral("WynWebViewController");
const QString VideoPlayer = QStringLiteral("YoutubeViewController");
// Among the app's resources, which the file preview loads.
const QString UserGuide = QStringLiteral(":/guide/OstradaUserGuide.pdf");

// The built-in tutorial list, shown while no list has been downloaded: the
// product's own tutorial first, the bridge server's last.
struct DefaultVideo
{
    // The menu text and the relative address, both plain Latin-1 literals converted in
    // defaultVideos.
    const char *title;
    const char *path;
};
// The listing order is the menu order. getUrl makes each path a full address only when the menu is
// built.
const DefaultVideo kDefaultVideos[] = {
    { "Ostrada", "Products/Ostrada/Videos/Ostrada" },
    { "MySQL", "Products/Ostrada/Videos/MySql" },
    { "SQL Server", "Products/Ostrada/Videos/SqlServer" },
    { "Oracle", "Products/Ostrada/Videos/Oracle" },
    { "PostgreSQL", "Products/Ostrada/Videos/PostgreSql" },
    { "DB2", "Products/Ostrada/Videos/DB2" },
    { "Access", "Products/Ostrada/Videos/Access" },
    { "Windows", "Products/Ostrada/Videos/Windows" },
    { "TFS", "Products/Ostrada/Videos/TFS" },
    { "Visual Studio", "Products/Ostrada/Videos/VisualStudio" },
    { "Bridge Server", "Products/Ostrada/Videos/BridgeServer" },
};

// What the demo list may set on a record; anything else it carries is left
// alone (the passwords are taken apart, to be stored in their own forms).
const QStringList kBridgeKeys { QStringLiteral("server"), QStringLiteral("port"),
    QStringLiteral("timeout"), QStringLiteral("userid"), QStringLiteral("ssl") };
// The Server attributes that classFromDictionary may set from a demo entry. The password is left
// out and set encrypted by the import.
const QStringList kServerKeys { QStringLiteral("name"), QStringLiteral("type"),
    QStringLiteral("server"), QStringLiteral("port"), QStringLiteral("user"),
    QStringLiteral("database"), QStringLiteral("domain"), QStringLiteral("winauth"),
    QStringLiteral("ssl") };
// Read apart from the key lists: a bridge's password is stored as its MD5 digest, a server's
// through CryptoHelper::encrypt.
const QString PasswordKey = QStringLiteral("password");
const QString DatabaseKey = QStringLiteral("database");
// The server kind whose database text is encrypted like its password during the import.
constexpr int AccessType = 9;

// The context matches the QT_TRANSLATE_NOOP markers in this file, so marked texts are found under
// the same context when translated.
QString translated(const char *text)
{
    return QCoreApplication::translate("BridgeDataController", text);
}

// Only variants holding a QObject pointer can be bridges; maps, nulls and other values give
// nullptr, so every caller must tolerate a non-bridge row.
Bridge *bridgeOf(const QVariant &row)
{
    if (!row.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<Bridge *>(row.value<QObject *>());
}

// A whole number within the bounds; text, fractions and nil are not.
bool isWholeNumber(const QVariant &value, double low, double high)
{
    // With bounds 1..65535, 443 passes, while 443.5 fails the floor test and 0 fails the low
    // bound. NaN and infinities are refused by isfinite, and nil or text is refused before any
    // conversion.
    if (RunTime::isNil(value) || !RunTime::isNumber(value))
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && number == std::floor(number) && number >= low
        && number <= high;
}

// The keys that may be copied, whole JSON numbers as integers.
QVariantMap onlyKeys(const QVariantMap &element, const QStringList &keys)
{
    QVariantMap copy;
    for (const QString &key : keys) {
        const auto found = element.constFind(key);
        if (found == element.constEnd())
            continue;
        QVariant value = *found;
        // JSON numbers arrive as doubles. A whole one within ±9e15, where a double still holds
        // integers exactly, becomes a qint64, so a port of 8080.0 is stored as 8080 while 1.5
        // stays a double.
        if (value.typeId() == QMetaType::Double && isWholeNumber(value, -9.0e15, 9.0e15))
            value = qint64(value.toDouble());
        copy.insert(key, value);
    }
    return copy;
}

QString textOf(const QVariantMap &element, const QString &key)
{
    const QVariant value = element.value(key);
    // Only a real string counts, so a number or null under the key gives an empty string, which
    // the import treats as missing.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Thrown only inside importDemoServers and caught by SaveDemoServers, which places its text into
// the DemoServersUnreadable message. The scope guard rolls back anything added before the throw.
class DemoListError
{
public:
    explicit DemoListError(QString problem)
        : text(std::move(problem))
    {
    }
    QString text;
};

void showInformation(const QString &message)
{
    MessageHelper::ShowMessage(message, false);
}

// item is a QT_TRANSLATE_NOOP-marked literal, so it is translated here and not where it is
// written.
void showNotAvailable(const char *item)
{
    showInformation(LocalizedStrings::NotAvailable(translated(item)));
}

} // namespace

BridgeDataController::BridgeDataController(QObject *parent)
    : ServerDataController(parent)
{
}

BridgeDataController::~BridgeDataController() = default;

// The node is ignored: the rows are every stored bridge, each wrapped as a QObject pointer so that
// bridgeOf can read it back.
void BridgeDataController::loadData(Parent *)
{
    QVariantList rows;
    for (Bridge *bridge : Bridge::GetBridges())
        rows.append(QVariant::fromValue(bridge));
    setRows(rows);
}

std::optional<GMGridData> BridgeDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    const Bridge *bridge = bridgeOf(row);
    if (!bridge)
        return std::nullopt;
    // The tile keeps the row itself as its data and shows the bridge's server as its caption.
    GMGridData data(row);
    data.setMenu(bridge->server());
    data.setImage(QStringLiteral("bridge"));
    return data;
}

QStringList BridgeDataController::columnHeaders()
{
    // Six columns, image first. columnWidths and columnValues must keep the same count and order,
    // or values land under the wrong header.
    return { QStringLiteral("QDGUDP_Image"), LocalizedStrings::Server(), LocalizedStrings::Port(),
        LocalizedStrings::Timeout(), LocalizedStrings::User(), LocalizedStrings::SSL() };
}

QVariantList BridgeDataController::columnWidths()
{
    // One width per header, in header order.
    static const qint32 widths[] = { 30, 100, 60, 60, 100, 60 };
    return Numbers::createNSNumberArray(widths, std::size(widths));
}

QVariantList BridgeDataController::columnValues(qint64 index)
{
    const Bridge *bridge = bridgeOf(getRowData(index));
    if (!bridge)
        return {};
    // A bridge whose SSL flag was never set is shown as No.
    const bool ssl = !RunTime::isNil(bridge->ssl()) && bridge->ssl().toBool();
    return { QStringLiteral("bridge"), bridge->server(), bridge->port(), bridge->timeout(),
        bridge->userid(), ssl ? LocalizedStrings::Yes() : LocalizedStrings::No() };
}

void BridgeDataController::searchData(const QString &text)
{
    // Rows that are not bridges never match. When no server contains the text, the search shows no
    // rows.
    filterRows(text, [text](const QVariant &row) {
        const Bridge *bridge = bridgeOf(row);
        return bridge && containsIgnoringCaseAndDiacritics(bridge->server(), text);
    });
}

void BridgeDataController::addRow()
{
    // When no record can be added, no form opens.
    Bridge *bridge = Bridge::Add();
    if (!bridge)
        return;
    // Blank strings come first, so the form starts from empty texts and not unset values; the
    // bridge's other defaults are set by Bridge::Add.
    Util::initObjectWithEmptyString(bridge);
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(bridge));
}

void BridgeDataController::beforeEdit(const QVariant &row)
{
    // Gives the form's SSL switch a definite value to show and save.
    if (Bridge *bridge = bridgeOf(row); bridge && RunTime::isNil(bridge->ssl()))
        bridge->setSsl(false);
}

bool BridgeDataController::isDuplicate(const Bridge *bridge) const
{
    // The record itself, not a row index, is left out: an index may point
    // into the search rows.
    for (const QVariant &row : rows()) {
        const Bridge *other = bridgeOf(row);
        // Servers are compared exactly, so "Host" and "host" count as two bridges.
        if (other && other != bridge && other->server() == bridge->server())
            return true;
    }
    return false;
}

QStringList BridgeDataController::validationMessages(const Bridge *bridge) const
{
    QStringList problems;
    // An empty server skips the duplicate test. For example, an empty server, user "sa", an empty
    // password, port 0 and time-out 15 give BridgeServerInvalid, PasswordInvalid and PortInvalid,
    // in that order.
    if (bridge->server().isEmpty())
        problems.append(LocalizedStrings::BridgeServerInvalid());
    else if (isDuplicate(bridge))
        problems.append(LocalizedStrings::DuplicateServer());
    if (bridge->userid().isEmpty())
        problems.append(LocalizedStrings::UserInvalid());
    if (bridge->password().isEmpty())
        problems.append(LocalizedStrings::PasswordInvalid());
    // The port must be a whole number from 1 to 65535. Text such as "8080" fails, as do 0 and
    // 70000.
    if (!isWholeNumber(bridge->port(), 1, 65535))
        problems.append(LocalizedStrings::PortInvalid());
    // Whole seconds, as the store's integer column keeps them: a fraction
    // would come back as another time-out than the one typed.
    if (!isWholeNumber(bridge->timeout(), 1, std::numeric_limits<int>::max()))
        problems.append(LocalizedStrings::TimeoutInvalid());
    return problems;
}

bool BridgeDataController::saveRow(const QVariant &record)
{
    Bridge *bridge = bridgeOf(record);
    if (!bridge)
        return false;
    // Nothing is saved while any problem remains, and the user sees all of them at once instead of
    // one per try.
    const QStringList problems = validationMessages(bridge);
    if (!problems.isEmpty()) {
        MessageHelper::ShowMultipleMessage(problems, false);
        return false;
    }
    // The store's result is returned as it is, and this method shows no message when the save
    // itself fails.
    return bridge->Save();
}

void BridgeDataController::getToken(const QVariant &record)
{
    // A record that is not a bridge starts no login.
    const Bridge *bridge = bridgeOf(record);
    if (!bridge)
        return;
    // logIn supplies the delegate and the response handler; this closure only picks the token
    // call, passing this controller as the requester.
    logIn([&](BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler) {
        BridgeCaller::GetToken(bridge, delegate, this, handler);
    });
}

std::shared_ptr<MenuItem> BridgeDataController::menuItem(
    const QString &text, const std::function<void(BridgeDataController *)> &action)
{
    // The menu may outlive the screen; its items then do nothing.
    const QPointer<BridgeDataController> self(this);
    // The item holds self only weakly, so an item chosen after the controller is destroyed does
    // nothing instead of calling a dead object.
    return std::make_shared<MenuItem>(text, MenuImage, [self, action](MenuItem *) {
        if (self)
            action(self);
    });
}

void BridgeDataController::helpTouched(QObject *)
{
    if (GridScreen *owner = grid()) {
        // The menu shows Quick Start, User Guide and Demo Servers, in that order, for the help
        // button's code.
        owner->showMenuPopup(
            {
                menuItem(QuickStartTitle,
                    [](BridgeDataController *self) {
                        self->showUrl(TrelkAppDelegate::getUrl(QuickStartPath), QuickStartTitle);
                    }),
                menuItem(QStringLiteral("User Guide"),
                    [](BridgeDataController *self) { self->showLocalHelp(); }),
                // The way to the vendor's demo bridge, for trying the app out.
                menuItem(QStringLiteral("Demo Servers"),
                    [](BridgeDataController *self) { self->setupDemoServers(); }),
            },
            BUTTON_HELP);
    }
}

void BridgeDataController::settingsTouched(QObject *)
{
    if (GridScreen *owner = grid()) {
        // Two items for the settings button's code: the preferences form and the local file
        // browser.
        owner->showMenuPopup(
            {
                menuItem(QStringLiteral("Preferences"),
                    [](BridgeDataController *self) { self->showPreferences(); }),
                menuItem(QStringLiteral("FIle Browser"),
                    [](BridgeDataController *self) { self->showFileBrowser(); }),
            },
            BUTTON_SETTINGS);
    }
}

void BridgeDataController::showPreferences()
{
    // Needs the shown screen, its grid and the application delegate, and does nothing if any of
    // them is missing.
    ScreenData *screen = shownScreen();
    GridScreen *owner = grid();
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (!screen || !owner || !delegate)
        return;
    if (!ClassRegistry::isRegistered(PreferencesForm)) {
        showNotAvailable(QT_TRANSLATE_NOOP("BridgeDataController", "The settings form"));
        return;
    }
    // The form class is read as the form is asked for: the Bridges screen
    // keeps the bridge form for its own rows.
    const QPointer<ScreenData> kept(screen);
    const ClassReference form = screen->detailViewControllerClass();
    auto restore = qScopeGuard([&] {
        if (kept)
            kept->setDetailViewController(form);
    });
    screen->setDetailViewController(PreferencesForm);
    // The form edits the delegate's current preferences object, not a row of this list.
    owner->ShowDetail(QVariant::fromValue<QObject *>(delegate->currentPreferences()));
}

void BridgeDataController::showFileBrowser()
{
    ScreenData *screen = shownScreen();
    if (!screen || !viewController())
        return;
    if (!ClassRegistry::isRegistered(LocalFileBrowser)) {
        showNotAvailable(QT_TRANSLATE_NOOP("BridgeDataController", "The file browser"));
        return;
    }
    // A direct call by name on the view controller, made at once. It passes the file browser's
    // screen id and this screen's segue text so that the browser is opened from here.
    QMetaObject::invokeMethod(viewController(), "showScreen", Qt::DirectConnection,
        Q_ARG(QString, SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID), Q_ARG(QString, screen->toSegue()));
}

void BridgeDataController::videoTouched(QObject *)
{
    GridScreen *owner = grid();
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (!owner)
        return;
    // A missing delegate, or an empty downloaded list, falls back to the built-in list.
    const bool downloaded = delegate && !delegate->videoLinks().isEmpty();
    owner->showMenuPopup(downloaded ? linkVideos() : defaultVideos(), BUTTON_VIDEO);
}

void BridgeDataController::quickstartTouched(QObject *)
{
    showUrl(TrelkAppDelegate::getUrl(QuickStartPath), QuickStartTitle);
}

MenuItems BridgeDataController::linkVideos()
{
    MenuItems items;
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (!delegate)
        return items;
    // Each link is read as a map. A missing "url" or "name" gives an empty string, and the item is
    // still added.
    for (const QVariant &link : delegate->videoLinks()) {
        const QVariantMap video = link.toMap();
        const QString url = video.value(QStringLiteral("url")).toString();
        items.append(menuItem(video.value(QStringLiteral("name")).toString(),
            [url](BridgeDataController *self) { self->showVideo(url); }));
    }
    return items;
}

MenuItems BridgeDataController::defaultVideos()
{
    MenuItems items;
    for (const DefaultVideo &video : kDefaultVideos) {
        // The address is built once per item when the menu is made, and captured by value for the
        // action.
        const QString url = TrelkAppDelegate::getUrl(QString::fromLatin1(video.path));
        items.append(menuItem(QString::fromLatin1(video.title),
            [url](BridgeDataController *self) { self->showVideo(url); }));
    }
    return items;
}

void BridgeDataController::showVideo(const QString &url)
{
    const QPointer<BridgeDataController> self(this);
    // Deferred through the event loop with this as the timer's context, so nothing runs if the
    // controller is gone first. The call then goes through guarded, so a failure in it is handled
    // there and not left to the timer.
    QTimer::singleShot(Timing::msecs(0.1), this, [self, url] {
        if (self)
            guarded([&] { self->showpopupAfterDely(url); });
    });
}

void BridgeDataController::showpopupAfterDely(const QString &url)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    QObject *player = Viewers::make(VideoPlayer, Q_ARG(QString, url),
        Q_ARG(QString, QStringLiteral("Ostrada")), Q_ARG(QSizeF, QSizeF()),
        Q_ARG(QObject *, nullptr));
    if (!player)
        return;
    // The player's own size (HD for the screen) with room for the popup's
    // margins and its Done bar.
    const QSizeF size = player->property("videoSize").toSizeF() + QSizeF(20, 51);
    // Ownership passes to the grid only when it accepts the popup; otherwise the player is deleted
    // here.
    if (!owner->showPopupScreen(player, size, true))
        delete player;
}

void BridgeDataController::showUrl(const QString &address, const QString &)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    QObject *browser
        = Viewers::make(WebBrowser, Q_ARG(QString, address), Q_ARG(QObject *, nullptr));
    // The title is not used. The browser is deleted when the grid will not push it, and a failed
    // make shows nothing.
    if (browser && !owner->pushScreen(browser))
        delete browser;
}

void BridgeDataController::showLocalHelp()
{
    // Called from the help menu, so the popup is closed before the preview opens over the view
    // controller.
    if (GridScreen *owner = grid())
        owner->dismissPopup();
    Viewers::showPreview(UserGuide, false, viewController());
}

void BridgeDataController::setupDemoServers()
{
    GridScreen *owner = grid();
    // The HUD stays up until the reply arrives.
    if (owner)
        owner->showHud();
    const QPointer<BridgeDataController> self(this);
    BridgeCaller::SimpleJSONGet(
        TrelkAppDelegate::getProcessSecureUrl(QStringLiteral("api/link/DemoServers")), this,
        [self](const QJsonValue &reply) {
            // The HUD is hidden before the reply is judged, so a bad reply still clears it; after
            // the controller is gone nothing is done.
            if (GridScreen *grid = self ? self->grid() : nullptr)
                grid->hideHud();
            if (!self)
                return;
            // An object or a number is refused. A JSON null or a missing body becomes an empty
            // array, which the import reports as no demo servers.
            if (!reply.isArray() && !reply.isNull() && !reply.isUndefined()) {
                MessageHelper::ShowMessage(
                    LocalizedStrings::DemoServersUnreadable(
                        translated(QT_TRANSLATE_NOOP("BridgeDataController", "it is not a list"))),
                    true);
                return;
            }
            self->SaveDemoServers(reply.toArray().toVariantList());
        });
}

void BridgeDataController::SaveDemoServers(const QVariantList &list)
{
    // Only DemoListError is turned into the unreadable-list message here; any other failure is
    // left to guarded.
    guarded([&] {
        try {
            importDemoServers(list);
        } catch (const DemoListError &error) {
            MessageHelper::ShowMessage(LocalizedStrings::DemoServersUnreadable(error.text), true);
        }
    });
}

void BridgeDataController::importDemoServers(const QVariantList &list)
{
    // An empty list is not an error; it just reports that there are no demo servers.
    if (list.isEmpty()) {
        showInformation(LocalizedStrings::NoDemoServers());
        return;
    }

    // The whole list is looked at before anything is made, so that a list
    // that cannot be used adds nothing.
    // An entry may say what it describes; one that says otherwise is out of place.
    const auto describes = [](const QVariant &value, const QString &kind) {
        const QVariant given = value.toMap().value(QStringLiteral("RType"));
        return value.typeId() == QMetaType::QVariantMap
            && (RunTime::isNil(given) || given.toString() == kind);
    };
    // The first entry must be a bridge map with a non-empty string server; a numeric server counts
    // as missing.
    if (!describes(list.first(), QStringLiteral("Bridge"))
        || textOf(list.first().toMap(), QStringLiteral("server")).isEmpty())
        throw DemoListError(translated(
            QT_TRANSLATE_NOOP("BridgeDataController", "its first entry describes no bridge")));
    const QVariantMap bridgeElement = list.first().toMap();
    QList<QVariantMap> serverElements;
    // The message counts entries from 1 including the bridge, so the server at list index 2 is
    // reported as entry 3. Kinds must be whole numbers from 1 to 9.
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QVariantMap element = list.at(i).toMap();
        if (!describes(list.at(i), QStringLiteral("Server"))
            || !isWholeNumber(element.value(QStringLiteral("type")), 1, 9)
            || textOf(element, QStringLiteral("name")).isEmpty())
            throw DemoListError(translated(QT_TRANSLATE_NOOP("BridgeDataController",
                                               "entry %1 describes no server of a known kind"))
                                    .arg(i + 1));
        serverElements.append(element);
    }

    // What the user has. Each fetch drops unsaved changes, so all of them
    // come before the first new record.
    QStringList bridgeServers;
    for (const Bridge *bridge : Bridge::GetBridges())
        bridgeServers.append(bridge->server());
    // The existing names are fetched once for each kind that the list uses.
    QHash<int, QStringList> serverNames;
    for (const QVariantMap &element : serverElements) {
        const int type = element.value(QStringLiteral("type")).toInt();
        if (serverNames.contains(type))
            continue;
        QStringList &names = serverNames[type];
        for (const Server *server : Server::GetServer(type))
            names.append(server->name());
    }

    // added holds every record made by this import. It decides both the rollback and the single
    // Save.
    QList<ManagedObject *> added;
    bool saved = false;
    // Whatever stops the import leaves no half-made record behind.
    auto undo = qScopeGuard([&] {
        // A throw, a failed Add or a failed Save all leave saved false, so the whole import is
        // rolled back.
        if (!saved && !added.isEmpty())
            ManagedObjectContext::rollback();
    });

    // The bridge is skipped when the user already has one with the same server, compared exactly;
    // the servers are still imported.
    if (!bridgeServers.contains(textOf(bridgeElement, QStringLiteral("server")))) {
        Bridge *bridge = Bridge::Add();
        if (!bridge)
            return;
        added.append(bridge);
        Util::initObjectWithEmptyString(bridge);
        RunTime::classFromDictionary(
            onlyKeys(bridgeElement, kBridgeKeys), bridge->metaObject(), bridge);
        const QString password = textOf(bridgeElement, PasswordKey);
        // An empty or missing password stays empty and is not hashed, so the PasswordInvalid check
        // below refuses it.
        bridge->setPassword(password.isEmpty() ? QStringLiteral("") : MD5(password));
        // The duplicate test has been made above, against the store.
        QStringList problems;
        // Matching by message text drops only the duplicate entry and keeps every other problem.
        for (const QString &problem : validationMessages(bridge)) {
            if (problem != LocalizedStrings::DuplicateServer())
                problems.append(problem);
        }
        // All remaining problems become one message, joined with spaces.
        if (!problems.isEmpty())
            throw DemoListError(problems.join(QLatin1Char(' ')));
    }

    for (const QVariantMap &element : serverElements) {
        const int type = element.value(QStringLiteral("type")).toInt();
        const QString name = textOf(element, QStringLiteral("name"));
        // Appending the new name means the same kind and name listed twice adds only one server.
        QStringList &names = serverNames[type];
        if (names.contains(name))
            continue;
        names.append(name);
        // If no record can be added, the import stops here and the guard rolls back what was
        // already added.
        Server *server = Server::Add();
        if (!server)
            return;
        added.append(server);
        Util::initObjectWithEmptyString(server);
        RunTime::classFromDictionary(onlyKeys(element, kServerKeys), server->metaObject(), server);
        // A null result from encrypt throws, and the import is rolled back so that no password is
        // stored unencrypted.
        const auto encrypted = [](const QString &text) {
            const QString secret = CryptoHelper::encrypt(text);
            if (secret.isNull())
                throw DemoListError(translated(QT_TRANSLATE_NOOP(
                    "BridgeDataController", "its passwords cannot be stored encrypted")));
            return secret;
        };
        // A present, non-nil password is turned into text and encrypted; without one the server
        // keeps its blank default.
        if (element.contains(PasswordKey) && !RunTime::isNil(element.value(PasswordKey)))
            server->setPassword(encrypted(element.value(PasswordKey).toString()));
        // The Access module reads its database as it reads the password.
        if (type == AccessType && !server->database().isEmpty())
            server->setDatabase(encrypted(server->database()));
    }

    // Every record already existed, so nothing is saved, and the guard does nothing because added
    // is empty.
    if (added.isEmpty()) {
        showInformation(LocalizedStrings::DemoServersPresent());
        return;
    }
    // One save for all of them: the import lands whole or not at all.
    if (!added.first()->Save())
        return;
    saved = true;
    showInformation(LocalizedStrings::DemoServersAdded());
    // The grid is refreshed only after a successful save, so the new bridge shows up in the list.
    if (GridScreen *owner = grid())
        owner->refreshView();
}
