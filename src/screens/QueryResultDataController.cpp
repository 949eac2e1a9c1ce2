/*
 * Shows a reply that the node below already holds. The source is chosen by the id of the screen
 * below; then the first table is selected and the table picker is filled.
 */
#include "screens/QueryResultDataController.h"

#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"

QueryResultDataController::QueryResultDataController(QObject *parent)
    : TableDataController(parent)
{
}

void QueryResultDataController::loadData(Parent *node)
{
    const BaseDataController *below = node ? node->dataController() : nullptr;
    if (!below)
        return;
    std::optional<MatrixResponse> reply;
    // The query studio's last result is copied out, so this screen holds its own value.
    if (node->screen() && node->screen()->id() == SCREEN_QUERY_STUDIO) {
        if (const MatrixResponse *last = below->matrixResponse())
            reply = *last;
    } else {
        // A script text may lie there as well: only a paged reply is shown.
        const QVariant data = below->extraData();
        if (data.metaType() == QMetaType::fromType<MatrixResponse>())
            reply = data.value<MatrixResponse>();
    }
    // No reply, or a reply without tables, leaves the grid as it was, so selectTable(0) always has
    // a table.
    if (!reply || reply->Tables().isEmpty())
        return;
    setResponse(*reply);
    selectTable(0);
    initTablePickerData();
}
