#include "Registry.h"

#include "RegistryFile.h"
#include "RegistryLog.h"

#include "wince/DeviceFolder.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/ReplacementFile.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace keystore {

namespace {

constexpr const char* kLockName = "registry.lock";
constexpr const char* kAsidePrefix = "registry.corrupt-";

std::string ErrorText(int error)
{
    return std::strerror(error);
}

enum class ReadOutcome { Read, Failed, TooLarge };

// The whole file into text; error says what went wrong.
ReadOutcome ReadAll(int fd, std::string& text, std::string& error)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot be read: " + ErrorText(errno);
            return ReadOutcome::Failed;
        }
        if (n == 0) {
            return ReadOutcome::Read;
        }
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kMaxRegistryFileSize) {
            error = "is too large";
            return ReadOutcome::TooLarge;
        }
    }
}

// Syncs the folder that holds file.
bool SyncFolderOf(const std::filesystem::path& file)
{
    std::filesystem::path name;
    const int fd = wince::OpenFolderOf(file, name);
    if (fd < 0) {
        return false;
    }
    const bool synced = wince::SyncToDisk(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool Registry::FileIdentity::operator==(const FileIdentity& other) const
{
    return state == other.state && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

Registry& Registry::Current()
{
    static std::mutex mutex;
    // Never destroyed, so that managers in static objects outlive nothing.
    static auto* registries = new std::map<std::filesystem::path, std::unique_ptr<Registry>>;
    // The one asked for last, by the device folder it is of: every read of a
    // setting asks, and the folder seldom changes.
    static auto* lastFolder = new std::shared_ptr<const std::filesystem::path>;
    static Registry* last = nullptr;

    // The device folder's path is absolute and normal already.
    std::shared_ptr<const std::filesystem::path> folder = wince::CurrentDeviceFolder();
    std::lock_guard lock(mutex);
    if (folder != *lastFolder) {
        auto& registry = (*registries)[*folder];
        if (!registry) {
            registry = std::make_unique<Registry>(*folder);
        }
        last = registry.get();
        *lastFolder = std::move(folder);
    }
    return *last;
}

Registry::Registry(std::filesystem::path deviceFolder)
    : m_folder(std::move(deviceFolder)), m_file(m_folder / kFileName)
{
}

Registry::~Registry()
{
    if (m_heldFd >= 0) {
        ::close(m_heldFd);
    }
}

std::optional<Value> Registry::Get(std::wstring_view keyPath, std::wstring_view name)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    if (const Value* value = m_unsaved.Find(keyPath, name)) {
        return *value;
    }
    if (const Value* value = m_saved.Find(keyPath, name)) {
        return *value;
    }
    return std::nullopt;
}

void Registry::Set(std::wstring_view keyPath, std::wstring_view name, Value value)
{
    std::lock_guard lock(m_mutex);
    m_unsaved.Set(keyPath, name, std::move(value));
}

bool Registry::HasKey(std::wstring_view keyPath)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    return m_unsaved.HasKey(keyPath) || m_saved.HasKey(keyPath);
}

RegistryTree Registry::Subtree(std::wstring_view keyPath)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    RegistryTree tree = m_saved.Subtree(keyPath);
    tree.Merge(m_unsaved.Subtree(keyPath));
    return tree;
}

bool Registry::Save()
{
    std::lock_guard lock(m_mutex);
    if (m_unsaved.IsEmpty()) {
        return true;
    }
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    if (!LockFile()) {
        // What stood at the lock's name was set aside and made anew by now;
        // what still keeps the lock out (the folder is not this user's) is
        // told in devices.log too.
        TellRefusal("Registry not saved: no lock on " + (m_folder / kLockName).string() + ": " + ErrorText(errno));
        return false;
    }
    if (m_corruptKept) {
        m_seen.reset(); // try once more to set the bad file aside
    }
    Refresh();
    bool saved = false;
    if (!m_unreadable.empty()) {
        // Its settings would be lost under a file of this process's writes.
        TellRefusal("Registry not saved: " + m_file.string() + " " + m_unreadable +
                    "; it is not replaced while it cannot be read.");
    } else if (!m_corruptKept) {
        RegistryTree merged = m_saved;
        merged.Merge(m_unsaved);
        saved = WriteFile(WriteRegistryFile(merged));
        if (saved) {
            m_saved = std::move(merged);
            m_unsaved = RegistryTree();
            m_refusalTold.clear();
        }
    }
    UnlockFile();
    return saved;
}

// Told once for each reason, not at every save: a setting changed thirteen
// times gives one line while the reason stays.
void Registry::TellRefusal(const std::string& line)
{
    if (line != m_refusalTold) {
        LogRegistryProblem(m_folder, line);
    }
    m_refusalTold = line;
}

Registry::FileIdentity Registry::IdentityOf(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        return {FileIdentity::State::Unknown};
    }
    return {FileIdentity::State::Present, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

Registry::FileIdentity Registry::StatFile() const
{
    struct stat st{};
    if (!wince::LookUpName(m_file, st)) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? FileIdentity::State::Missing : FileIdentity::State::Unknown};
    }
    return {FileIdentity::State::Present, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

void Registry::Refresh()
{
    // A file replaced again while it was being looked at is looked at anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const FileIdentity found = StatFile();
        if ((m_seen && *m_seen == found) || Load(found)) {
            return;
        }
    }
}

