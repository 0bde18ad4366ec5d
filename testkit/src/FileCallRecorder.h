// The child's side of a power cut (testkit/PowerCut.h): the file layer's
// hook, which notes in a CardRecord what each call on the card touches (the
// bytes a file holds for sure kept before they change, a folder's entries
// at its sync and each change to them since) and cuts the run at the n-th
// call, writing the record down.
#pragma once

#include "CardRecord.h"
#include "testkit/PowerCut.h"

#include "wince/FileChangeHook.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace testkit::cut {

class FileCallRecorder {
public:
    // Notes every file call below card from now on, keeping bytes in keep;
    // the n-th ends the process, the record written to recordFile first.
    // What is on the card for sure is all that stands there, or, after a
    // kill, what the killed run's record carried on says.
    FileCallRecorder(const std::filesystem::path& card, const std::filesystem::path& keep, int n,
                     RenameOver renameOver, Overlooked overlooked, const std::filesystem::path& recordFile,
                     std::optional<CardRecord> carried);
    ~FileCallRecorder();
    FileCallRecorder(const FileCallRecorder&) = delete;
    FileCallRecorder& operator=(const FileCallRecorder&) = delete;

    // The run ended: the record written down.
    void End();

private:
    // A file's size and modification time, to tell bytes changed past the
    // file layer.
    struct Stamp {
        off_t size = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const
        {
            return size == other.size && modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec;
        }
    };

    // A call's change to a folder's names, seen once the call is made: by
    // the thread's next call, or when the record is written down.
    struct PendingChange {
        NodeId folder = 0;
        int fd = -1; // the folder, held open until then
        NameChange before;
    };

    int OnCall(const wince::FileCall& call);
    // Notes the names the call is about to change (to: a rename's or a
    // link's new name, -1 for none).
    void NoteNameChange(int folder, const char* name, int toFolder = -1, const char* toName = nullptr);
    void Resolve(std::vector<PendingChange>& pending);
    // Walks the open folder (numbered id, at relative below the card) and
    // every folder below it: onFolder is given each folder's entries, onFile
    // each file's stat and its path below the card.
    using FolderSeen = std::function<void(NodeId folder, const Listing& listing)>;
    using FileSeen = std::function<void(NodeId file, const struct stat& st, const std::filesystem::path& relative)>;
    void Walk(int folder, NodeId id, const std::filesystem::path& relative, const FolderSeen& onFolder,
              const FileSeen& onFile);
    // The number of the open file or folder, when it is on the card.
    std::optional<NodeId> OnCard(int fd);
    NodeId IdOf(const NodeKey& key) { return m_record.IdOf(key); }
    // The entries of the open folder, each numbered as the record numbers it.
    Listing ListOnCard(int folder);
    std::optional<Entry> EntryOnCard(int folder, const char* name);

    void BytesChange(int folder, const char* name);
    void KeepBytes(int fd, bool synced);
    void Synced(int fd, NodeId id);
    void Renamed(const wince::FileCall& call);
    void Gone(int folder, const char* name);
    // The bytes of the open file kept under a new name in keep.
    std::string Keep(int fd);
    // Notes a file whose bytes changed past the file layer.
    void LookForUnseen(NodeId id, const struct stat& st, const std::string& path);
    std::string PathOf(int fd) const;
    void WriteDown();

    std::mutex m_mutex;
    std::filesystem::path m_card;
    std::filesystem::path m_keep;
    int m_cutAt = 0;
    RenameOver m_renameOver;
    Overlooked m_overlooked;
    std::filesystem::path m_recordFile;
    CardRecord m_record;
    std::map<NodeId, Stamp> m_atStart;
    std::set<NodeId> m_touched; // files whose bytes for sure are kept
    std::map<pid_t, std::vector<PendingChange>> m_pending; // by thread
};

} // namespace testkit::cut
