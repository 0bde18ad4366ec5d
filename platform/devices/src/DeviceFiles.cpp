#include "DeviceFiles.h"

#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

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

bool ReplaceFile(const std::filesystem::path& path, std::string_view contents)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid());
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

void LogDeviceProblem(const std::filesystem::path& folder, std::string_view line)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32] = {};
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    const std::string entry = std::string(stamp) + ' ' + std::string(line) + '\n';
    // A device folder that cannot take the line leaves the terminal's error output.
    if (!wince::AppendWithoutLinks(folder / "devices.log", entry)) {
        std::fputs(("devices: " + entry).c_str(), stderr);
    }
}

} // namespace devices
