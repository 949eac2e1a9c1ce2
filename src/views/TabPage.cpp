/*
 * Holds a tab's title and index with its view controller, and reparents that controller to the
 * page so the page owns it.
 */
#include "views/TabPage.h"

#include "views/ViewController.h"

TabPage::TabPage(ViewController *controller, const QString &title, int index, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_index(index)
    , m_controller(controller)
{
    if (controller)
        controller->setParent(this);
}
