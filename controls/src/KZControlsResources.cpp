// KZControls' own resources, in English: the dialog templates of its
// under-construction pop-up, scroll bar, background fader and list box, and
// the day and month names of its date translation. Template sizes are dialog
// units of the template's font (in Tahoma 8, one and a half LCD pixels), so
// that the pop-up and the scroll bar fit the LCD.
#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

const mfc::StringResource kStrings[] = {
    {6181, L"Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday"},
    {6182, L"January,February,March,April,May,June,July,August,September,October,November,December"},
    {6183, L"Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
};

const mfc::DialogTemplate kDialogs[] = {
    // The "Under Construction" pop-up: 126 x 48 pixels, the OK button (which
    // sizes itself) centred under the title.
    {.id = 6094,
     .style = WS_POPUP | DS_CENTER,
     .cx = 84,
     .cy = 32,
     .fontName = L"Tahoma",
     .controls = {{.className = L"STATIC", .id = 6091, .text = L"Under Construction", .x = 2, .y = 4, .cx = 80,
                   .cy = 9, .style = SS_CENTER},
                  {.className = L"BUTTON", .id = IDOK, .text = L"OK", .x = 38, .y = 22, .cx = 8, .cy = 6}}},
    // The vertical scroll bar, 7 x 63 pixels: the up and down buttons (5 high,
    // the down one moved to the bottom edge as the bar is sized) and the
    // thumb. In 4-point dialog units, three quarters of a pixel each, as the
    // bar's parts are a few pixels small.
    {.id = 6096,
     .style = WS_CHILD | WS_VISIBLE,
     .cx = 9,
     .cy = 84,
     .fontName = L"Tahoma",
     .pointSize = 4,
     .controls = {{.className = L"BUTTON", .id = 6013, .cx = 9, .cy = 7},
                  {.className = L"BUTTON", .id = 6014, .y = 77, .cx = 9, .cy = 7},
                  {.className = L"BUTTON", .id = 6015, .x = 1, .y = 8, .cx = 5, .cy = 3}}},
    // The background fader, resized to its parent at once.
    {.id = 6098, .style = WS_CHILD, .cx = 534, .cy = 296, .fontName = L"Tahoma"},
    // The list box of a list-box control, which takes the control's place.
    {.id = 6174, .style = WS_CHILD, .cx = 100, .cy = 100, .fontName = L"Tahoma"},
};

const mfc::ResourceModule kResources{{.strings = kStrings, .dialogs = kDialogs}};

} // namespace
