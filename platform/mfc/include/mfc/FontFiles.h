// The font file behind a face name the code uses ("Arial", "Tahoma", ...):
// the system fonts of the device folder and the fonts on the SD card.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mfc {

// The file of a face in a style, looked for in "\Windows\Fonts", "\Windows"
// and "\SD\Store\Fonts", in this order. A style without a file of its own
// gives the regular file (bold italic tries bold first); an unknown face gives
// Arial. A face that names a file there ("x.ttf", or "x" for "x.ttf") is that
// file. std::nullopt only when not even Arial is there.
std::optional<std::filesystem::path> FindFontFile(std::wstring_view faceName, bool bold, bool italic);

// Asked before a piece of work that draws text (a label): moves on whenever
// the fonts may have changed since it was last asked. A face name may stand
// for another file (a font added, removed, dropped as unreadable, a font
// folder changed, another device folder) or a font file may have been
// written. While nothing changed, asking costs a look at a watch; when
// something may have, the font folders are looked at again first.
std::uint64_t FontsChangeCount();

} // namespace mfc
