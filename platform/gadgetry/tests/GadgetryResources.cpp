// Dialog templates and strings of the Gadgetry tests.
#include "GadgetryResources.h"

#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

// The label test reads this text back by id.
const mfc::StringResource kStrings[] = {{kReadyString, L"Ready"}};

// The host has a STATIC placeholder at (8,8), 40x16; the panel is a 20x8 child.
const mfc::DialogTemplate kDialogs[] = {
    {.id = kHostDialog,
     .style = WS_POPUP | WS_VISIBLE,
     .cx = 88,
     .cy = 42,
     .controls = {{.className = L"STATIC", .id = kPlaceholderId, .x = 8, .y = 8, .cx = 40, .cy = 16}}},
    {.id = kPanelDialog, .style = WS_CHILD | WS_VISIBLE, .cx = 20, .cy = 8},
};

// Registers the strings and dialogs together in one module.
const mfc::ResourceModule kResources{{.strings = kStrings, .dialogs = kDialogs}};

} // namespace
