/*
 * Makes one temporary folder per process with mkdtemp, points the device folder at it and removes
 * it at process exit through an atexit hook; later calls find the folder already set and return at
 * once. Every thousandth call of the log clearer empties the logging folder, and its errors are
 * ignored.
 */
#include "FuzzDeviceFolder.h"

#include "easel/Log.h"
#include "wince/DeviceFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

fs::path g_folder;

void RemoveFolder()
{
    std::error_code error;
    fs::remove_all(g_folder, error);
}

} // namespace

void UseTemporaryDeviceFolder()
{
    if (!g_folder.empty()) {
        return;
    }
    std::string name = (fs::temp_directory_path() / "tovra-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so name must stay a writable buffer.
    if (!::mkdtemp(name.data())) {
        std::perror("fuzz: can't make a temporary device folder");
        std::abort();
    }
    g_folder = name;
    std::atexit(&RemoveFolder);
    wince::SetDeviceFolder(g_folder);
    if (!wince::EnsureDeviceFolder()) {
        std::abort();
    }
    easel::SetLogSink([](std::wstring_view) {});
}

void ClearLogsNowAndThen()
{
    constexpr int kRunsBetweenClears = 1000;
    static int runs = 0;
    if (++runs % kRunsBetweenClears != 0) {
        return;
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(g_folder / "SD" / "Store" / "Logging", error)) {
        fs::remove(entry.path(), error);
    }
}

} // namespace fuzz
