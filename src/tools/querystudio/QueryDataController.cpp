/*
 * Handles the query studio's toolbar buttons for the studio that is this controller's view
 * controller. Mail and save read the text of the studio's current content, and an empty text stops
 * both with a message. Save and open only start the studio's local file browser, in save or open
 * mode, with "sql" as the extension and the studio as the last argument. Home pops back to the
 * home screen of the studio screen's application.
 */
#include "tools/querystudio/QueryDataController.h"

#include "screens/ScreenData.h"
#include "screens/TableDataController.h"
#include "tools/querystudio/QueryStudioContentViewController.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/TabPage.h"

#include <QFileInfo>

namespace {

QString currentText(const QueryStudioViewController *studio)
{
    // With no studio or no content controller there is no text, so callers treat both like an
    // empty tab.
    const QueryStudioContentViewController *content
        = studio ? studio->contentController() : nullptr;
    return content ? content->queryText() : QString();
}

} // namespace

QueryDataController::QueryDataController(QObject *parent)
    : BaseDataController(parent)
{
}

QueryDataController::~QueryDataController() = default;

QueryStudioViewController *QueryDataController::queryViewController() const
{
    return qobject_cast<QueryStudioViewController *>(viewController());
}

void QueryDataController::homeTouched(QObject *)
{
    QueryStudioViewController *studio = queryViewController();
    if (!studio)
        return;
    const ScreenData *screen = studio->screen();
    // Without a screen the home screen is looked up for an empty application name.
    studio->poptoscreen(
        TableDataController::homeScreenFor(screen ? screen->application() : QString()));
}

void QueryDataController::mailTouched(QObject *)
{
    const QString text = currentText(queryViewController());
    if (text.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoQueryEmail(), false);
        return;
    }
    MailHelper::sendEmailTo(mailPlaceholder(), QStringLiteral("Script"), text, nullptr);
}

void QueryDataController::saveTouched(QObject *)
{
    QueryStudioViewController *studio = queryViewController();
    if (currentText(studio).isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoQuerySave(), false);
        return;
    }
    const TabPage *page = studio->fromTab();
    // The suggestion comes from the tab's title, e.g. "Orders" becomes "Orders.sql".
    studio->showLocalFileBrowser(true, defaultFileName(page ? page->title() : QString()),
        QStringLiteral("sql"), QString(), LocalizedStrings::SaveQuery(), studio);
}

void QueryDataController::openTouched(QObject *)
{
    QueryStudioViewController *studio = queryViewController();
    if (!studio)
        return;
    // Open passes the pattern "*.sql" where save passes a file name.
    studio->showLocalFileBrowser(false, QStringLiteral("*.sql"), QStringLiteral("sql"), QString(),
        LocalizedStrings::OpenQuery(), studio);
}

QString QueryDataController::defaultFileName(const QString &title)
{
    // Example: "report.txt" keeps its own suffix; "v1.2" has suffix "2" and stays as it is;
    // "Orders" and an empty title get ".sql".
    if (!QFileInfo(title).suffix().isEmpty())
        return title;
    return title + QStringLiteral(".sql");
}

QString QueryDataController::mailPlaceholder()
{
    return QStringLiteral("recipient@example.com");
}
