/*
 * Creates the program's thin Arial Unicode MS font at the given height and returns
 * CreateFontIndirect's result. The zeroed LOGFONTW keeps the copied face name terminated.
 */
#include "ProgramFont.h"

#include <cwchar>

namespace diagnostics {

BOOL CreateProgramFont(CFont& font, int height)
{
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = FW_THIN;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(logFont.lfFaceName, L"Arial Unicode MS", LF_FACESIZE - 1);
    return font.CreateFontIndirect(&logFont);
}

} // namespace diagnostics
