#include "wince/DeviceFolder.h"

#include "wince/BoundedLog.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace wince {

void LogDeviceProblem(const std::filesystem::path& folder, std::string_view line, DeviceLine where)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32] = {};
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    const std::string entry = std::string(stamp) + ' ' + std::string(line) + '\n';
    // A device folder that cannot take the line leaves the terminal's error
    // output, saying why when a link stands in the log's place.
    const std::filesystem::path log = folder / "devices.log";
    const bool logged = AppendToBoundedLog(log, entry);
    if (!logged && errno == ELOOP) {
        std::fprintf(stderr, "%s: a link stands in the way, which is not followed; not written\n", log.c_str());
    }
    if (!logged || where == DeviceLine::AlsoOnErrorOutput) {
        std::fputs(("devices: " + std::string(line) + '\n').c_str(), stderr);
    }
}

} // namespace wince
