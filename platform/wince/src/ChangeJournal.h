// The journal of a change set (wince/ChangeSet.h): what it notes, its text
// on the card, the hidden names of the set's own, and the undoing and
// finishing of what it notes, which the set itself and the next start's
// settling share.
#pragma once

#include "ContentDigest.h"
#include "wince/ChangeSet.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wince::journal {

// What the first form of the journal knew a file the set put at a name by:
// its size and modification time (its device and inode aside, which a card
// mounted again numbers anew).
struct EarlierIdentity {
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const EarlierIdentity&) const = default;
};

// One name that the set changes.
struct Change {
    std::string folder; // below the device folder
    std::string name;   // in the folder
    std::string kept;   // the hidden name of what stood at the name; empty when nothing did
    std::string staged; // the hidden name of the new file until it takes its place
    // What was set aside, by its bytes; none when it is no regular file, or
    // the journal is of an earlier form.
    std::optional<FileContent> keptContent;
    std::vector<FileContent> placed; // each file the set put at the name, by its bytes
    std::vector<EarlierIdentity> placedEarlier; // the same, in a journal of the first form
    // Known to the running set only:
    bool noted = true;    // in the journal, so undoing looks at the name itself
    bool applied = false; // what stood at the name is set aside
    bool pending = false; // staged since the last Apply
};

// Everything the journal notes, in the order of the changes.
struct Record {
    // The set's own mark, in each hidden name it makes, so that no name a
    // user gave is taken for one; empty in a journal of an earlier form.
    std::string set;
    // Nothing is left to undo: the set committed, or was undone whole. What
    // it set aside is no one's.
    bool done = false;
    std::vector<std::string> madeFolders; // below the device folder
    std::vector<Change> changes;

    bool NamesNothing() const { return madeFolders.empty() && changes.empty(); }
};

// A new set's mark: random, so that no other set, on this card or another,
// has it.
std::string NewSetMark();

// Written in the current form; read in it and in the two before it.
std::string ToText(const Record& record);
std::optional<Record> FromText(std::string_view text);

// The hidden name a set makes for what it sets aside (kept) or writes new,
// and whether a name is one the set marked so makes (an empty mark: a set
// of an earlier form, which marked none).
std::string HiddenName(bool kept, std::string_view set, unsigned number);
bool IsSetsName(std::string_view name, bool kept, std::string_view set);
// Whether the name is one a change set of any form may make, or one a user
// may take for such (".change-kept-01", ".change-new-x"): a start names
// each such file it leaves.
bool LooksLikeHiddenName(std::string_view name);

// A folder of a change set's scope, below the device folder, with the names
// it may change folded as the set folds them.
struct ScopeFolder {
    std::string relative;
    std::vector<std::wstring> foldedNames; // empty: any file of the folder
};
// The first thing the record names outside the scope: a folder, a name, or a
// hidden name that is not the set's own. None when it names nothing else.
std::optional<std::string> OutsideScope(const Record& record, const std::vector<ScopeFolder>& scope);

// A folder of the running set, opened through no link and listed once: its
// names by their folded Windows CE form.
struct Folder {
    std::string relative; // below the device folder
    int fd = -1;
    std::unordered_map<std::wstring, std::string> byFoldedName;

    ~Folder();
    // The name in the folder that the Windows CE name stands for: the one
    // there without regard to case, else the name as given.
    std::string NameFor(std::wstring_view ceName) const;
    // A hidden name of the set that the folder does not hold, taken.
    std::string TakeHiddenName(bool kept, std::string_view set, unsigned& next);
    void Add(const std::string& name);
};

// Lists the folder at relative below the open device folder; none with
// errno set when it cannot be opened (ELOOP for a link).
std::unique_ptr<Folder> ListFolder(int root, const std::string& relative);

// Whether the card holds a file the record names by a hidden name of the
// set's, with the bytes the record gives it (or, in a journal of an earlier
// form, which gave no bytes, by that name): a journal copied alone onto
// another card names none that is there.
bool HoldsOwnFile(int root, const Record& record);

// Undoes the noted changes, the last first, removes what the set began to
// write in the folders and the folders the set made; the report says what
// became of each name. A name goes back only over a file with the bytes the
// set put there, and what was set aside only with the bytes it had. Changes
// not noted only lose their staged files.
ChangeReport Undo(int root, const Record& record, const std::vector<std::string>& folders);

// Once the record is done: removes what the set set aside and what it began
// to write in the folders, each only when it is the set's own (its mark in
// the name, and the bytes the record gives it), and makes that last.
void Finish(int root, const Record& record, const std::vector<std::string>& folders, ChangeReport& report);

// Every name in the folders that looks like a change set's hidden name, by
// its path below the device folder.
std::vector<std::string> HiddenNamesIn(int root, const std::vector<std::string>& folders);

// The device folder, held open for the *at calls of one undoing or settling.
class DeviceRoot {
public:
    DeviceRoot();
    ~DeviceRoot();
    DeviceRoot(const DeviceRoot&) = delete;
    DeviceRoot& operator=(const DeviceRoot&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The path below the device folder; none for the folder itself or a path
// outside it.
std::optional<std::string> BelowDeviceFolder(const std::filesystem::path& path);

// The journal's copy: beside it, its name and ".copy".
std::filesystem::path CopyOf(const std::filesystem::path& journal);
// The text as the whole file at path, written through to the card, its name
// too; false with errno set when not.
bool WriteRecordFile(const std::filesystem::path& path, const std::string& text);
// The file at path removed, and its going made to last; a name not there
// counts as removed. False with errno set when it stays.
bool RemoveRecordFile(const std::filesystem::path& path);

} // namespace wince::journal
