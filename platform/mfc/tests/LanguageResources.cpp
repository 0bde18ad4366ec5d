// A resource library as a language library is built: strings and a dialog
// template, put on the resource chain while it is loaded.
#include "TestResources.h"

#include "mfc/ResourceModule.h"
#include "mfc/WinUser.h"

namespace {

const mfc::StringResource kStrings[] = {
    {kProgramString, L"Bereit"},
    {kLibraryOnlyString, L"Only the library has this"},
};

const mfc::DialogTemplate kDialogs[] = {
    {.id = kLibraryDialog, .style = WS_POPUP | WS_BORDER, .cx = 90, .cy = 29},
};

const mfc::ResourceModule kResources{{.strings = kStrings, .dialogs = kDialogs}};

} // namespace
