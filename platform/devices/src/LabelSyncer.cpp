#include "LabelSyncer.h"

#include "LabelImage.h"

#include "wince/FileCalls.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace devices {

namespace {

// Syncs made side by side, a lane each.
constexpr size_t kLanes = 4;
// The lanes set to work once this many labels wait: syncs made together,
// not one as each label comes, reach the card in few journal commits. A
// job of fewer labels is synced by its commit alone.
constexpr size_t kBatch = 32;
// Labels waiting before a print waits for the lanes: a commit waits for
// about as many syncs, a fraction of a second.
constexpr size_t kMostWaiting = 2 * kBatch;

// Syncs the label image; 0, or the errno of its failure.
int SyncLabelImage(int folder, DWORD number)
{
    const int fd = wince::OpenRegularFileIn(folder, LabelImageName(number).c_str(), O_RDONLY);
    if (fd < 0) {
        return errno == ENOENT || wince::IsNoRegularFile(errno) ? 0 : errno;
    }
    const int error = wince::SyncToDisk(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

LabelSyncer::~LabelSyncer()
{
    Stop();
}

void LabelSyncer::Add(const std::filesystem::path& folder, DWORD number)
{
    if (folder != m_folder) {
        Commit();
        std::lock_guard lock(m_mutex);
        CloseFolder();
        m_folder = folder;
        m_dir = wince::OpenFolder(folder);
        m_error = m_dir < 0 ? errno : 0;
    }
    std::unique_lock lock(m_mutex);
    if (m_dir < 0) {
        return; // the commit tells
    }
    m_progress.wait(lock, [&] { return m_waiting.size() < kMostWaiting; });
    m_waiting.push_back(number);
    if (m_waiting.size() >= kBatch && !m_batch) {
        m_batch = true;
        SetLanesToWork();
    }
}

bool LabelSyncer::Commit()
{
    std::unique_lock lock(m_mutex);
    m_draining = true;
    SetLanesToWork();
    m_progress.wait(lock, [&] { return m_waiting.empty() && m_syncing == 0; });
    m_draining = false;
    int error = std::exchange(m_error, 0);
    if (error == 0 && m_dir >= 0 && wince::SyncToDisk(m_dir) != 0) {
        error = errno;
    }
    if (m_dir < 0 && !m_folder.empty()) {
        // Opened again by the next label; this commit fails.
        m_folder.clear();
    }
    errno = error;
    return error == 0;
}

void LabelSyncer::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        SetLanesToWork();
    }
    for (std::thread& lane : m_lanes) {
        lane.join();
    }
    std::lock_guard lock(m_mutex);
    m_lanes.clear();
    m_stopping = false;
    CloseFolder();
    m_folder.clear();
}

void LabelSyncer::SetLanesToWork()
{
    while (m_lanes.size() < std::min(kLanes, m_waiting.size())) {
        m_lanes.emplace_back([this] { Lane(); });
    }
    m_work.notify_all();
}

void LabelSyncer::CloseFolder()
{
    if (m_dir >= 0) ::close(m_dir);
    m_dir = -1;
}

void LabelSyncer::Lane()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return (!m_waiting.empty() && (m_batch || m_draining)) || m_stopping; });
        if (m_waiting.empty()) {
            return; // stopping, and nothing left
        }
        const DWORD number = m_waiting.front();
        m_waiting.pop_front();
        m_batch = !m_waiting.empty() && m_batch;
        ++m_syncing;
        const int dir = m_dir; // open while a label of it is synced
        lock.unlock();
        const int error = SyncLabelImage(dir, number);
        lock.lock();
        --m_syncing;
        if (m_error == 0) m_error = error;
        m_progress.notify_all();
    }
}

} // namespace devices
