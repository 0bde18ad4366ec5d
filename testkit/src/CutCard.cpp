#include "CutCard.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace testkit::cut {

namespace fs = std::filesystem;

namespace {

// Folders laid inside each other deeper than this are a loop, which folders
// moved between two folders can make, one move undone and one kept.
constexpr int kDeepest = 64;

const Listing& EntriesOf(const std::map<NodeId, Listing>& listings, NodeId folder)
{
    static const Listing none;
    const auto found = listings.find(folder);
    return found != listings.end() ? found->second : none;
}

std::string Trace(const fs::path& relative)
{
    return relative.empty() ? "the device folder" : relative.string();
}

// A file laid from the bytes of two: those written up to writtenEnd, then
// those synced up to syncedEnd, size bytes long in all (zeros past them).
struct Pieces {
    off_t writtenEnd = 0;
    off_t syncedEnd = 0;
    off_t size = 0;
};
Pieces PiecesOf(CardAfterCut::Bytes bytes, off_t writtenSize, off_t syncedSize)
{
    switch (bytes) {
    case CardAfterCut::Bytes::AsWritten: return {writtenSize, 0, writtenSize};
    case CardAfterCut::Bytes::AsSynced: return {0, syncedSize, syncedSize};
    case CardAfterCut::Bytes::CutShort: {
        const off_t half = std::midpoint(writtenSize, syncedSize);
        return {std::min(writtenSize, half), half, half};
    }
    case CardAfterCut::Bytes::SizeWithoutBytes: break;
    }
    return {0, std::min(writtenSize, syncedSize), writtenSize};
}

} // namespace

CutCard::CutCard(CardRecord record, const fs::path& cut, const fs::path& keep)
    : m_record(std::move(record)), m_cut(cut), m_keep(keep)
{
    const int fd = ::open(cut.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ScanCut(fd, m_record.root, {});
    ::close(fd);
    NameSynced(m_record.root, {}, 0);
}

void CutCard::ScanCut(int folder, NodeId id, const fs::path& relative)
{
    m_paths.try_emplace(id, Trace(relative));
    const Listing& listing = m_written[id] =
        ListFolder(folder, [this](const NodeKey& key) { return m_record.IdOf(key); });
    for (const auto& [name, entry] : listing) {
        if (entry.kind == Kind::File) {
            m_writtenAt.try_emplace(entry.id, m_cut / relative / name);
        } else if (entry.kind == Kind::Folder) {
            const int below = OpenFolderIn(folder, name.c_str());
            ScanCut(below, entry.id, relative / name);
            ::close(below);
        }
    }
}

void CutCard::NameSynced(NodeId id, const fs::path& relative, int depth)
{
    m_paths.try_emplace(id, Trace(relative));
    for (const auto& [name, entry] : EntriesOf(m_record.synced, id)) {
        if (entry.kind == Kind::Folder && depth < kDeepest) NameSynced(entry.id, relative / name, depth + 1);
    }
}

std::map<NodeId, std::string> CutCard::ChangedFolders() const
{
    std::map<NodeId, std::string> changed;
    for (const auto& [id, path] : m_paths) {
        if (EntriesOf(m_record.synced, id) != EntriesOf(m_written, id)) changed[id] = path;
    }
    return changed;
}

bool CutCard::BytesChanged() const
{
    return std::any_of(m_record.syncedBytes.begin(), m_record.syncedBytes.end(),
                       [this](const auto& kept) { return !SameBytes(SyncedBytes(kept.first), WrittenBytes(kept.first)); });
}

fs::path CutCard::WrittenBytes(NodeId id) const
{
    if (const auto at = m_writtenAt.find(id); at != m_writtenAt.end()) return at->second;
    const auto gone = m_record.goneBytes.find(id);
    return gone != m_record.goneBytes.end() ? m_keep / gone->second : fs::path();
}

fs::path CutCard::SyncedBytes(NodeId id) const
{
    const auto kept = m_record.syncedBytes.find(id);
    return kept != m_record.syncedBytes.end() ? m_keep / kept->second : WrittenBytes(id);
}

void CutCard::Lay(const CardAfterCut& card, const fs::path& root) const
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        fs::remove_all(entry.path());
    }
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    LayFolder(m_record.root, fd, card, 0);
    ::close(fd);
}

// A folder's entries as synced or as written: changed since its sync, they
// are as the card says, but the one other folder's go the other way.
const Listing& CutCard::NamesOf(NodeId folder, const CardAfterCut& card) const
{
    const bool written = (card.names == CardAfterCut::Names::AsWritten) != (folder == card.otherFolder);
    return EntriesOf(written ? m_written : m_record.synced, folder);
}

void CutCard::LayFolder(NodeId id, int fd, const CardAfterCut& card, int depth) const
{
    for (const auto& [name, entry] : NamesOf(id, card)) {
        const char* at = name.c_str();
        switch (entry.kind) {
        case Kind::Folder:
            if (depth < kDeepest && ::mkdirat(fd, at, 0755) == 0) {
                const int below = OpenFolderIn(fd, at);
                LayFolder(entry.id, below, card, depth + 1);
                ::close(below);
            }
            break;
        case Kind::Link: ::symlinkat(entry.target.c_str(), fd, at); break;
        case Kind::Other: ::mkfifoat(fd, at, 0644); break;
        case Kind::File: LayFile(entry.id, fd, at, card.bytes); break;
        }
    }
}

void CutCard::LayFile(NodeId id, int folder, const char* name, CardAfterCut::Bytes bytes) const
{
    const int written = ::open(WrittenBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
    const int synced = ::open(SyncedBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat w {};
    struct stat s {};
    if (written < 0 || synced < 0 || ::fstat(written, &w) != 0 || ::fstat(synced, &s) != 0) {
        ADD_FAILURE() << "the power cut kept no bytes of " << name;
    } else {
        const Pieces pieces = PiecesOf(bytes, w.st_size, s.st_size);
        // Times and mode as the bytes' source had them.
        const struct stat& source = pieces.writtenEnd > 0 || pieces.syncedEnd == 0 ? w : s;
        const timespec times[2] = {source.st_atim, source.st_mtim};
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 07777);
        const bool laid = fd >= 0 && CopyRange(written, fd, 0, pieces.writtenEnd) &&
                          CopyRange(synced, fd, pieces.writtenEnd, pieces.syncedEnd) &&
                          ::ftruncate(fd, pieces.size) == 0 &&
                          ::futimens(fd, times) == 0;
        EXPECT_TRUE(laid) << "cannot lay " << name << ": " << std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
    if (written >= 0) ::close(written);
    if (synced >= 0) ::close(synced);
}

} // namespace testkit::cut
