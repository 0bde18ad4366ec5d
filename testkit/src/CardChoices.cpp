/*
 * Builds the cards to check after a simulated power cut from what a CutCard says changed since the
 * last sync. A fixed part tries each way of losing bytes on every file, and each differing
 * folder's names on their own. A std::mt19937 seeded by the caller then samples folders and draws
 * mixed cards, so within one build a seed gives the same list. Draws happen in a fixed order
 * (differing folders, ordered folders, mixed cards); reordering them changes the cards a seed
 * gives.
 */
#include "CardChoices.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace testkit::cut {

namespace {

using Names = CardAfterCut::Names;
using Bytes = CardAfterCut::Bytes;

// Folders given cards of their own at one cut, and mixed cards drawn.
constexpr size_t kMostFolders = 4;
constexpr int kMixedCards = 3;

struct ByteWay {
    Bytes bytes;
    const char* every; // for a card that lays every file so
    const char* one;   // for one file's way on a mixed card
};
// Each way of laying the bytes written since a file's last sync: every describes a card that lays
// all files so, one names the way for a single file in a mixed card's description. AsWritten has
// an empty every because Shows is false for it, so no card is made from its every text.
const ByteWay kByteWays[] = {
    {Bytes::AsSynced, "the bytes since their sync lost", "lost"},
    {Bytes::CutShort, "the bytes since their sync cut short", "cut short"},
    {Bytes::SizeWithoutBytes, "with sizes kept and zeros for the bytes since their sync", "zeros"},
    {Bytes::StaleBytes, "with sizes kept and a former file's bytes for the bytes since their sync", "stale"},
    {Bytes::MiddlePageLost, "a page inside each file lost", "a page inside lost"},
    {Bytes::AsWritten, "", "written"},
};

// Whether the way lays the file otherwise than as written.
bool Shows(Bytes bytes, const ChangedFile& file, bool formerBytes)
{
    // AsSynced, CutShort and SizeWithoutBytes differ from the written file for any changed file;
    // StaleBytes needs the card to show former bytes and the file to have bytes written past its
    // sync; MiddlePageLost needs a page inside the file to lose.
    switch (bytes) {
    case Bytes::StaleBytes: return formerBytes && file.written > file.synced;
    case Bytes::MiddlePageLost: return file.pageInside.has_value();
    case Bytes::AsWritten: return false;
    default: return true;
    }
}

// At most most keys: all of them in key order when there are few enough, else a random choice of
// most, sorted back into key order so the cards follow the map's order.
template <class Map>
std::vector<typename Map::key_type> Sample(const Map& map, size_t most, std::mt19937& random)
{
    std::vector<typename Map::key_type> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    if (keys.size() > most) {
        std::shuffle(keys.begin(), keys.end(), random);
        keys.resize(most);
        std::sort(keys.begin(), keys.end());
    }
    return keys;
}

// Every folder and file its own way: some of a folder's changes kept, in
// order, and each file one of the ways it may be laid.
CardAfterCut Mixed(const CutCard& card, const std::map<NodeId, ChangedFolder>& folders, std::mt19937& random,
                   const std::string& what)
{
    // Starts as written with no per-folder or per-file entries; the loops fill changesKept and
    // bytesOf and build the description, e.g. " /a 1/3;" for folder /a keeping 1 of its 3 changes.
    CardAfterCut mixed{what, Names::AsWritten, Bytes::AsWritten, {}, {}};
    std::string names;
    for (const auto& [id, folder] : folders) {
        // Any count from none to all of the folder's changes, both ends included.
        const size_t kept = std::uniform_int_distribution<size_t>(0, folder.changes)(random);
        mixed.changesKept[id] = kept;
        names += " " + folder.path + " " + std::to_string(kept) + "/" + std::to_string(folder.changes) + ";";
    }
    std::string bytes;
    for (const auto& [id, file] : card.ChangedFiles()) {
        std::vector<const ByteWay*> ways;
        for (const ByteWay& way : kByteWays) {
            // AsWritten is always a candidate, so ways is never empty and the draw below never
            // takes ways.size() - 1 of zero.
            if (way.bytes == Bytes::AsWritten || Shows(way.bytes, file, card.ShowsFormerBytes())) ways.push_back(&way);
        }
        const ByteWay& way = *ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random)];
        mixed.bytesOf[id] = way.bytes;
        bytes += " " + file.path + " " + way.one + ";";
    }
    mixed.what += ", changes kept:" + names + " bytes:" + bytes;
    return mixed;
}

} // namespace

