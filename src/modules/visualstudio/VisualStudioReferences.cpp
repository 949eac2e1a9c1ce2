/*
 * Shows the reference, build configuration and error pickers, and turns the row chosen in one into
 * a bridge request. Each show method builds its picker through VisualStudioPickers and either
 * opens it as a popup or pushes it over the picker on show. The picker's handler holds only a weak
 * pointer to this object, so a choice made after it is gone does nothing. The row handlers read
 * the chosen row's columns through the list on show and then call "AddReference", "ActivateConfig"
 * or "GetErrorFile". Each reply callback checks that this object is still alive and that the reply
 * succeeded before it acts; most entry points run inside guarded(...).
 */
#include "modules/visualstudio/VisualStudioReferences.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/SingleResponse.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioPickers.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "platform/Timing.h"
#include "screens/FileInfo.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/ListSelectViewController.h"
#include "views/navigation/BaseViewController.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace {

// The first row of a single-row reply, as text. It is empty when there is no reply, no single
// response or no rows, so the message shown is then empty rather than a crash.
QString firstRow(const BridgeResponsePtr &reply)
{
    const SingleResponse *single = reply ? reply->singleResponse() : nullptr;
    return single ? single->Rows().value(0).toString() : QString();
}

// A reply counts only when it exists, reports success and carries a single response; the callbacks
// read rows only after this check.
bool succeeded(const BridgeResponsePtr &reply)
{
    return reply && reply->success() && reply->singleResponse();
}

} // namespace

