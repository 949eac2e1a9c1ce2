/*
 * Downloads one file for the source viewer and, under source control, edits it. loadData picks one
 * of four loaders by the id of the screen the viewer came from. Each loader reads the collection
 * and the file's identifiers from values along the viewer's path, sets the viewer's title, and
 * sends a six-value DownloadFile request; the first row of the reply becomes both m_downloaded and
 * the viewer's text. The toolbar actions check m_checkedOut and ask for confirmation in an alert
 * tagged with the button code. After the confirming button they send CheckOut, CheckIn or
 * UndoPendingChanges, and only a successful reply changes m_checkedOut and whether the viewer can
 * be edited.
 */
#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/TFSScreenFactory.h"

#include "bridge/BridgeCaller.h"
#include "modules/tfs/SourceViewController.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"

#include <QPlainTextEdit>

namespace {

QString serverType()
{
    // Looked up again for each request, from the screen table's mapping for "TFS.Server".
    return TFSScreenFactory::screenTable().serviceType(QStringLiteral("TFS.Server"));
}

} // namespace

SourceDataController::SourceDataController(QObject *parent)
    : BaseDataController(parent)
{
}

SourceDataController::~SourceDataController() = default;

SourceViewController *SourceDataController::sourceViewController() const
{
    return qobject_cast<SourceViewController *>(viewController());
}

QString SourceDataController::pathValue(const QString &screenId, const QString &column) const
{
    SourceViewController *viewer = sourceViewController();
    // The path starts at the viewer's parent node; with no viewer the lookup gets a null node, and
    // Strings::getString turns whatever the column holds into text.
    return Strings::getString(
        getColumnValueInScreen(screenId, column, viewer ? viewer->parentNode() : nullptr));
}

QString SourceDataController::collection() const
{
    return pathValue(SCREEN_TFS_COLLECTION_ID, TFS_ID);
}

QString SourceDataController::serverItem() const
{
    return pathValue(SCREEN_TFS_SOURCE_CONTROL_ID, TFS_SERVER_ITEM);
}

void SourceDataController::setViewerTitle(const QString &title)
{
    if (SourceViewController *viewer = sourceViewController())
        viewer->setTitle(title);
}

void SourceDataController::loadData(Parent *node)
{
    // A node without a screen, or from a screen not listed here, loads nothing and leaves the
    // viewer empty.
    const QString from = node && node->screen() ? node->screen()->id() : QString();
    if (from == SCREEN_TFS_SOURCE_CONTROL_ID)
        loadSource();
    else if (from == SCREEN_TFS_CHANGESET_CHANGES_ID)
        loadChangesetSource();
    else if (from == SCREEN_TFS_LABEL_ITEMS_ID)
        loadLabelItemSource();
    else if (from == SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID)
        loadShelvesetSource();
}

void SourceDataController::loadSource()
{
    // Unused slots are sent as empty strings rather than nulls, which keeps the list at six
    // entries in fixed positions.
    const QString empty = QStringLiteral("");
    setViewerTitle(pathValue(SCREEN_TFS_SOURCE_CONTROL_ID, TFS_ITEM));
    // From source control the request is the collection, the server item, then four empty strings.
    loadSource({ collection(), serverItem(), empty, empty, empty, empty });
}

void SourceDataController::loadChangesetSource()
{
    const QString &changes = SCREEN_TFS_CHANGESET_CHANGES_ID;
    const QString empty = QStringLiteral("");
    setViewerTitle(pathValue(changes, TFS_ITEM));
    // The changeset screen names its file by id, with the changeset number from its "Changeset"
    // column in the third slot.
    loadSource({ collection(), pathValue(changes, TFS_ID),
        pathValue(changes, QStringLiteral("Changeset")), empty, empty, empty });
}

void SourceDataController::loadLabelItemSource()
{
    const QString &items = SCREEN_TFS_LABEL_ITEMS_ID;
    const QString empty = QStringLiteral("");
    setViewerTitle(pathValue(items, TFS_ITEM));
    // The same slots as the changeset load, but this screen's column is spelled "ChangeSet".
    loadSource({ collection(), pathValue(items, TFS_ID),
        pathValue(items, QStringLiteral("ChangeSet")), empty, empty, empty });
}

void SourceDataController::loadShelvesetSource()
{
    const QString &changes = SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID;
    const QString empty = QStringLiteral("");
    // A shelved change is titled by its file name but requested by its server item; the
    // shelveset's name and owner come from the shelveset screen further up the path and fill the
    // last two slots.
    setViewerTitle(pathValue(changes, TFS_FILE_NAME));
    loadSource({ collection(), pathValue(changes, TFS_SERVER_ITEM), empty, empty,
        pathValue(SCREEN_TFS_SHELVESET_ID, TFS_NAME),
        pathValue(SCREEN_TFS_SHELVESET_ID, TFS_OWNER_NAME) });
}

void SourceDataController::loadSource(const QVariantList &parameters)
{
    QVariantList list = parameters;
    BridgeCaller::InvokeAppSingle(serverType(), QStringLiteral("DownloadFile"), list,
        sourceViewController(), this, [this](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A failed or missing reply leaves both the shown text and m_downloaded as they were.
            if (!reply || !reply->Success())
                return;
            // The reply is kept; localUndo reads it back through singleResponse.
            setResponse(*reply);
            // The file content is the first row; with no rows, value(0) gives an empty QVariant
            // and the text is empty.
            m_downloaded = Strings::getString(reply->Rows().value(0));
            if (SourceViewController *viewer = sourceViewController())
                viewer->setSourceText(m_downloaded);
        });
}

