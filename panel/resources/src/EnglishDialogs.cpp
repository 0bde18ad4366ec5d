// The dialog templates of TovraControls. An 8-point template font makes a
// dialog unit 1.5 pixels wide and high, so each size below is the one that
// holds what its dialog draws on the 132 x 64 LCD: the dialogs move
// themselves to (-1, -1), so that a one-pixel border lies just off the
// screen, and those shown over the key-hint bar (y 48 to 64) stop above it.
#include "EnglishResources.h"
#include "TovraControlsResources.h"

#include "mfc/WinUser.h"

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
constexpr DWORD kBorderedPopup = WS_POPUP | WS_VISIBLE | WS_BORDER;

// A title line across the dialog, 132 x 15 pixels.
mfc::DialogControl Title(DWORD align)
{
    return {.className = L"STATIC", .id = IDC_DIALOG_TITLE, .cx = 88, .cy = 10, .style = align};
}

const mfc::DialogTemplate kDialogs[] = {
    // Level dialogs: the title, the picture with its level and the bar (down
    // to y 46), above the key-hint bar, whose keys they use.
    {.id = IDD_LEVEL_DIALOG, .style = kBorderedPopup, .cx = 89, .cy = 33},
    // Supply gauges as the status screen lays them out (not used).
    {.id = IDD_SUPPLY_GAUGES,
     .style = kPopup,
     .cx = 88,
     .cy = 43,
     .controls = {{.className = L"msctls_progress32", .id = IDC_MEDIA_PROGRESS, .x = 20, .y = 28, .cx = 60, .cy = 3},
                  {.className = L"msctls_progress32", .id = IDC_RIBBON_PROGRESS, .x = 20, .y = 40, .cx = 60, .cy = 3},
                  // Pictures of bitmaps 4007 (media) and 4006 (ribbon).
                  {.className = L"STATIC", .id = IDC_MEDIA_PICTURE, .x = 1, .y = 20, .cx = 16, .cy = 11, .style = SS_BITMAP},
                  {.className = L"STATIC", .id = IDC_RIBBON_PICTURE, .x = 1, .y = 32, .cx = 16, .cy = 11, .style = SS_BITMAP}}},
    // Text prompt: a left-aligned title over a two-line edit box, above the
    // key-hint bar.
    {.id = IDD_TEXT_PROMPT,
     .style = kBorderedPopup,
     .cx = 89,
     .cy = 33,
     .fontName = L"Arial",
     .controls = {Title(SS_LEFT | SS_CENTERIMAGE),
                  {.className = L"EDIT",
                   .id = IDC_PROMPT_TEXT,
                   .x = 1,
                   .y = 10,
                   .cx = 86,
                   .cy = 21,
                   .style = WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL}}},
    // Printer-message dialog: a client area of the whole LCD (132 x 64).
    {.id = IDD_MESSAGE_DIALOG, .style = kBorderedPopup, .cx = 89, .cy = 44},
    // Pop-up message at (4, 4): three 16-pixel lines from x 3 to 110 (a
    // client area of 114 x 51).
    {.id = IDD_POPUP_MESSAGE, .style = kBorderedPopup, .cx = 77, .cy = 35},
    // Password: the title and a bordered line of up to eight asterisks,
    // above the key-hint bar.
    {.id = IDD_PASSWORD,
     .style = kBorderedPopup,
     .cx = 89,
     .cy = 33,
     .controls = {{.className = L"STATIC", .id = IDC_DIALOG_TITLE, .cx = 88, .cy = 11, .style = SS_CENTER},
                  {.className = L"STATIC",
                   .id = IDC_PASSWORD_STARS,
                   .x = 4,
                   .y = 13,
                   .cx = 80,
                   .cy = 12,
                   .style = WS_BORDER}}},
    // Label/media mismatch: the message dialog above the key-hint bar (a
    // client area of 132 x 48).
    {.id = IDD_MISMATCH_MESSAGE, .style = kBorderedPopup, .cx = 89, .cy = 33},
    // USB test: the title and a status of two lines, above the key-hint bar.
    {.id = IDD_USB_TEST,
     .style = kBorderedPopup,
     .cx = 89,
     .cy = 33,
     .controls = {Title(SS_CENTER),
                  {.className = L"STATIC",
                   .id = IDC_USB_STATUS,
                   .x = 2,
                   .y = 10,
                   .cx = 84,
                   .cy = 21,
                   .style = SS_CENTER | SS_CENTERIMAGE}}},
};

} // namespace

constinit const std::span<const mfc::DialogTemplate> kEnglishDialogs = kDialogs;
