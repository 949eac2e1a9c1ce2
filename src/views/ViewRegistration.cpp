/*
 * Registers the meta-objects of nine row presenter classes with ClassRegistry, starting with
 * RowViewContoller itself.
 */
#include "ViewRegistration.h"

#include "ClassRegistry.h"
#include "ColumnsRowViewController.h"
#include "FilterRowViewController.h"
#include "GenericOrderableRowViewController.h"
#include "GenericRowViewController.h"
#include "ListSelectColumnsRowViewController.h"
#include "ListSelectRowViewController.h"
#include "ModelColumnsRowViewController.h"
#include "RowViewContoller.h"
#include "SortRowViewController.h"

void registerViewClasses()
{
    // Classes are registered in array order, one registerClass call each. A new presenter needs
    // its header included and an entry in this array to be registered.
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
}
