#pragma once

#include <QtGlobal>

// Toolbar button codes: the bit of a button in a screen's button set, the tag
// of its toolbar button, the value a toolbar action records in
// `lastClickedButton` and the tag of the confirmation alert it raises.
// 29 names no button; 0 is never read.
enum ButtonCode : quint32 {
    BUTTON_ADD = 1,
    BUTTON_EDIT = 2,
    BUTTON_DELETE = 3,
    BUTTON_REFRESH = 4,
    BUTTON_QUERY = 5,
    BUTTON_NEXT = 6,
    BUTTON_SEARCH = 7,
    BUTTON_SCRIPT = 8,
    BUTTON_MAIL = 9,
    BUTTON_DEPENDENCY = 10,
    BUTTON_REFERENCE = 11,
    BUTTON_HOME = 12,
    BUTTON_SIZE = 13,
    BUTTON_START = 14,
    BUTTON_STOP = 15,
    BUTTON_NOTE = 16,
    BUTTON_HISTORY = 17,
    BUTTON_UNLOCK = 18,
    BUTTON_UNDO = 19,
    BUTTON_CHECKIN = 20,
    BUTTON_CHECKOUT = 21,
    BUTTON_PAUSE = 22,
    BUTTON_RESTART = 23,
    BUTTON_SUSPEND = 24,
    BUTTON_HELP = 25,
    BUTTON_CALENDAR = 26,
    BUTTON_DETAIL = 27,
    BUTTON_SETTINGS = 28,
    BUTTON_ADDEDITDELETE = 30,
    BUTTON_SAVE = 31,
    BUTTON_OPEN = 32,
    BUTTON_VIDEO = 33,
    BUTTON_QUICKSTART = 34,
    BUTTON_EXPANDCOLLAPSE = 35,
    BUTTON_SORT = 36,
    BUTTON_COLUMNS = 37,
    BUTTON_ORDER = 38,
    BUTTON_CHART = 39,
    BUTTON_SHARE = 40,
    BUTTON_FILTER = 41,
    BUTTON_APPLY = 42,
    BUTTON_SENDICLOUD = 43,
    BUTTON_DATABASE = 44,
};

// Capacity of a screen's button set: one bit per code, 0 to 44.
inline constexpr quint32 BUTTON_SET_CAPACITY = 45;
