#pragma once

#include "core/TrelkAppDelegate.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <optional>

class ManagedObjectContext;
class RatingPrompt;

// The product's application delegate: runs the start-up sequence and knows
// every subsystem (screen forwarding to the central screen factory, the share
// menu, the tutorial video list). Made by main() next to QApplication and
// lives for the whole run; main thread only.
class OstradaAppDelegate : public TrelkAppDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool statusBarHidden READ statusBarHidden)
public:
    explicit OstradaAppDelegate(QObject *parent = nullptr);
    ~OstradaAppDelegate() override;

    static OstradaAppDelegate *ApplicationDelegate();

    // The start-up sequence; answers true.
    bool didFinishLaunching() override;
    void applicationWillEnterForeground() override;
    // The app's end begins, as its event loop ends with the window's close:
    // from now on the end is bounded as a whole (below). Once.
    void beginEnd(int exitCode);
    // The app's end, once its event loop has ended and its window has gone,
    // before anything else goes (beginEnd() first, where it was not
    // called): synchronous bridge calls end at once; the user's saves under
    // way or queued (Saves) have until saveBound() from the end's beginning,
    // and one that has not ended by then is said in the debug log and left
    // as the file was; then the other work on the app's thread pools has a
    // moment (WorkEndMs) to end. Returns when all of it has. Work still
    // under way then (a file system that does not answer, say) may still
    // use what the destructors would free: the process ends here, with
    // `exitCode`. From the end's beginning, the whole end, the destructors
    // and Qt's own pools included, takes at most saveBound() and
    // EndAfterSaves: past it the process ends with `exitCode` whatever is
    // stuck (AppEnd), and takes no lock that stuck work may hold.
    void applicationWillTerminate(int exitCode);
    static constexpr int WorkEndMs = 1000;
    static constexpr std::chrono::milliseconds SaveBound { 10000 };
    static constexpr std::chrono::milliseconds EndAfterSaves { 2000 };
    // SaveBound unless a test set another. Any thread.
    static std::chrono::milliseconds saveBound();
    static void setSaveBound(std::chrono::milliseconds bound);

    // The store context, opened on first use at
    // privateDocumentsDirectory()/"Ostrada.sqlite" and made current. Throws
    // when "Private Documents" cannot be had; shows an error alert and
    // answers nullptr when the store cannot be opened (tried again on the
    // next call).
    ManagedObjectContext *managedObjectContext();

    ScreenData *GetScreen(const QString &screenId, Parent *parent) override;
    // The view controller on top of the main window's navigation stack.
    QObject *currentViewController() const override;
    void showShareMenu(QObject *tableDataController) override;

    // Starts the download of the tutorial video list; the reply is handled by
    // storeVideoLinks().
    void getVideoLinks();
    // Keeps the entries of a video-list reply that have a "name" and an http
    // or https "url"; an empty or malformed reply changes nothing.
    void storeVideoLinks(const QVariant &reply);

    int currentOrientation() const { return m_currentOrientation; }
    void setCurrentOrientation(int orientation) { m_currentOrientation = orientation; }

    // The desktop has no status bar: this records what start-up decided
    // (hidden unless the `statusbar` preference is on; light style).
    bool statusBarHidden() const { return m_statusBarHidden; }

    RatingPrompt *ratingPrompt() const { return m_ratingPrompt; }
    // The names of the start-up steps in the order they ran.
    QStringList startupSteps() const { return m_steps; }

    // The store identifier given to the rating prompt (setting "appid").
    static QString getAppid();

private:
    void step(const QString &name) { m_steps.append(name); }

    RatingPrompt *m_ratingPrompt = nullptr;
    ManagedObjectContext *m_context = nullptr;
    QPointer<QObject> m_reportDataSource;
    QPointer<QObject> m_reportController;
    int m_currentOrientation = 0;
    bool m_statusBarHidden = true;
    QStringList m_steps;
    std::optional<std::chrono::steady_clock::time_point> m_savesEnd;
};
