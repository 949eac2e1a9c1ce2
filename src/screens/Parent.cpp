/*
 * Holds a navigation node's weak links and answers questions by walking up the parentNode links.
 */
#include "screens/Parent.h"

#include "screens/BaseDataController.h"
#include "screens/ScreenData.h"

Parent::Parent(QObject *owner)
    : QObject(owner)
{
}

Parent::~Parent() = default;

BaseDataController *Parent::dataController() const
{
    // Held as a QObject pointer and cast back, so a destroyed controller reads null.
    return qobject_cast<BaseDataController *>(m_dataController.data());
}

void Parent::setDataController(BaseDataController *controller)
{
    m_dataController = controller;
}

bool Parent::isParentScreen(const QString &screenId) const
{
    for (const Parent *node = this; node; node = node->parentNode()) {
        if (node->screen() && node->screen()->id() == screenId)
            return true;
    }
    return false;
}

QString Parent::nextSegue() const
{
    const Parent *above = parentNode();
    // A node above with an empty segue falls back to this node's own screen's segue.
    if (above && above->screen() && !above->screen()->toSegue().isEmpty())
        return ScreenData::nextSegueFrom(above->screen()->toSegue());
    return screen() ? screen()->toSegue() : QString();
}
