// Names on the Linux side are UTF-8 bytes; names on the Windows CE side are
// wide text.
#pragma once

#include "wince/Utf8.h"

#include <filesystem>
#include <string>

namespace wince {

inline std::filesystem::path ToLinuxName(std::wstring_view text)
{
    return std::filesystem::path(ToUtf8(text));
}

inline std::wstring ToCeName(const std::filesystem::path& name)
{
    return FromUtf8(name.native());
}

} // namespace wince
