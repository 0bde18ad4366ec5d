// The test's side of a power cut (testkit/PowerCut.h): the card as the run
// left it at the cut, moved aside, with the record of what was on it for
// sure; from both, the card laid as the cut may leave it.
#pragma once

#include "CardRecord.h"
#include "testkit/PowerCut.h"

#include <filesystem>
#include <map>
#include <string>

namespace testkit::cut {

class CutCard {
public:
    // cut: the card's entries as the run left them; keep: the bytes the
    // record names.
    CutCard(CardRecord record, const std::filesystem::path& cut, const std::filesystem::path& keep);

    const CardRecord& Record() const { return m_record; }
    // The folders whose entries changed since their last sync, with their
    // paths below the card.
    std::map<NodeId, std::string> ChangedFolders() const;
    // Whether a file's bytes changed since its last sync.
    bool BytesChanged() const;

    // Lays the card into root (emptied first).
    void Lay(const CardAfterCut& card, const std::filesystem::path& root) const;

private:
    void ScanCut(int folder, NodeId id, const std::filesystem::path& relative);
    void NameSynced(NodeId id, const std::filesystem::path& relative, int depth);
    const Listing& NamesOf(NodeId folder, const CardAfterCut& card) const;
    void LayFolder(NodeId id, int fd, const CardAfterCut& card, int depth) const;
    void LayFile(NodeId id, int folder, const char* name, CardAfterCut::Bytes bytes) const;
    std::filesystem::path WrittenBytes(NodeId id) const;
    std::filesystem::path SyncedBytes(NodeId id) const;

    CardRecord m_record;
    std::filesystem::path m_cut;
    std::filesystem::path m_keep;
    std::map<NodeId, Listing> m_written;                // each folder's entries at the cut
    std::map<NodeId, std::filesystem::path> m_writtenAt; // where each file stood at the cut
    std::map<NodeId, std::string> m_paths;              // each folder's, for a trace
};

} // namespace testkit::cut
