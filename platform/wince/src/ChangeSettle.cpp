// The settling of a change set at a start (wince/ChangeSet.h): the journal a
// run left is followed only as far as the card proves it this card's, and
// nothing is removed at a name merely for its shape.
#include "wince/ChangeSet.h"

#include "ChangeJournal.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace wince {

namespace {

namespace fs = std::filesystem;
using Kind = ChangeReport::NotFollowed;

// The most a journal may hold: a line for each of a great many files.
constexpr std::uintmax_t kJournalLimit = std::uintmax_t{256} << 20;

// The scope's folders below the device folder, with the names each may
// change folded.
struct Scope {
    std::vector<std::string> folders;
    std::vector<journal::ScopeFolder> named;
};

Scope ScopeBelow(const std::vector<ChangeScope>& scope)
{
    Scope below;
    for (const ChangeScope& each : scope) {
        const std::optional<fs::path> path = MapCePath(each.ceFolder);
        const std::optional<std::string> relative = path ? journal::BelowDeviceFolder(*path) : std::nullopt;
        if (!relative) {
            continue;
        }
        below.folders.push_back(*relative);
        below.named.push_back({*relative, {}});
        for (const std::wstring& name : each.names) {
            below.named.back().foldedNames.push_back(FoldCase(name));
        }
    }
    return below;
}

// A journal or its copy as read: none when it is missing, or cannot be read
// (then why says so).
struct Read {
    bool missing = false;
    std::optional<journal::Record> record;
    std::string why;
};

Read ReadAt(const fs::path& path)
{
    Read read;
    std::string text;
    switch (ReadRegularFile(path, text, kJournalLimit)) {
    case FileRead::Missing: read.missing = true; break;
    case FileRead::NotRegular: read.why = "it is no file (a link, a folder, ...)"; break;
    case FileRead::TooLarge: read.why = "it is too large for a journal"; break;
    case FileRead::Failed: read.why = std::string("it cannot be read: ") + std::strerror(errno); break;
    case FileRead::Read:
        read.record = journal::FromText(text);
        read.why = text.empty() ? "it is empty" : "it is cut short, or of a form this build does not know";
        break;
    }
    return read;
}

std::string NameOf(const fs::path& path)
{
    return journal::BelowDeviceFolder(path).value_or(path.string());
}

ChangeReport NotFollowed(Kind kind, const fs::path& journal, const std::string& why)
{
    ChangeReport report;
    report.notFollowed = kind;
    report.journal = NameOf(journal);
    report.why = why;
    report.settled = false;
    return report;
}

// Why the record is not to be followed on this card, when it is not: it
// names more than the scope, or it is neither done nor empty and the card
// holds neither its copy nor a file of the set's own that it names (it is
// another card's: a card that finished the same change, a journal restored
// from a backup).
std::optional<ChangeReport> Refusal(int root, const fs::path& path, const journal::Record& record, bool copyAgrees,
                                    const Scope& scope)
{
    if (const std::optional<std::string> outside = journal::OutsideScope(record, scope.named)) {
        return NotFollowed(Kind::NamesMore, path, "it names " + *outside + ", which no change set changes");
    }
    if (!record.done && !record.NamesNothing() && !copyAgrees && !journal::HoldsOwnFile(root, record)) {
        return NotFollowed(Kind::NotThisCards, path, "none of the files it set aside or wrote is on this card");
    }
    return std::nullopt;
}

// Follows the record read at path: undone, then noted done, so that nothing
// is left to prove once its copy goes; what a done set set aside removed;
// then the copy that agrees with it, and the record itself, removed.
ChangeReport Follow(int root, const fs::path& path, journal::Record record, const fs::path* agreeingCopy,
                    const Scope& scope)
{
    if (std::optional<ChangeReport> refused = Refusal(root, path, record, agreeingCopy != nullptr, scope)) {
        return *refused;
    }
    ChangeReport report;
    if (!record.done && !record.NamesNothing()) {
        report = journal::Undo(root, record, scope.folders);
        record.done = true;
        if (report.settled && !journal::WriteRecordFile(path, journal::ToText(record))) {
            report.problems.push_back(NameOf(path) + ": cannot be noted done: " + std::strerror(errno));
            report.settled = false;
        }
        if (!report.settled) {
            return report;
        }
    }
    journal::Finish(root, record, scope.folders, report);
    if (report.settled && ((agreeingCopy && !journal::RemoveRecordFile(*agreeingCopy)) ||
                           !journal::RemoveRecordFile(path))) {
        report.problems.push_back(NameOf(path) + ": cannot be removed: " + std::strerror(errno));
        report.settled = false;
    }
    return report;
}

} // namespace

std::wstring ChangeSet::CopyOf(std::wstring_view journalCePath)
{
    return std::wstring(journalCePath) + L".copy";
}

ChangeReport ChangeSet::Settle(std::wstring_view journalCePath, const std::vector<ChangeScope>& scope)
{
    const journal::DeviceRoot root;
    const std::optional<fs::path> path = MapCePath(journalCePath);
    if (root.fd() < 0 || !path) {
        return {.problems = {"the device folder cannot be opened"}, .settled = false};
    }
    const Scope below = ScopeBelow(scope);
    const fs::path copyPath = journal::CopyOf(*path);
    const Read journalRead = ReadAt(*path);
    const Read copyRead = ReadAt(copyPath);
    ChangeReport report;
    if (journalRead.missing && copyRead.missing) {
        // Nothing to settle.
    } else if (journalRead.missing) {
        // The journal taken away: its copy is followed as far as it proves
        // itself this card's.
        report = copyRead.record ? Follow(root.fd(), copyPath, *copyRead.record, nullptr, below)
                                 : NotFollowed(Kind::Unreadable, copyPath, copyRead.why);
    } else if (!journalRead.record) {
        report = NotFollowed(Kind::Unreadable, *path, journalRead.why);
        report.copyFollows = copyRead.record && !Refusal(root.fd(), copyPath, *copyRead.record, false, below);
    } else {
        const bool agrees = copyRead.record && !copyRead.record->set.empty() &&
                            copyRead.record->set == journalRead.record->set;
        report = Follow(root.fd(), *path, *journalRead.record, agrees ? &copyPath : nullptr, below);
    }
    report.leftAlone = journal::HiddenNamesIn(root.fd(), below.folders);
    return report;
}

} // namespace wince
