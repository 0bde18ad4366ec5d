// The system font folders, "\Windows\Fonts" and "\Windows", as last listed.
// Every font made by a face name asks them, so they are listed once and kept:
// a lookup only looks at the two folders themselves, and they are listed
// again once either changed (a file added, removed or renamed, a link
// swapped, a folder replaced, another device folder). A path kept here is a
// name only: whoever reads the file opens it through the checked helper,
// which applies the link rules at that moment.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mfc::detail {

struct SystemFontFile {
    std::filesystem::path path;
    std::string name;    // as the folder holds it
    std::wstring folded; // the name without regard to case
    // A regular file reached through no link that the rules refuse, and the
    // file it is, so that two names of one file are known as one.
    bool usable = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool SameFileAs(const SystemFontFile& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const SystemFontFile&) const = default;
};

struct SystemFontFolders {
    static constexpr size_t kFolders = 2; // "\Windows\Fonts", then "\Windows"

    // Per folder, its files named "*.ttf" in any case, sorted by name.
    std::vector<SystemFontFile> files[kFolders];

    // The file that "\Windows\Fonts\" + name, else "\Windows\" + name, maps
    // onto (the name in its own case, else in another), when it is usable
    // and accept, when given, takes it.
    const SystemFontFile* Find(std::wstring_view name, bool (*accept)(const SystemFontFile&) = nullptr) const;
    // The usable file at a path of this listing; null for any other path.
    const SystemFontFile* At(const std::filesystem::path& path) const;
    // Every usable file of both folders, sorted by path.
    std::vector<const SystemFontFile*> UsableFiles() const;

    bool operator==(const SystemFontFolders&) const = default;
};

// The folders as they are now: the last listing while neither folder has
// changed since, else a new one.
std::shared_ptr<const SystemFontFolders> CurrentSystemFontFolders();

// How often the folders have been listed, for the tests of the cache.
int SystemFontFolderListings();

// How often a listing found the folders changed.
std::uint64_t SystemFontFolderChanges();

// For the tests: the folders' times as a file system that keeps whole
// seconds gives them.
void CutFolderTimesToSeconds(bool cut);

} // namespace mfc::detail