void SourceDataController::send(
    const QString &method, const QVariantList &parameters, const std::function<void()> &onSuccess)
{
    QVariantList list = parameters;
    BridgeCaller::InvokeAppSingle(serverType(), method, list, sourceViewController(), this,
        [onSuccess](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // Nothing runs on failure, so the check-out state and editability stay unchanged.
            if (reply && reply->Success())
                onSuccess();
        });
}

void SourceDataController::checkin(QObject *)
{
    setLastClickedButton(BUTTON_CHECKIN);
    guarded([&] {
        // The state is only this controller's, so a file checked out on an earlier visit counts as
        // not checked out here.
        if (!m_checkedOut)
            MessageHelper::ShowMessage(LocalizedStrings::NotCheckedOut(), false);
        else
            ShowActionAlertView(BUTTON_CHECKIN);
    });
}

void SourceDataController::checkoutTouched(QObject *)
{
    if (m_checkedOut)
        MessageHelper::ShowMessage(LocalizedStrings::CheckedOut(), false);
    else
        ShowActionAlertView(BUTTON_CHECKOUT);
}

void SourceDataController::undoTouched(QObject *)
{
    if (!m_checkedOut)
        MessageHelper::ShowMessage(LocalizedStrings::NotCheckedOut(), false);
    else
        ShowActionAlertView(BUTTON_UNDO);
}

void SourceDataController::ShowActionAlertView(int code)
{
    // Any other code shows no alert, so every alert carries one of the three tags the dismiss
    // handler knows.
    QString verb;
    if (code == BUTTON_UNDO)
        verb = tr("Undo");
    else if (code == BUTTON_CHECKIN)
        verb = tr("Checkin");
    else if (code == BUTTON_CHECKOUT)
        verb = tr("Checkout");
    else
        return;
    AlertViewHelper::showAlertWithTitle(
        LocalizedStrings::Confirmation(), tr("%1?").arg(verb), this, code);
}

void SourceDataController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    // Only button index 1 goes ahead; any other index, or a missing alert, cancels.
    if (!alert || buttonIndex != 1)
        return;
    guarded([&] {
        if (alert->tag == BUTTON_CHECKOUT)
            localCheckout();
        else if (alert->tag == BUTTON_CHECKIN)
            localCheckin();
        else if (alert->tag == BUTTON_UNDO)
            localUndo();
    });
}

void SourceDataController::localCheckout()
{
    // m_checkedOut changes only in the success callback, so a failed check-out leaves the editors
    // read-only.
    send(QStringLiteral("CheckOut"), { collection(), DeviceHelper::deviceName(), serverItem() },
        [this] {
            MessageHelper::ShowMessage(LocalizedStrings::CheckedOutSuccess(), false);
            m_checkedOut = true;
            enableDisableEdit(true);
        });
}

void SourceDataController::localCheckin()
{
    SourceViewController *viewer = sourceViewController();
    // The text is read before sending and captured by value, so the success handler records
    // exactly the text that was sent.
    const QString text = viewer && viewer->source() ? viewer->source()->toPlainText() : QString();
    const QString comment
        = viewer && viewer->comment() ? viewer->comment()->toPlainText() : QString();
    send(QStringLiteral("CheckIn"),
        { collection(), DeviceHelper::deviceName(), serverItem(), text,
            comment.isNull() ? QStringLiteral("") : comment },
        [this, text] {
            MessageHelper::ShowMessage(LocalizedStrings::CheckedInSuccess(), false);
            m_checkedOut = false;
            // What was checked in is what the server holds now.
            m_downloaded = text;
            if (SourceViewController *viewer = sourceViewController()) {
                viewer->setSourceText(text);
                if (viewer->comment())
                    viewer->comment()->clear();
            }
            // Read-only again, and the keyboard controls' text fields are cleared.
            enableDisableEdit(false);
        });
}

void SourceDataController::localUndo()
{
    send(QStringLiteral("UndoPendingChanges"),
        { collection(), DeviceHelper::deviceName(), serverItem() }, [this] {
            MessageHelper::ShowMessage(LocalizedStrings::UndoChangesCompleted(), false);
            m_checkedOut = false;
            // loadSource only starts a new download. Meanwhile the text shown comes from the reply
            // kept by the previous successful download, because send never keeps its replies, or
            // from m_downloaded when no reply is kept; the new download's reply replaces it on
            // arrival.
            loadSource();
            // The edits go at once; the new download replaces the text again
            // when it arrives.
            if (SourceViewController *viewer = sourceViewController()) {
                const SingleResponse *kept = singleResponse();
                viewer->setSourceText(
                    kept ? Strings::getString(kept->Rows().value(0)) : m_downloaded);
            }
            enableDisableEdit(false);
        });
}

void SourceDataController::enableDisableEdit(bool enable)
{
    if (SourceViewController *viewer = sourceViewController())
        viewer->enableEdit(enable);
}

QString SourceDataController::mailPlaceholderRecipient()
{
    return QStringLiteral("recipient@example.com");
}

void SourceDataController::mailTouched(QObject *)
{
    SourceViewController *viewer = sourceViewController();
    const QString text = viewer && viewer->source() ? viewer->source()->toPlainText() : QString();
    // Nothing is mailed for an empty text; the server item path and the text go to the mail helper
    // along with the viewer.
    if (text.isEmpty())
        return;
    MailHelper::sendEmailTo(mailPlaceholderRecipient(), serverItem(), text, viewer);
}

void SourceDataController::shareTouched(QObject *sender)
{
    // Share does exactly what mail does.
    mailTouched(sender);
}

void SourceDataController::homeTouched(QObject *)
{
    // Going through the viewer lets it ask before discarding checked-out edits.
    if (SourceViewController *viewer = sourceViewController())
        viewer->goHome();
}
