#include "FontChanges.h"

#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace mfc::detail {

namespace {

namespace fs = std::filesystem;

// A folder watched, and the names in it whose change matters (every name
// when it lists none); a change to the folder itself always does.
struct WatchedFolder {
    const wchar_t* cePath;
    std::vector<const wchar_t*> names;
    bool fontFiles = false; // every "*.ttf" too
};

const WatchedFolder kWatchedFolders[] = {
    {L"\\", {L"Windows", L"SD"}},
    {L"\\Windows", {L"Fonts"}, true},
    {L"\\Windows\\Fonts", {}, true},
    {L"\\SD", {L"Store"}},
    {L"\\SD\\Store", {L"Fonts"}},
    {L"\\SD\\Store\\Fonts", {}},
};

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

bool NameMatters(const WatchedFolder& folder, std::string_view name)
{
    if (folder.names.empty() && !folder.fontFiles) {
        return true;
    }
    const std::wstring wide = wince::FromUtf8(name);
    for (const wchar_t* wanted : folder.names) {
        if (wince::EqualNoCase(wide, wanted)) {
            return true;
        }
    }
    return folder.fontFiles && wide.size() > 4 && wince::EqualNoCase(wide.substr(wide.size() - 4), L".ttf");
}

struct Watch {
    std::mutex mutex;
    int fd = -1;
    bool blind = false; // nothing can be watched: every ask is a change
    std::shared_ptr<const fs::path> deviceFolder;
    std::map<int, const WatchedFolder*> folders; // by watch descriptor
    std::set<int> files;
    // Read without the lock at every font used: the turn, the turn the watch
    // was last read in and its count then.
    std::atomic<std::uint64_t> turn{1};
    std::atomic<std::uint64_t> askedTurn{0};
    std::atomic<std::uint64_t> count{0};

    // Runs locked. False when no watch can be made at all.
    bool Open()
    {
        if (fd < 0 && !blind) {
            fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            blind = fd < 0;
        }
        return !blind;
    }

    // Runs locked: from now on every ask is a change.
    void GoBlind()
    {
        ::close(fd);
        fd = -1;
        blind = true;
    }

    // Runs locked: the folders of the device folder in use, those of another
    // one it used before left.
    void AddFolders()
    {
        const std::shared_ptr<const fs::path> now = wince::CurrentDeviceFolder();
        if (now != deviceFolder) {
            for (const auto& [wd, folder] : folders) {
                ::inotify_rm_watch(fd, wd);
            }
            folders.clear();
            deviceFolder = now;
        }
        for (const WatchedFolder& folder : kWatchedFolders) {
            const auto path = wince::MapCePath(folder.cePath);
            const int wd = path ? ::inotify_add_watch(fd, path->c_str(), kFolderEvents) : -1;
            if (wd >= 0) {
                folders[wd] = &folder;
            } else if (path && errno != ENOENT && errno != ENOTDIR) {
                // A folder that is missing, or no folder, is watched for in
                // the one above it; one that cannot be watched cannot be
                // told unchanged.
                GoBlind();
                return;
            }
        }
    }

    // Runs locked: whether an event that matters came since the last read.
    bool Drain()
    {
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return changed;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                changed = changed || Matters(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    bool Matters(const inotify_event& event) const
    {
        const auto folder = folders.find(event.wd);
        if (folder == folders.end() || event.len == 0 || (event.mask & (IN_Q_OVERFLOW | IN_IGNORED))) {
            return true; // a file watched, the folder itself, or events lost
        }
        return NameMatters(*folder->second, std::string_view(event.name));
    }
};

// Never destroyed: fonts may be looked at while statics close.
Watch& TheWatch()
{
    static Watch& watch = *new Watch;
    return watch;
}

} // namespace

std::uint64_t FontTurn()
{
    return TheWatch().turn.load();
}

void NextFontTurn()
{
    ++TheWatch().turn;
}

std::uint64_t FontChangeCount()
{
    Watch& watch = TheWatch();
    const std::uint64_t turn = watch.turn.load();
    if (watch.askedTurn.load() == turn) {
        return watch.count.load();
    }
    std::lock_guard lock(watch.mutex);
    if (watch.askedTurn.exchange(turn) != turn) {
        if (watch.blind) {
            ++watch.count;
        } else if (watch.fd >= 0 && watch.Drain()) {
            ++watch.count;
            watch.AddFolders(); // folders made or swapped meanwhile
        }
    }
    return watch.count.load();
}

void WatchFontFolders()
{
    Watch& watch = TheWatch();
    std::lock_guard lock(watch.mutex);
    if (watch.Open()) {
        watch.AddFolders();
    }
}

void WatchFontFile(int fd)
{
    Watch& watch = TheWatch();
    std::lock_guard lock(watch.mutex);
    if (!watch.Open()) {
        return;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int wd = ::inotify_add_watch(watch.fd, self.c_str(), kFileEvents);
    if (wd < 0) {
        // Without /proc, or past the watches allowed: the file cannot be
        // told unchanged.
        watch.GoBlind();
        return;
    }
    watch.files.insert(wd);
}

} // namespace mfc::detail
