#pragma once

#include "modules/visualstudio/VisualStudioToolHost.h"
#include "screens/ListSelectScreen.h"
#include "views/grids/FileBrowserProtocol.h"

#include <QObject>
#include <QString>
#include <QVariant>

class BridgeCallerProtocol;
class ListSelectViewController;
class VisualStudioPickers;

// The workspace's references, build configuration and error list: adding a
// reference to the explorer's selected project (another project of the
// solution, an assembly of the machine's global assembly cache, or a dll
// chosen in the machine's files), activating a build configuration, and the
// list of build errors, where choosing an error opens its file at its line
// through the workspace's source documents.
//
// Made and owned by the workspace, which creates it with what it lends (see
// VisualStudioToolHost): the menu items call showAddReference(),
// showBuildConfig() and showErrorList(). The pickers it shows belong to
// their navigation stacks. Main thread only.
class VisualStudioReferences : public QObject, public FileBrowserProtocol
{
    Q_OBJECT
public:
    explicit VisualStudioReferences(const VisualStudioToolHost &host, QObject *parent = nullptr);
    ~VisualStudioReferences() override;

    using RowHandler = ListSelectScreen::ListSelectHandler;

    // --- references
    void showAddReference();
    void showAddReferenceHandler(qint64 index);
    void showAddReferenceSolution();
    void showAddReferenceSolutionHandler(const QVariant &row);
    void showAddGAC();
    void showAddGACHandler(const QVariant &row);
    // The assembly cache as a list pushed over the picker on show; the
    // project id goes to "GetGAC".
    void openGAC(const RowHandler &handler, const QString &projectId);
    // "AddReference" for the explorer's selected item, with the assembly
    // (full name or path) or the referenced project's id; the reply goes to
    // the delegate given (the list or dialog the choice came from).
    void addReference(
        const QString &assembly, const QString &referenceProject, BridgeCallerProtocol *delegate);
    // The file dialog for "Browse" ("DLL").
    void browseForReference();

    // --- build configuration
    void showBuildConfig();
    void showBuildConfigHandler(const QVariant &row);
    void activateBuildConfig(const QString &configuration, const QString &platform);

    // --- error list
    void showErrorList();
    // Opens the error's file at its line; rows without a file, or whose line
    // is not a number of at least 1, are ignored.
    void openErrorFile(const QVariant &row);

    // "DLL": the chosen file becomes a reference; the dialog stays open.
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;

    VisualStudioPickers *pickers() const { return m_pickers; }
    const VisualStudioToolHost &host() const { return m_host; }

    // The line number of an error row's text or number: its leading integer
    // (as "12", " 7abc"), 0 when it holds none.
    static qint64 lineNumber(const QVariant &line);

private:
    VisualStudioToolHost m_host;
    VisualStudioPickers *m_pickers = nullptr;
};
