// A power cut for tests: a run's file calls on the device folder noted in a
// child process and the run cut at any one of them; then the card as the cut
// may leave it, laid into the device folder for the next start to find.
//
// What the card holds for sure is what was synced: a file's bytes at its
// last sync, a folder's entries at its last sync (a name made, moved or
// removed since is undone), and all that stood there when the run began.
// Past that a card may keep anything of what was written, and the kit lays
// the worst of it and the cases between: names without their bytes, bytes
// cut short, a size kept without its bytes, a page inside a file lost while
// those around it were written, the first few of a folder's changes kept
// and the rest lost, one folder's changes kept while the others' are lost,
// and each file and folder its own way. A file system that orders a rename
// over a file after the new file's bytes (ext4's default) keeps them with
// the name; one that does not may leave the new name empty or short, and
// FAT and exFAT show a former file's bytes where a file got room but not
// its bytes.
//
//     for (int n = 1;; ++n) {
//         MakeTheOldCard();
//         const testkit::PowerCut cut(device, n, [] { TheRun(); });
//         for (const testkit::CardAfterCut& card : cut.Cards()) {
//             SCOPED_TRACE(card.what);
//             cut.Lay(card);
//             StartAgainAndLook();
//         }
//         if (!cut.CameBeforeTheEnd()) break;
//     }
//
// A run killed (a PowerCut whose card is never laid) leaves what it wrote
// in the system's cache, not on the card: the start after it, run as
// PowerCut(killed, n, TheStart), may lose that too at its own cut.
//
// The run is any code of this program (a whole panel run headless too), in
// a child process that has only the thread that made it: what the run needs
// is made within it, and what it checks is seen on the card, as its own
// assertions end with the child. It makes its file calls through the file
// layer (wince/FileCalls.h), whose hook the kit holds in the child; a file
// whose bytes changed past that layer is one the kit cannot place: the test
// fails and names it. The card is laid anew, every file a new one, as a card
// mounted again after the cut gives its files new numbers.
//
// The cards a cut leaves are a table of chosen ways, then a few mixed ones
// drawn with the cut's call as seed, so that a test sees the same cards
// every run and a bounded number at each call.
#pragma once

#include "testkit/TestDeviceFolder.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

namespace cut {
class CutCard;
struct CardRecord;
} // namespace cut

enum class RenameOver {
    OrdersData,   // the renamed file's bytes reach the card before the rename
    OrdersNothing // as a card mounted noauto_da_alloc, or without that promise
                  // (FAT, exFAT: a former file's bytes show where a file got
                  // room but not its bytes)
};

// Files (by path below the device folder) the run may change past the file
// layer, as a mapped screen or a lock: taken as they stand.
using Overlooked = std::function<bool(const std::filesystem::path& relative)>;

// One way a cut may leave the card.
struct CardAfterCut {
    // What a folder's entries, and a file's bytes, that changed since their
    // last sync are after the cut.
    enum class Names { AsSynced, AsWritten };
    enum class Bytes {
        AsSynced,
        CutShort,         // halfway between the synced bytes and those written
        SizeWithoutBytes, // as long as written, zeros past the synced bytes
        StaleBytes,       // as long as written, a former file's bytes past the synced bytes
        MiddlePageLost,   // as written but one 4 KB page inside, as the card held it before
        AsWritten
    };
    static constexpr size_t kAllChanges = static_cast<size_t>(-1);

    std::string what; // for a test's trace
    Names names = Names::AsSynced; // every folder's, but those in changesKept
    Bytes bytes = Bytes::AsSynced; // every file's, but those in bytesOf
    // Folders (by the kit's number) of which the first so many changes since
    // their sync are kept, in the order they were made, and the rest lost.
    std::map<unsigned, size_t> changesKept;
    // Files (by the kit's number) whose bytes go their own way.
    std::map<unsigned, Bytes> bytesOf;
};

class PowerCut {
public:
    // Runs run in a child process on the device folder, each file call it
    // makes there noted; the power fails just before its n-th call there
    // (the first is 1) or, when it makes fewer or n is 0, once it returns.
    // The device folder is empty afterwards until Lay.
    PowerCut(const TestDeviceFolder& device, int n, const std::function<void()>& run,
             RenameOver renameOver = RenameOver::OrdersData, const Overlooked& overlooked = {});
    // Runs run as the start after killed's run was killed at its cut, on
    // the card as the kill left it (nothing lost), where what killed's run
    // never synced is still not on the card for sure.
    PowerCut(const PowerCut& killed, int n, const std::function<void()>& run,
             RenameOver renameOver = RenameOver::OrdersData, const Overlooked& overlooked = {});
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // Whether the power failed before the run returned.
    bool CameBeforeTheEnd() const;
    // The calls the run made on the device folder before the power failed.
    int Calls() const;
    // The ways the cut may leave the card: the worst (only what was synced)
    // first, and as a kill leaves it (nothing lost) last.
    const std::vector<CardAfterCut>& Cards() const { return m_cards; }
    // The device folder as the cut leaves it so; what stood there goes.
    void Lay(const CardAfterCut& card) const;

private:
    void Run(int n, const std::function<void()>& run, RenameOver renameOver, const Overlooked& overlooked,
             const cut::CardRecord* carried);

    std::filesystem::path m_root;
    std::filesystem::path m_work;
    unsigned m_seed; // of the cut's cards: the call it came at, and the kill's before it
    std::unique_ptr<cut::CutCard> m_card;
    std::vector<CardAfterCut> m_cards;
};

} // namespace testkit
