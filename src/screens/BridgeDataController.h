#pragma once

#include "screens/MenuItem.h"
#include "screens/ServerDataController.h"

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class Bridge;

// The Bridges list, the first screen: the stored bridges as tiles or
// columns, their validation and save for the bridge form, the search by
// server, the bridge login that opens the home menu of the nine server
// kinds, the help, settings and video menus, and the import of the vendor's
// demo bridge and servers.
//
// The import adds what is missing and never changes a bridge or server the
// user has (a bridge is known by its server, a server by its kind and
// name); it copies only the attributes a bridge or server record keeps,
// stores the bridge password as its digest and encrypts server passwords
// (and the Access database, which that module keeps encrypted), and adds
// nothing at all when the list is not usable.
//
// Owned by its grid view controller; main thread only.
class BridgeDataController : public ServerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BridgeDataController(QObject *parent = nullptr);
    ~BridgeDataController() override;

    // --- the list
    void loadData(Parent *node) override;
    std::optional<GMGridData> getGMGridData(qint64 index) override;
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Bridges whose server contains the text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString &text) override;

    // --- editing, called by the table actions and the bridge form
    // A new bridge (next id, port 12345, time-out 15, empty texts) in the form.
    Q_INVOKABLE void addRow();
    // A bridge without its SSL flag gets it off.
    Q_INVOKABLE void beforeEdit(const QVariant &row);
    // Validates the bridge and saves it; false, after one alert listing
    // every problem, when it is not valid.
    Q_INVOKABLE bool saveRow(const QVariant &record);
    // The problems of a bridge, in the order the form reports them. A
    // duplicate is another bridge of the list with the same server,
    // compared exactly.
    QStringList validationMessages(const Bridge *bridge) const;

    // --- login
    // The bridge login; a successful one opens the home menu.
    void getToken(const QVariant &record) override;

    // --- toolbar menus
    Q_INVOKABLE void helpTouched(QObject *sender);
    Q_INVOKABLE void settingsTouched(QObject *sender);
    Q_INVOKABLE void videoTouched(QObject *sender);
    Q_INVOKABLE void quickstartTouched(QObject *sender);
    // One item per downloaded video, and the built-in list.
    MenuItems linkVideos();
    MenuItems defaultVideos();
    // The video page for an address, a moment after the menu has closed.
    Q_INVOKABLE void showVideo(const QString &url);
    Q_INVOKABLE void showpopupAfterDely(const QString &url);
    Q_INVOKABLE void showUrl(const QString &address, const QString &title);
    Q_INVOKABLE void showLocalHelp();

    // --- demo servers
    // Fetches the vendor's demo list and imports it.
    Q_INVOKABLE void setupDemoServers();
    // Imports a demo list: the bridge first, then the servers.
    Q_INVOKABLE void SaveDemoServers(const QVariantList &list);

private:
    // An entry of this screen's menus: its text, the menu image, the action.
    std::shared_ptr<MenuItem> menuItem(
        const QString &text, const std::function<void(BridgeDataController *)> &action);
    void importDemoServers(const QVariantList &list);
    void showPreferences();
    void showFileBrowser();
    bool isDuplicate(const Bridge *bridge) const;
};
