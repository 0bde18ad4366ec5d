// Puts printed label images on the card behind the engine's back.
#pragma once

#include "wince/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace devices {

// A job's labels go onto the card together at its commit (wince::SyncFilesIn:
// on a card, one sync of its file system, one flush however many they are);
// a long job's go a batch at a time as it prints, each batch synced on a
// thread of its own while the job prints on, so that the commit waits only
// for its last few megabytes, however many it printed: a quit right after a
// long job ends at once.
class LabelSyncer {
public:
    LabelSyncer() = default;
    LabelSyncer(const LabelSyncer&) = delete;
    LabelSyncer& operator=(const LabelSyncer&) = delete;
    ~LabelSyncer();

    // The label image of that number in the folder, of bytes, goes onto the
    // card, with the batch it completes or at the next commit. Waits while a
    // batch's worth waits beside a batch under way, which keeps what a
    // commit waits for short on a card slower than the labels come. A label
    // of another folder than the last commits those first.
    void Add(const std::filesystem::path& folder, DWORD number, std::uintmax_t bytes);

    // Puts every label added since the last commit on the card, and their
    // folder's names of them; false, errno set, when one may not be. An
    // image a user removed meanwhile is passed by.
    bool Commit();

    // Commits what was added (a quit in the middle of a job, or a device
    // folder given up, leaves none of its labels off the card; a failure is
    // named in devices.log), forgets the folder and any failure with it, and
    // ends the batches' thread.
    void Stop();
    // Forgets the labels added and the folder as a kill would, once the
    // batch under way is done, and ends the batches' thread: for a test's
    // new start of the program, in a process that may be forked next.
    void LetGo();

private:
    bool CommitAdded(std::unique_lock<std::mutex>& lock);
    void SyncBatches(); // the batches' thread
    void WaitForTheBatch(std::unique_lock<std::mutex>& lock);
    void EndBatches(std::unique_lock<std::mutex>& lock);
    void CloseFolder();

    std::mutex m_mutex;
    std::condition_variable m_batchCame; // or the thread is to end
    std::condition_variable m_batchDone;
    std::filesystem::path m_folder; // of the labels added since the last commit
    int m_dir = -1;                 // m_folder, opened
    std::vector<DWORD> m_added;     // not yet in a batch
    std::uintmax_t m_addedBytes = 0;
    std::vector<DWORD> m_batch;     // being synced on the batches' thread
    bool m_batchUnderWay = false;
    bool m_ending = false;
    int m_error = 0; // the first failure since the last commit
    std::thread m_batches;
};

} // namespace devices
