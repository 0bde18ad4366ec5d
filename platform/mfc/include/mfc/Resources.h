// The resource chain: strings, bitmaps and dialog templates by id. A lookup
// searches the current resource handle (the program, or the library set
// with AfxSetResourceHandle), then every resource library of the chain,
// the one loaded last first, and last the program's own resources.
#pragma once

#include "mfc/CString.h"
#include "mfc/DialogTemplate.h"
#include "mfc/Surface.h"
#include "wince/Processes.h"

#include <cstdint>
#include <optional>

// The program's module, and the module resources are looked up in first.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// Loads a library by name (see LoadLibrary); its resources join the chain.
HINSTANCE AfxLoadLibrary(LPCTSTR name);
// Frees it; when it was the resource handle, the program's module is again.
BOOL AfxFreeLibrary(HINSTANCE module);

// The Win32 form: copies string id (cut to size - 1 characters) and returns
// its length, 0 when no module of the chain has it.
int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size);

namespace mfc {

std::optional<CString> FindStringResource(UINT id);
std::optional<DialogTemplate> FindDialogTemplate(UINT id);

// Counts the changes of what a lookup by id can find: a resource module
// loaded or unloaded, the resource handle set. What keeps a resource it looked
// up is good while the count stays the same.
std::uint64_t ResourceChainChanges();

// A one-bit picture of the chain (CBitmap::LoadBitmap finds its bitmaps here).
std::optional<Surface> FindBitmapResource(UINT id);

} // namespace mfc
