#include "app/ViewRegistration.h"

#include "screens/BridgeDataController.h"
#include "screens/ClassRegistry.h"
#include "screens/ServerDataController.h"
#include "views/BridgeDetailViewController.h"
#include "views/ColumnsRowViewController.h"
#include "views/DirectoryDetailViewController.h"
#include "views/FilterDetailViewController.h"
#include "views/FilterRowViewController.h"
#include "views/GenericOrderableRowViewController.h"
#include "views/GenericRowViewController.h"
#include "views/ListSelectColumnsRowViewController.h"
#include "views/ListSelectRowViewController.h"
#include "views/ModelColumnsRowViewController.h"
#include "views/OrderingDetailViewController.h"
#include "views/PreferencesDetailViewController.h"
#include "views/ResponseRowDetailViewController.h"
#include "views/RowViewContoller.h"
#include "views/SortDetailViewController.h"
#include "views/SortRowViewController.h"
#include "views/TrelkPreviewController.h"
#include "views/WebViewController.h"
#include "views/WynModalWebViewController.h"
#include "views/WynWebViewController.h"
#include "views/YoutubeViewController.h"

void registerViewClasses()
{
    const QMetaObject *presenters[] = {
        &RowViewContoller::staticMetaObject,
        &GenericRowViewController::staticMetaObject,
        &GenericOrderableRowViewController::staticMetaObject,
        &ListSelectRowViewController::staticMetaObject,
        &FilterRowViewController::staticMetaObject,
        &SortRowViewController::staticMetaObject,
        &ColumnsRowViewController::staticMetaObject,
        &ListSelectColumnsRowViewController::staticMetaObject,
        &ModelColumnsRowViewController::staticMetaObject,
    };
    for (const QMetaObject *presenter : presenters)
        ClassRegistry::registerClass(presenter);

    // The generic forms that screen definitions name as their detail form.
    QuickDetailViewController::registerForm<DirectoryDetailViewController>();
    QuickDetailViewController::registerForm<FilterDetailViewController>();
    QuickDetailViewController::registerForm<SortDetailViewController>();
    QuickDetailViewController::registerForm<OrderingDetailViewController>();
    QuickDetailViewController::registerForm<ResponseRowDetailViewController>();
    QuickDetailViewController::registerForm<PreferencesDetailViewController>();

    // The viewers, for screens below the view layer that open them (the
    // Bridges screen's help, quick start and videos): made by name with
    // their Q_INVOKABLE constructors.
    const QMetaObject *viewers[] = {
        &WynWebViewController::staticMetaObject,
        &WynModalWebViewController::staticMetaObject,
        &WebViewController::staticMetaObject,
        &YoutubeViewController::staticMetaObject,
        &TrelkPreviewController::staticMetaObject,
    };
    for (const QMetaObject *viewer : viewers)
        ClassRegistry::registerClass(viewer);

    // The Bridges screen: its list and its form.
    ClassRegistry::registerClass(&ServerDataController::staticMetaObject);
    ClassRegistry::registerClass(&BridgeDataController::staticMetaObject);
    QuickDetailViewController::registerForm<BridgeDetailViewController>();
}
