/*
 * Defines the dialog templates that the control tests create windows from, keyed by the ids in
 * ControlsTestResources.h. The templates are gathered into one resource module.
 */
#include "ControlsTestResources.h"

#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

const mfc::DialogTemplate kDialogs[] = {
    {.id = kMainWindowDialog,
     .style = WS_POPUP | WS_VISIBLE,
     .cx = 88,
     .cy = 42,
     .controls = {{.className = L"STATIC", .id = kFirstLabel, .text = L"one", .x = 4, .y = 4, .cx = 30, .cy = 10},
                  {.className = L"STATIC", .id = kSecondLabel, .text = L"two", .x = 4, .y = 20, .cx = 30, .cy = 10}}},
    {.id = kControlsHostDialog, .style = WS_POPUP | WS_VISIBLE, .cx = 10, .cy = 10},
    {.id = kPanelDialog, .style = WS_CHILD | WS_VISIBLE, .cx = 40, .cy = 20},
    {.id = kListHostDialog,
     .style = WS_POPUP | WS_VISIBLE,
     .cx = 88,
     .cy = 42,
     .controls = {{.className = L"STATIC", .id = kTallListPlace, .cx = 66, .cy = 18},
                  {.className = L"STATIC", .id = kLowListPlace, .y = 30, .cx = 66, .cy = 2},
                  {.className = L"STATIC", .id = kGridPlace, .cx = 88, .cy = 42}}},
};

const mfc::ResourceModule kResources{{.dialogs = kDialogs}};

} // namespace
