/*
 * Builds screen definitions by identifier. GetScreen creates a fresh ScreenData and passes it to
 * fillCoreScreen, which fills it for the fixed core identifiers. For any other identifier
 * fillCoreScreen falls back to fillServerList, which matches the identifier against the list
 * screens of the registered server kinds. When neither fill function accepts the identifier, the
 * unused record is freed. The identifier then goes to the module factory registered for the parent
 * screen's application tag, or to BridgeScreenFactory when that tag has no factory.
 */
#include "screens/ScreenFactory.h"

#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/FilterDataController.h"
#include "screens/HomeDataController.h"
#include "screens/ListImageSelectDataController.h"
#include "screens/ListSelectDataController.h"
#include "screens/Parent.h"
#include "screens/QueryResultDataController.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "screens/SortDataController.h"
#include "utilities/LocalizedStrings.h"

namespace {

// A kind's saved-server list: every kind's list is the same screen with the
// kind's own tag, title, image, classes and entry into its module.
bool fillServerList(ScreenData *record)
{
    // Looks the kind up by its list-screen identifier, not by its type; if several kinds share a
    // listScreen, the registry answers the one with the lowest type.
    const ServerKindRegistry::KindPtr kind = ServerKindRegistry::kindOfListScreen(record->id());
    // No registered kind owns this identifier; false makes GetScreen try the module factories.
    if (!kind)
        return false;
    record->setTitle(kind->title);
    record->setApplication(kind->application);
    record->setImage(kind->image);
    record->setDataController(kind->dataController);
    // The row views and the toolbar are the same for every kind; only the title, tag, image,
    // classes, child screen and segue come from the kind.
    record->setRowView("GenericRowViewController");
    record->setAlternateRowView("ModelColumnsRowViewController");
    record->setDetailViewController(kind->detailViewController);
    record->setButtonBits(BitManager::createButtonVector({ BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE,
        BUTTON_REFRESH, BUTTON_HOME, BUTTON_EXPANDCOLLAPSE }));
    record->setDisclosure(true);
    record->setChildscreen(kind->childScreen);
    record->setToSegue(kind->segue);
    return true;
}

// Compares the identifier by exact text against the core constants, so only an identifier equal to
// one of them is answered here. Anything else becomes fillServerList's result. `parent` is read
// only for the query-result screen.
bool fillCoreScreen(ScreenData *record, Parent *parent)
{
    const QString id = record->id();
    if (id == SCREEN_BRIDGE) {
        record->setTitle(QStringLiteral("Bridges"));
        record->setDataController("BridgeDataController");
        record->setRowView("GenericRowViewController");
        record->setAlternateRowView("ModelColumnsRowViewController");
        record->setDetailViewController("BridgeDetailViewController");
        record->setButtonBits(BitManager::createButtonVector({ BUTTON_ADD, BUTTON_EDIT,
            BUTTON_DELETE, BUTTON_REFRESH, BUTTON_HELP, BUTTON_SETTINGS, BUTTON_EXPANDCOLLAPSE }));
        // The Bridges list opens Home through the Menu segue.
        record->setChildscreen(SCREEN_HOME);
        record->setToSegue(SEGUE_MENU);
        record->setDisclosure(true);
    } else if (id == SCREEN_HOME) {
        record->setTitle(QStringLiteral("Home"));
        // Home, filter, sort, result and the pickers pass a class's meta-object, while Bridges and
        // the file browser pass a class name as text.
        record->setDataController(&HomeDataController::staticMetaObject);
        record->setRowView("GenericRowViewController");
        record->setButtonBits(BitManager::createButtonVector({ BUTTON_HOME, BUTTON_REFRESH }));
        record->setToSegue(SEGUE_MENUS1);
        record->setContentismenu(true);
        record->setDisclosure(true);
    } else if (id == SCREEN_INQUERY_GENERAL || id == SCREEN_SORT_GENERA) {
        // One branch serves both screens: for SCREEN_SORT_GENERA, filter is false, which gives the
        // Sort title, SortDataController and SortDetailViewController.
        const bool filter = id == SCREEN_INQUERY_GENERAL;
        record->setTitle(filter ? LocalizedStrings::Filter() : LocalizedStrings::Sort());
        record->setDataController(filter ? &FilterDataController::staticMetaObject
                                         : &SortDataController::staticMetaObject);
        record->setRowView("GenericOrderableRowViewController");
        record->setDetailViewController(
            filter ? "FilterDetailViewController" : "SortDetailViewController");
        record->setButtonBits(BitManager::createButtonVector(
            { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_SEARCH }));
    } else if (id == SCREEN_QUERY_RESULT) {
        record->setTitle(LocalizedStrings::Result());
        record->setDataController(&QueryResultDataController::staticMetaObject);
        record->setRowView("ColumnsRowViewController");
        record->setButtonBits(
            BitManager::createButtonVector({ BUTTON_SHARE, BUTTON_HOME, BUTTON_DETAIL }));
        // The result screen takes the application tag of the screen it is opened from, because
        // GetScreen routes module identifiers by that tag. Without a parent, or without a parent
        // screen, the tag is left unset.
        if (parent && parent->screen())
            record->setApplication(parent->screen()->application());
    } else if (id == SCREEN_FILE_BROWSER) {
        record->setTitle(QStringLiteral("Browser"));
        record->setDataController("FileBrowserDataController");
        record->setRowView("ListSelectRowViewController");
        record->setAlternateRowView("ModelColumnsRowViewController");
        record->setDetailViewController("DirectoryDetailViewController");
        record->setButtonBits(BitManager::createButtonVector(
            { BUTTON_ADD, BUTTON_DELETE, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE }));
        record->setDisclosure(true);
    } else if (id == SCREEN_LIST_SELECT || id == SCREEN_LIST_IMAGE_SELECTOR) {
        record->setTitle(QStringLiteral("Select"));
        record->setDataController(id == SCREEN_LIST_SELECT
                ? &ListSelectDataController::staticMetaObject
                : &ListImageSelectDataController::staticMetaObject);
        record->setRowView("ListSelectRowViewController");
        record->setDisclosure(true);
    } else {
        // Not a core identifier, so the server-kind lists are tried.
        return fillServerList(record);
    }
    return true;
}

} // namespace

// Core screens and kind lists are tried before any module factory, so a module cannot replace
// them.
ScreenData *ScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    // The unique_ptr frees the record when neither fill function accepts the identifier; release
    // hands it to the caller only on success.
    auto record = std::make_unique<ScreenData>();
    record->setId(id);
    if (fillCoreScreen(record.get(), parent))
        return record.release();

    // Empty when there is no parent or the parent has no screen; an empty tag yields a factory
    // only if one was registered under it.
    const QString tag = parent && parent->screen() ? parent->screen()->application() : QString();
    // For a known tag nobody registered, this is the generic lambda over genericScreen.
    if (const ScreenFactoryFunction factory = ScreenFactoryRegistry::factory(tag)) {
        if (ScreenData *moduleRecord = factory(id, parent))
            return moduleRecord;
        // A module factory must answer every identifier; keep the promise
        // that a definition is never missing.
        return ScreenFactoryRegistry::genericScreen(tag, id, parent);
    }
    // No factory for the tag, for example an unknown or empty tag.
    return BridgeScreenFactory::GetScreen(id, parent);
}

QString ScreenFactory::getProductSegue()
{
    // The same segue the Home screen's toSegue uses.
    return SEGUE_MENUS1;
}
