#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// The toolbar's one button table, in the order the buttons show. A row gives
// the button code, the ToolBar getter that makes the button, the bundle image
// of the button, the action the toolbar sends to its delegate ("remove" for
// code 3) and the hook that BaseDataController's action then calls when the
// data controller declares it ("removeTouched"). Rows made with OWN have no
// hook: a data controller whose screen shows that button implements the
// action itself.
//
// The table is expanded into ToolBarAction::actions(), the ToolBar getters
// and BaseDataController's actions, so none of them can disagree; the
// declarations that moc reads name the same operations, and the build fails
// when one is missing.
#define OSTRADA_TOOLBAR_BUTTONS(HOOKED, OWN)                                                      \
    HOOKED(BUTTON_HOME, getHomeButton, "home", home, homeTouched)                                 \
    OWN(BUTTON_REFRESH, getRefreshButton, "refresh", refresh)                                     \
    HOOKED(BUTTON_ADDEDITDELETE, getAddEditDeleteButton, "addeditdelete", addeditdelete,          \
        addeditdeleteTouched)                                                                     \
    HOOKED(BUTTON_ADD, getAddButton, "add", add, addTouched)                                      \
    HOOKED(BUTTON_EDIT, getEditButton, "edit", edit, editTouched)                                 \
    HOOKED(BUTTON_DELETE, getDeleteButton, "delete", remove, removeTouched)                       \
    HOOKED(BUTTON_OPEN, getOpenButton, "open", open, openTouched)                                 \
    HOOKED(BUTTON_SAVE, getSaveButton, "save", save, saveTouched)                                 \
    OWN(BUTTON_NEXT, getNextButton, "next", next)                                                 \
    HOOKED(BUTTON_SEARCH, getSearchButton, "search", search, searchTouched)                       \
    HOOKED(BUTTON_FILTER, getFilterButton, "filter", filter, filterTouched)                       \
    HOOKED(BUTTON_SORT, getSortButton, "sort", sort, sortTouched)                                 \
    OWN(BUTTON_QUERY, getQueryButton, "query", query)                                             \
    HOOKED(BUTTON_SCRIPT, getScriptButton, "script", script, scriptTouched)                       \
    HOOKED(BUTTON_DEPENDENCY, getDependencyButton, "dependency", dependent, dependentTouched)     \
    HOOKED(BUTTON_REFERENCE, getReferenceButton, "reference", reference, referenceTouched)        \
    HOOKED(BUTTON_SIZE, getSizeButton, "size", size, sizeTouched)                                 \
    HOOKED(BUTTON_CHART, getChartButton, "chart", chart, chartTouched)                            \
    HOOKED(BUTTON_START, getStartButton, "start", start, startTouched)                            \
    HOOKED(BUTTON_STOP, getStopButton, "stop", stop, stopTouched)                                 \
    HOOKED(BUTTON_HISTORY, getHistoryButton, "history", history, historyTouched)                  \
    HOOKED(BUTTON_NOTE, getNoteButton, "note", note, noteTouched)                                 \
    HOOKED(BUTTON_UNLOCK, getUnlockButton, "unlock", unlock, unlockTouched)                       \
    HOOKED(BUTTON_UNDO, getUndoButton, "undo", undo, undoTouched)                                 \
    OWN(BUTTON_CHECKIN, getCheckinButton, "checkin", checkin)                                     \
    HOOKED(BUTTON_CHECKOUT, getCheckoutButton, "checkout", checkout, checkoutTouched)             \
    HOOKED(BUTTON_PAUSE, getPauseButton, "pause", pause, pauseTouched)                            \
    HOOKED(BUTTON_RESTART, getRestartButton, "restart", restart, restartTouched)                  \
    HOOKED(BUTTON_SUSPEND, getSuspendButton, "suspend", suspend, suspendTouched)                  \
    HOOKED(BUTTON_HELP, getHelpButton, "help", help, helpTouched)                                 \
    HOOKED(BUTTON_CALENDAR, getCalendarButton, "calendar", calendar, calendarTouched)             \
    HOOKED(BUTTON_DETAIL, getDetailButton, "detail", detail, detailTouched)                       \
    HOOKED(BUTTON_SETTINGS, getSettingsButton, "settings", settings, settingsTouched)             \
    HOOKED(BUTTON_MAIL, getMailButton, "mail", mail, mailTouched)                                 \
    HOOKED(BUTTON_SHARE, getShareButton, "share", share, shareTouched)                            \
    HOOKED(BUTTON_QUICKSTART, getQuickStartButton, "quickstart", quickstart, quickstartTouched)   \
    HOOKED(BUTTON_VIDEO, getVideoButton, "video", video, videoTouched)                            \
    HOOKED(BUTTON_EXPANDCOLLAPSE, getExpandCollapseButton, "expandcollapse", expandcollapse,      \
        expandcollapseTouched)                                                                    \
    HOOKED(BUTTON_COLUMNS, getColumnsButton, "columnselect", columns, columnsTouched)             \
    HOOKED(BUTTON_ORDER, getOrderButton, "order", order, orderTouched)                            \
    HOOKED(BUTTON_APPLY, getApplyButton, "tick", apply, applyTouched)                             \
    HOOKED(BUTTON_SENDICLOUD, getSendiCloudButton, "sendicloud", sendicloud, sendicloudTouched)   \
    HOOKED(BUTTON_DATABASE, getDatabaseButton, "databaset", database, databaseTouched)

// The button table as data, for the toolbar and for whoever asks what a code
// does. Class operations only; any thread.
class ToolBarAction
{
public:
    ToolBarAction() = delete;

    struct Entry
    {
        quint32 code;
        const char *image;
        const char *action;
        const char *hook; // nullptr: the data controller implements the action itself
    };

    // Every button, in the order the toolbar shows them.
    static const QList<Entry> &actions();
    // The row of a button code; nullptr for a code no button has.
    static const Entry *entryForCode(quint32 code);
    // The action of a button code ("add" for 1); empty for an unknown code.
    static QByteArray actionForCode(quint32 code);
};
