/*
 * Accepts a name only as one plain file name for the graphics store. The name must not be empty,
 * must not be "." or "..", and must hold no path separator, colon or control character.
 */
#include "GraphicsStore.h"

#include <algorithm>

bool IsGraphicsStoreFileName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L".." || name.FindOneOf(L"\\/:") >= 0) {
        return false;
    }
    return std::none_of(name.str().begin(), name.str().end(), [](wchar_t c) { return c < 0x20; });
}
