/*
 * Opens assemblies as browser pages and shows members' source read-only. showAssemblyBrowser
 * offers two sources in a fixed picker. Row 0 lists the global assembly cache through the
 * references tool; row 1 closes the popup and opens a file browser filtered to dll files. Both
 * paths end in openLater and then openReflector, which asks the bridge to open the assembly and on
 * success adds a tree page, or selects one already titled with its name. Picker callbacks and
 * bridge replies hold a QPointer to this object and do nothing once it is gone.
 */
#include "modules/visualstudio/VisualStudioObjectBrowser.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/SingleResponse.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioPickers.h"
#include "modules/visualstudio/VisualStudioReferences.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioTabs.h"
#include "platform/Timing.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/ListSelectViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/TabPage.h"

#include <QTimer>

VisualStudioObjectBrowser::VisualStudioObjectBrowser(
    const VisualStudioToolHost &host, VisualStudioReferences *references, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_references(references)
{
}

void VisualStudioObjectBrowser::showAssemblyBrowser()
{
    guarded([&] {
        if (!m_references)
            return;
        // The picker can outlive this object, so the handler checks the QPointer before calling
        // back.
        QPointer<VisualStudioObjectBrowser> self = this;
        ListSelectViewController *picker = m_references->pickers()->fixedPicker(
            { tr("GAC"), tr("Assembly") }, LocalizedStrings::OpenAssembly(),
            QStringLiteral("labels"), [self](const QVariant &, qint64 index) {
                if (self)
                    self->showAssemblyBrowserHandler(index);
            });
        m_references->pickers()->showPopup(picker, QSizeF(420, 800));
    });
}

void VisualStudioObjectBrowser::showAssemblyBrowserHandler(qint64 index)
{
    // Row 0 is "GAC" and row 1 is "Assembly", in the order the picker was given; any other index
    // does nothing.
    if (index == 0) {
        showReflectGAC();
    } else if (index == 1 && m_references) {
        m_references->pickers()->dismissPopup();
        // The popup's fade ends before the dialog opens in its place.
        QTimer::singleShot(Timing::msecs(0.75), this, [this] {
            // The workspace may be gone when the timer fires. This object is passed as the
            // browser's delegate, and its type "Object Browser" is what fileBrowseCompleted later
            // checks for.
            if (m_host.workspace)
                m_host.workspace->showFileBrowser(false, QStringLiteral("*.dll"),
                    QStringLiteral("Object Browser"), QString(), LocalizedStrings::OpenAssembly(),
                    this);
        });
    }
}

void VisualStudioObjectBrowser::showReflectGAC()
{
    if (!m_references)
        return;
    QPointer<VisualStudioObjectBrowser> self = this;
    m_references->openGAC(
        [self](const QVariant &row, qint64) {
            if (self)
                self->showReflectGACHandler(row);
        },
        QString());
}

void VisualStudioObjectBrowser::showReflectGACHandler(const QVariant &row)
{
    if (!m_references)
        return;
    // The row's columns are read through the list on top of the picker stack before the popup is
    // dismissed, because dismissing pops that list and visibleList would then return null.
    ListSelectViewController *list = m_references->pickers()->visibleList();
    FileInfo assembly;
    assembly.setName(VisualStudioPickers::columnText(list, row, QStringLiteral("Name")));
    assembly.setFullName(VisualStudioPickers::columnText(list, row, QStringLiteral("FullName")));
    m_references->pickers()->dismissPopup();
    openLater(assembly);
}

void VisualStudioObjectBrowser::openLater(const FileInfo &fileInfo)
{
    // The short delay lets the dismissal finish first. With this object as the timer's context,
    // the call is dropped if the object is destroyed in the meantime.
    QTimer::singleShot(Timing::msecs(0.01), this, [this, fileInfo] { openReflector(fileInfo); });
}

void VisualStudioObjectBrowser::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *sender)
{
    // Completions from file browsers of any other type are ignored.
    if (!sender || sender->type() != QLatin1String("Object Browser"))
        return;
    // Closes the popup, or pops back to the workspace, before the assembly opens.
    VisualStudioPickers::dismissOver(m_host.workspace);
    openLater(file);
}

void VisualStudioObjectBrowser::openReflector(const FileInfo &fileInfo)
{
    guarded([&] {
        QVariantList parameters { fileInfo.fullName() };
        BaseViewController *workspace = m_host.workspace;
        QPointer<VisualStudioObjectBrowser> self = this;
        // The workspace is both the delegate and the context of the call; without one, this object
        // serves as the context.
        BridgeCaller::InvokeAppSingle(
            VisualStudioKind::service(), QStringLiteral("OpenReflectionAssembly"), parameters,
            workspace, workspace ? static_cast<QObject *>(workspace) : this,
            [self, fileInfo](const BridgeResponsePtr &reply) {
                // The reply's first row is the assembly id used by the page's later calls. A
                // failed reply, or one without a single response, is dropped with no message.
                if (self && reply && reply->success() && reply->singleResponse())
                    self->openReflectorHandler(
                        reply->singleResponse()->Rows().value(0).toString(), fileInfo);
            },
            0);
    });
}

void VisualStudioObjectBrowser::openReflectorHandler(
    const QString &assemblyId, const FileInfo &fileInfo)
{
    guarded([&] {
        // The toolbar and explorer hide before the tab lookup, so they go away even when the page
        // is already open.
        if (m_host.hideToolbar)
            m_host.hideToolbar();
        if (m_host.hideExplorer)
            m_host.hideExplorer();
        // Pages are matched by assembly name only; a match is selected and no second page is made.
        if (VisualStudioTabs::selectTitled(m_host.tabs, fileInfo.name()))
            return;
        // The page is a child of this object and takes the assembly id for its own calls.
        auto *tree = new ReflectorViewController(fileInfo, assemblyId, this);
        tree->setScreen(
            VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_REFLECTOR_ID, nullptr));
        VisualStudioTabs::addStackPage(m_host.tabs, tree, fileInfo.name());
    });
}

void VisualStudioObjectBrowser::decompile(const QString &itemId, const QString &assemblyId)
{
    guarded([&] {
        // If selectSourceId reports a page already open for this item, no request is made.
        if (m_host.selectSourceId && m_host.selectSourceId(itemId))
            return;
        QVariantList parameters { assemblyId, itemId };
        BaseViewController *workspace = m_host.workspace;
        QPointer<VisualStudioObjectBrowser> self = this;
        BridgeCaller::InvokeAppSingle(
            VisualStudioKind::service(), QStringLiteral("Decompile"), parameters, workspace,
            workspace ? static_cast<QObject *>(workspace) : this,
            [self, itemId](const BridgeResponsePtr &reply) {
                if (!self || !reply || !reply->success() || !reply->singleResponse()
                    || !self->m_host.openSource)
                    return;
                // Reply rows: text, two values for SyntaxHighlight::fromBridge, then the title.
                const QVariantList rows = reply->singleResponse()->Rows();
                SourceDocument document;
                document.text = rows.value(0).toString();
                document.syntax = SyntaxHighlight::fromBridge(
                    rows.value(1).toString(), rows.value(2).toString());
                document.title = rows.value(3).toString();
                document.sourceFile = SourceDocument::decompiledMarker();
                // The source id is the same item id that selectSourceId is asked about above.
                document.sourceId = itemId;
                document.readOnly = true;
                self->m_host.openSource(document);
            },
            0);
    });
}
