/*
 * Lays a card in the states a power cut may leave it in, working from the folder the run left at
 * the cut and the record of what was on the card for sure. The constructor walks the cut folder
 * first, so each entry's number comes from the record's IdOf and its listing and file path are
 * kept. It then names the folders known only from synced listings, and compares each file that has
 * kept bytes page by page. Lay and LayAfterAKill empty a root and rebuild it folder by folder:
 * NamesOf picks each folder's entries, and LayFile builds each file from written, synced or former
 * bytes as LayoutOf places them.
 */
#include "CutCard.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>
#include <set>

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

// Where a file laid after the cut takes its bytes from, range by range;
// zeros where none says.
enum class Source { Written, Synced, Former };
struct Piece {
    Source from;
    off_t begin;
    off_t end;
};
struct Layout {
    std::vector<Piece> pieces;
    off_t size = 0;
};

// Chooses each byte range's source for the kind of loss asked. Take 10000 bytes written and 4000
// synced: CutShort gives a 7000-byte file of written bytes. With the sizes swapped, it gives
// written bytes up to 4000, then synced ones up to 7000. AsWritten, and MiddlePageLost on a file
// with no changed inside page, lay the bytes as written.
Layout LayoutOf(CardAfterCut::Bytes bytes, const ChangedFile& file, bool formerBytes)
{
    using Bytes = CardAfterCut::Bytes;
    const off_t written = file.written;
    const off_t synced = file.synced;
    const off_t both = std::min(written, synced);
    switch (bytes) {
    case Bytes::AsWritten: break;
    case Bytes::AsSynced: return {{{Source::Synced, 0, synced}}, synced};
    case Bytes::CutShort: {
        const off_t half = std::midpoint(written, synced);
        return {{{Source::Written, 0, std::min(written, half)}, {Source::Synced, std::min(written, half), half}}, half};
    }
    case Bytes::SizeWithoutBytes: return {{{Source::Synced, 0, both}}, written};
    case Bytes::StaleBytes: return {{{Source::Synced, 0, both}, {Source::Former, both, written}}, written};
    case Bytes::MiddlePageLost: {
        if (!file.pageInside) break;
        // The page holds what the card held there before.
        const off_t page = *file.pageInside;
        const off_t pageEnd = page + kCardPage;
        Layout layout{{{Source::Written, 0, page}, {Source::Synced, page, std::min(pageEnd, synced)}}, written};
        // Take pages of 4096, page 8192 and 10000 bytes synced: synced bytes fill 8192 up to
        // 10000. With formerBytes, the rest of the page up to 12288 shows a former file's bytes;
        // without it, that part stays zero.
        if (formerBytes) layout.pieces.push_back({Source::Former, std::max(page, synced), pageEnd});
        layout.pieces.push_back({Source::Written, pageEnd, written});
        return layout;
    }
    }
    return {{{Source::Written, 0, written}}, written};
}

// Writes the pieces into to: the bytes written and synced, and a former
// file's (none when former is empty) where a file got room but not its
// bytes.
bool LayPieces(const Layout& layout, int written, int synced, const fs::path& former, int to)
{
    // When former is empty this stays closed, and CopyStale then writes its pattern instead.
    int formerFd = -1; // opened for the first piece that shows it
    bool laid = true;
    for (const Piece& piece : layout.pieces) {
        if (piece.from == Source::Former) {
            if (formerFd < 0 && !former.empty()) formerFd = ::open(former.c_str(), O_RDONLY | O_CLOEXEC);
            laid = laid && CopyStale(written, formerFd, to, piece.begin, piece.end);
        } else {
            laid = laid && CopyRange(piece.from == Source::Written ? written : synced, to, piece.begin, piece.end);
        }
    }
    if (formerFd >= 0) ::close(formerFd);
    // The truncate sets the size where the last piece ends short of it, the rest reading as zeros.
    return laid && ::ftruncate(to, layout.size) == 0;
}

// A page of the file that changed, neither its first nor its last: where
// pages reach the card out of order, one lost there leaves the file's head
// and tail whole.
std::optional<off_t> PageInside(const std::vector<off_t>& changed, off_t size)
{
    // last is the start of the page that holds the final byte. For 20000 bytes in 4096-byte pages
    // it is 16384, so changed pages 0, 4096, 8192 and 16384 leave 4096 and 8192 inside, and the
    // middle one, 8192, is picked. An empty file gives last 0 and no page inside.
    const off_t last = (size - 1) / kCardPage * kCardPage;
    std::vector<off_t> inside;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(inside),
                 [&](off_t page) { return page > 0 && page < last; });
    return inside.empty() ? std::nullopt : std::optional(inside[inside.size() / 2]);
}

off_t SizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : 0;
}

} // namespace

