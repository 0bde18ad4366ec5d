#include "DeviceFiles.h"

#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

namespace devices {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path)
{
    std::string text;
    const wince::FileRead read = wince::ReadRegularFile(path, text);
    if (read == wince::FileRead::NotRegular) {
        // A pipe or a device in the file's place would hold the device for
        // good: it goes out of the way, and the defaults apply.
        LogDeviceProblem(path.parent_path(), wince::SetAsideNotRegular(path) + ", the defaults apply");
    }
    if (read != wince::FileRead::Read) {
        return std::nullopt;
    }
    return text;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

// The writer's process id of a temporary name, and its target's name.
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

std::filesystem::path TemporaryNameOf(const std::filesystem::path& path)
{
    std::filesystem::path temporary = path;
    temporary += std::string(kTemporaryMark) + std::to_string(::getpid());
    return temporary;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view target)>& isOurs)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const auto writer = WriterOf(name);
        if (!writer || !isOurs(writer->second) || IsLiveOtherProcess(writer->first)) {
            continue;
        }
        std::error_code typeError;
        if (entry.symlink_status(typeError).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(entry.path(), typeError);
        }
    }
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view contents)
{
    const std::filesystem::path temporary = TemporaryNameOf(path);
    // Made anew, never through a link.
    if (!wince::WriteNewFileWithoutLinks(temporary, contents)) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

FileStamp StampOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino)};
}

} // namespace devices
