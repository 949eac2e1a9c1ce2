/*
 * Registers the meta-objects of the four browser and video controllers with ClassRegistry. The
 * exported C-linkage entry point only forwards to registerWebViews, so the module can be found by
 * symbol name.
 */
#include "views/viewers/WebViews.h"

#include "screens/ClassRegistry.h"
#include "views/viewers/WebViewController.h"
#include "views/viewers/WynModalWebViewController.h"
#include "views/viewers/WynWebViewController.h"
#include "views/viewers/YoutubeViewController.h"

void registerWebViews()
{
    ClassRegistry::registerClasses({
        &WynWebViewController::staticMetaObject,
        &WynModalWebViewController::staticMetaObject,
        &WebViewController::staticMetaObject,
        &YoutubeViewController::staticMetaObject,
    });
}

void ostradaRegisterWebViews()
{
    registerWebViews();
}
