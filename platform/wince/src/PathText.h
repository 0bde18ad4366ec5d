// Names on the Linux side are UTF-8 bytes; names on the Windows CE side are
// wide text. Bytes that are not UTF-8 (a name written by another system on
// the USB drive) read as Windows-1252.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wince {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

inline std::filesystem::path ToLinuxName(std::wstring_view text)
{
    return std::filesystem::path(ToUtf8(text));
}

inline std::wstring ToCeName(const std::filesystem::path& name)
{
    return FromUtf8(name.native());
}

} // namespace wince
