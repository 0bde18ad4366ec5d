// What the menu pages take from the application's main window: the window as
// TovraII's, its settings model, and the settings model's reset hooks (the
// rows that Restore Defaults refreshes).
#pragma once

#include "MenuingCodes.h"

#include "mfc/CString.h"

#include <functional>

class CMenuNode;
class CTovraMainWnd;
class TovraPrinterProperties;

// The application's main window, or null before it exists (or when a test's
// main window is of another kind).
CTovraMainWnd* TovraMainWnd();
// Its settings model, or null without it.
TovraPrinterProperties* MainPrinterProperties();

namespace menu_pages {

// Posts message to the application's main window; nothing without one.
void PostToMainWnd(UINT message, WPARAM code, LPARAM data = 0);

using ResetHook = CMenuNode* TovraPrinterProperties::*;

// The row becomes the settings model's hook of its kind; the last one made
// wins. A row that is deleted while it is the hook leaves it empty, so that
// Restore Defaults never reaches a deleted row.
void RegisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row);
void UnregisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row);

// A choice row's setting shown on the row above it: value becomes that row's
// value text and the choice its list's default.
void ShowChoiceInParent(CMenuNode* row, const CString& value);
// Around a page's own modal dialogs: the standby timer stops and the key-hint
// bar shows "OK = Continue" and "Menu = Cancel" without key icons; at the end
// of the scope the timer starts again and the bar has its default hints.
class ModalDialogHints {
public:
    ModalDialogHints();
    ~ModalDialogHints();
    ModalDialogHints(const ModalDialogHints&) = delete;
    ModalDialogHints& operator=(const ModalDialogHints&) = delete;
};

// Runs a level dialog as an outside activity of the main window: code 5
// before it, "Select = OK", "Exit =" and "Adjust =" on the key-hint bar while
// runDialog runs (it runs the dialog and acts on its result, which it gives
// back), then the default hints, code 6, and 0x18 when the Menu key ended
// the dialog. The codes are handled once the dialog has ended.
int RunLevelDialog(UINT menuingMsg, const std::function<int()>& runDialog);

// Appends row to parent's list as a choice of a revolving list: the index-th
// leaf.
void AppendRevolvingChoice(CMenuNode* parent, CMenuNode* row, int index);

} // namespace menu_pages
