#include "SpoolFile.h"

#include "ServerLog.h"

#include "mfc/MessageLoop.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/Utf8.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
    // Looked up each time: a host may write the name in other letters, and
    // more than one file may answer to it.
    while (!m_held) {
        const std::optional<std::filesystem::path> file = wince::MapCePath(m_cePath);
        std::error_code error;
        const auto size = file ? std::filesystem::file_size(*file, error) : 0;
        if (!file || error) return; // no job spooled
        TakeFile(*file, size);
        if (std::filesystem::exists(*file, error)) {
            LogServer(m_name + ": it cannot be removed; it is left as it is");
            return;
        }
    }
}

void SpoolFile::TakeFile(const std::filesystem::path& file, std::uintmax_t size)
{
    std::error_code error;
    const std::size_t limit = m_events.maxJobBytes();
    if (size > limit) {
        LogServer(m_name + ": the job of " + std::to_string(size) + " bytes is larger than the " +
                  std::to_string(limit) + " bytes a host job may hold; it was not printed");
        std::filesystem::remove(file, error);
        return;
    }
    HostJob job(size);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(job.data()), static_cast<std::streamsize>(size));
    const bool whole = static_cast<std::uintmax_t>(in.gcount()) == size;
    in.close();
    // Taken once: the file goes before the job is handed on.
    std::filesystem::remove(file, error);
    if (size == 0) return;
    m_events.started();
    if (!whole) {
        LogServer(m_name + ": it could not be read whole; the job was not printed");
        m_events.ended(std::nullopt);
        return;
    }
    m_events.ended(std::move(job));
}

} // namespace jobgate
