/*
 * Passes the workspace screen's Home and Save taps to the workspace, found by casting this
 * controller's view controller. When that view controller is not a workspace, both taps do
 * nothing.
 */
#include "modules/visualstudio/VisualStudioHomeDataController.h"

#include "modules/visualstudio/VisualStudioViewController.h"

VisualStudioHomeDataController::VisualStudioHomeDataController(QObject *parent)
    : TableDataController(parent)
{
}

VisualStudioViewController *VisualStudioHomeDataController::visualstudioViewContoller() const
{
    return qobject_cast<VisualStudioViewController *>(viewController());
}

void VisualStudioHomeDataController::homeTouched(QObject *)
{
    if (VisualStudioViewController *workspace = visualstudioViewContoller())
        workspace->exitWorkspace();
}

void VisualStudioHomeDataController::saveTouched(QObject *)
{
    if (VisualStudioViewController *workspace = visualstudioViewContoller())
        workspace->saveCurrentDocument();
}
