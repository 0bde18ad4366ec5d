#include "Places.h"

#include "SystemFonts.h"
#include "wince/DeviceFolder.h"
#include "wince/FileCalls.h"
#include "wince/NoCase.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace wince {

namespace {

namespace fs = std::filesystem;

// An absolute path with no empty, "." or ".." name and no trailing
// separator, as the device folder's paths mostly come: no need to make it so.
bool IsPlainAbsolute(std::string_view text)
{
    if (text.size() < 2 || text.front() != '/' || text.back() == '/') {
        return false;
    }
    for (size_t start = 1; start <= text.size();) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string_view name = text.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string Absolute(const fs::path& path)
{
    if (IsPlainAbsolute(path.native())) {
        return path.native();
    }
    std::error_code ignored;
    fs::path absolute = fs::absolute(path, ignored).lexically_normal();
    return (absolute.filename().empty() ? absolute.parent_path() : absolute).native();
}

bool EqualAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// "Hard Disk", "Hard Disk2" to "Hard Disk9" and "Storage Card", in any case.
bool IsDriveFolderName(std::string_view name)
{
    const std::string_view disk = "hard disk";
    return EqualAscii(name, disk) || EqualAscii(name, "storage card") ||
           (name.size() == disk.size() + 1 && EqualAscii(name.substr(0, disk.size()), disk) && name.back() >= '2' &&
            name.back() <= '9');
}

// "Windows/arial.ttf" or "Windows/Fonts/arial.ttf", in any case: where the
// device folder links a system font in.
bool IsSystemFontPlace(const std::vector<std::string>& names)
{
    const bool inFolder = (names.size() == 2 && EqualAscii(names[0], "Windows")) ||
                          (names.size() == 3 && EqualAscii(names[0], "Windows") && EqualAscii(names[1], "Fonts"));
    return inFolder && IsSystemFontName(names.back());
}

void CloseKeepingError(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

// Whether the open folder was removed (its last name gone).
bool IsRemoved(int folder)
{
    struct stat st {};
    return ::fstat(folder, &st) == 0 && st.st_nlink == 0;
}

// The device folder held open, so that a name below it is reached without
// opening the folder anew each time: the folder in use, opened again when
// another is set or when renew asks (it was removed meanwhile). Null with
// errno set when it cannot be opened.
std::shared_ptr<const int> HeldDeviceFolder(const std::shared_ptr<const fs::path>& root, bool renew)
{
    struct Held {
        std::mutex mutex;
        std::shared_ptr<const fs::path> root;
        std::shared_ptr<const int> fd;
    };
    // Never destroyed: devices still closing at exit write their files.
    static Held& held = *new Held;
    std::lock_guard lock(held.mutex);
    if (renew || !held.fd || held.root != root) {
        const int fd = ::open(root->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        // Closed when the last user lets go, which may be after another is held.
        held.fd = std::shared_ptr<const int>(new int(fd), [](const int* open) {
            ::close(*open);
            delete open;
        });
        held.root = root;
    }
    return held.fd;
}

// The folder that holds a place: opened below the held device folder, or the
// held one itself, which is not to be closed.
struct Holder {
    int fd = -1;
    bool owned = false;
    std::shared_ptr<const int> root;
};

Holder OpenHolder(const Place& place, bool renew)
{
    Holder holder;
    if (place.outside) {
        holder.fd = ::open(place.Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        holder.owned = true;
        return holder;
    }
    holder.root = HeldDeviceFolder(place.root, renew);
    if (!holder.root) {
        return holder;
    }
    int dir = *holder.root;
    for (size_t i = 0; dir >= 0 && i + 1 < place.names.size(); ++i) {
        const char* name = place.names[i].c_str();
        // A drive's own folder is followed: a stick is mounted there.
        const int next = i == 0 && IsDriveFolderName(place.names[i])
                             ? ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : OpenIn(dir, name, O_RDONLY | O_DIRECTORY, 0);
        if (dir != *holder.root) {
            CloseKeepingError(dir);
        }
        dir = next;
    }
    holder.fd = dir;
    holder.owned = dir != *holder.root;
    return holder;
}

Links LinksOf(const Place& place)
{
    if (place.outside || (place.names.size() == 1 && IsDriveFolderName(place.names[0]))) {
        return Links::Follow;
    }
    return IsSystemFontPlace(place.names) ? Links::FileOnly : Links::Refuse;
}

Place WorkOutPlace(const fs::path& path, std::shared_ptr<const fs::path> root)
{
    Place place;
    place.absolute = Absolute(path);
    place.root = std::move(root);
    std::string_view rootText = place.root->native();
    if (rootText.size() > 1 && rootText.back() == '/') {
        rootText.remove_suffix(1);
    }
    const std::string_view text = place.absolute;
    if (text.size() > rootText.size() + 1 && text.starts_with(rootText) && text[rootText.size()] == '/') {
        place.outside = false;
        for (size_t start = rootText.size() + 1; start <= text.size();) {
            const size_t end = std::min(text.find('/', start), text.size());
            place.names.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    place.links = LinksOf(place);
    return place;
}

// The places worked out for the device folder in use, by absolute path; a
// relative path is not kept, as it depends on the working folder. Emptied
// when another folder is set, and when it grows past a bound (the paths of
// files that come and go, such as labels and jobs, are not kept for good).
class PlaceCache {
public:
    std::shared_ptr<const Place> Of(const fs::path& path)
    {
        std::shared_ptr<const fs::path> root = CurrentDeviceFolder();
        {
            std::lock_guard lock(m_mutex);
            if (m_root != root) {
                m_places.clear();
                m_root = root;
            }
            // Only plain absolute paths are kept: one found is one.
            if (const auto found = m_places.find(path.native()); found != m_places.end()) {
                return found->second;
            }
        }
        auto place = std::make_shared<const Place>(WorkOutPlace(path, root));
        if (IsPlainAbsolute(path.native())) {
            std::lock_guard lock(m_mutex);
            if (m_root == root) {
                if (m_places.size() >= kMostPlaces) {
                    m_places.clear();
                }
                m_places.emplace(path.native(), place);
            }
        }
        return place;
    }

private:
    static constexpr size_t kMostPlaces = 256;
    std::mutex m_mutex;
    std::shared_ptr<const fs::path> m_root;
    std::unordered_map<std::string, std::shared_ptr<const Place>> m_places;
};

} // namespace

std::shared_ptr<const Place> PlaceOf(const fs::path& path)
{
    // Never destroyed: devices still closing at exit write their files.
    static PlaceCache& cache = *new PlaceCache;
    return cache.Of(path);
}

bool InFolderOf(const Place& place, const std::function<bool(int folderFd, const char* name)>& use)
{
    const std::string name(place.Name());
    for (const bool renew : {false, true}) {
        const Holder holder = OpenHolder(place, renew);
        const bool done = holder.fd >= 0 && use(holder.fd, name.c_str());
        const int error = errno;
        if (holder.fd >= 0 && holder.owned) {
            ::close(holder.fd);
        }
        errno = error;
        // Once more when the device folder held was removed, and perhaps
        // made anew, meanwhile.
        if (done || error != ENOENT || !holder.root || !IsRemoved(*holder.root)) {
            return done;
        }
    }
    return false;
}

int OpenHoldingFolder(const Place& place)
{
    for (const bool renew : {false, true}) {
        const Holder holder = OpenHolder(place, renew);
        if (holder.fd >= 0 && holder.owned) {
            return holder.fd;
        }
        // The device folder itself: the caller gets a copy of its own to
        // close, of the folder as it is now.
        const bool held = holder.fd >= 0;
        if (held && !IsRemoved(holder.fd)) {
            return ::fcntl(holder.fd, F_DUPFD_CLOEXEC, 0);
        }
        if (!held && !(errno == ENOENT && holder.root && IsRemoved(*holder.root))) {
            return -1;
        }
    }
    return -1;
}

bool FollowAsLinksSay(int folder, const char* name, Links links, struct stat& st)
{
    return !S_ISLNK(st.st_mode) || links == Links::Refuse || ::fstatat(folder, name, &st, 0) == 0;
}

int OpenIn(int dir, const char* name, int flags, mode_t mode)
{
    // A file made or emptied is a change the tests' hook sees.
    const int openFlags = flags | O_NOFOLLOW | O_CLOEXEC;
    const int fd = (flags & (O_CREAT | O_TRUNC)) != 0 ? CreateAt(dir, name, openFlags, mode)
                                                       : ::openat(dir, name, openFlags, mode);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        errno = ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP : error;
    }
    return fd;
}

} // namespace wince
