#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

class Parent;
class Preferences;
class ScreenData;
class Theme;

// The application-wide access point: preferences, theme, the store context,
// bridge addresses, the tutorial video list, the main window and the folders
// and vendor addresses every subsystem needs. One instance per process, made
// by main() (or by a test) and reached through ApplicationDelegate(). The
// product subclass adds the start-up sequence and everything that needs to
// know the product's subsystems. Main thread only, except for reading the
// preferences and the static address and folder helpers.
class TrelkAppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit TrelkAppDelegate(QObject *parent = nullptr);
    ~TrelkAppDelegate() override;

    // The running delegate; nullptr before one exists.
    static TrelkAppDelegate *ApplicationDelegate();

    // Runs the start-up sequence; the base has none.
    virtual bool didFinishLaunching() { return true; }
    // The application came back to the foreground (not called at launch).
    virtual void applicationWillEnterForeground() { }

    QWidget *window() const { return m_window; }
    void setWindow(QWidget *window) { m_window = window; }

    Preferences *currentPreferences() const;
    void setCurrentPreferences(Preferences *preferences);
    Theme *currentStyle() const;
    // Takes ownership of a style that has no parent yet.
    void setCurrentStyle(Theme *style);

    // Where bridge calls go. The application hands them to the bridge client
    // and mirrors the client's own changes back (see bridgeUrlsChanged).
    QString urlBridge() const { return m_urlBridge; }
    void setUrlBridge(const QString &url);
    QString urlBridgeMatrix() const { return m_urlBridgeMatrix; }
    void setUrlBridgeMatrix(const QString &url);

    // Each element a map with "name" and "url"; empty until a download
    // delivers a list.
    QVariantList videoLinks() const { return m_videoLinks; }
    void setVideoLinks(const QVariantList &links) { m_videoLinks = links; }

    // Saves the store context in use (StoreContext::current()). True when
    // nothing needed saving or the save succeeded; a failed save shows an
    // error alert and keeps the changes.
    bool saveContext();
    void rollbackContext();

    // The screen for an identifier below a navigation node; none here.
    virtual ScreenData *GetScreen(const QString &screenId, Parent *parent);
    // The controller on top of the navigation stack (nullptr until the view
    // layer gives one).
    virtual QObject *currentViewController() const { return nullptr; }
    // Opens the report menu for a table screen's data controller.
    virtual void showShareMenu(QObject *tableDataController) { Q_UNUSED(tableDataController) }

    // The query studio that waits for the result of a background query. It
    // is held here from the moment a module sends a run until the studio
    // shows a background result by coming back on screen, or another run
    // replaces it; a studio held here declines to be deleted when it leaves
    // the navigation stack. Replacing it is announced with the studio that
    // was held, so that one can go once nothing else needs it.
    QObject *asyncQueryViewController() const { return m_asyncQueryViewController; }
    void setAsyncQueryViewController(QObject *controller);

    QString applicationDocumentsDirectory() const;
    // Throws Exception when "Private Documents" is a file or cannot be made.
    QString applicationHiddenDocumentsDirectory() const;

    QColor barColor() const;
    QColor imageColor() const;
    QColor tilesColor() const;

    bool cloudAvailable() const { return false; }

    // Stores "version" and "product" in the settings (without flushing).
    void setVestionInSettings();

    // Addresses on the vendor's web site: base + "main/" + path, and
    // base + "process/" + path. The base is the setting "vendorBaseAddress",
    // unless the environment variable OSTRADA_VENDOR_BASE_ADDRESS gives an
    // http or https address for this run (`make run` points the app at its
    // demo bridge so); the setting itself is left as it is.
    static QString getUrl(const QString &path);
    static QString getSecureUrl(const QString &path);
    static QString getProcessUrl(const QString &path);
    static QString getProcessSecureUrl(const QString &path);
    static QString vendorBaseAddress();
    // Opens the online user guide in the desktop's browser.
    static void openHelp();
    static constexpr const char *VendorBaseAddressKey = "vendorBaseAddress";
    static constexpr const char *VendorBaseAddressVariable = "OSTRADA_VENDOR_BASE_ADDRESS";
    static constexpr const char *DefaultVendorBaseAddress = "https://www.ostrada.example/";

    // A new private temporary folder (the caller removes it); empty on failure.
    static QString URLForTemporaryFolder();

public slots:
    // Hears the application's state changes (connected by the constructor):
    // becoming active again after having been active and then inactive,
    // hidden or suspended is a return to the foreground.
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    void bridgeUrlsChanged();
    void asyncQueryViewControllerChanged(QObject *previous);
    void currentPreferencesChanged();

private:
    bool m_hasBeenActive = false;
    bool m_leftForeground = false;
    QPointer<QWidget> m_window;
    QPointer<Preferences> m_preferences;
    QPointer<QObject> m_style; // a Theme
    QString m_urlBridge;
    QString m_urlBridgeMatrix;
    QVariantList m_videoLinks;
    QPointer<QObject> m_asyncQueryViewController;
};
