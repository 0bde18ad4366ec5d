// What the power-cut kit knows of a card after a run (testkit/PowerCut.h):
// every file and folder by a number of its own, the entries each folder
// holds for sure (as at the start of the run, or at its last sync) with the
// changes made to them since, in order, and the bytes each file holds for
// sure where they may differ from those written. A run's child process
// fills it call by call and writes it down at the cut; the test reads it
// back to lay the card as the cut may leave it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testkit::cut {

using NodeId = unsigned;

enum class Kind { File, Folder, Link, Other };

// A name in a folder: what it is, and a link's target.
struct Entry {
    NodeId id = 0;
    Kind kind = Kind::File;
    std::string target;

    bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

// One call's change to a folder's entries: each name it touched with what
// stands there after it (none: the name went). A rename within a folder
// touches two names at once.
using NameChange = std::map<std::string, std::optional<Entry>>;
// The listing after the changes.
Listing Changed(Listing listing, const std::vector<NameChange>& changes);

// What tells one file or folder from another while a run goes on: a number
// freed by a removal may be given to a new file at once, its birth time not.
struct NodeKey {
    dev_t device = 0;
    ino_t inode = 0;
    long long born = 0;

    auto operator<=>(const NodeKey&) const = default;
};
// The key of what stands at name in the open folder (name empty: the open
// file itself), without following a link; none when nothing stands there.
std::optional<NodeKey> KeyOf(int fd, const char* name = "");

struct CardRecord {
    NodeId root = 0;
    // Each folder's entries for sure: every folder there at the start, and a
    // new one once it was synced.
    std::map<NodeId, Listing> synced;
    // Each folder's changes to its entries since they were for sure, in the
    // order they were made.
    std::map<NodeId, std::vector<NameChange>> changes;
    // A file's bytes for sure (a copy's name in the kit's folder), kept once
    // its bytes changed or were synced; else they are the bytes written.
    std::map<NodeId, std::string> syncedBytes;
    // The bytes written of a file removed or replaced by a rename.
    std::map<NodeId, std::string> goneBytes;
    // The copy of the file gone last: its bytes are what a card that frees
    // its room may show in a file that got room but not its bytes.
    std::string former;
    // Where each file and folder the run came across stands now.
    std::map<NodeKey, NodeId> live;
    // Changes the run made to the card past the file layer, which the kit
    // cannot place.
    std::vector<std::string> unseen;
    NodeId next = 1; // the number the next file or folder comes across gets
    unsigned copies = 0; // the copies of bytes kept, named 1, 2, ...
    int calls = 0;
    bool cutShort = false;

    // The number of the key, a new one when it has none yet.
    NodeId IdOf(const NodeKey& key);
};

void Write(std::ostream& out, const CardRecord& record);
// False when the text is no whole record.
bool Read(std::istream& in, CardRecord& record);

// The entries of the open folder, each known by the number that idOf gives
// its key.
using IdOfKey = std::function<NodeId(const NodeKey&)>;
Listing ListFolder(int folder, const IdOfKey& idOf);
// What stands at name in the open folder; none when nothing does.
std::optional<Entry> EntryAt(int folder, const char* name, const IdOfKey& idOf);

// The folder at name in the open folder, opened never through a link; -1
// when it cannot be.
int OpenFolderIn(int folder, const char* name);

} // namespace testkit::cut
