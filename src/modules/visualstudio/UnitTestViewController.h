#pragma once

#include "screens/FileInfo.h"
#include "views/grids/ListSelectViewController.h"

// One screen of a unit-test page: the test classes of a test container (a
// dll on the Visual Studio machine), the test methods of a class, or the
// results of a run. Every screen of the page carries the same container.
//
// Owned by the page's navigation stack; main thread only.
class UnitTestViewController : public ListSelectViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit UnitTestViewController(QObject *parent = nullptr);
    UnitTestViewController(const FileInfo &testContainer, QObject *parent = nullptr);

    FileInfo testContainer() const { return m_testContainer; }
    void setTestContainer(const FileInfo &container) { m_testContainer = container; }

private:
    FileInfo m_testContainer;
};
