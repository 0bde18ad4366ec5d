#include "SystemFontFolders.h"

#include "FontChanges.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace mfc::detail {

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kFolderNames[SystemFontFolders::kFolders] = {L"\\Windows\\Fonts", L"\\Windows"};

bool EndsWithTtf(std::string_view name)
{
    return name.size() > 4 && wince::EqualNoCase(wince::FromUtf8(name.substr(name.size() - 4)), L".ttf");
}

constexpr long long kSecond = 1000000000LL;

// Set by the tests that stand for a file system of whole seconds.
bool g_wholeSecondTimes = false;

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// A folder as lstat(2) sees it: what changes in it (a name added, removed or
// renamed, a link swapped) changes its times, and another folder or a link
// in its place is another file.
struct FolderStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    long long modified = 0;
    long long changed = 0;
    bool operator==(const FolderStamp&) const = default;
};

FolderStamp StampOf(const fs::path& folder)
{
    struct stat st {};
    if (folder.empty() || !wince::LookUpName(folder, st)) return {};
    FolderStamp stamp{true, st.st_dev, st.st_ino, st.st_mode, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
    if (g_wholeSecondTimes) {
        stamp.modified -= stamp.modified % kSecond;
        stamp.changed -= stamp.changed % kSecond;
    }
    return stamp;
}

// The time no later change can be stamped before: file times come from the
// coarse clock.
long long CoarseNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

// Whether a change stamped at time is sure to be older than any change from
// start on: compared at the precision the time has. A time of whole seconds
// may come from a file system that keeps no more (FAT keeps even seconds of
// the time it was modified), where a later change in the same two seconds
// carries the same time.
bool StampedBefore(long long time, long long start)
{
    if (time % kSecond != 0) {
        return time < start;
    }
    return time < start - start % (2 * kSecond);
}

// A regular file, or a link to one where the rules allow a link (a system
// font under the name the device folder links it in); never a link the
// rules refuse, which is not even looked through.
void Examine(int folder, const char* name, SystemFontFile& file)
{
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISLNK(st.st_mode) &&
        (wince::LinksForReading(file.path) == wince::Links::Refuse || ::fstatat(folder, name, &st, 0) != 0)) {
        return;
    }
    file.usable = S_ISREG(st.st_mode);
    file.device = st.st_dev;
    file.inode = st.st_ino;
}

// A folder that a link stands in place of is not listed.
std::vector<SystemFontFile> ListFolder(const fs::path& folder)
{
    std::vector<SystemFontFile> files;
    if (folder.empty()) return files;
    wince::ForEachNameIn(folder, [&](int fd, const char* name) {
        if (!EndsWithTtf(name)) return;
        SystemFontFile file{folder / name, name, wince::FoldCase(wince::FromUtf8(name))};
        Examine(fd, name, file);
        files.push_back(std::move(file));
    });
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

struct Listing {
    fs::path root;
    fs::path folders[SystemFontFolders::kFolders];
    FolderStamp stamps[SystemFontFolders::kFolders];
    // No folder changed in the moment of the listing, when a later change
    // could carry the same time.
    bool settled = false;
    std::shared_ptr<const SystemFontFolders> contents;

    bool Current(const fs::path& deviceRoot) const
    {
        if (!contents || !settled || root != deviceRoot) return false;
        for (size_t i = 0; i < SystemFontFolders::kFolders; ++i) {
            if (!(StampOf(folders[i]) == stamps[i])) return false;
        }
        return true;
    }
};

struct State {
    std::mutex mutex;
    Listing listing;
    int listings = 0;
    std::atomic<std::uint64_t> changes{0}; // read without the lock at every font made
};

// Never destroyed: a static of any library may make a font while exiting.
State& TheState()
{
    static State& state = *new State;
    return state;
}

// Runs with the state locked. A listing that finds what the last one found
// keeps its contents, so that nothing looked up in them is looked up again.
void ListAnew(State& state, const fs::path& deviceRoot)
{
    // Watched before they are stamped: a change from now on is seen.
    WatchFontFolders();
    Listing listing;
    listing.root = deviceRoot;
    const long long start = CoarseNow();
    listing.settled = true;
    auto contents = std::make_shared<SystemFontFolders>();
    for (size_t i = 0; i < SystemFontFolders::kFolders; ++i) {
        listing.folders[i] = wince::MapCePath(kFolderNames[i]).value_or(fs::path());
        // Stamped before it is listed: a change meanwhile shows next time.
        const FolderStamp& stamp = listing.stamps[i] = StampOf(listing.folders[i]);
        listing.settled = listing.settled && StampedBefore(stamp.changed, start) && StampedBefore(stamp.modified, start);
        contents->files[i] = ListFolder(listing.folders[i]);
    }
    const Listing& last = state.listing;
    if (last.contents && last.root == deviceRoot && *last.contents == *contents) {
        listing.contents = last.contents;
    } else {
        listing.contents = std::move(contents);
        ++state.changes;
    }
    state.listing = std::move(listing);
    ++state.listings;
}

} // namespace

const SystemFontFile* SystemFontFolders::Find(std::wstring_view name, bool (*accept)(const SystemFontFile&)) const
{
    const std::string exact = wince::ToUtf8(name);
    const std::wstring folded = wince::FoldCase(name);
    for (const auto& folder : files) {
        auto found = std::find_if(folder.begin(), folder.end(), [&](const auto& f) { return f.name == exact; });
        if (found == folder.end()) {
            // Sorted by name: the first in another case is the one a path maps onto.
            found = std::find_if(folder.begin(), folder.end(), [&](const auto& f) { return f.folded == folded; });
        }
        if (found != folder.end() && found->usable && (!accept || accept(*found))) return &*found;
    }
    return nullptr;
}

const SystemFontFile* SystemFontFolders::At(const fs::path& path) const
{
    for (const auto& folder : files) {
        for (const SystemFontFile& file : folder) {
            if (file.usable && file.path == path) return &file;
        }
    }
    return nullptr;
}

std::vector<const SystemFontFile*> SystemFontFolders::UsableFiles() const
{
    std::vector<const SystemFontFile*> usable;
    for (const auto& folder : files) {
        for (const SystemFontFile& file : folder) {
            if (file.usable) usable.push_back(&file);
        }
    }
    std::sort(usable.begin(), usable.end(), [](const auto* a, const auto* b) { return a->path < b->path; });
    return usable;
}

std::shared_ptr<const SystemFontFolders> CurrentSystemFontFolders()
{
    const fs::path root = wince::DeviceFolder();
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.listing.Current(root)) ListAnew(state, root);
    return state.listing.contents;
}

int SystemFontFolderListings()
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.listings;
}

std::uint64_t SystemFontFolderChanges()
{
    return TheState().changes.load();
}

void CutFolderTimesToSeconds(bool cut)
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    g_wholeSecondTimes = cut;
}

} // namespace mfc::detail
