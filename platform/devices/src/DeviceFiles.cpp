#include "DeviceFiles.h"

#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

namespace devices {

namespace {

// The writers before wrote beside a file at its name, ".tmp" and their
// process id; what they left is removed as well.
constexpr std::string_view kTemporaryMark = ".tmp";

// The writer's process id of such a name, and its target's name.
std::optional<std::pair<pid_t, std::string_view>> WriterOf(std::string_view name)
{
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(mark + kTemporaryMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return std::pair{pid, name.substr(0, mark)};
}

bool IsLiveOtherProcess(pid_t pid)
{
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view target)>& isOurs)
{
    wince::RemoveLeftReplacements(folder, isOurs);
    wince::ForEachNameIn(folder, [&](int fd, const char* name) {
        const auto writer = WriterOf(name);
        struct stat st {};
        if (writer && isOurs(writer->second) && !IsLiveOtherProcess(writer->first) &&
            ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            wince::RemoveAt(fd, name, 0);
        }
    });
}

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
