// Writing a file that the program puts into the device folder for the user
// once, never over one that is there.
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

// Writes contents as a new file; never replaces one, nor writes through a
// link below the device folder. True also when a file of the name is there
// already.
bool WriteNewFile(const std::filesystem::path& file, std::string_view contents);

} // namespace app
