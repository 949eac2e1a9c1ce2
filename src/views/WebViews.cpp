/*
 * Registers the four web view controller classes with ClassRegistry in a single call.
 */
#include "views/WebViews.h"

#include "screens/ClassRegistry.h"
#include "views/WebViewController.h"
#include "views/WynModalWebViewController.h"
#include "views/WynWebViewController.h"
#include "views/YoutubeViewController.h"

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
    // Entry point under a second name that performs exactly the registration that registerWebViews
    // does.
    registerWebViews();
}
