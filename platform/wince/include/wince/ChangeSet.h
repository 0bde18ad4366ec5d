// A change to several files of the card made whole or not at all, on any
// file system that can hold the files (no hard link is needed), whatever
// their size. One journal, written through to the card with a copy of it
// beside it, notes the change set before it writes anything; each new file
// is written first under a hidden name in the folder of its place
// (".change-new-MARK-N", MARK the set's own random mark); the journal then
// notes every change before the first file moves; then each old file is set
// aside under a hidden name in its folder (".change-kept-MARK-N": a rename,
// nothing is copied), known by the bytes it holds, and the new one takes
// its place. Noting the set done in the journal is the one act that makes
// every change stay; what was set aside goes after, then the copy and the
// journal. Until then, the changes are undone: by RollBack, or at the next
// start by Settle, from what the card holds alone. An old file goes back
// only over what the change itself put there, known by its size and a
// digest of the bytes written (what a card mounted again or a copy keeps;
// never its inode or device): a file with other bytes stays, and the report
// names it. A start undoes a set only on a card that holds the journal's
// copy or a file the journal names with the set's mark and the bytes it
// notes: a journal copied alone onto another card moves nothing there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wince {

namespace journal {
struct Change;
struct Folder;
struct Record;
} // namespace journal

// What undoing or settling a change set did, by path below the device folder
// ("SD/Safe/safe.bin").
struct ChangeReport {
    std::vector<std::string> putBack;      // as they were before the change
    std::vector<std::string> changedSince; // changed after the change: left as they are
    std::vector<std::string> problems;     // what could not be undone, and why: the next start tries again
    // Files at names like a change set's hidden names that the start cannot
    // prove a set's own: left as they are (a user's, or what a journal that
    // is not followed names).
    std::vector<std::string> leftAlone;
    // A journal that is not followed: nothing it names is touched, and it
    // stays, so that no change set begins over it, until the user acts.
    enum class NotFollowed {
        No,
        Unreadable,  // cut short, empty, of an unknown form, or no file
        NamesMore,   // names what no change set of the scope changes
        NotThisCards // names files of the set's own that this card does not hold
    };
    NotFollowed notFollowed = NotFollowed::No;
    std::string journal; // the journal not followed, or its copy, below the device folder
    std::string why;     // what is wrong with it
    bool copyFollows = false; // Unreadable: its copy can be read, and the next start follows it once the journal is gone
    // Nothing of the change set is left to undo (its journal is gone).
    bool settled = true;
};

// What a change set may change, and so all that a journal found at a start
// may name: the files of a folder below the device folder, any of them or
// only those named (without regard to case), the set's own hidden names
// there, and the folder itself, when the set made it.
struct ChangeScope {
    std::wstring ceFolder;
    std::vector<std::wstring> names; // empty: any file of the folder
};

struct FileContent;

class ChangeSet {
public:
    // A change set noted in the journal at journalCePath once it changes
    // anything; nothing is written yet.
    explicit ChangeSet(std::wstring_view journalCePath);
    // A change set neither committed nor rolled back by now is rolled back.
    ~ChangeSet();
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;

    // False, with the last-error code set, when a journal or its copy is
    // there already: an earlier change set that could not be settled.
    // Nothing may change before it is.
    bool Begin();

    // A folder the changes need, made when missing: noted first, so that
    // undoing removes it again. False, with the last-error code set, when it
    // cannot be made or something other than a folder stands there.
    bool MakeFolder(std::wstring_view ceFolder);

    // Whether the folder (made already) holds name, matched without regard
    // to case as the changes match it; none, with the last-error code set,
    // when that cannot be told (the card fails to answer).
    std::optional<bool> Holds(std::wstring_view ceFolder, std::wstring_view name);

    // The new file for name in the folder (made already), its bytes copied
    // from source in pieces; piece is told the bytes copied after each. A
    // name is matched without regard to case, and each folder is listed only
    // once, however many files go there. SourceUnreadable when the source
    // cannot be opened or read (nothing is staged); Failed, with the
    // last-error code set, when the new file cannot be written (the card is
    // full, a write failed, a folder stands at the name).
    enum class Staged { Done, SourceUnreadable, Failed };
    Staged CopyIn(std::wstring_view ceFolder, std::wstring_view name, std::wstring_view ceSource,
                  const std::function<void(std::uint64_t copied)>& piece = {});
    // The new file for name in the folder, made by write at the Windows CE
    // path it is given (a name that is free). False as for CopyIn's Failed.
    bool WriteIn(std::wstring_view ceFolder, std::wstring_view name,
                 const std::function<bool(const std::wstring& cePath)>& write);
    // The file at name in the folder removed; nothing when there is none.
    bool RemoveIn(std::wstring_view ceFolder, std::wstring_view name);

    // Every change staged so far noted in the journal and made: the new
    // files in place, the old ones set aside. False, with the last-error code
    // set, when one cannot be: the set must be rolled back.
    bool Apply();
    // Apply, then the set noted done in the journal: every change stays,
    // and what was set aside goes, then the journal. False when the set is
    // not done: nothing stays, once RollBack has run.
    bool Commit();
    // Every change undone, the last first, and the folders made removed;
    // the journal and its copy go once nothing is left to undo, else they
    // stay for the next start's Settle.
    ChangeReport RollBack();

    // At a start, the change set a run left before its end: a journal there
    // means the run ended before it was done, and every change is undone,
    // but only on a card that holds the journal's copy or a file of the
    // set's own that it names, with its bytes; one noted done has what was
    // set aside removed (each file known by the set's mark and its bytes).
    // With the journal gone but its copy there (the user took away a
    // journal that could not be read), the copy is followed the same way,
    // and only on a card that holds a file of the set's own that it names.
    // A journal that cannot be read, that names anything outside the scope,
    // or that is not this card's is left as it is, and so is everything it
    // names. Whatever then stands in the scope's folders at a name like a
    // set's hidden name is named in the report, never removed.
    static ChangeReport Settle(std::wstring_view journalCePath, const std::vector<ChangeScope>& scope);
    // Where the copy of the journal at journalCePath stands.
    static std::wstring CopyOf(std::wstring_view journalCePath);

private:
    journal::Folder* FolderOf(std::wstring_view ceFolder);
    journal::Change* StageFor(journal::Folder& folder, std::wstring_view ceName);
    // The hidden file, written whole, as the new file for the name, known by
    // content (read back from the file when none is given); false (the file
    // removed) when it cannot be.
    bool Stage(journal::Folder& folder, std::wstring_view ceName, const std::string& hidden,
               std::optional<FileContent> content);
    // The journal written, then its copy, which may lag while what it
    // lacks is no file the set moved; the copy written first, naming
    // nothing, before the set writes anything, so that nothing it writes is
    // left unnamed.
    enum class Copy { Written, Lags };
    bool WriteJournal(Copy copy);
    bool EnsureJournal();
    // Once the set is done: what was set aside removed, then the copy and
    // the journal. False with errno set when one of them stays.
    bool RemoveDoneSet();
    bool RemoveJournal();

    std::wstring m_journalCePath;
    bool m_journalWritten = false;
    std::unique_ptr<journal::Record> m_record;
    std::map<std::string, std::unique_ptr<journal::Folder>> m_folders; // by path below the device folder
    std::map<std::wstring, std::string> m_ceFolders;                  // folded Windows CE path to that path
    std::map<std::string, size_t> m_changeAt;                         // a change's index by its path
    unsigned m_nextHidden = 0;
    bool m_finished = false;
};

} // namespace wince
