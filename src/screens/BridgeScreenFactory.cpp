/*
 * Builds the bridge screen definition for an identifier and hands it to the caller. It creates a
 * new record, tags it with the parent screen's application and the identifier, and fills it
 * through fillBrowser with the fields all file-browser variants share. Each branch then overrides
 * the fields that differ for its variant. An identifier no branch matches still gets a record,
 * carrying only the application and identifier, and the miss is written to the debug log.
 */
#include "screens/BridgeScreenFactory.h"

#include "platform/DebugHelper.h"
#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

namespace {

// Sets the fields the browser variants share: localized title, data controller name, list row view
// with a columns alternate, the directory detail form only when withForm is set, the button bit
// set built from the codes and the disclosure flag. Callers override fields after it returns, so
// it must run first.
void fillBrowser(BridgeScreenData *record, const char *dataController,
    std::initializer_list<quint32> buttons, bool withForm, bool disclosure)
{
    record->setTitle(LocalizedStrings::FileBrowser());
    record->setDataController(dataController);
    record->setRowView("ListSelectRowViewController");
    record->setAlternateRowView("ModelColumnsRowViewController");
    if (withForm)
        record->setDetailViewController("DirectoryDetailViewController");
    record->setButtonBits(BitManager::createButtonVector(buttons));
    record->setDisclosure(disclosure);
}

} // namespace

BridgeScreenData *BridgeScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    auto *record = new BridgeScreenData;
    // Without a parent, or with a parent that has no screen, the application tag stays an empty
    // string.
    record->setApplication(
        parent && parent->screen() ? parent->screen()->application() : QString());
    record->setId(id);

    // The remote browser replaces the alternate row view that fillBrowser set and adds the bridge
    // type, method and parameters name; its rows are keyed and titled by their Name field.
    if (id == SCREEN_REMOTE_FILE_BROWSER) {
        fillBrowser(record, "RemoteFileBrowserDataController",
            { BUTTON_REFRESH, BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_DETAIL, BUTTON_HOME,
                BUTTON_EXPANDCOLLAPSE },
            true, true);
        record->setAlternateRowView("ListSelectColumnsRowViewController");
        record->setBrigeType(QStringLiteral("Hollin.Service.FileManager"));
        record->setBridgeMethod(QStringLiteral("GetDirectoryCotents"));
        record->setDeterminBridgeParameters(QStringLiteral("fileBrowserParameters"));
        record->setKeyFields({ QStringLiteral("Name") });
        record->setTitleField(QStringLiteral("Name"));
    } else if (id == SCREEN_FILE_BROWSER) {
        fillBrowser(record, "FileBrowserDataController",
            { BUTTON_ADD, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE }, true, true);
    } else if (id == SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID) {
        fillBrowser(record, "LocalFileBroswerDataController",
            { BUTTON_ADD, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE }, true, true);
    } else if (id == SCREEN_CLOUD_FILE_BROWSER_ID || id == SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID) {
        // Both cloud identifiers share this branch; only the general one gets its own controller
        // and the disclosure flag, and neither gets a detail form.
        const bool general = id == SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID;
        fillBrowser(record,
            general ? "GeneralCloudFileBrowserController" : "CloudFileBrowserDataController",
            { BUTTON_DELETE, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE }, false, general);
        // Replaces the plain title fillBrowser set with the localized name followed by a bracketed
        // suffix.
        record->setTitle(QStringLiteral("%1 [iCloud]").arg(LocalizedStrings::FileBrowser()));
    } else {
        // Nothing answers this identifier: the screen will show no rows and
        // no buttons. Leave a trace for whoever reads the debug log.
        DebugHelper::singleton()->logMessage(
            QStringLiteral("No screen definition for \"%1\" (application \"%2\")")
                .arg(id, record->application()));
    }
    // Every path reaches here with the record, so the result is never null and the caller owns it.
    return record;
}
