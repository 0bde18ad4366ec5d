// The drawing and print libraries' log: refused bar-code data, missing fonts
// and images, print-engine failures. Lines go to the sink set last, else to
// standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace easel {

using LogSink = std::function<void(std::wstring_view line)>;

// A longer line is cut to its first characters and its length.
inline constexpr size_t kMostLineCharacters = 1000;

void Log(std::wstring_view line);
// A null sink puts the default back.
void SetLogSink(LogSink sink);

} // namespace easel
