#include "SpoolFile.h"

#include "OpenWriters.h"
#include "ServerLog.h"

#include "mfc/MessageLoop.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace jobgate {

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
    m_cePath = cePath;
    m_name = "spool file " + wince::ToUtf8(cePath);
    const std::optional<std::filesystem::path> file = wince::MapCePath(cePath);
    if (!file) {
        LogServer(m_name + ": the path leads out of the device folder");
        return false;
    }
    const std::filesystem::path folder = file->parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    m_notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0 || inotify_add_watch(m_notify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        LogServer(m_name + ": its folder cannot be watched: " + std::strerror(errno));
        return false;
    }
    m_source = mfc::AddInputSource(m_notify, [this] { FolderChanged(); });
    Take();
    return true;
}

void SpoolFile::Hold(bool held)
{
    m_held = held;
    if (!held) {
        Take();
    }
}

void SpoolFile::FolderChanged()
{
    alignas(inotify_event) char events[4096];
    const std::wstring name = m_cePath.substr(m_cePath.find_last_of(L"\\/") + 1);
    bool spooled = false;
    for (ssize_t got; (got = read(m_notify, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && wince::EqualNoCase(wince::FromUtf8(event->name), name)) {
                spooled = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (spooled) {
        Take();
    }
}

void SpoolFile::Take()
{
    // Handing a job on may let go of the hold and ask again: one pass at a time.
    if (m_taking) return;
    m_taking = true;
    while (!m_held && TakeOne()) {
    }
    m_taking = false;
}

bool SpoolFile::TakeOne()
{
    // Looked up each time: a host may write the name in other letters, and
    // more than one file may answer to it.
    const std::optional<std::filesystem::path> file = wince::MapCePath(m_cePath);
    if (!file) return false;
    // Read only as a regular file of its own folder: never what a link
    // leads to, and never a pipe or a device, which would hold the server.
    const int fd = wince::OpenRegularFile(*file, O_RDONLY, wince::Links::Refuse);
    if (fd < 0) {
        const int error = errno;
        return error != ENOENT && SetAside(*file, error); // no job spooled, or one that waits
    }
    struct stat spooled {};
    bool next = false;
    // A file taken already waits or is under way; one that a host still
    // writes comes with the host's close. One that a host replaced or removed
    // since it was opened is at the name no more (its times changed as it
    // went, so it would not be known as taken): what took its place comes
    // with its own event.
    if (fstat(fd, &spooled) == 0 && spooled.st_nlink > 0 && !Known(spooled) && !BeingWritten(spooled)) {
        next = TakeFile(fd, *file, spooled);
    }
    close(fd);
    return next;
}

bool SpoolFile::Known(const struct stat& file) const
{
    return (m_leftAsItIs && m_leftAsItIs->Is(file)) || m_events.alreadyTaken(file);
}

bool SpoolFile::SetAside(const std::filesystem::path& file, int error)
{
    struct stat st {};
    const bool notAFile = wince::LookUpName(file, st) &&
                          (error == ENXIO || error == EISDIR || (error == ELOOP && S_ISLNK(st.st_mode)));
    if (!notAFile) {
        LogServer(m_name + ": it cannot be read: " + std::strerror(error));
        return false;
    }
    // Out of the way, so that the name can take the next job.
    LogServer(m_name + ": " + (S_ISLNK(st.st_mode) ? "a link, which is not followed" : "no regular file") +
              "; not printed, " + wince::SetAsideNotRegular(file));
    return !wince::NameExists(file);
}

bool SpoolFile::TakeFile(int fd, const std::filesystem::path& path, const struct stat& file)
{
    const auto size = static_cast<std::uintmax_t>(file.st_size);
    const std::size_t limit = m_events.maxJobBytes();
    if (size > limit) {
        LogServer(m_name + ": the job of " + std::to_string(size) + " bytes is larger than the " +
                  std::to_string(limit) + " bytes a host job may hold; it was not printed");
        return Remove(SpooledFile::Of(path, file, std::nullopt));
    }
    if (size == 0) return Remove(SpooledFile::Of(path, file, std::nullopt));
    HostJob job(size);
    std::size_t read = 0;
    for (ssize_t n = 1; read < size && n > 0;) {
        n = ::read(fd, job.data() + read, size - read);
        if (n > 0) read += static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR) n = 1;
    }
    m_events.started();
    if (read != size) {
        LogServer(m_name + ": it could not be read whole; the job was not printed");
        m_events.ended(std::nullopt, nullptr);
        return Remove(SpooledFile::Of(path, file, std::nullopt));
    }
    // The job stays in its file until the server is done with it.
    auto spooled = std::make_shared<const SpooledFile>(
        SpooledFile::Of(path, file, std::string_view(reinterpret_cast<const char*>(job.data()), job.size())));
    m_events.ended(std::move(job), std::move(spooled));
    return false;
}

bool SpoolFile::Remove(const SpooledFile& file)
{
    if (RemoveSpooled(file) != SpoolRemoval::Failed) return true;
    LogServer(m_name + ": it cannot be removed; it is left as it is");
    m_leftAsItIs = file;
    return false;
}

} // namespace jobgate
