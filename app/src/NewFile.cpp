/*
 * Turns PlaceNewFile's outcome into a bool where only Failed counts as failure.
 */
#include "NewFile.h"

#include "wince/LinkFreeFiles.h"

namespace app {

bool WriteNewFile(const std::filesystem::path& file, std::string_view contents)
{
    return wince::PlaceNewFile(file, contents) != wince::NewFile::Failed;
}

} // namespace app
