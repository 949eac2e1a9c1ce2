#include "screens/ToolBarAction.h"

#include "screens/ButtonCode.h"

const QList<ToolBarAction::Entry> &ToolBarAction::actions()
{
    static const QList<Entry> table = {
        { BUTTON_ADD, "add", "addTouched" },
        { BUTTON_EDIT, "edit", "editTouched" },
        { BUTTON_DELETE, "remove", "removeTouched" },
        { BUTTON_REFRESH, "refresh", nullptr },
        { BUTTON_QUERY, "query", nullptr },
        { BUTTON_NEXT, "next", nullptr },
        { BUTTON_SEARCH, "search", "searchTouched" },
        { BUTTON_SCRIPT, "script", "scriptTouched" },
        { BUTTON_MAIL, "mail", "mailTouched" },
        { BUTTON_DEPENDENCY, "dependent", "dependentTouched" },
        { BUTTON_REFERENCE, "reference", "referenceTouched" },
        { BUTTON_HOME, "home", "homeTouched" },
        { BUTTON_SIZE, "size", "sizeTouched" },
        { BUTTON_START, "start", "startTouched" },
        { BUTTON_STOP, "stop", "stopTouched" },
        { BUTTON_NOTE, "note", "noteTouched" },
        { BUTTON_HISTORY, "history", "historyTouched" },
        { BUTTON_UNLOCK, "unlock", "unlockTouched" },
        { BUTTON_UNDO, "undo", "undoTouched" },
        { BUTTON_CHECKIN, "checkin", nullptr },
        { BUTTON_CHECKOUT, "checkout", "checkoutTouched" },
        { BUTTON_PAUSE, "pause", "pauseTouched" },
        { BUTTON_RESTART, "restart", "restartTouched" },
        { BUTTON_SUSPEND, "suspend", "suspendTouched" },
        { BUTTON_HELP, "help", "helpTouched" },
        { BUTTON_CALENDAR, "calendar", "calendarTouched" },
        { BUTTON_DETAIL, "detail", "detailTouched" },
        { BUTTON_SETTINGS, "settings", "settingsTouched" },
        { BUTTON_ADDEDITDELETE, "addeditdelete", "addeditdeleteTouched" },
        { BUTTON_SAVE, "save", "saveTouched" },
        { BUTTON_OPEN, "open", "openTouched" },
        { BUTTON_VIDEO, "video", "videoTouched" },
        { BUTTON_QUICKSTART, "quickstart", "quickstartTouched" },
        { BUTTON_EXPANDCOLLAPSE, "expandcollapse", "expandcollapseTouched" },
        { BUTTON_SORT, "sort", "sortTouched" },
        { BUTTON_COLUMNS, "columns", "columnsTouched" },
        { BUTTON_ORDER, "order", "orderTouched" },
        { BUTTON_CHART, "chart", "chartTouched" },
        { BUTTON_SHARE, "share", "shareTouched" },
        { BUTTON_FILTER, "filter", "filterTouched" },
        { BUTTON_APPLY, "apply", "applyTouched" },
        { BUTTON_SENDICLOUD, "sendicloud", "sendicloudTouched" },
        { BUTTON_DATABASE, "database", "databaseTouched" },
    };
    return table;
}

QByteArray ToolBarAction::actionForCode(quint32 code)
{
    for (const Entry &entry : actions()) {
        if (entry.code == code)
            return QByteArray(entry.action);
    }
    return {};
}
