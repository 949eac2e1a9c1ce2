/*
 * Keeps studios under a single QObject made on first need. keep detaches a studio's loaded view
 * and reparents the studio under the keeper; keeps tests that parentage; release deletes a kept
 * studio later; count reports the keeper's direct ViewController children. instance(false) never
 * creates the keeper, so keeps and count answer false and 0 before the first keep.
 */
#include "tools/querystudio/QueryStudioKeeper.h"

#include "core/TrelkAppDelegate.h"
#include "views/navigation/ViewController.h"

#include <QCoreApplication>
#include <QPointer>

QueryStudioKeeper *QueryStudioKeeper::instance(bool make)
{
    // A QPointer reads null once the owner deletes the keeper, and the next instance(true) then
    // makes a new one.
    static QPointer<QueryStudioKeeper> keeper;
    if (!keeper && make) {
        QObject *owner = TrelkAppDelegate::ApplicationDelegate();
        if (!owner)
            owner = QCoreApplication::instance();
        if (owner)
            keeper = new QueryStudioKeeper(owner);
    }
    return keeper;
}

bool QueryStudioKeeper::keep(ViewController *studio)
{
    QueryStudioKeeper *keeper = instance(true);
    if (!studio || !keeper)
        return false;
    // Its view stays with it, not with the stack it left.
    if (studio->isViewLoaded())
        studio->view()->setParent(nullptr);
    studio->setParent(keeper);
    return true;
}

bool QueryStudioKeeper::keeps(const ViewController *studio)
{
    const QueryStudioKeeper *keeper = instance(false);
    return studio && keeper && studio->parent() == keeper;
}

void QueryStudioKeeper::release(ViewController *studio)
{
    if (keeps(studio))
        studio->deleteLater();
}

int QueryStudioKeeper::count()
{
    const QueryStudioKeeper *keeper = instance(false);
    return keeper ? int(keeper->findChildren<ViewController *>(Qt::FindDirectChildrenOnly).size())
                  : 0;
}
