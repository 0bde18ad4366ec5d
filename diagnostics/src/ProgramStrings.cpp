/*
 * Loads a string resource into text, truncated to the 256-character buffer. It returns false and
 * leaves text unchanged when LoadString copies nothing.
 */
#include "DiagnosticsResources.h"

#include "mfc/Resources.h"

namespace diagnostics {

bool LoadProgramString(UINT id, CString& text)
{
    wchar_t buffer[256];
    if (LoadString(AfxGetInstanceHandle(), id, buffer, static_cast<int>(std::size(buffer))) == 0) {
        return false;
    }
    text = buffer;
    return true;
}

} // namespace diagnostics
