// Tells the device event descriptor which device folder to watch.
#pragma once

#include <filesystem>

namespace devices {

// Watches the folder for edits of the user's files (when the descriptor
// exists), instead of the one watched before.
void WatchDeviceFolder(const std::filesystem::path& folder);

} // namespace devices
