#include "ServerLog.h"

#include "wince/DeviceFolder.h"
#include "wince/Time.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace jobgate {

void LogServer(const std::string& message)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);

    // The log is a help, not a duty: a card that cannot take the line drops it.
    const std::filesystem::path folder = wince::DeviceFolder() / "SD" / "Store" / "Logging";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream log(folder / "PRINT_SERVER_LOG.TXT", std::ios::binary | std::ios::app);
    log << stamp << message << "\r\n";
}

} // namespace jobgate
