#pragma once

#include "modules/visualstudio/ReflectorProtocol.h"
#include "modules/visualstudio/VisualStudioToolHost.h"
#include "screens/FileInfo.h"
#include "views/grids/FileBrowserProtocol.h"

#include <QObject>
#include <QPointer>

class VisualStudioReferences;

// The workspace's object browser: an assembly of the machine's global
// assembly cache, or a dll among the machine's files, opens as a page of the
// document strip showing its tree level by level (ReflectorDataController);
// a member's source, as the machine decompiles it, opens as a read-only
// source page that is never saved.
//
// Made and owned by the workspace, with the references tool whose cache list
// it shows: the View menu's "Object Browser" calls showAssemblyBrowser().
// The references tool is a weak link. Main thread only.
class VisualStudioObjectBrowser : public QObject,
                                  public FileBrowserProtocol,
                                  public ReflectorProtocol
{
    Q_OBJECT
public:
    VisualStudioObjectBrowser(const VisualStudioToolHost &host, VisualStudioReferences *references,
        QObject *parent = nullptr);

    void showAssemblyBrowser();
    void showAssemblyBrowserHandler(qint64 index);
    void showReflectGAC();
    void showReflectGACHandler(const QVariant &row);
    // "OpenReflectionAssembly", then the page (or the page already titled
    // with the assembly's name).
    void openReflector(const FileInfo &fileInfo);
    void openReflectorHandler(const QString &assemblyId, const FileInfo &fileInfo);
    // The member's source page: the open one, or a new read-only one.
    void decompile(const QString &itemId, const QString &assemblyId) override;

    // "Object Browser": the popup closes and the assembly opens.
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;

private:
    void openLater(const FileInfo &fileInfo);

    VisualStudioToolHost m_host;
    QPointer<VisualStudioReferences> m_references;
};