// The pickers helper is parented to this object, so it is deleted with it; it shows its pickers
// over the host's workspace.
VisualStudioReferences::VisualStudioReferences(const VisualStudioToolHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_pickers(new VisualStudioPickers(host.workspace, this))
{
}

VisualStudioReferences::~VisualStudioReferences() = default;

// --- references -------------------------------------------------------------

void VisualStudioReferences::showAddReference()
{
    guarded([&] {
        // Without a selected project there is nothing to add a reference to, so only the message
        // is shown and no picker opens.
        if (!m_host.projectSelected()) {
            MessageHelper::ShowMessage(LocalizedStrings::ProjectIsNotOpen(), false);
            return;
        }
        // The picker can outlive this object; the weak pointer makes a late choice do nothing.
        QPointer<VisualStudioReferences> self = this;
        ListSelectViewController *picker = m_pickers->fixedPicker(
            { tr("Solution"), tr("Assembly"), tr("Browse") }, tr("Add Reference"),
            QStringLiteral("labels"), [self](const QVariant &, qint64 index) {
                if (self)
                    self->showAddReferenceHandler(index);
            });
        // The three fixed rows are matched by their index in showAddReferenceHandler, so their
        // order here must stay Solution, Assembly, Browse.
        m_pickers->showPopup(picker, QSizeF(420, 800));
    });
}

void VisualStudioReferences::showAddReferenceHandler(qint64 index)
{
    // The index is the row's position in the fixed picker: 0 pushes the solution's projects, 1
    // pushes the assembly cache, 2 opens the file dialog. Any other index is ignored.
    switch (index) {
    case 0:
        showAddReferenceSolution();
        break;
    case 1:
        showAddGAC();
        break;
    case 2: {
        m_pickers->dismissPopup();
        // The popup's fade ends before the dialog opens in its place.
        QTimer::singleShot(Timing::msecs(0.75), this, [this] { browseForReference(); });
        break;
    }
    default:
        break;
    }
}

void VisualStudioReferences::browseForReference()
{
    // The dialog's type "DLL" is what fileBrowseCompleted checks to recognise this dialog's
    // result.
    if (m_host.workspace)
        m_host.workspace->showFileBrowser(false, QStringLiteral("*.dll"), QStringLiteral("DLL"),
            QString(), tr("Add Reference"), this);
}

void VisualStudioReferences::showAddReferenceSolution()
{
    guarded([&] {
        QPointer<VisualStudioReferences> self = this;
        // The list is loaded with the explorer's selected id as its only parameter, and it is
        // pushed over the fixed picker, so Back returns to Solution, Assembly and Browse.
        ListSelectViewController *picker
            = m_pickers->listPicker(SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION,
                LocalizedStrings::SelectProject(), QStringLiteral("labels"),
                { m_host.explorerSelectedId() }, [self](const QVariant &row, qint64) {
                    if (self)
                        self->showAddReferenceSolutionHandler(row);
                });
        m_pickers->pushFollowUp(picker);
    });
}

void VisualStudioReferences::showAddReferenceSolutionHandler(const QVariant &row)
{
    // The columns are read through the list on show, which is the one the row came from. The
    // project's "Id" becomes the reference, with an empty assembly.
    ListSelectViewController *list = m_pickers->visibleList();
    const QString project = VisualStudioPickers::columnText(list, row, QStringLiteral("Id"));
    addReference(QString(), project, list);
}

void VisualStudioReferences::showAddGAC()
{
    // The same weak-pointer guard as the other pickers; the project id comes from the explorer's
    // selection when the choice is made.
    QPointer<VisualStudioReferences> self = this;
    openGAC(
        [self](const QVariant &row, qint64) {
            if (self)
                self->showAddGACHandler(row);
        },
        m_host.explorerSelectedId());
}

void VisualStudioReferences::showAddGACHandler(const QVariant &row)
{
    // The assembly is named by its "FullName" column, with an empty project id; an empty name is
    // still sent.
    ListSelectViewController *list = m_pickers->visibleList();
    const QString assembly
        = VisualStudioPickers::columnText(list, row, QStringLiteral("FullName"));
    addReference(assembly, QString(), list);
}

void VisualStudioReferences::openGAC(const RowHandler &handler, const QString &projectId)
{
    guarded([&] {
        // Any handler can be passed, so other screens can reuse this assembly-cache list with
        // their own reaction to a choice.
        ListSelectViewController *picker = m_pickers->listPicker(SCREEN_VISUALSTUDIO_ADD_GAC,
            LocalizedStrings::SelectAssembly(), QStringLiteral("workitems"), { projectId },
            handler);
        m_pickers->pushFollowUp(picker);
    });
}

void VisualStudioReferences::addReference(
    const QString &assembly, const QString &referenceProject, BridgeCallerProtocol *delegate)
{
    guarded([&] {
        // The parameters are sent in a fixed order: the explorer's selected id, then the assembly
        // (a full name or a file path), then the referenced project's id. Exactly one of the last
        // two is filled by each caller here.
        QVariantList parameters { m_host.explorerSelectedId(), assembly, referenceProject };
        QPointer<VisualStudioReferences> self = this;
        // If the delegate is a QObject, it becomes the reply's context, so the reply is dropped
        // once the list or dialog it came from is gone. Otherwise this object serves as the
        // context.
        auto *context = dynamic_cast<QObject *>(delegate);
        BridgeCaller::InvokeAppSingle(
            VisualStudioKind::service(), QStringLiteral("AddReference"), parameters, delegate,
            context ? context : this,
            [self](const BridgeResponsePtr &reply) {
                if (!self || !succeeded(reply))
                    return;
                // The picker stays open for another reference.
                MessageHelper::ShowMessage(firstRow(reply), false);
                // The explorer is reloaded only when the host lent a refresh callback, so the new
                // reference shows in its tree.
                if (self->m_host.refreshExplorer)
                    self->m_host.refreshExplorer();
            },
            0);
    });
}

void VisualStudioReferences::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *sender)
{
    // Other dialogs are handled elsewhere. The dialog itself is the delegate, so the reply is tied
    // to its life.
    if (sender && sender->type() == QLatin1String("DLL"))
        addReference(file.fullName(), QString(), sender);
}

// --- build configuration ----------------------------------------------------

void VisualStudioReferences::showBuildConfig()
{
    guarded([&] {
        // With no solution open, nothing happens and no message is shown.
        if (!m_host.solutionOpen())
            return;
        QPointer<VisualStudioReferences> self = this;
        ListSelectViewController *picker
            = m_pickers->listPicker(SCREEN_VISUALSTUDIO_BUILD_CONFIG, tr("Configuration"),
                QStringLiteral("labels"), {}, [self](const QVariant &row, qint64) {
                    if (self)
                        self->showBuildConfigHandler(row);
                });
        // The configuration list takes no parameters, so every solution configuration is listed.
        m_pickers->showPopup(picker, QSizeF(500, 500));
    });
}

void VisualStudioReferences::showBuildConfigHandler(const QVariant &row)
{
    ListSelectViewController *list = m_pickers->visibleList();
    // Both values come from the chosen row; a missing column gives an empty string, which is still
    // sent.
    activateBuildConfig(VisualStudioPickers::columnText(list, row, QStringLiteral("Config")),
        VisualStudioPickers::columnText(list, row, QStringLiteral("Platform")));
}

