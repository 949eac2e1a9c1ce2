/*
 * Holds a tab's title, index, payload and controller; the controller is reparented so it is
 * deleted with the page.
 */
#include "views/navigation/TabPage.h"

#include "views/navigation/ViewController.h"

TabPage::TabPage(ViewController *controller, const QString &title, int index, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_index(index)
    , m_controller(controller)
{
    if (controller)
        controller->setParent(this);
}
