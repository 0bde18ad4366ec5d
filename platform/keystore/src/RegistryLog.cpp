#include "RegistryLog.h"

#include "wince/Time.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

namespace keystore {

void LogRegistryProblem(const std::filesystem::path& deviceFolder, const std::string& message)
{
    std::cerr << "registry: " << message << '\n';

    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);

    // The log is a help, not a duty: a card that cannot take the line drops it.
    const std::filesystem::path folder = deviceFolder / "SD" / "Store" / "Logging";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream log(folder / "REGISTRY_LOG.TXT", std::ios::binary | std::ios::app);
    log << stamp << message << "\r\n";
}

std::string FileTimeStamp()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04i%02i%02i-%02i%02i%02i", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return stamp;
}

} // namespace keystore
