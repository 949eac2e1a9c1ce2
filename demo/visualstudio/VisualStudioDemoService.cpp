/*
 * Registers the Visual Studio machine's calls on the demo bridge and answers each one from the
 * service's own VisualStudioDemoMachine. The login call is checked against the bridge session
 * alone. Every other call passes through one wrapper that requires a Visual Studio session and
 * drops the leading token before the machine method runs. "Build" is the only asynchronous call.
 * It replies at once, then posts the output to a callback URL through a queued chain of postNext
 * calls, which ends with buildPosted.
 */
#include "demo/visualstudio/VisualStudioDemoService.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The server type a session must carry for every Visual Studio service call. The login call, by
// contrast, requires server type 0.
constexpr int VisualStudioType = 8;

// Non-string values come back as an empty string, because QJsonValue::toString returns an empty
// QString for them.
QString textAt(const QJsonArray &parameters, int index)
{
    return parameters.at(index).toString();
}

} // namespace

VisualStudioDemoService::VisualStudioDemoService(DemoBridge &bridge)
    : m_bridge(bridge)
{
    // The login is accepted only with exactly five parameters and index 3 naming a live session of
    // server type 0. In the documented parameter order, index 3 is the bridge token, which is also
    // the index passed as the secret list.
    bridge.handle(QStringLiteral("Velmora.Bridge.Windows.Token"),
        QStringLiteral("InitBridgeServer"), DemoBridge::Access::Anyone,
        [this](const DemoBridge::Call &call) {
            const QJsonArray parameters = call.parameters();
            const DemoBridge::Session *session = m_bridge.session(textAt(parameters, 3));
            if (parameters.size() != 5 || !session || session->serverType != 0)
                return BridgeDouble::failure(DemoBridge::notLoggedInMessage());
            return BridgeDouble::success({ QStringLiteral("Bridge server initialised.") });
        },
        { 3 });

    using Operation = std::function<QJsonObject(const QJsonArray &)>;
    // Each method is registered under serviceType() with Session access. The wrapper refuses
    // sessions whose server type is not VisualStudioType, then removes the first parameter (the
    // application token), so each operation reads its own arguments from index 0. For example,
    // SaveFile [token, id, path, text] reaches saveFile as p[0]=id, p[1]=path, p[2]=text.
    const auto handle
        = [this](const char *method, const Operation &operation, const QList<int> &secrets = {}) {
              m_bridge.handle(
                  serviceType(), QString::fromLatin1(method), DemoBridge::Access::Session,
                  [operation](const DemoBridge::Call &call) {
                      if (!call.session || call.session->serverType != VisualStudioType)
                          return BridgeDouble::failure(
                              QStringLiteral("Log in to a Visual Studio machine first."));
                      QJsonArray parameters = call.parameters();
                      parameters.removeFirst();
                      return operation(parameters);
                  },
                  secrets);
          };
    // The operation lambdas hold a reference to the member machine, not a copy. Edits, builds and
    // test runs therefore all act on the one solution folder.
    VisualStudioDemoMachine &m = m_machine;
    handle("NewSolution",
        [&m](const QJsonArray &p) { return m.newSolution(textAt(p, 0), textAt(p, 1)); });
    handle("OpenSolution", [&m](const QJsonArray &p) { return m.openSolution(textAt(p, 0)); });
    handle("CloseSolution", [&m](const QJsonArray &) { return m.closeSolution(); });
    handle("GetSolutionChild", [&m](const QJsonArray &p) { return m.children(textAt(p, 0)); });
    handle("AddSolutionFolder",
        [&m](const QJsonArray &p) { return m.addSolutionFolder(textAt(p, 0), textAt(p, 1)); });
    handle("AddFolder",
        [&m](const QJsonArray &p) { return m.addFolder(textAt(p, 0), textAt(p, 1)); });
    handle("NewProject", [&m](const QJsonArray &p) {
        return m.newProject(textAt(p, 0), textAt(p, 1), textAt(p, 2));
    });
    handle("AddItem",
        [&m](const QJsonArray &p) { return m.addItem(textAt(p, 0), textAt(p, 1), textAt(p, 2)); });
    handle("RenameItem",
        [&m](const QJsonArray &p) { return m.renameItem(textAt(p, 0), textAt(p, 1)); });
    handle("DeleteItem", [&m](const QJsonArray &p) { return m.deleteItem(textAt(p, 0)); });
    handle("DownloadFileContent",
        [&m](const QJsonArray &p) { return m.downloadFileContent(textAt(p, 0)); });
    handle("SaveFile", [&m](const QJsonArray &p) {
        return m.saveFile(textAt(p, 0), textAt(p, 1), textAt(p, 2));
    });
    handle("GetErrorFile", [&m](const QJsonArray &p) {
        return m.errorFile(textAt(p, 0), textAt(p, 1), textAt(p, 2));
    });
    handle("GetErrorList", [&m](const QJsonArray &) { return m.errorList(); });
    handle("GetConfig", [&m](const QJsonArray &) { return m.configurations(); });
    handle("ActivateConfig",
        [&m](const QJsonArray &p) { return m.activateConfig(textAt(p, 0), textAt(p, 1)); });
    handle("GetProjects", [&m](const QJsonArray &p) { return m.projects(textAt(p, 0)); });
    handle("GetGAC", [&m](const QJsonArray &) { return m.gac(); });
    handle("AddReference", [&m](const QJsonArray &p) {
        return m.addReference(textAt(p, 0), textAt(p, 1), textAt(p, 2));
    });
    handle("GetUnitTests", [&m](const QJsonArray &p) { return m.unitTests(textAt(p, 0)); });
    handle("GetUnitTestMethods",
        [&m](const QJsonArray &p) { return m.unitTestMethods(textAt(p, 0), textAt(p, 1)); });
    handle("RunUnitTest", [&m](const QJsonArray &p) {
        return m.runUnitTest(textAt(p, 0), textAt(p, 1), textAt(p, 2));
    });
    handle("OpenReflectionAssembly",
        [&m](const QJsonArray &p) { return m.openAssembly(textAt(p, 0)); });
    handle("GetReflectionChilds",
        [&m](const QJsonArray &p) { return m.reflectionChildren(textAt(p, 0), textAt(p, 1)); });
    handle("Decompile",
        [&m](const QJsonArray &p) { return m.decompile(textAt(p, 0), textAt(p, 1)); });
    // The checks run in order: the callback must be an http URL with a host (https is refused),
    // the action must be Build, Rebuild or Clean, and the project or solution must be known. Only
    // then are posts queued. The reply says the build started before any output line is sent.
    handle("Build", [this](const QJsonArray &p) {
        const QUrl url(textAt(p, 1));
        const QString action = textAt(p, 2);
        if (url.scheme() != QLatin1String("http") || url.host().isEmpty())
            return BridgeDouble::failure(
                QStringLiteral("No address to post the output to: %1").arg(url.toString()));
        if (action != QLatin1String("Build") && action != QLatin1String("Rebuild")
            && action != QLatin1String("Clean"))
            return BridgeDouble::failure(QStringLiteral("Unknown build action %1.").arg(action));
        bool known = false;
        const QStringList lines = m_machine.buildOutput(textAt(p, 0), action, &known);
        if (!known)
            return BridgeDouble::failure(QStringLiteral("No solution or project to build."));
        postBuild(url, lines);
        return BridgeDouble::success({ QStringLiteral("%1 started.").arg(action) });
    });
    // This handler has Session access but no server type check, and its parameters are not
    // stripped. The path and pattern are therefore read at indices 1 and 2.
    m_bridge.handle(QStringLiteral("Hollin.Service.FileManager"),
        QStringLiteral("GetDirectoryCotents"), DemoBridge::Access::Session,
        [this](const DemoBridge::Call &call) {
            const QJsonArray p = call.parameters();
            return m_machine.directoryContents(textAt(p, 1), textAt(p, 2));
        });
}

