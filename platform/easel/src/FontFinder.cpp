#include "easel/FontFinder.h"

#include "mfc/FontFiles.h"

#include <mutex>

namespace easel {

namespace {

std::mutex g_finderMutex;
FontFileFinder g_finder;

} // namespace

void SetFontFileFinder(FontFileFinder finder)
{
    std::lock_guard lock(g_finderMutex);
    g_finder = std::move(finder);
}

std::optional<std::filesystem::path> FindFontFile(const LOGFONTW& font)
{
    std::lock_guard lock(g_finderMutex);
    if (g_finder) {
        return g_finder(font);
    }
    // The device folder's system fonts and the SD card's fonts.
    return mfc::FindFontFile(font.lfFaceName, font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0);
}

} // namespace easel
