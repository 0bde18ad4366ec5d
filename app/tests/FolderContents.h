// What a folder holds, for tests that check that a run left a folder (one
// outside the device folder, say) as it was.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace app_test {

inline std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every name under a folder with what it is: a link's target, a regular
// file's contents, or its kind; no link is followed.
inline std::map<std::string, std::string> Everything(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().lexically_relative(folder).string();
        const fs::file_status status = entry->symlink_status();
        found[name] = fs::is_symlink(status)        ? "link to " + fs::read_symlink(entry->path()).string()
                      : fs::is_regular_file(status) ? Contents(entry->path())
                      : fs::is_directory(status)    ? "folder"
                                                    : "other";
    }
    return found;
}

} // namespace app_test
