/*
 * Keeps process-wide maps from scene identifiers to factories and from segue identifiers to scene
 * identifiers. performSegue finds the scene through the segue and checks that the source sits in a
 * navigation stack. It then builds the screen, lets the source prepare it and pushes it.
 */
#include "views/navigation/Storyboard.h"

#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ViewController.h"

#include <QHash>

#include <memory>

namespace {

struct Registry
{
    QHash<QString, Storyboard::SceneFactory> scenes;
    QHash<QString, QString> segues;
};

Registry &registry()
{
    // The registry is function-local, so it exists on first use whatever the order of start-up.
    static Registry instance;
    return instance;
}

} // namespace

void Storyboard::registerScene(const QString &sceneId, const SceneFactory &factory)
{
    // An empty factory unregisters the scene.
    if (factory)
        registry().scenes.insert(sceneId, factory);
    else
        registry().scenes.remove(sceneId);
}

void Storyboard::registerSegue(const QString &segueId, const QString &sceneId)
{
    // Registering a segue again replaces its scene, and the scene need not be registered yet.
    registry().segues.insert(segueId, sceneId);
}

bool Storyboard::hasScene(const QString &sceneId)
{
    return registry().scenes.contains(sceneId);
}

bool Storyboard::hasSegue(const QString &segueId)
{
    return registry().segues.contains(segueId);
}

QString Storyboard::sceneForSegue(const QString &segueId)
{
    return registry().segues.value(segueId);
}

QStringList Storyboard::sceneIds()
{
    QStringList ids = registry().scenes.keys();
    ids.sort();
    return ids;
}

void Storyboard::clear()
{
    registry().scenes.clear();
    registry().segues.clear();
}

ViewController *Storyboard::instantiateViewControllerWithIdentifier(const QString &sceneId)
{
    const SceneFactory factory = registry().scenes.value(sceneId);
    // An unknown identifier yields an empty std::function, hence null.
    return factory ? factory() : nullptr;
}

bool Storyboard::performSegue(const QString &segueId, ViewController *source, QObject *sender)
{
    return guardedValue(false, [&] {
        const QString sceneId = sceneForSegue(segueId);
        if (sceneId.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::UnknownSegue(segueId), true);
            return false;
        }
        // A null source takes the same path as one outside any stack.
        NavigationController *navigation = source ? source->navigationController() : nullptr;
        if (!navigation) {
            MessageHelper::ShowMessage(LocalizedStrings::NoNavigationStack(segueId), true);
            return false;
        }
        // The unique_ptr deletes the new screen on every early return, including a failed
        // preparation.
        std::unique_ptr<ViewController> destination(
            instantiateViewControllerWithIdentifier(sceneId));
        if (!destination) {
            MessageHelper::ShowMessage(LocalizedStrings::UnknownScene(sceneId), true);
            return false;
        }
        // A half-prepared screen would open without its definition or data:
        // a failed preparation has shown its error and opens nothing.
        if (!guarded([&] { source->prepareForSegue(segueId, destination.get(), sender); }))
            return false;
        // Ownership passes to the stack only here.
        navigation->push(destination.release(), true);
        return true;
    });
}
