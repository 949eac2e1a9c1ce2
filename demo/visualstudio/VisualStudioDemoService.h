#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/visualstudio/VisualStudioDemoMachine.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QUrl>

// The Visual Studio module's calls of the demo bridge: the demo bridge plays
// the Visual Studio machine's own bridge too (the demo machine's address is
// the bridge's), answering from a VisualStudioDemoMachine.
//
// Login: "Velmora.Bridge.Windows.Token" (no assembly part) "InitBridgeServer"
// [bridge server, bridge port, "S"/"N", bridge token, "S"/"N"] is taken when
// the bridge token is live; the "GetToken" that follows is the demo data's.
//
// Every other call is "Velmora.Bridge.VisualStudio.Service" with the
// application token of a Visual Studio login first:
//   paged: OpenSolution [path], GetSolutionChild [id] (Id, Name, Type,
//     ChildCount, Image, Path), GetProjects [selected id] (Id, Name), GetGAC
//     [project id] (Name, FullName, Version), GetConfig [] (Config,
//     Platform), GetErrorList [] (Project, File, Line, Column, Description),
//     GetUnitTests [dll] (Name, FullName, Tests), GetUnitTestMethods [dll,
//     class] (Name, TestClass), RunUnitTest [dll, class, method] (three
//     tables: results; Outcome, Percentage; Outcome, TestClass, Percentage),
//     GetReflectionChilds [assembly id, parent id] (Id, Name, ChildCount,
//     QDGUDP_IMAGE);
//   single: NewSolution, CloseSolution, AddSolutionFolder, AddFolder,
//     NewProject, AddItem, RenameItem, DeleteItem, DownloadFileContent,
//     SaveFile, GetErrorFile, Build, AddReference, ActivateConfig,
//     OpenReflectionAssembly, Decompile.
// "Build" [project id, callback URL, action] answers at once and then posts
// the output to the callback URL, one POST per line, each carrying the whole
// output so far as UTF-8 text, the next sent when the previous is answered.
// "Hollin.Service.FileManager" "GetDirectoryCotents" [path, pattern] lists
// the machine's folder (Name, Path, Type) for the file dialogs.
//
// Lives on the demo bridge's thread, no longer than the bridge.
class VisualStudioDemoService : public QObject, public DemoService
{
    Q_OBJECT
public:
    explicit VisualStudioDemoService(DemoBridge &bridge);

    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);

    VisualStudioDemoMachine &machine() { return m_machine; }
    static QString serviceType();

signals:
    // A build's posts have all been answered (or one failed).
    void buildPosted(int posts, bool allAnswered);

private:
    void postBuild(const QUrl &url, const QStringList &lines);
    void postNext(const QUrl &url, const QStringList &lines, int index);

    DemoBridge &m_bridge;
    VisualStudioDemoMachine m_machine;
    QNetworkAccessManager m_network;
};
