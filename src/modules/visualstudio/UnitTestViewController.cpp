/*
 * Constructors only: the second stores the test container that every screen of the page passes
 * down.
 */
#include "modules/visualstudio/UnitTestViewController.h"

UnitTestViewController::UnitTestViewController(QObject *parent)
    : ListSelectViewController(parent)
{
}

UnitTestViewController::UnitTestViewController(const FileInfo &testContainer, QObject *parent)
    : ListSelectViewController(parent)
    , m_testContainer(testContainer)
{
}
