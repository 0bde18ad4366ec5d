// Job bytes and wide text: every conversion uses one fixed single-byte code
// page, Windows-1252, whatever code page a caller names.
#pragma once

#include "wince/WinTypes.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_1252 = 1252;

namespace wince {

std::wstring Widen(std::string_view bytes);
// Characters outside the code page become '?'.
std::string Narrow(std::wstring_view text);

wchar_t WidenByte(unsigned char byte);

} // namespace wince

// The Win32 forms: with an output size of 0 they return the size needed;
// a length of -1 converts up to and including the terminating zero.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR text, int textSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int textCount, LPSTR bytes, int byteSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);
