#include "screens/BaseMetroDataController.h"

#include "screens/GMGridData.h"
#include "screens/ScreenData.h"

BaseMetroDataController::BaseMetroDataController(QObject *parent)
    : TableDataController(parent)
{
}

void BaseMetroDataController::loadData(Parent *node)
{
    ScreenData *screen = shownScreen();
    if (screen && !screen->childScreens().isEmpty())
        setRows(buildContentMenu(screen->childScreens(), node));
}

void BaseMetroDataController::searchData(const QString &text)
{
    filterRows(text, [text](const QVariant &row) {
        return row.metaType() == QMetaType::fromType<GMGridData>()
            && containsIgnoringCaseAndDiacritics(row.value<GMGridData>().Menu(), text);
    });
}
