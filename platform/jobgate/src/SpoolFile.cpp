#include "SpoolFile.h"

#include "HostPorts.h"
#include "OpenWriters.h"
#include "ServerLog.h"
#include "SpoolRecord.h"

#include "mfc/MessageLoop.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace jobgate {

namespace {

// Names passed by at a take (users' files at the next taken names) before
// the take gives up, with a log line.
constexpr int kMostNamesPassed = 100000;
// A record this much larger than what it must keep is written anew at a start.
constexpr std::size_t kRecordSlack = 64 * 1024;

// The spool file's entry moved to the taken name; false, errno set, when it
// could not be (ENOENT: nothing there any more).
bool MoveAside(int folder, const std::string& entry, const std::string& taken)
{
    if (wince::RenameAt(folder, entry.c_str(), folder, taken.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the no-replace rename: the name is recorded as
    // the server's, and free as it looked.
    struct stat st {};
    if (fstatat(folder, taken.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return wince::RenameAt(folder, entry.c_str(), folder, taken.c_str()) == 0;
}

// A descriptor closed as it goes.
struct OpenFile {
    int fd;
    ~OpenFile()
    {
        if (fd >= 0) close(fd);
    }
};

bool Changed(const struct stat& before, const struct stat& now)
{
    const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return before.st_size != now.st_size || !same(before.st_mtim, now.st_mtim) || !same(before.st_ctim, now.st_ctim);
}

} // namespace

SpoolFile::SpoolFile(PortEvents events) : m_events(std::move(events)) {}

SpoolFile::~SpoolFile()
{
    if (m_quietSource != 0) mfc::RemoveInputSource(m_quietSource);
    if (m_quietTimer >= 0) close(m_quietTimer);
    if (m_source != 0) mfc::RemoveInputSource(m_source);
    if (m_notify >= 0) close(m_notify);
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
    m_quietTime = HostIdleTimeout();
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    m_notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0) {
        LogServer(m_name + ": its folder cannot be watched: " + std::strerror(errno));
        return false;
    }
    m_source = mfc::AddInputSource(m_notify, [this] { FolderChanged(); });
    if (const std::string problem = Arm(); !problem.empty()) {
        LogServer(m_name + ": " + problem);
        return false;
    }
    ReadTaken();
    return true;
}

std::string SpoolFile::Arm()
{
    if (m_folderWatch >= 0) inotify_rm_watch(m_notify, m_folderWatch);
    m_folderWatch = -1;
    m_record.reset();
    m_taken.clear();
    // The folder's name in its parent: how a folder removed, moved or made
    // again is noticed (the folder's own events wait while the server holds
    // it open).
    if (m_parentWatch < 0) {
        m_parentWatch = inotify_add_watch(m_notify, m_folder.parent_path().c_str(),
                                          IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
    }
    // Never through a link: a folder replaced by one is not served.
    m_folderWatch = inotify_add_watch(m_notify, m_folder.c_str(),
                                      IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW |
                                          IN_ONLYDIR);
    if (m_folderWatch < 0) {
        return std::string("its folder cannot be watched: ") +
               (errno == ENOTDIR ? "a link or no folder stands in its place" : std::strerror(errno));
    }
    std::string problem;
    m_record = SpoolRecord::Open(m_folder, m_spoolName, problem);
    if (!m_record) {
        inotify_rm_watch(m_notify, m_folderWatch);
        m_folderWatch = -1;
        return problem + "; it is left as it is, and the spool file is not served until it is moved away";
    }
    LookAtFolder();
    TakeAll();
    return {};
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
    const std::string folderName = m_folder.filename().string();
    bool armAgain = false;
    bool lookAgain = false;
    for (ssize_t got; (got = read(m_notify, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                lookAgain = true;
            } else if (event->wd == m_parentWatch) {
                if (event->mask & IN_IGNORED) m_parentWatch = -1;
                armAgain = armAgain || (event->len != 0 && folderName == event->name);
            } else if (event->wd != m_folderWatch) {
                // a watch given up before
            } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                armAgain = true;
            } else if (event->len == 0) {
                // nothing named
            } else if (wince::EqualNoCase(wince::FromUtf8(event->name), name)) {
                // A host may write the name in other letters.
                TakeEntry(event->name);
            } else if (const std::optional<unsigned long> number = TakenNumber(event->name, m_spoolName);
                       number && (event->mask & IN_CLOSE_WRITE) && m_taken.contains(*number)) {
                m_taken[*number].awaitsClose = false; // its writer closed it: looked at again
            }
        }
    }
    if (armAgain) {
        ArmAgain();
    } else if (lookAgain) {
        LookAgain();
    }
    ReadTaken();
}

void SpoolFile::ArmAgain()
{
    const std::string problem = Arm();
    if (problem.empty()) {
        m_lost = false;
        const std::size_t taken = m_taken.size();
        LogServer(m_name + ": its folder was removed, moved or replaced; it is watched again, and the " +
                  std::to_string(taken) + (taken == 1 ? " taken file it holds was" : " taken files it holds were") +
                  " looked at anew");
    } else if (!m_lost) {
        m_lost = true;
        LogServer(m_name + ": its folder was removed, moved or replaced by what cannot be watched (" + problem +
                  "); host jobs are taken again once it is a folder again");
    }
}

void SpoolFile::LookAgain()
{
    if (!m_record) return;
    LogServer(m_name + ": events of its folder were lost (too many at once); the folder was looked at anew");
    for (auto& [number, taken] : m_taken) taken.awaitsClose = false;
    TakeAll();
}

void SpoolFile::LookAtFolder()
{
    struct Found {
        unsigned long number;
        std::string name;
        struct stat st;
    };
    std::vector<Found> ours;
    std::vector<std::string> users;
    wince::ForEachNameIn(m_folder, [&](int folder, const char* name) {
        const std::optional<unsigned long> number = TakenNumber(name, m_spoolName);
        if (!number) return;
        m_lastNumber = std::max(m_lastNumber, *number);
        const std::optional<RecordedJob> job = m_record->Job(*number);
        struct stat st {};
        if (!job || !job->taken || name != TakenName(m_spoolName, *number)) {
            users.emplace_back(name);
        } else if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            ours.push_back({*number, name, st});
        }
    });
    m_lastNumber = std::max(m_lastNumber, m_record->HighestNumber());
    std::sort(users.begin(), users.end());
    for (const std::string& name : users) NameUsersFile(name, "no job this printer took");

    std::map<unsigned long, RecordedJob> kept;
    for (const Found& found : ours) {
        const RecordedJob job = *m_record->Job(found.number);
        const SpooledFile file{m_folder / found.name, found.number, 0, m_record};
        if (m_events.held(found.number)) {
            kept[found.number] = job;
            continue;
        }
        if (job.ended) {
            LogServer(m_name + ": " + found.name + " was done with before, and its removal had not reached the " +
                      "card; it is removed now");
            if (!Remove(file)) kept[found.number] = job;
            continue;
        }
        if (S_ISREG(found.st.st_mode) && found.st.st_size == 0) {
            LogServer(m_name + ": " + found.name + " is empty: the job its host wrote did not reach the card " +
                      "before the power failed; nothing was printed of it, and it is removed");
            m_record->Ended(found.number, false);
            if (!Remove(file)) kept[found.number] = *m_record->Job(found.number);
            continue;
        }
        Taken taken;
        taken.name = found.name;
        taken.labelsBefore = LabelsPrinted(job);
        if (taken.labelsBefore != 0) {
            LogServer(m_name + ": " + found.name + " printed " + Labels(taken.labelsBefore) +
                      " before it was cut off; it goes on from label " + std::to_string(taken.labelsBefore + 1));
        }
        m_taken.emplace(found.number, std::move(taken));
        kept[found.number] = job;
    }
    if (m_record->Size() > kRecordSlack + RecordText(kept).size()) m_record->Compact(kept);
}

void SpoolFile::NameUsersFile(const std::string& name, const std::string& why)
{
    if (!m_usersFilesNamed.insert(name).second) return;
    LogServer(m_name + ": " + name + " is " + why + "; it is left as it is (to print it, move it to " +
              m_spoolName + ")");
}

void SpoolFile::TakeAll()
{
    if (!m_record) return;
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
    if (!m_record || !wince::LookUpName(file, st)) return; // taken already, or moved away by its host
    if (!S_ISREG(st.st_mode)) {
        SetAside(file);
        return;
    }
    std::filesystem::path ignored;
    const OpenFile folder{wince::OpenFolderOf(file, ignored)};
    if (folder.fd < 0) {
        LogServer(m_name + ": its folder cannot be opened: " + std::strerror(errno));
        return;
    }
    for (int passed = 0;; ++passed) {
        if (passed == kMostNamesPassed) {
            LogServer(m_name + ": " + std::to_string(passed) + " names after " + TakenName(m_spoolName, m_lastNumber - passed) +
                      " are users' files; the job waits at its name, not taken");
            return;
        }
        const unsigned long number = ++m_lastNumber;
        const std::string taken = TakenName(m_spoolName, number);
        if (fstatat(folder.fd, taken.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            NameUsersFile(taken, "no job this printer took");
            continue;
        }
        // The name is the server's before the file is moved there: a power
        // cut between the two leaves no job at a name the record does not
        // know, nor a user's file at one it does.
        if (!m_record->Taking(number)) {
            LogServer(m_name + ": the job cannot be taken, as its record cannot be written: " + std::strerror(errno) +
                      "; it waits at its name");
            return;
        }
        if (MoveAside(folder.fd, entry, taken)) {
            m_taken[number].name = taken;
            m_folderSynced = false;
            return;
        }
        const int error = errno;
        m_record->NotTaken(number);
        if (error == EEXIST) {
            NameUsersFile(taken, "no job this printer took");
            continue;
        }
        if (error != ENOENT) LogServer(m_name + ": it cannot be taken: " + std::strerror(error));
        return;
    }
}

void SpoolFile::ReadTaken()
{
    // Handing a job on may let go of the hold and ask again: one pass at a time.
    if (m_reading) return;
    m_reading = true;
    while (!m_held) {
        // In the order taken: none is read past one whose writer still holds
        // it. Jobs the server holds already go their own way.
        const auto next = std::find_if(m_taken.begin(), m_taken.end(),
                                       [&](const auto& taken) { return !m_events.held(taken.first); });
        if (next == m_taken.end() || next->second.awaitsClose) break;
        const unsigned long number = next->first;
        Taken taken = std::move(next->second);
        m_taken.erase(next);
        if (!ReadOne(number, taken)) {
            m_taken[number] = std::move(taken);
            break;
        }
    }
    m_reading = false;
}

bool SpoolFile::ReadOne(unsigned long number, Taken& taken)
{
    const SpooledFile spooled{m_folder / taken.name, number, taken.labelsBefore, m_record};
    // Read only as a regular file of its own folder: never what a link
    // leads to, and never a pipe or a device, which would hold the server.
    const OpenFile file{wince::OpenRegularFile(spooled.path, O_RDONLY, wince::Links::Refuse)};
    if (file.fd < 0) {
        if (wince::IsNoRegularFile(errno)) SetAside(spooled.path);
        else if (errno != ENOENT) LogServer(m_name + ": " + taken.name + " cannot be read: " + std::strerror(errno));
        return true;
    }
    // A host still writes it: read once it has closed it.
    const ReadLease lease(file.fd);
    if (lease.WhenTaken() == Writers::Some) {
        taken.awaitsClose = true;
        return false;
    }
    if (lease.WhenTaken() == Writers::CannotTell) {
        if (!m_noLeaseTold) {
            m_noLeaseTold = true;
            LogServer(m_name + ": whether a host still writes a taken file cannot be asked of the kernel (" +
                      std::strerror(lease.WhyNot()) + ": the panel is not the file's owner and lacks CAP_LEASE, "
                      "or the card's file system grants no leases); a taken file is read once it has not changed for " +
                      std::to_string(m_quietTime.count()) + " s");
        }
        if (!QuietLongEnough(taken, file.fd)) return false;
    }
    struct stat st {};
    if (fstat(file.fd, &st) != 0) {
        LogServer(m_name + ": " + taken.name + " cannot be read: " + std::strerror(errno));
        return true;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    const std::size_t limit = m_events.maxJobBytes();
    if (size > limit) {
        LogServer(m_name + ": the job of " + std::to_string(size) + " bytes is larger than the " +
                  std::to_string(limit) + " bytes a host job may hold; it was not printed");
        m_record->Ended(number, false);
    }
    if (size == 0 || size > limit) {
        Remove(spooled);
        return true;
    }
    HostJob job(size);
    const ssize_t read = wince::ReadUpTo(file.fd, job.data(), job.size());
    if (lease.Broken()) {
        // A writer opened it as it was read: what was read may be short.
        taken.awaitsClose = true;
        return false;
    }
    m_events.started();
    if (read != static_cast<ssize_t>(size)) {
        LogServer(m_name + ": " + taken.name + " could not be read whole; the job was not printed");
        m_events.ended(std::nullopt, nullptr);
        m_record->Ended(number, false);
        Remove(spooled);
        return true;
    }
    // On the card before its first label, whether its host synced it or
    // not: a power cut while it prints leaves it whole for the next start.
    if (wince::SyncToDisk(file.fd) != 0 ||
        (!m_folderSynced && !wince::InFolderOf(spooled.path, [](int folder, const char*) {
            return wince::SyncToDisk(folder) == 0;
        }))) {
        LogServer(m_name + ": " + taken.name + " cannot be put on the card (" + std::strerror(errno) +
                  "); it is printed, and a power cut may take it");
    } else {
        m_folderSynced = true;
    }
    StartWritingAhead(number);
    // The job stays in its file until the server is done with it.
    m_events.ended(std::move(job), std::make_shared<const SpooledFile>(spooled));
    return true;
}

void SpoolFile::StartWritingAhead(unsigned long number)
{
    constexpr int kAhead = 8;
    int started = 0;
    for (auto next = m_taken.upper_bound(std::max(number, m_writingAheadTo));
         next != m_taken.end() && started < kAhead && !next->second.awaitsClose; ++next, ++started) {
        const OpenFile file{wince::OpenRegularFile(m_folder / next->second.name, O_RDONLY, wince::Links::Refuse)};
        if (file.fd >= 0) sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_writingAheadTo = next->first;
    }
}

bool SpoolFile::QuietLongEnough(Taken& taken, int fd)
{
    struct stat now {};
    if (fstat(fd, &now) != 0) return true; // read it, and learn why not
    const auto time = std::chrono::steady_clock::now();
    if (!taken.lastSeen || Changed(*taken.lastSeen, now)) {
        taken.lastSeen = now;
        taken.unchangedSince = time;
    }
    if (time - taken.unchangedSince >= m_quietTime) return true;
    StartQuietTimer();
    return false;
}

void SpoolFile::StartQuietTimer()
{
    if (m_quietTimer < 0) {
        m_quietTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_quietTimer < 0) return;
        m_quietSource = mfc::AddInputSource(m_quietTimer, [this] {
            std::uint64_t expirations = 0;
            if (read(m_quietTimer, &expirations, sizeof expirations) == sizeof expirations) ReadTaken();
        });
    }
    itimerspec due{};
    due.it_value.tv_sec = 1;
    timerfd_settime(m_quietTimer, 0, &due, nullptr);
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

bool SpoolFile::Remove(const SpooledFile& file)
{
    if (RemoveSpooled(file) != SpoolRemoval::Failed) return true;
    LogServer(m_name + ": " + file.path.filename().string() + " cannot be removed (" + std::strerror(errno) +
              "); it is left as it is");
    return false;
}

} // namespace jobgate
