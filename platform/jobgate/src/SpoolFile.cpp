#include "SpoolFile.h"

#include "OpenWriters.h"
#include "ServerLog.h"

#include "mfc/MessageLoop.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace jobgate {

namespace {

// Names already in use, at most, before a take gives up.
constexpr int kMostNamesTaken = 100;

// The spool file's entry moved to the taken name; false, errno set, when it
// could not be (ENOENT: nothing there any more).
bool MoveAside(int folder, const std::string& entry, const std::string& taken)
{
    if (wince::RenameAt(folder, entry.c_str(), folder, taken.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the no-replace rename: the name is the server's
    // own, and free as it looked.
    struct stat st {};
    if (fstatat(folder, taken.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return wince::RenameAt(folder, entry.c_str(), folder, taken.c_str()) == 0;
}

} // namespace

SpoolFile::SpoolFile(PortEvents events) : m_events(std::move(events)) {}

SpoolFile::~SpoolFile()
{
    if (m_source != 0) {
        mfc::RemoveInputSource(m_source);
    }
    if (m_notify >= 0) {
        close(m_notify);
    }
}

bool SpoolFile::Watch(const std::wstring& cePath)
{
    m_name = "spool file " + wince::ToUtf8(cePath);
    const std::optional<SpoolPlace> place = SpoolPlaceOf(cePath);
    if (!place) {
        LogServer(m_name + ": the path leads out of the device folder");
        return false;
    }
    m_folder = place->folder;
    m_spoolName = place->name;
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    m_notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0 || inotify_add_watch(m_notify, m_folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        LogServer(m_name + ": its folder cannot be watched: " + std::strerror(errno));
        return false;
    }
    m_source = mfc::AddInputSource(m_notify, [this] { FolderChanged(); });
    // What an earlier run took and did not finish goes first.
    for (const SpooledFile& taken : TakenFilesIn(m_folder, m_spoolName)) {
        m_taken[taken.number] = Taken{taken.path.filename().string()};
        m_lastNumber = taken.number;
    }
    TakeAll();
    ReadTaken();
    return true;
}

void SpoolFile::Hold(bool held)
{
    m_held = held;
    if (!held) {
        ReadTaken();
    }
}

void SpoolFile::FolderChanged()
{
    alignas(inotify_event) char events[4096];
    const std::wstring name = wince::FromUtf8(m_spoolName);
    for (ssize_t got; (got = read(m_notify, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            // A host may write the name in other letters.
            if (wince::EqualNoCase(wince::FromUtf8(event->name), name)) {
                TakeEntry(event->name);
            } else if (const std::optional<unsigned long> number = TakenNumber(event->name, m_spoolName);
                       number && (event->mask & IN_CLOSE_WRITE) && m_taken.contains(*number)) {
                m_taken[*number].awaitsClose = false; // its writer closed it: looked at again
            }
        }
    }
    ReadTaken();
}

void SpoolFile::TakeAll()
{
    // More than one file may answer to the name.
    std::vector<std::string> entries;
    const std::wstring name = wince::FromUtf8(m_spoolName);
    wince::ForEachNameIn(m_folder, [&](int, const char* entry) {
        if (wince::EqualNoCase(wince::FromUtf8(entry), name)) entries.emplace_back(entry);
    });
    for (const std::string& entry : entries) TakeEntry(entry);
}

void SpoolFile::TakeEntry(const std::string& entry)
{
    struct stat st {};
    const std::filesystem::path file = m_folder / entry;
    if (!wince::LookUpName(file, st)) return; // taken already, or moved away by its host
    if (!S_ISREG(st.st_mode)) {
        SetAside(file);
        return;
    }
    std::filesystem::path ignored;
    const int folder = wince::OpenFolderOf(file, ignored);
    if (folder < 0) {
        LogServer(m_name + ": its folder cannot be opened: " + std::strerror(errno));
        return;
    }
    for (int attempt = 0; attempt < kMostNamesTaken; ++attempt) {
        const unsigned long number = ++m_lastNumber;
        const std::string taken = TakenName(m_spoolName, number);
        if (MoveAside(folder, entry, taken)) {
            m_taken[number] = Taken{taken};
            break;
        }
        if (errno != EEXIST) {
            if (errno != ENOENT) LogServer(m_name + ": it cannot be taken: " + std::strerror(errno));
            break;
        }
    }
    close(folder);
}

void SpoolFile::ReadTaken()
{
    // Handing a job on may let go of the hold and ask again: one pass at a time.
    if (m_reading) return;
    m_reading = true;
    while (!m_held) {
        const auto next = std::find_if(m_taken.begin(), m_taken.end(), [&](const auto& taken) {
            return !taken.second.awaitsClose && !m_events.held(taken.first);
        });
        if (next == m_taken.end()) break;
        const unsigned long number = next->first;
        const std::string name = next->second.name;
        m_taken.erase(next);
        ReadOne(number, name);
    }
    m_reading = false;
}

void SpoolFile::ReadOne(unsigned long number, const std::string& name)
{
    const SpooledFile spooled{m_folder / name, number};
    // Read only as a regular file of its own folder: never what a link
    // leads to, and never a pipe or a device, which would hold the server.
    const int fd = wince::OpenRegularFile(spooled.path, O_RDONLY, wince::Links::Refuse);
    if (fd < 0) {
        if (wince::IsNoRegularFile(errno)) SetAside(spooled.path);
        else if (errno != ENOENT) LogServer(m_name + ": " + name + " cannot be read: " + std::strerror(errno));
        return;
    }
    // A host still writes it: read once it has closed it. Its size is read
    // after the look, which takes a while: one that closed it meanwhile may
    // have written more.
    struct stat file {};
    if (fstat(fd, &file) != 0 || BeingWritten(file) || fstat(fd, &file) != 0) {
        m_taken[number] = Taken{name, true};
        close(fd);
        return;
    }
    const auto size = static_cast<std::uintmax_t>(file.st_size);
    const std::size_t limit = m_events.maxJobBytes();
    if (size > limit) {
        LogServer(m_name + ": the job of " + std::to_string(size) + " bytes is larger than the " +
                  std::to_string(limit) + " bytes a host job may hold; it was not printed");
    }
    if (size == 0 || size > limit) {
        close(fd);
        Remove(spooled);
        return;
    }
    HostJob job(size);
    const ssize_t read = wince::ReadUpTo(fd, job.data(), job.size());
    close(fd);
    m_events.started();
    if (read != static_cast<ssize_t>(size)) {
        LogServer(m_name + ": " + name + " could not be read whole; the job was not printed");
        m_events.ended(std::nullopt, nullptr);
        Remove(spooled);
        return;
    }
    // The job stays in its file until the server is done with it.
    m_events.ended(std::move(job), std::make_shared<const SpooledFile>(spooled));
}

void SpoolFile::SetAside(const std::filesystem::path& file)
{
    struct stat st {};
    if (!wince::LookUpName(file, st)) return;
    // Out of the way, so that it is not looked at again and the name can take
    // the next job.
    LogServer(m_name + ": " + (S_ISLNK(st.st_mode) ? "a link, which is not followed" : "no regular file") +
              "; not printed, " + wince::SetAsideNotRegular(file));
}

void SpoolFile::Remove(const SpooledFile& file)
{
    if (RemoveSpooled(file) == SpoolRemoval::Failed) {
        LogServer(m_name + ": " + file.path.filename().string() + " cannot be removed; it is left as it is");
    }
}

} // namespace jobgate
