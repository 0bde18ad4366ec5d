#include "LabelSyncer.h"

#include "LabelImage.h"

#include "wince/DeviceFolder.h"
#include "wince/FileCalls.h"
#include "wince/RegularFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace devices {

namespace {

// What is synced together in the background, whichever comes first: bytes
// the card takes time to write, or labels, each a name and a file's sync.
// As much again may wait beside a batch under way before a print waits for
// it, so that a commit waits for two batches at most, a fraction of a
// second on a card; a job of a few megabytes is synced by its commit alone.
constexpr std::uintmax_t kBatchBytes = std::uintmax_t{4} << 20;
constexpr size_t kBatchLabels = 512;

std::vector<std::string> NamesOf(const std::vector<DWORD>& labels)
{
    std::vector<std::string> names;
    names.reserve(labels.size());
    for (const DWORD number : labels) {
        names.push_back(LabelImageName(number));
    }
    return names;
}

} // namespace

LabelSyncer::~LabelSyncer()
{
    Stop();
}

void LabelSyncer::Add(const std::filesystem::path& folder, DWORD number, std::uintmax_t bytes)
{
    const auto aBatchWaits = [&] { return m_added.size() >= kBatchLabels || m_addedBytes >= kBatchBytes; };
    std::unique_lock lock(m_mutex);
    if (folder != m_folder) {
        CommitAdded(lock);
        CloseFolder();
        m_folder = folder;
        m_dir = wince::OpenFolder(folder);
        m_error = m_dir < 0 ? errno : 0;
    }
    if (m_dir < 0) {
        return; // the commit tells
    }
    m_batchDone.wait(lock, [&] { return !aBatchWaits() || !m_batchUnderWay; });
    m_added.push_back(number);
    m_addedBytes += bytes;
    if (!aBatchWaits() || m_batchUnderWay) {
        return;
    }
    if (!m_batches.joinable()) {
        try {
            m_batches = std::thread([this] { SyncBatches(); });
        } catch (const std::system_error&) {
            return; // no thread to be had: the commit syncs them
        }
    }
    m_batch = std::exchange(m_added, {});
    m_addedBytes = 0;
    m_batchUnderWay = true;
    m_batchCame.notify_one();
}

bool LabelSyncer::Commit()
{
    std::unique_lock lock(m_mutex);
    return CommitAdded(lock);
}

bool LabelSyncer::CommitAdded(std::unique_lock<std::mutex>& lock)
{
    WaitForTheBatch(lock);
    int error = std::exchange(m_error, 0);
    if (error == 0 && m_dir >= 0 && !m_added.empty() && wince::SyncFilesIn(m_dir, NamesOf(m_added)) != 0) {
        error = errno;
    }
    m_added.clear();
    m_addedBytes = 0;
    if (m_dir < 0) {
        // Opened again by the next label; this commit fails.
        m_folder.clear();
    }
    errno = error;
    return error == 0;
}

void LabelSyncer::Stop()
{
    std::unique_lock lock(m_mutex);
    const std::filesystem::path folder = m_folder;
    if (!CommitAdded(lock)) {
        wince::LogDeviceProblem(folder.parent_path(), "print engine: the labels printed cannot be put on the card: " +
                                                          std::string(std::strerror(errno)));
    }
    EndBatches(lock);
    CloseFolder();
    m_folder.clear();
}

void LabelSyncer::LetGo()
{
    std::unique_lock lock(m_mutex);
    WaitForTheBatch(lock);
    EndBatches(lock);
    m_added.clear();
    m_addedBytes = 0;
    m_error = 0;
    CloseFolder();
    m_folder.clear();
}

void LabelSyncer::SyncBatches()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_batchCame.wait(lock, [&] { return m_batchUnderWay || m_ending; });
        if (!m_batchUnderWay) {
            return;
        }
        const std::vector<std::string> names = NamesOf(m_batch);
        const int dir = m_dir; // open while a batch is under way
        lock.unlock();
        const int error = wince::SyncFilesIn(dir, names) == 0 ? 0 : errno;
        lock.lock();
        if (m_error == 0) m_error = error;
        m_batch.clear();
        m_batchUnderWay = false;
        m_batchDone.notify_all();
    }
}

void LabelSyncer::WaitForTheBatch(std::unique_lock<std::mutex>& lock)
{
    m_batchDone.wait(lock, [&] { return !m_batchUnderWay; });
}

void LabelSyncer::EndBatches(std::unique_lock<std::mutex>& lock)
{
    if (!m_batches.joinable()) {
        return;
    }
    m_ending = true;
    m_batchCame.notify_all();
    lock.unlock();
    m_batches.join();
    lock.lock();
    m_batches = std::thread();
    m_ending = false;
}

void LabelSyncer::CloseFolder()
{
    if (m_dir >= 0) ::close(m_dir);
    m_dir = -1;
}

} // namespace devices
