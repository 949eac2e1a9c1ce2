#pragma once

#include "modules/visualstudio/VisualStudioToolHost.h"
#include "views/grids/FileBrowserProtocol.h"

#include <QObject>

// The workspace's unit tests: a test container (a dll on the Visual Studio
// machine) opens as a page of the document strip, where its test classes and
// methods are listed, run and charted (UnitTestDataController). A container
// whose file name already titles a page selects that page.
//
// Made and owned by the workspace: the View menu's "Unit Test" calls
// chooseContainer(), or the workspace's own file dialog of type "Unit Test"
// hands the file to showUnitTest(). Main thread only.
class VisualStudioUnitTests : public QObject, public FileBrowserProtocol
{
    Q_OBJECT
public:
    explicit VisualStudioUnitTests(const VisualStudioToolHost &host, QObject *parent = nullptr);

    // The file dialog of the machine's dlls ("Unit Test").
    void chooseContainer();
    void showUnitTest(const FileInfo &container);

    // "Unit Test": the popup closes, the container opens.
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;

private:
    VisualStudioToolHost m_host;
};
