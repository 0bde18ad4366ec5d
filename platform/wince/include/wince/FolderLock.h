// A lock on a folder itself, not on a file in it: whatever is removed,
// renamed or replaced inside the folder, the lock holds. It is the system's
// advisory lock (flock) on the folder, which the system lets go when its
// holder ends, however it ends; programs the holder starts do not hold it.
#pragma once

#include <filesystem>

namespace wince {

enum class FolderLock {
    Taken,         // held by this process until it ends
    HeldElsewhere, // another process holds it
    Failed,        // the folder cannot be opened or locked
};

// Takes the lock of folder without waiting. The path is followed as given,
// a link on it too, so that every path to one folder meets the one lock.
FolderLock LockFolderForThisProcess(const std::filesystem::path& folder);

} // namespace wince
