// What the menu pages take from the application's main window: the window as
// TovraII's, its settings model, and the settings model's reset hooks (the
// rows that Restore Defaults refreshes).
#pragma once

class CMenuNode;
class CTovraMainWnd;
class TovraPrinterProperties;

// The application's main window, or null before it exists (or when a test's
// main window is of another kind).
CTovraMainWnd* TovraMainWnd();
// Its settings model, or null without it.
TovraPrinterProperties* MainPrinterProperties();

namespace menu_pages {

using ResetHook = CMenuNode* TovraPrinterProperties::*;

// The row becomes the settings model's hook of its kind; the last one made
// wins. A row that is deleted while it is the hook leaves it empty, so that
// Restore Defaults never reaches a deleted row.
void RegisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row);
void UnregisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row);

} // namespace menu_pages
