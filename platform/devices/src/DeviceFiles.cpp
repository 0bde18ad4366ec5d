#include "DeviceFiles.h"

#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace devices {

bool ReplaceFile(const std::filesystem::path& path, std::string_view contents)
{
    wince::ReplacementFile file(path, 0644);
    return file.Write(contents) && file.Commit(wince::ReplacementFile::Sync::None);
}

NewFile PlaceNewFile(const std::filesystem::path& path, std::string_view contents)
{
    return wince::PlaceNewFile(path, contents);
}

FileStamp StampOf(const std::filesystem::path& path)
{
    // The file itself: a link in its place is not looked through.
    struct stat info {};
    if (!wince::LookUp(path, info)) {
        return {};
    }
    return {true, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino)};
}

} // namespace devices
