/*
 * Loads the viewer resources once, thread-safely, via std::call_once.
 */
#include "views/viewers/ViewerResources.h"

#include <QtGlobal>

#include <mutex>

void ViewerResources::ensureLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(ostrada_viewers); });
}