// note is always written, so it must not be null. When the machine's temporary folder could not be
// made, no service is returned.
std::unique_ptr<DemoService> VisualStudioDemoService::start(DemoBridge &bridge, QString *note)
{
    auto service = std::make_unique<VisualStudioDemoService>(bridge);
    if (!service->m_machine.isValid()) {
        *note = QStringLiteral("Visual Studio: no private folder for the demo machine");
        return nullptr;
    }
    *note = QStringLiteral("Visual Studio: the demo machine's solution is %1")
                .arg(service->m_machine.solutionPath());
    return service;
}

QString VisualStudioDemoService::serviceType()
{
    return QStringLiteral("Velmora.Bridge.VisualStudio.Service");
}

void VisualStudioDemoService::postBuild(const QUrl &url, const QStringList &lines)
{
    // After the reply to "Build" has gone out.
    QMetaObject::invokeMethod(
        this, [this, url, lines] { postNext(url, lines, 0); }, Qt::QueuedConnection);
}

// Each POST carries every line up to index. For lines a, b, c the bodies are "a", "a\nb" and
// "a\nb\nc", followed by buildPosted(3, true). The next POST is sent only from the previous
// reply's finished handler, so at most one is outstanding.
void VisualStudioDemoService::postNext(const QUrl &url, const QStringList &lines, int index)
{
    if (index >= lines.size()) {
        emit buildPosted(int(lines.size()), true);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    const QByteArray body = lines.mid(0, index + 1).join(QLatin1Char('\n')).toUtf8();
    QNetworkReply *reply = m_network.post(request, body);
    // A post counts as answered only with no network error and a body of exactly "Received". On
    // the first failure the chain stops, the remaining lines are never sent, and buildPosted
    // reports index+1 posts with false. The reply is freed with deleteLater because it is still
    // read in this handler.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, lines, index] {
        reply->deleteLater();
        const bool answered = reply->error() == QNetworkReply::NoError
            && reply->readAll() == QByteArrayLiteral("Received");
        if (!answered) {
            emit buildPosted(index + 1, false);
            return;
        }
        postNext(url, lines, index + 1);
    });
}
