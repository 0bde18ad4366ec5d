// The journal of a change set (wince/ChangeSet.h): what it notes, its text
// on the card, and the undoing of what it notes, which the set's own roll
// back and the next start's settling share.
#pragma once

#include "ContentDigest.h"
#include "wince/ChangeSet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wince::journal {

// One name that the set changes.
struct Change {
    std::string folder; // below the device folder
    std::string name;   // in the folder
    std::string kept;   // the hidden name of what stood at the name; empty when nothing did
    std::string staged; // the hidden name of the new file until it takes its place
    std::vector<FileContent> placed; // each file the set put at the name, by its bytes
    // Known to the running set only:
    bool noted = true;    // in the journal, so undoing looks at the name itself
    bool applied = false; // what stood at the name is set aside
    bool pending = false; // staged since the last Apply
};

// Everything the journal notes, in the order of the changes.
struct Record {
    std::vector<std::string> madeFolders; // below the device folder
    std::vector<Change> changes;
};

std::string ToText(const Record& record);
std::optional<Record> FromText(std::string_view text);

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
    std::string TakeHiddenName(bool kept, unsigned& next);
    void Add(const std::string& name);
};

// Lists the folder at relative below the open device folder; none with
// errno set when it cannot be opened (ELOOP for a link).
std::unique_ptr<Folder> ListFolder(int root, const std::string& relative);

// Undoes the noted changes, the last first, and removes the folders the set
// made; the report says what became of each name. A name goes back only
// over a file with the bytes the set put there. Changes not noted only
// lose their staged files.
ChangeReport Undo(int root, const Record& record);

// Removes every hidden name of a change set from the folders below the open
// device folder, and what a writer of a new file cut short left beside one.
void RemoveHiddenNames(int root, const std::vector<std::string>& folders);

} // namespace wince::journal
