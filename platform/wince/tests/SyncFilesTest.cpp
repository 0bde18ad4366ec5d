// Files synced together, on a file system of their own (a card's, synced
// whole at once) and on one the system shares (each file synced): either
// way the tests' hook sees a sync of each file and then of the folder, a
// file gone meanwhile is passed by, and a sync that fails fails the call.
#include "wince/FileCalls.h"
#include "wince/FileChangeHook.h"
#include "wince/RegularFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new folder below place, removed afterwards.
class Folder {
public:
    explicit Folder(const fs::path& place)
    {
        std::string name = (place / "sync-files-XXXXXX").string();
        if (::mkdtemp(name.data())) m_path = name;
    }
    ~Folder()
    {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The name of the open file or folder of a sync.
std::string NameOf(int fd)
{
    char path[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? fs::path(std::string(path, static_cast<size_t>(n))).filename().string() : std::string();
}

TEST(SyncFiles, EachFileThenTheFolderWhereverTheyLie)
{
    const fs::path places[] = {"/dev/shm", fs::temp_directory_path()};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        const Folder folder(place);
        if (folder.Path().empty()) continue; // no such place here
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i) {
            names.push_back("label-" + std::to_string(i) + ".png");
            std::ofstream(folder.Path() / names.back()) << "bytes of " << i;
        }
        names.push_back("gone.png"); // not there by the time of the sync
        const int dir = wince::OpenFolder(folder.Path());
        ASSERT_GE(dir, 0);
        std::mutex seenNow; // syncs may come side by side
        std::vector<std::string> seen;
        int failWith = 0;
        wince::SetFileChangeHook([&](const wince::FileCall& call) {
            if (call.change != wince::FileChange::Sync) return 0;
            const std::lock_guard lock(seenNow);
            seen.push_back(NameOf(call.fd));
            return seen.back() == "label-7.png" ? failWith : wince::kSyncTakenAsDone;
        });
        EXPECT_EQ(wince::SyncFilesIn(dir, names), 0);
        ASSERT_EQ(seen.size(), names.size());
        EXPECT_EQ(seen.back(), folder.Path().filename()) << "the folder last";
        seen.pop_back();
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> files(names.begin(), names.end() - 1);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(seen, files) << "each file once";

        failWith = EIO;
        errno = 0;
        EXPECT_EQ(wince::SyncFilesIn(dir, names), -1);
        EXPECT_EQ(errno, EIO);
        wince::SetFileChangeHook({});
        EXPECT_EQ(wince::SyncFilesIn(dir, names), 0) << "made for real";
        ::close(dir);
    }
}

} // namespace
