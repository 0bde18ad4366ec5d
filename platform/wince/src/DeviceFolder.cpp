#include "wince/DeviceFolder.h"

#include <cstdlib>
#include <cstring>

namespace wince {

namespace {

std::filesystem::path& CurrentFolder()
{
    static std::filesystem::path folder = [] {
        const char* env = std::getenv("TOVRA_DEVICE");
        return std::filesystem::path(env && *env ? env : "device");
    }();
    return folder;
}

} // namespace

std::filesystem::path DeviceFolder()
{
    return CurrentFolder();
}

void SetDeviceFolder(const std::filesystem::path& folder)
{
    CurrentFolder() = folder;
}

void ConfigureDeviceFolder(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc) {
            SetDeviceFolder(argv[++i]);
        } else if (std::strncmp(argv[i], "--device=", 9) == 0) {
            SetDeviceFolder(argv[i] + 9);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
}

void EnsureDeviceFolder()
{
    std::filesystem::create_directories(DeviceFolder());
}

std::optional<std::filesystem::path> MapCePath(std::wstring_view)
{
    return std::nullopt;
}

} // namespace wince