void VisualStudioReferences::activateBuildConfig(
    const QString &configuration, const QString &platform)
{
    guarded([&] {
        QVariantList parameters { configuration, platform };
        BaseViewController *workspace = m_host.workspace;
        QPointer<VisualStudioReferences> self = this;
        BridgeCaller::InvokeAppSingle(
            VisualStudioKind::service(), QStringLiteral("ActivateConfig"), parameters, workspace,
            workspace ? static_cast<QObject *>(workspace) : this,
            [self](const BridgeResponsePtr &reply) {
                if (self && succeeded(reply))
                    MessageHelper::ShowMessage(firstRow(reply), false);
            },
            0);
    });
}

// --- error list ---------------------------------------------------------------

void VisualStudioReferences::showErrorList()
{
    guarded([&] {
        if (!m_host.solutionOpen())
            return;
        QPointer<VisualStudioReferences> self = this;
        ListSelectViewController *picker
            = m_pickers->listPicker(SCREEN_VISUALSTUDIO_ERROR_LIST, LocalizedStrings::Errors(),
                QStringLiteral("labels"), {}, [self](const QVariant &row, qint64) {
                    if (self)
                        self->openErrorFile(row);
                });
        // The error list is as wide as the workspace's view, for example 1024 on a 1024-wide
        // screen. It falls back to 500 when there is no view.
        const qreal width = m_host.workspace && m_host.workspace->view()
            ? m_host.workspace->view()->width()
            : 500;
        m_pickers->showPopup(picker, QSizeF(width, 500));
    });
}

qint64 VisualStudioReferences::lineNumber(const QVariant &line)
{
    if (!line.isValid() || line.isNull())
        return 0;
    // Up to 18 digits are accepted, and 18 digits always fit in a qint64, so toLongLong cannot
    // overflow. For example, " 7abc" gives 7, "-3" gives -3 (which openErrorFile then rejects),
    // and "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d{1,18})"));
    const QRegularExpressionMatch match = leading.match(line.toString());
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

void VisualStudioReferences::openErrorFile(const QVariant &row)
{
    guarded([&] {
        // The row's columns are read while the error list is still on show, before dismissPopup
        // takes it away.
        ListSelectViewController *list = m_pickers->visibleList();
        const QVariant project
            = VisualStudioPickers::columnValue(list, row, QStringLiteral("Project"));
        const QString file = VisualStudioPickers::columnText(list, row, QStringLiteral("File"));
        const QVariant line = VisualStudioPickers::columnValue(list, row, QStringLiteral("Line"));
        const QVariant column
            = VisualStudioPickers::columnValue(list, row, QStringLiteral("Column"));
        const qint64 number = lineNumber(line);
        // A line below 1 names no place in the file.
        if (file.isEmpty() || number < 1)
            return;
        // The explorer and the popup are closed before the file opens, so the source page is not
        // covered.
        if (m_host.hideExplorer)
            m_host.hideExplorer();
        m_pickers->dismissPopup();
        // When the host already has a page for this file, that page is selected and no download
        // follows.
        if (m_host.selectSourceFile && m_host.selectSourceFile(file))
            return;

        // An absent or null column is sent as an empty string instead of an invalid value.
        const auto text = [](const QVariant &value) {
            return value.isValid() && !value.isNull() ? value : QVariant(QString());
        };
        QVariantList parameters { text(project), file, text(line), text(column) };
        BaseViewController *workspace = m_host.workspace;
        QPointer<VisualStudioReferences> self = this;
        BridgeCaller::InvokeAppSingle(
            VisualStudioKind::service(), QStringLiteral("GetErrorFile"), parameters, workspace,
            workspace ? static_cast<QObject *>(workspace) : this,
            [self, file, number](const BridgeResponsePtr &reply) {
                if (!self || !succeeded(reply) || !self->m_host.openSource)
                    return;
                // The reply's rows in order are the text, the title, and the two strings given to
                // SyntaxHighlight::fromBridge; a missing row gives an empty string.
                const QVariantList rows = reply->singleResponse()->Rows();
                SourceDocument document;
                document.text = rows.value(0).toString();
                document.title = rows.value(1).toString();
                document.sourceFile = file;
                document.syntax = SyntaxHighlight::fromBridge(
                    rows.value(2).toString(), rows.value(3).toString());
                document.syntax.highlightLine = quint32(qMin<qint64>(number - 1, UINT32_MAX));
                self->m_host.openSource(document);
            },
            0);
    });
}