CutCard::CutCard(CardRecord record, const fs::path& cut, const fs::path& keep, bool formerBytes)
    : m_record(std::move(record)), m_cut(cut), m_keep(keep), m_formerBytes(formerBytes)
{
    const int fd = ::open(cut.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The cut is scanned before the synced listings are walked, so a folder found in both keeps
    // its path at the cut, and FindChangedFiles can look up each file's place at the cut.
    ScanCut(fd, m_record.root, {});
    ::close(fd);
    NameSynced(m_record.root, {}, 0);
    FindChangedFiles();
}

void CutCard::ScanCut(int folder, NodeId id, const fs::path& relative)
{
    m_paths.try_emplace(id, Trace(relative));
    // Numbers come from the record's IdOf, so a file seen before keeps its number and a new one
    // takes the next free.
    const Listing& listing = m_written[id] =
        ListFolder(folder, [this](const NodeKey& key) { return m_record.IdOf(key); });
    for (const auto& [name, entry] : listing) {
        if (entry.kind == Kind::File) {
            // When one file has two names, the first met in listing order stays its place.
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

std::map<NodeId, ChangedFolder> CutCard::ChangedFolders() const
{
    std::map<NodeId, ChangedFolder> changed;
    for (const auto& [id, path] : m_paths) {
        const auto changes = m_record.changes.find(id);
        // A folder counts as changed when its entries at the cut differ from those for sure, or
        // when calls changed them even if they ended the same.
        const ChangedFolder folder{path, EntriesOf(m_record.synced, id) != EntriesOf(m_written, id),
                                   changes != m_record.changes.end() ? changes->second.size() : 0};
        if (folder.differs || folder.changes > 0) changed.emplace(id, folder);
    }
    return changed;
}

// Every file whose bytes were kept: its own since the sync, or one gone.
void CutCard::FindChangedFiles()
{
    std::set<NodeId> kept;
    for (const auto* copies : {&m_record.syncedBytes, &m_record.goneBytes}) {
        for (const auto& [id, copy] : *copies) kept.insert(id);
    }
    for (const NodeId id : kept) {
        const int written = ::open(WrittenBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
        const int synced = ::open(SyncedBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
        // Only a file whose two copies both open is compared; if a copy is missing the file is
        // left out here, and LayFile reports it should the file be laid.
        if (written >= 0 && synced >= 0) {
            const std::vector<off_t> changed = PagesThatDiffer(written, synced);
            ChangedFile file{{}, SizeOf(written), SizeOf(synced), std::nullopt};
            // Past the shorter file's end, pages read as zeros, so a size change with matching
            // pages still counts.
            if (!changed.empty() || file.written != file.synced) {
                const auto at = m_writtenAt.find(id);
                file.path = at != m_writtenAt.end() ? at->second.lexically_relative(m_cut).string()
                                                    : "a file gone (" + std::to_string(id) + ")";
                file.pageInside = PageInside(changed, file.written);
                m_changedFiles.emplace(id, std::move(file));
            }
        }
        if (written >= 0) ::close(written);
        if (synced >= 0) ::close(synced);
    }
}

fs::path CutCard::WrittenBytes(NodeId id) const
{
    // The file as it stands at the cut comes first, then a gone file's copy in keep. A number with
    // neither gets an empty path, which fails to open.
    if (const auto at = m_writtenAt.find(id); at != m_writtenAt.end()) return at->second;
    const auto gone = m_record.goneBytes.find(id);
    return gone != m_record.goneBytes.end() ? m_keep / gone->second : fs::path();
}

fs::path CutCard::SyncedBytes(NodeId id) const
{
    const auto kept = m_record.syncedBytes.find(id);
    // With no copy kept, the bytes synced are the bytes written.
    return kept != m_record.syncedBytes.end() ? m_keep / kept->second : WrittenBytes(id);
}

void CutCard::Lay(const CardAfterCut& card, const fs::path& root) const
{
    LayCard(card, root, nullptr);
}

CardRecord CutCard::LayAfterAKill(const fs::path& root) const
{
    Laid laid;
    const CardAfterCut nothingLost{"as a kill leaves it", CardAfterCut::Names::AsWritten,
                                   CardAfterCut::Bytes::AsWritten, {}, {}};
    LayCard(nothingLost, root, &laid);
    // The record carries on with live replaced by what was just laid, so the next run's keys map
    // to the same numbers; synced listings, changes and kept bytes stay as they were.
    CardRecord carried = m_record;
    carried.live = std::move(laid);
    carried.calls = 0;
    carried.cutShort = false;
    carried.unseen.clear();
    return carried;
}

void CutCard::LayCard(const CardAfterCut& card, const fs::path& root, Laid* laid) const
{
    // Everything in root goes first, so each mkdirat and O_EXCL open below meets a free name.
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        fs::remove_all(entry.path());
    }
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The root's key stands for the record's root; a key that cannot be read is filed under an
    // empty one.
    if (laid) laid->emplace(KeyOf(fd).value_or(NodeKey{}), m_record.root);
    LayFolder(m_record.root, fd, card, 0, laid);
    ::close(fd);
}

// A folder's entries as synced, as written, or as the first so many of its
// changes since its sync left them.
Listing CutCard::NamesOf(NodeId folder, const CardAfterCut& card) const
{
    const auto chosen = card.changesKept.find(folder);
    // A count set for this folder wins; otherwise AsWritten keeps all changes and any other choice
    // keeps none. With five changes made and two kept, the synced entries go through the first
    // two; a count of five or more gives the entries found at the cut.
    const size_t kept = chosen != card.changesKept.end()                ? chosen->second
                        : card.names == CardAfterCut::Names::AsWritten ? CardAfterCut::kAllChanges
                                                                        : 0;
    const auto changes = m_record.changes.find(folder);
    const size_t made = changes != m_record.changes.end() ? changes->second.size() : 0;
    if (kept == 0) return EntriesOf(m_record.synced, folder);
    if (kept >= made) return EntriesOf(m_written, folder);
    return Changed(EntriesOf(m_record.synced, folder),
                   {changes->second.begin(), changes->second.begin() + static_cast<std::ptrdiff_t>(kept)});
}

void CutCard::LayFolder(NodeId id, int fd, const CardAfterCut& card, int depth, Laid* laid) const
{
    for (const auto& [name, entry] : NamesOf(id, card)) {
        const char* at = name.c_str();
        switch (entry.kind) {
        case Kind::Folder:
            // Past the depth limit, or when mkdirat fails, the folder and everything in it are
            // left out.
            if (depth < kDeepest && ::mkdirat(fd, at, 0755) == 0) {
                const int below = OpenFolderIn(fd, at);
                LayFolder(entry.id, below, card, depth + 1, laid);
                ::close(below);
            }
            break;
        case Kind::Link: ::symlinkat(entry.target.c_str(), fd, at); break;
        case Kind::Other: ::mkfifoat(fd, at, 0644); break;
        case Kind::File: {
            const auto own = card.bytesOf.find(entry.id);
            // A file's own choice in bytesOf wins over the card's.
            LayFile(entry.id, fd, at, own != card.bytesOf.end() ? own->second : card.bytes);
            break;
        }
        }
        if (laid) {
            // The key is read after laying, so the map ties each thing laid to its number; a name
            // that could not be laid adds nothing.
            if (const std::optional<NodeKey> key = KeyOf(fd, at)) laid->emplace(*key, entry.id);
        }
    }
}

void CutCard::LayFile(NodeId id, int folder, const char* name, CardAfterCut::Bytes bytes) const
{
    const int written = ::open(WrittenBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
    const int synced = ::open(SyncedBytes(id).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat w {};
    struct stat s {};
    // Both copies must open. If a kept copy is missing, or a file has no place at the cut and no
    // gone copy, the test fails.
    if (written < 0 || synced < 0 || ::fstat(written, &w) != 0 || ::fstat(synced, &s) != 0) {
        ADD_FAILURE() << "the power cut kept no bytes of " << name;
    } else {
        const auto changed = m_changedFiles.find(id);
        // A file with no changed pages and no size change is laid whole, as written.
        const Layout layout = changed != m_changedFiles.end()
                                  ? LayoutOf(bytes, changed->second, m_formerBytes)
                                  : Layout{{{Source::Written, 0, w.st_size}}, w.st_size};
        // Times and mode as the bytes' source had them: the synced file's
        // where they alone are laid.
        const auto laidFrom = [&](bool synced) {
            return std::any_of(layout.pieces.begin(), layout.pieces.end(), [&](const Piece& piece) {
                return (piece.from == Source::Synced) == synced && piece.begin < piece.end;
            });
        };
        // An empty piece does not count here, so AsSynced on a file synced at 0 bytes takes the
        // written file's times and mode.
        const struct stat& source = laidFrom(true) && !laidFrom(false) ? s : w;
        const timespec times[2] = {source.st_atim, source.st_mtim};
        // The new file starts empty, so ranges that no piece fills read as zeros.
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 07777);
        const fs::path former = m_record.former.empty() ? fs::path() : m_keep / m_record.former;
        const bool laid = fd >= 0 && LayPieces(layout, written, synced, former, fd) && ::futimens(fd, times) == 0;
        EXPECT_TRUE(laid) << "cannot lay " << name << ": " << std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
    if (written >= 0) ::close(written);
    if (synced >= 0) ::close(synced);
}

} // namespace testkit::cut
