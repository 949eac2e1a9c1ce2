#include "modules/database/access/AccessDetailViewController.h"

#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/NavigationController.h"

namespace {

// The first screen of the stack that is the Access server list, or null.
BaseViewController *serverList(const NavigationController *navigation)
{
    for (ViewController *controller : navigation->viewControllers()) {
        auto *screen = qobject_cast<BaseViewController *>(controller);
        if (screen && screen->screen() && screen->screen()->id() == SCREEN_ACCESS_SERVER)
            return screen;
    }
    return nullptr;
}

} // namespace

void AccessDetailViewController::afterSave(bool refresh)
{
    NavigationController *navigation = DeviceHelper::isIPHONE() ? navigationController() : nullptr;
    BaseViewController *list = navigation ? serverList(navigation) : nullptr;
    if (!list || list == this) {
        ServerDetailViewController::afterSave(refresh);
        return;
    }
    guarded([&] {
        // Everything above the list goes: the form and the file dialog's
        // levels. The list loads again as it shows.
        list->setRefresh(refresh);
        navigation->popTo(list, true);
    });
}
