// The ids of the diagnostics program's own resources (resources/), and the
// program's strings by id.
#pragma once

#include "mfc/CString.h"

namespace diagnostics {

// Dialog templates: the full-screen list window (with a hidden edit control)
// and the full-screen message box (with a static text off the screen).
constexpr UINT IDD_LIST_MENU = 129;
constexpr UINT IDD_MESSAGE_BOX = 131;
constexpr int IDC_LIST_EDIT = 200;
constexpr int IDC_KEY_OPTIONS = 1000;

// The key-hint bar's icons: the left key, the left and right keys, the up
// and down keys.
constexpr UINT IDB_LEFT_ARROW = 132;
constexpr UINT IDB_LEFT_RIGHT = 133;
constexpr UINT IDB_UP_DOWN = 134;

// Rows of the menu lists.
constexpr UINT IDS_SENSORS = 130;
constexpr UINT IDS_COPY_ERROR_LOGS = 131;
constexpr UINT IDS_USB_TEST = 132;
constexpr UINT IDS_KEYBOARD_SETUP = 133;
constexpr UINT IDS_INFO = 134;
constexpr UINT IDS_ADV_DIAGNOSTICS = 135;
constexpr UINT IDS_PEB_SETTINGS = 144;
constexpr UINT IDS_SENSOR_CONDITIONS = 145;
constexpr UINT IDS_ANALOG_READINGS = 146;
constexpr UINT IDS_PRINT_ERROR_LOG = 147;
constexpr UINT IDS_SCRIPT_ERROR_LOG = 148;
constexpr UINT IDS_FIRST_KEYBOARD = 160; // "Standard QWERTY" .. 165 "European CYRILLIC"

// Key hints.
constexpr UINT IDS_HINT_DONE_OK = 176;
constexpr UINT IDS_HINT_SELECT_OK = 177;
constexpr UINT IDS_HINT_EXIT = 178;
constexpr UINT IDS_HINT_SCROLL = 179;
constexpr UINT IDS_HINT_SELECT = 181;
constexpr UINT IDS_HINT_CHANGE = 182;
constexpr UINT IDS_HINT_EDIT_OK = 183;
constexpr UINT IDS_HINT_PRINT_OK = 184;

// The program's own string id (never a language library's); false when the
// program has none.
bool LoadProgramString(UINT id, CString& text);

} // namespace diagnostics
