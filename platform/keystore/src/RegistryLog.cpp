#include "RegistryLog.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <system_error>

namespace keystore {

namespace {

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

void LogRegistryProblem(const std::filesystem::path& deviceFolder, const std::string& message)
{
    std::cerr << "registry: " << message << '\n';

    const std::tm t = LocalTimeNow();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.tm_mon + 1, t.tm_mday,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);

    // The log is a help, not a duty: a card that cannot take the line drops it.
    const std::filesystem::path folder = deviceFolder / "SD" / "Store" / "Logging";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream log(folder / "REGISTRY_LOG.TXT", std::ios::binary | std::ios::app);
    log << stamp << message << "\r\n";
}

std::string FileTimeStamp()
{
    const std::tm t = LocalTimeNow();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    return stamp;
}

} // namespace keystore