bool Registry::Load(const FileIdentity& found)
{
    if (found.state == FileIdentity::State::Missing) {
        HoldFile(-1, found);
        m_saved = RegistryTree();
        m_unreadable.clear();
        return true;
    }
    // A pipe put in place of the file is never waited for, and a link is not
    // read through: it could lead to any file.
    const int fd = wince::OpenRegularFile(m_file, O_RDONLY, wince::Links::Refuse);
    if (fd < 0 && wince::IsNoRegularFile(errno)) {
        return SetAside(errno == ELOOP ? "is a link, which is not followed" : "is not a regular file", StatFile());
    }
    if (fd < 0) {
        return KeepUnreadable("cannot be opened: " + ErrorText(errno));
    }
    std::string error;
    const FileIdentity read = IdentityOf(fd);
    std::string text;
    const ReadOutcome outcome = ReadAll(fd, text, error);
    if (outcome == ReadOutcome::Failed) {
        ::close(fd);
        return KeepUnreadable(error);
    }
    if (outcome == ReadOutcome::Read) {
        if (auto tree = ParseRegistryFile(text, error)) {
            HoldFile(fd, read);
            m_saved = std::move(*tree);
            m_corruptKept = false;
            m_unreadable.clear();
            return true;
        }
    }
    ::close(fd);
    return SetAside(error, read);
}

// A file that cannot be read now (no permission, no descriptor left) may
// hold every setting: it stays as it is and no save replaces it until it
// can be read again. Meanwhile the values read before, or the defaults,
// apply; each new reason is reported once.
bool Registry::KeepUnreadable(const std::string& reason)
{
    if (reason != m_unreadable) {
        LogRegistryProblem(m_folder, "Registry file " + m_file.string() + " " + reason +
                                         "; it is kept and not saved over until it can be read.");
    }
    m_unreadable = reason;
    m_seen.reset();
    return true;
}

// Moves a file that cannot be used out of the way, so that nothing of it is
// lost and the defaults apply. False when the file changed meanwhile.
bool Registry::SetAside(const std::string& reason, const FileIdentity& read)
{
    const bool lockedHere = m_lockFd < 0 && LockFile();
    if (StatFile() != read) {
        if (lockedHere) {
            UnlockFile();
        }
        return false;
    }
    int error = 0;
    const std::string aside = wince::MoveToFreeName(m_file, kAsidePrefix + FileTimeStamp(), error);
    const std::string problem = "Registry file " + m_file.string() + " " + reason;
    if (!aside.empty()) {
        // No sync: should the move be lost to a power cut, the file is back
        // in place and is set aside again at the next start.
        LogRegistryProblem(m_folder, problem + "; set aside as " + aside + ", the defaults apply.");
        HoldFile(-1, FileIdentity{FileIdentity::State::Missing});
        m_corruptKept = false;
    } else {
        LogRegistryProblem(m_folder, problem + "; it cannot be set aside (" + ErrorText(error) +
                                         "), so it is kept and not saved over; the defaults apply.");
        HoldFile(-1, read);
        m_corruptKept = true;
    }
    m_saved = RegistryTree();
    m_unreadable.clear();
    if (lockedHere) {
        UnlockFile();
    }
    return true;
}

// Writes a working file beside the registry file and puts it in its place
// in one rename, so that a crash at any moment leaves one whole file. The
// working file is made under a name nothing else holds: whatever stands at
// one name (a folder, a pipe, a link) is passed by, never written through.
bool Registry::WriteFile(const std::string& text)
{
    if (!m_leftoversCleared) {
        // What a save killed before its rename left.
        wince::RemoveLeftReplacements(m_folder, [](std::string_view name) { return name == kFileName; });
        m_leftoversCleared = true;
    }
    wince::ReplacementFile file(m_file, 0644);
    std::string failure;
    int held = -1;
    if (file.fd() < 0) {
        failure = "cannot create a file beside " + m_file.string();
    } else if (!file.Write(text)) {
        failure = "cannot write a file beside " + m_file.string();
    } else if ((held = ::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0)) < 0 || !file.Commit()) {
        failure = "cannot put the new file in place of " + m_file.string();
    }
    if (!failure.empty()) {
        const int error = errno;
        if (held >= 0) {
            ::close(held);
        }
        TellRefusal("Registry not saved: " + failure + ": " +
                    (error == ELOOP ? "a link stands there, which is not followed" : ErrorText(error)));
        return false;
    }
    SyncFolderOf(m_file);
    HoldFile(held, IdentityOf(held));
    return true;
}

// Keeps the other program's saves out while this one reads, merges and
// writes; the lock goes with the process.
bool Registry::LockFile()
{
    // A file of ours, as the other locks of the folder: never reached through
    // a link, and whatever else stands at its name (a link, a pipe, a folder,
    // another user's file) is set aside and the lock made anew, since it
    // holds nothing of anyone's.
    const int fd = wince::OpenOwnFile(m_folder / kLockName, O_RDWR | O_CREAT);
    if (fd < 0) {
        return false;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return false;
        }
    }
    m_lockFd = fd;
    return true;
}

void Registry::UnlockFile()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void Registry::HoldFile(int fd, const FileIdentity& identity)
{
    if (m_heldFd >= 0 && m_heldFd != fd) {
        ::close(m_heldFd);
    }
    m_heldFd = fd;
    m_seen = identity;
}

} // namespace keystore
