// Puts printed label images on the card behind the engine's back.
#pragma once

#include "wince/WinTypes.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace devices {

// A job's labels go onto the card together, at its commit: each image is on
// its way to the card from the moment it is printed (WriteLabelImage begins
// its writing back), and the commit syncs them together (wince::SyncFilesIn:
// on a card, its file system once, one flush for the job, not one for each
// label), which waits only for what the card has not taken yet, the job's
// last few labels, however many it printed.
class LabelSyncer {
public:
    LabelSyncer() = default;
    LabelSyncer(const LabelSyncer&) = delete;
    LabelSyncer& operator=(const LabelSyncer&) = delete;
    ~LabelSyncer();

    // The label image of that number in the folder goes onto the card at the
    // next commit. A label of another folder than the last commits those
    // first.
    void Add(const std::filesystem::path& folder, DWORD number);

    // Puts every label added since the last commit on the card, and their
    // folder's names of them; false, errno set, when they may not be. An
    // image a user removed meanwhile is passed by.
    bool Commit();

    // Commits what was added (a quit in the middle of a job, or a device
    // folder given up, leaves none of its labels off the card; a failure is
    // named in devices.log) and forgets the folder, and any failure with it.
    void Stop();
    // Forgets the labels added, unsynced, and the folder, as a kill would:
    // for a test's new start of the program.
    void LetGo();

private:
    bool CommitAdded(); // m_mutex held
    void CloseFolder();

    std::mutex m_mutex;
    std::filesystem::path m_folder; // of the labels added since the last commit
    int m_dir = -1;                 // m_folder, opened
    std::vector<DWORD> m_added;
    int m_error = 0; // the first failure since the last commit
};

} // namespace devices
