#include "views/WebViews.h"

#include "screens/ClassRegistry.h"
#include "views/WebViewController.h"
#include "views/WynModalWebViewController.h"
#include "views/WynWebViewController.h"
#include "views/YoutubeViewController.h"

void registerWebViews()
{
    const QMetaObject *pages[] = {
        &WynWebViewController::staticMetaObject,
        &WynModalWebViewController::staticMetaObject,
        &WebViewController::staticMetaObject,
        &YoutubeViewController::staticMetaObject,
    };
    for (const QMetaObject *page : pages)
        ClassRegistry::registerClass(page);
}

void ostradaRegisterWebViews()
{
    registerWebViews();
}
