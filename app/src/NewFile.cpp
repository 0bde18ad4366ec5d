#include "NewFile.h"

#include "wince/LinkFreeFiles.h"

#include <unistd.h>

#include <string>

namespace app {

bool WriteNewFile(const std::filesystem::path& file, std::string_view contents)
{
    return wince::PlaceNewFile(file, contents, ".new" + std::to_string(::getpid())) != wince::NewFile::Failed;
}

} // namespace app
