// The test program's own resources: what the program module of the chain
// holds in these tests.
#include "TestResources.h"

#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

// Text for each program string id of TestResources.h.
const mfc::StringResource kStrings[] = {
    {kProgramString, L"Ready"},
    {kProgramOnlyString, L"Only the program has this"},
};

// The arrow bitmap given as five text rows of four columns.
const mfc::BitmapResource kBitmaps[] = {
    {kArrowBitmap, {"...#", "..##", ".###", "..##", "...#"}},
};

// kPlainDialog is a bare 90 by 47 pop-up; kControlsDialog stacks a centred STATIC title, an EDIT
// holding "abc" and a "Next" BUTTON, with ids 4001, 4010 and 4020.
const mfc::DialogTemplate kDialogs[] = {
    {.id = kPlainDialog, .style = WS_POPUP | WS_BORDER | WS_VISIBLE, .x = 0, .y = 0, .cx = 90, .cy = 47},
    {.id = kControlsDialog,
     .style = WS_POPUP | WS_BORDER | WS_VISIBLE,
     .cx = 90,
     .cy = 30,
     .controls = {{.className = L"STATIC", .id = 4001, .text = L"Title", .cx = 90, .cy = 8, .style = SS_CENTER},
                  {.className = L"EDIT", .id = 4010, .text = L"abc", .x = 1, .y = 8, .cx = 87, .cy = 20},
                  {.className = L"BUTTON", .id = 4020, .text = L"Next", .x = 1, .y = 28, .cx = 20, .cy = 10}}},
};

// Gathers the three tables into the one module the tests use as the program's.
const mfc::ResourceModule kResources{{.strings = kStrings, .bitmaps = kBitmaps, .dialogs = kDialogs}};

} // namespace