std::vector<CardAfterCut> ChooseCards(const CutCard& card, unsigned seed)
{
    const std::map<NodeId, ChangedFolder> folders = card.ChangedFolders();
    const std::map<NodeId, ChangedFile>& files = card.ChangedFiles();
    // With nothing changed since the sync, every way would lay the same files, so one card is
    // enough.
    if (folders.empty() && files.empty()) {
        return {{"everything synced", Names::AsWritten, Bytes::AsWritten, {}, {}}};
    }
    std::mt19937 random(seed);
    // The list's order: only what was synced, each byte way some file shows, two cards per sampled
    // differing folder, half of each sampled ordered folder, three mixed cards, nothing lost. That
    // is at most 1 + 5 + 8 + 4 + 3 + 1 = 22 cards, whatever the run changed.
    std::vector<CardAfterCut> cards{{"only what was synced", Names::AsSynced, Bytes::AsSynced, {}, {}}};
    for (const ByteWay& way : kByteWays) {
        const bool shows = std::any_of(files.begin(), files.end(), [&](const auto& file) {
            return Shows(way.bytes, file.second, card.ShowsFormerBytes());
        });
        // A byte way no changed file shows would lay the same files as nothing lost, so it gets no
        // card.
        if (shows) cards.push_back({std::string("every name kept, ") + way.every, Names::AsWritten, way.bytes, {}, {}});
    }
    std::map<NodeId, std::string> differing;
    std::map<NodeId, const ChangedFolder*> ordered; // with changes to keep the first few of
    for (const auto& [id, folder] : folders) {
        if (folder.differs) differing[id] = folder.path;
        // A folder with a single change has no first part to keep short of none or all.
        if (folder.changes >= 2) ordered[id] = &folder;
    }
    // Only when two or more folders differ; each sampled one gets a card keeping just its names
    // and one keeping every name but its.
    if (differing.size() > 1) {
        for (const NodeId id : Sample(differing, kMostFolders, random)) {
            const std::string& path = differing[id];
            cards.push_back({"only the names in " + path + " kept", Names::AsSynced, Bytes::AsSynced,
                             {{id, CardAfterCut::kAllChanges}}, {}});
            cards.push_back({"every name kept but those in " + path, Names::AsWritten, Bytes::AsSynced, {{id, 0}}, {}});
        }
    }
    for (const NodeId id : Sample(ordered, kMostFolders, random)) {
        const ChangedFolder& folder = *ordered[id];
        // Half the changes rounded down, e.g. 5 changes keep the first 2; with at least two
        // changes this keeps at least one and never all.
        const size_t kept = folder.changes / 2;
        cards.push_back({"the first " + std::to_string(kept) + " of the " + std::to_string(folder.changes) +
                             " changes to " + folder.path + " kept, all else as written",
                         Names::AsWritten, Bytes::AsWritten, {{id, kept}}, {}});
    }
    // A single changed folder or file has nothing else to go a different way from, so mixed cards
    // are drawn only for two or more.
    if (folders.size() + files.size() > 1) {
        for (int i = 1; i <= kMixedCards; ++i) {
            cards.push_back(
                Mixed(card, folders, random, "mixed card " + std::to_string(i) + " of seed " + std::to_string(seed)));
        }
    }
    cards.push_back({"nothing lost", Names::AsWritten, Bytes::AsWritten, {}, {}});
    return cards;
}

} // namespace testkit::cut
