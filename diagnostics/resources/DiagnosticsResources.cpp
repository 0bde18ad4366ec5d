// The diagnostics program's own resources: the texts of its lists and key
// hints, the key-hint bar's one-bit icons, and its two dialog templates.
// Both templates clip their children, so that painting a window never
// covers its key-hint bar.
#include "DiagnosticsResources.h"

#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

using namespace diagnostics;

const mfc::StringResource kStrings[] = {
    {IDS_SENSORS, L"Sensors"},
    {IDS_COPY_ERROR_LOGS, L"Copy Error Logs"},
    {IDS_USB_TEST, L"USB Test"},
    {IDS_KEYBOARD_SETUP, L"Keyboard Setup"},
    {IDS_INFO, L"Info"},
    {IDS_ADV_DIAGNOSTICS, L"Adv. Diagnostics"},
    {IDS_PEB_SETTINGS, L"PEB Settings"},
    {IDS_SENSOR_CONDITIONS, L"Sensor Conditions"},
    {IDS_ANALOG_READINGS, L"Analog Readings"},
    {IDS_PRINT_ERROR_LOG, L"Print Error Log"},
    {IDS_SCRIPT_ERROR_LOG, L"Script Error Log"},
    {160, L"Standard QWERTY"},
    {161, L"Americas QWERTY"},
    {162, L"European AZERTY"},
    {163, L"European QWERTZ"},
    {164, L"European QWERTY"},
    {165, L"European CYRILLIC"},
    {IDS_HINT_DONE_OK, L"Done = OK"},
    {IDS_HINT_SELECT_OK, L"Select = OK"},
    {IDS_HINT_EXIT, L"Exit ="},
    {IDS_HINT_SCROLL, L"Scroll ="},
    {180, L"Adjust ="},
    {IDS_HINT_SELECT, L"Select ="},
    {IDS_HINT_CHANGE, L"Change ="},
    {IDS_HINT_EDIT_OK, L"Edit = OK"},
    {IDS_HINT_PRINT_OK, L"Print = OK"},
};

const mfc::BitmapResource kBitmaps[] = {
    // The left key: a solid triangle pointing left, 9 x 16.
    {IDB_LEFT_ARROW,
     {".........",
      ".......##",
      "......###",
      ".....####",
      "....#####",
      "...######",
      "..#######",
      ".########",
      ".########",
      "..#######",
      "...######",
      "....#####",
      ".....####",
      "......###",
      ".......##",
      "........."}},
    // The left and right keys: triangles pointing left and right, 16 x 16.
    {IDB_LEFT_RIGHT,
     {"................",
      "................",
      "................",
      ".....##..##.....",
      "....###..###....",
      "...####..####...",
      "..#####..#####..",
      ".######..######.",
      ".######..######.",
      "..#####..#####..",
      "...####..####...",
      "....###..###....",
      ".....##..##.....",
      "................",
      "................",
      "................"}},
    // The up and down keys: triangles pointing up and down, 15 x 16.
    {IDB_UP_DOWN,
     {"...............",
      ".......#.......",
      "......###......",
      ".....#####.....",
      "....#######....",
      "...#########...",
      "..###########..",
      "...............",
      "...............",
      "..###########..",
      "...#########...",
      "....#######....",
      ".....#####.....",
      "......###......",
      ".......#.......",
      "..............."}},
};

constexpr DWORD kFullScreenPopup = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;

const mfc::DialogTemplate kDialogs[] = {
    {.id = IDD_LIST_MENU,
     .style = kFullScreenPopup,
     .cx = 132,
     .cy = 62,
     .fontName = L"Courier",
     .controls = {{.className = L"EDIT", .id = IDC_LIST_EDIT, .cx = 60, .cy = 12, .style = ES_AUTOHSCROLL}}},
    {.id = IDD_MESSAGE_BOX,
     .style = kFullScreenPopup,
     .cx = 132,
     .cy = 62,
     .fontName = L"Courier",
     .controls = {{.className = L"STATIC", .id = IDC_KEY_OPTIONS, .text = L"Key options", .y = 56, .cx = 131, .cy = 8}}},
};

const mfc::ResourceModule kResources{{.strings = kStrings, .bitmaps = kBitmaps, .dialogs = kDialogs}};

} // namespace
