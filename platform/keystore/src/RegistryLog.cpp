#include "RegistryLog.h"

#include "wince/BoundedLog.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Time.h"

#include <cstdio>

namespace keystore {

void LogRegistryProblem(const std::filesystem::path& deviceFolder, const std::string& message)
{
    // One write, which needs nothing more: also when no descriptor is left.
    std::fprintf(stderr, "registry: %s\n", message.c_str());

    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);

    // The log is a help, not a duty: a card that cannot take the line drops
    // it, and so does a log reached through a link. It keeps to a megabyte
    // and one older copy.
    const std::filesystem::path folder = deviceFolder / "SD" / "Store" / "Logging";
    wince::MakeFoldersWithoutLinks(folder);
    wince::AppendToBoundedLog(folder / "REGISTRY_LOG.TXT", stamp + message + "\r\n");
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
