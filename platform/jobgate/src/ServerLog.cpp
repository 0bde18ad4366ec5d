#include "ServerLog.h"

#include "wince/BoundedLog.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Time.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace jobgate {

void LogServer(const std::string& message)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);

    // Written as the card's other logs are: through no link, never waiting on
    // a pipe in the log's place, and kept to a megabyte and one older copy
    // however many host jobs a long run logs. A line the card cannot take
    // goes to the error output instead, so that it is not lost.
    const std::filesystem::path folder = wince::DeviceFolder() / "SD" / "Store" / "Logging";
    if (!wince::MakeFoldersWithoutLinks(folder) ||
        !wince::AppendToBoundedLog(folder / "PRINT_SERVER_LOG.TXT", stamp + message + "\r\n")) {
        std::fprintf(stderr, "print server: %s\n", message.c_str());
    }
}

std::string Counted(std::size_t count, const std::string& thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string Labels(long long count)
{
    return Counted(static_cast<std::size_t>(std::max(count, 0LL)), "label");
}

} // namespace jobgate
