// Fonts of the system: font files added while the program runs
// (AddFontResource), which text on the LCD and on labels may then use by
// their face name, and the enumeration of the installed faces per character
// set (EnumFontFamiliesEx).
#pragma once

#include "mfc/Gdi.h"
#include "wince/WinTypes.h"

constexpr int LF_FULLFACESIZE = 64;

// Character sets beyond ANSI_CHARSET and DEFAULT_CHARSET.
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE MAC_CHARSET = 77;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE HANGEUL_CHARSET = 129;
constexpr BYTE JOHAB_CHARSET = 130;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

// Font type bits of an enumerated font.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE] = {};
    WCHAR elfStyle[LF_FACESIZE] = {};
    WCHAR elfScript[LF_FACESIZE] = {};
};
using ENUMLOGFONTEX = ENUMLOGFONTEXW;

// The first argument points to an ENUMLOGFONTEX; a callback that returns 0
// ends the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM param);
using FONTENUMPROC = FONTENUMPROCW;

// Adds the faces of a font file (a Windows CE path) for this process: the
// number of faces, 0 when the file is not a font that can be read. Adding a
// file again counts; it stays until it was removed as often.
int AddFontResource(LPCWSTR file);
BOOL RemoveFontResource(LPCWSTR file);
inline int AddFontResourceW(LPCWSTR file)
{
    return AddFontResource(file);
}
inline BOOL RemoveFontResourceW(LPCWSTR file)
{
    return RemoveFontResource(file);
}

// Calls back for the installed faces: the system's (the faces the code names,
// "Arial", "Tahoma", ..., and any other font file of "\Windows\Fonts" and
// "\Windows" by its family name), then the added ones. With DEFAULT_CHARSET
// a face comes once for each character set it covers, else only faces that
// cover the character set asked for; an empty face name asks for every face
// (one entry each), a face name for every style of that face. The answer is
// the last callback's, 0 when there was none. The device context is not used.
int EnumFontFamiliesEx(HDC dc, LOGFONTW* font, FONTENUMPROCW proc, LPARAM param, DWORD flags);
inline int EnumFontFamiliesExW(HDC dc, LOGFONTW* font, FONTENUMPROCW proc, LPARAM param, DWORD flags)
{
    return EnumFontFamiliesEx(dc, font, proc, param, flags);
}
