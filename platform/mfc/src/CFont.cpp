/*
 * Builds font objects from LOGFONTW descriptions; every creation path ends in CreateFontIndirect,
 * which opens the face and hands a new shared FontData record to the CFont through Hold.
 * Point-size creation first turns tenths of a point into a negative pixel height at 96 pixels per
 * inch, and the free CreateFontIndirect returns a bare handle by detaching a temporary CFont.
 */
#include "mfc/CFont.h"

#include "FontChanges.h"
#include "FontFace.h"
#include "mfc/GdiData.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The LCD's resolution for sizes given in points.
constexpr int kPixelsPerInch = 96;

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont)
{
    if (!logFont) return FALSE;
    LOGFONTW copy = *logFont;
    // Forcing the last face-name character to null keeps an unterminated name from running past
    // the array.
    copy.lfFaceName[LF_FACESIZE - 1] = L'\0';
    std::shared_ptr<mfc::FontFace> face = mfc::OpenFontFace(copy);
    // A face that cannot be opened leaves the object the font already held untouched.
    if (!face) return FALSE;
    Hold(std::make_shared<mfc::FontData>(copy, std::move(face), mfc::detail::FontTurn()));
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW logFont;
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic;
    logFont.lfUnderline = underline;
    logFont.lfStrikeOut = strikeOut;
    logFont.lfCharSet = charSet;
    logFont.lfOutPrecision = outPrecision;
    logFont.lfClipPrecision = clipPrecision;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = pitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied.
    if (faceName) std::wcsncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc)
{
    LOGFONTW logFont;
    logFont.lfHeight = pointSize;
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (faceName) std::wcsncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&logFont, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* logFont, CDC*)
{
    if (!logFont) return FALSE;
    LOGFONTW copy = *logFont;
    // Tenths of a point to a character height in pixels.
    copy.lfHeight = -std::abs(static_cast<int>(
        (static_cast<long long>(logFont->lfHeight) * kPixelsPerInch + (logFont->lfHeight >= 0 ? 360 : -360)) / 720));
    return CreateFontIndirect(&copy);
}

int CFont::GetLogFont(LOGFONTW* logFont) const
{
    return GetObject(sizeof(LOGFONTW), logFont);
}

HFONT CreateFontIndirect(const LOGFONTW* logFont)
{
    CFont font;
    if (!font.CreateFontIndirect(logFont)) return nullptr;
    // Detach moves the record to the loose table, so it outlives the temporary CFont until
    // DeleteObject is called on the handle.
    return font.Detach();
}
