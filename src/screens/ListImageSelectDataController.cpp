/*
 * Builds the picker's rows from its captions and its per-row images; a picker with no captions
 * leaves the rows untouched.
 */
#include "screens/ListImageSelectDataController.h"

#include "screens/ListSelectScreen.h"

ListImageSelectDataController::ListImageSelectDataController(QObject *parent)
    : ListSelectDataController(parent)
{
}

void ListImageSelectDataController::loadData(Parent *)
{
    ListSelectScreen *picker = listSelectViewController();
    if (picker && !picker->rows().isEmpty())
        setRows(buildContentMenuWithImage(picker->rows(), picker->images()));
}
