#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class ViewController;

// The scenes and segues of the app: view-controller identifiers mapped to
// factories ("MainCollectionViewController", "FileBrowserViewController",
// the module scenes) and segue identifiers mapped to the scene they open.
// Filled from explicit registration calls at start-up (registerViewScenes()
// and the modules' own), never from static initialisers.
//
// Class-level state; main thread only.
class Storyboard
{
public:
    Storyboard() = delete;

    // Makes a new controller; the caller owns it.
    using SceneFactory = std::function<ViewController *()>;

    static void registerScene(const QString &sceneId, const SceneFactory &factory);
    static void registerSegue(const QString &segueId, const QString &sceneId);
    static bool hasScene(const QString &sceneId);
    static bool hasSegue(const QString &segueId);
    // The scene a segue opens; empty for an unknown segue.
    static QString sceneForSegue(const QString &segueId);
    static QStringList sceneIds();
    // Forgets every scene and segue (tests).
    static void clear();

    // A new controller of the scene, or null for an unknown one.
    static ViewController *instantiateViewControllerWithIdentifier(const QString &sceneId);

    // Makes the segue's destination, lets `source` prepare it (guarded) and
    // pushes it onto the source's navigation stack. An unknown segue, a
    // source outside a navigation stack or a failed preparation shows an
    // "Error" alert and pushes nothing. Answers whether a screen was pushed.
    static bool performSegue(const QString &segueId, ViewController *source, QObject *sender);
};
