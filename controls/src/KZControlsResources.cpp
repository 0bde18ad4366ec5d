// KZControls' own resources, in English: the dialog templates of its
// under-construction pop-up, scroll bar, background fader and list box, and
// the day and month names of its date translation. Sizes are in the logical
// 800 x 480 space the controls lay out in.
#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

const mfc::StringResource kStrings[] = {
    {6181, L"Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday"},
    {6182, L"January,February,March,April,May,June,July,August,September,October,November,December"},
    {6183, L"Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
};

const mfc::DialogTemplate kDialogs[] = {
    // The "Under Construction" pop-up.
    {.id = 6094,
     .style = WS_POPUP | DS_CENTER,
     .cx = 199,
     .cy = 113,
     .fontName = L"Tahoma",
     .controls = {{.className = L"STATIC", .id = 6091, .text = L"Under Construction", .x = 16, .y = 20, .cx = 167,
                   .cy = 15, .style = SS_CENTER},
                  {.className = L"BUTTON", .id = IDOK, .text = L"OK", .x = 74, .y = 53, .cx = 50, .cy = 41}}},
    // The vertical scroll bar: up and down buttons and the thumb.
    {.id = 6096,
     .style = WS_CHILD | WS_VISIBLE,
     .cx = 29,
     .cy = 189,
     .fontName = L"Tahoma",
     .controls = {{.className = L"BUTTON", .id = 6013, .cx = 29, .cy = 27},
                  {.className = L"BUTTON", .id = 6014, .y = 161, .cx = 29, .cy = 27},
                  {.className = L"BUTTON", .id = 6015, .x = 2, .y = 30, .cx = 25, .cy = 11}}},
    // The background fader, resized to its parent at once.
    {.id = 6098, .style = WS_CHILD, .cx = 534, .cy = 296, .fontName = L"Tahoma"},
    // The list box of a list-box control, which takes the control's place.
    {.id = 6174, .style = WS_CHILD, .cx = 100, .cy = 100, .fontName = L"Tahoma"},
};

const mfc::ResourceModule kResources{{.strings = kStrings, .dialogs = kDialogs}};

} // namespace
