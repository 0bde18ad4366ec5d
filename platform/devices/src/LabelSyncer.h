// Puts printed label images on the card behind the engine's back.
#pragma once

#include "wince/WinTypes.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace devices {

// Lanes of threads sync the label images of a long job as it prints, a batch
// at a time, so that the job's commit waits only for its last few labels
// however many it printed: a quit right after a long job ends at once. Syncs
// made side by side reach the card in few commits of the file system's
// journal.
class LabelSyncer {
public:
    LabelSyncer() = default;
    LabelSyncer(const LabelSyncer&) = delete;
    LabelSyncer& operator=(const LabelSyncer&) = delete;
    ~LabelSyncer();

    // The label image of that number in the folder is synced soon. Waits
    // while many are waiting already, which keeps what a commit waits for
    // short. A label of another folder than the last commits those first.
    void Add(const std::filesystem::path& folder, DWORD number);

    // Waits until every label added is on the card, then syncs their folder's
    // names of them; false, errno set, when one may not be. An image a user
    // removed meanwhile is passed by.
    bool Commit();

    // Ends the lanes, once the labels added are synced: no thread is left to
    // be forked (a test's power cut) or to outlive the engine.
    void Stop();

private:
    void Lane();
    void SetLanesToWork(); // m_mutex held
    void CloseFolder();

    std::mutex m_mutex;
    std::condition_variable m_work;     // a label waits, or the lanes end
    std::condition_variable m_progress; // a label was synced
    std::filesystem::path m_folder; // of the labels added since the last commit
    int m_dir = -1;                 // m_folder, opened
    std::deque<DWORD> m_waiting;
    size_t m_syncing = 0;
    int m_error = 0; // the first failure since the last commit
    bool m_batch = false;    // the lanes sync until none waits
    bool m_draining = false; // a commit waits for every label
    bool m_stopping = false;
    std::vector<std::thread> m_lanes;
};

} // namespace devices
