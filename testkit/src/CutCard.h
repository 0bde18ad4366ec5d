// The test's side of a power cut (testkit/PowerCut.h): the card as the run
// left it at the cut, moved aside, with the record of what was on it for
// sure; from both, the card laid as the cut may leave it.
#pragma once

#include "CardRecord.h"
#include "testkit/PowerCut.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testkit::cut {

// A folder whose entries changed since their last sync.
struct ChangedFolder {
    std::string path;     // below the card, for a trace
    bool differs = false; // its entries at the cut are not those for sure
    size_t changes = 0;   // the changes they went through, in order
};

// A file whose bytes changed since its last sync.
struct ChangedFile {
    std::string path; // for a trace
    off_t written = 0; // its sizes
    off_t synced = 0;
    std::optional<off_t> pageInside; // a 4 KB page that changed, neither the first nor the last
};

class CutCard {
public:
    // cut: the card's entries as the run left them; keep: the bytes the
    // record names. formerBytes: the card shows a former file's bytes where
    // a file got room but not its bytes.
    CutCard(CardRecord record, const std::filesystem::path& cut, const std::filesystem::path& keep, bool formerBytes);

    const CardRecord& Record() const { return m_record; }
    bool ShowsFormerBytes() const { return m_formerBytes; }
    std::map<NodeId, ChangedFolder> ChangedFolders() const;
    const std::map<NodeId, ChangedFile>& ChangedFiles() const { return m_changedFiles; }

    // Lays the card into root (emptied first).
    void Lay(const CardAfterCut& card, const std::filesystem::path& root) const;
    // Lays the card as a kill leaves it (nothing lost), and gives the record
    // a run on it starts from: what was not on the card for sure still is not.
    CardRecord LayAfterAKill(const std::filesystem::path& root) const;

private:
    using Laid = std::map<NodeKey, NodeId>;

    void ScanCut(int folder, NodeId id, const std::filesystem::path& relative);
    void NameSynced(NodeId id, const std::filesystem::path& relative, int depth);
    void FindChangedFiles();
    Listing NamesOf(NodeId folder, const CardAfterCut& card) const;
    void LayFolder(NodeId id, int fd, const CardAfterCut& card, int depth, Laid* laid) const;
    void LayFile(NodeId id, int folder, const char* name, CardAfterCut::Bytes bytes) const;
    void LayCard(const CardAfterCut& card, const std::filesystem::path& root, Laid* laid) const;
    std::filesystem::path WrittenBytes(NodeId id) const;
    std::filesystem::path SyncedBytes(NodeId id) const;

    CardRecord m_record;
    std::filesystem::path m_cut;
    std::filesystem::path m_keep;
    bool m_formerBytes;
    std::map<NodeId, Listing> m_written;                // each folder's entries at the cut
    std::map<NodeId, std::filesystem::path> m_writtenAt; // where each file stood at the cut
    std::map<NodeId, std::string> m_paths;              // each folder's, for a trace
    std::map<NodeId, ChangedFile> m_changedFiles;
};

} // namespace testkit::cut
