// The registry's log: problems with the registry file go to stderr and, with
// a time stamp, to SD/Store/Logging/REGISTRY_LOG.TXT in the device folder.
#pragma once

#include <filesystem>
#include <string>

namespace keystore {

void LogRegistryProblem(const std::filesystem::path& deviceFolder, const std::string& message);

// The local time as "20260104-120000", for names of set-aside files.
std::string FileTimeStamp();

} // namespace keystore
