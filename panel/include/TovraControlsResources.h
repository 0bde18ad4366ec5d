// Ids of the dialog templates, controls and bitmaps that TovraControls finds
// in its language library (EN_TovraControls and its translations). Strings
// are taken by their numbers.
#pragma once

#include "wince/WinTypes.h"

// Dialog templates
constexpr UINT IDD_LEVEL_DIALOG = 103;     // progress, print energy and contrast
constexpr UINT IDD_SUPPLY_GAUGES = 4001;   // not used
constexpr UINT IDD_TEXT_PROMPT = 4002;     // a field's text asked for at print time
constexpr UINT IDD_MESSAGE_DIALOG = 4003;  // printer messages and notices
constexpr UINT IDD_POPUP_MESSAGE = 4004;   // the small pop-up message
constexpr UINT IDD_PASSWORD = 4016;        // the arrow-key password
constexpr UINT IDD_MISMATCH_MESSAGE = 4017; // label/media mismatch, above the key-hint bar
constexpr UINT IDD_USB_TEST = 4018;        // the USB port test

// Controls of the templates
constexpr int IDC_DIALOG_TITLE = 4001;
constexpr int IDC_MEDIA_PROGRESS = 4002;
constexpr int IDC_RIBBON_PROGRESS = 4003;
constexpr int IDC_MEDIA_PICTURE = 4004;
constexpr int IDC_RIBBON_PICTURE = 4005;
constexpr int IDC_PROMPT_TEXT = 4010;
constexpr int IDC_PASSWORD_STARS = 4013;
constexpr int IDC_USB_STATUS = 4014;

// One-bit bitmaps, 16 x 16 unless noted
constexpr UINT IDB_READY = 3;
constexpr UINT IDB_CONTRAST = 134;
constexpr UINT IDB_ENERGY = 147;
constexpr UINT IDB_INFO = 172;
constexpr UINT IDB_GRAPHICS_LIST = 173;   // the main program has its own
constexpr UINT IDB_DELETE_FONTS = 174;    // the main program has its own
constexpr UINT IDB_RIBBON_GAUGE = 4006;   // 24 x 16
constexpr UINT IDB_MEDIA_GAUGE = 4007;    // 24 x 16
constexpr UINT IDB_PRINTER = 4008;        // loaded by the status screen, not drawn
constexpr UINT IDB_WAITING = 4009;        // all white: shows black in inverse video
constexpr UINT IDB_OK = 4012;
constexpr UINT IDB_MIRROR_PRINT = 4015;   // the menu's "Mirror Print" row
constexpr UINT IDB_KEY_LEFT = 4019;
