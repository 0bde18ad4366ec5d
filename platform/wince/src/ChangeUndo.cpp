// Undoing and finishing a change set on the card (ChangeJournal.h): each
// file moved or removed only when the record proves it the set's own.
#include "ChangeJournal.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "wince/LinkFreeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace wince::journal {

namespace {

// Whether name in the folder (standing as now) holds one of the files the
// set put at the change's name: by its bytes, which a card mounted again or
// copied keeps as it numbers its files anew; or, as a journal of the first
// form knew it, by its size and time.
bool HoldsPlaced(int folder, const std::string& name, const Change& change, const struct stat& now)
{
    if (!S_ISREG(now.st_mode)) {
        return false;
    }
    const EarlierIdentity earlier{now.st_size, now.st_mtim.tv_sec, now.st_mtim.tv_nsec};
    if (std::find(change.placedEarlier.begin(), change.placedEarlier.end(), earlier) != change.placedEarlier.end()) {
        return true;
    }
    const auto sameSize = [&](const FileContent& placed) { return placed.size == now.st_size; };
    if (std::none_of(change.placed.begin(), change.placed.end(), sameSize)) {
        return false;
    }
    const std::optional<FileContent> content = ContentOfFileIn(folder, name.c_str());
    return content && std::find(change.placed.begin(), change.placed.end(), *content) != change.placed.end();
}

// Whether what stands at the set's hidden name kept is what it set aside:
// the bytes it noted, or, where it noted none, whatever stands there.
bool HoldsKept(int folder, const Change& change)
{
    if (!change.keptContent) {
        return true;
    }
    const std::optional<FileContent> content = ContentOfFileIn(folder, change.kept.c_str());
    return content && *content == *change.keptContent;
}

bool Exists(int folder, const std::string& name)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string PathOf(const Change& change)
{
    return change.folder + "/" + change.name;
}

void Problem(ChangeReport& report, const std::string& what, int error)
{
    report.problems.push_back(what + ": " + std::strerror(error));
    report.settled = false;
}

// Removes a name that may be there; a name that is not counts as removed.
bool RemoveIfThere(int folder, const std::string& name, ChangeReport& report, const std::string& what)
{
    if (RemoveAt(folder, name.c_str(), 0) == 0 || errno == ENOENT) {
        return true;
    }
    Problem(report, what, errno);
    return false;
}

void UndoChange(int folder, const Change& change, ChangeReport& report)
{
    if (!change.staged.empty()) {
        RemoveIfThere(folder, change.staged, report, PathOf(change) + " (its new file)");
    }
    if (!change.noted) {
        return;
    }
    struct stat now {};
    const bool standing = ::fstatat(folder, change.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    const bool placedBySet = standing && HoldsPlaced(folder, change.name, change, now);
    if (!change.kept.empty()) {
        if (!Exists(folder, change.kept)) {
            return; // never set aside, or put back already
        }
        if (!HoldsKept(folder, change)) {
            // Not what the set put aside: it is no one's to move.
            report.changedSince.push_back(change.folder + "/" + change.kept);
        } else if (standing && !placedBySet) {
            report.changedSince.push_back(PathOf(change));
            RemoveIfThere(folder, change.kept, report, PathOf(change) + " (what it replaced)");
        } else if (RenameAt(folder, change.kept.c_str(), folder, change.name.c_str()) == 0) {
            report.putBack.push_back(PathOf(change));
        } else {
            Problem(report, PathOf(change), errno);
        }
        return;
    }
    if (placedBySet) {
        if (RemoveIfThere(folder, change.name, report, PathOf(change))) {
            report.putBack.push_back(PathOf(change));
        }
    } else if (standing) {
        report.changedSince.push_back(PathOf(change));
    }
}

// The folder that holds relative, and relative's name in it.
int OpenParent(int root, const std::string& relative, std::string& name)
{
    const std::filesystem::path path(relative);
    name = path.filename().string();
    return path.has_parent_path() ? OpenFolderBelow(root, path.parent_path()) : ::fcntl(root, F_DUPFD_CLOEXEC, 0);
}

// The folders given, those the record changes and those it made, each once.
std::set<std::string> FoldersOf(const Record& record, const std::vector<std::string>& folders)
{
    std::set<std::string> all(folders.begin(), folders.end());
    all.insert(record.madeFolders.begin(), record.madeFolders.end());
    for (const Change& change : record.changes) {
        all.insert(change.folder);
    }
    return all;
}

// Removes from the open folder what the set began to write and a kill cut
// short: a new file under its hidden name the journal never named (the set
// marks its names, so one of a user's is never taken for it), and the
// working file a writer left beside a hidden name, which no writer holds.
// True when anything went.
bool RemoveBegunFiles(int folder, const std::string& set)
{
    bool removed = false;
    if (!set.empty()) {
        ForEachEntry(folder, [&](const char* name) {
            struct stat st {};
            if (IsSetsName(name, false, set) && ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && RemoveAt(folder, name, 0) == 0) {
                removed = true;
            }
        });
        ::lseek(folder, 0, SEEK_SET);
    }
    RemoveLeftReplacementsIn(folder, [&](std::string_view name) { return IsSetsName(name, false, set); });
    return removed;
}

// Removes what the set set aside in the open folder, once it is done: each
// file at a hidden name with the set's mark that holds what the record says
// was set aside there. True when anything went.
bool RemoveKept(int folder, const Record& record, const std::string& relative)
{
    bool removed = false;
    for (const Change& change : record.changes) {
        if (change.folder != relative || change.kept.empty() || record.set.empty() ||
            !IsSetsName(change.kept, true, record.set) || !Exists(folder, change.kept) || !HoldsKept(folder, change)) {
            continue;
        }
        removed = RemoveAt(folder, change.kept.c_str(), 0) == 0 || removed;
    }
    return removed;
}

} // namespace

bool HoldsOwnFile(int root, const Record& record)
{
    for (const Change& change : record.changes) {
        const int folder = OpenFolderBelow(root, change.folder);
        if (folder < 0) {
            continue;
        }
        struct stat st {};
        const bool kept = !change.kept.empty() && Exists(folder, change.kept) && HoldsKept(folder, change);
        const bool staged = !change.staged.empty() &&
                            ::fstatat(folder, change.staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            HoldsPlaced(folder, change.staged, change, st);
        ::close(folder);
        if (kept || staged) {
            return true;
        }
    }
    return false;
}

ChangeReport Undo(int root, const Record& record, const std::vector<std::string>& folders)
{
    ChangeReport report;
    std::map<std::string, int> opened;
    for (auto change = record.changes.rbegin(); change != record.changes.rend(); ++change) {
        auto [at, added] = opened.try_emplace(change->folder, -1);
        if (added) {
            at->second = OpenFolderBelow(root, change->folder);
            if (at->second < 0 && errno != ENOENT) {
                Problem(report, change->folder, errno);
            }
        }
        if (at->second >= 0) {
            UndoChange(at->second, *change, report);
        }
    }
    for (const auto& [relative, fd] : opened) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // What moved stays moved through a power cut before the journal goes;
    // and a folder the set made holds nothing of the set's once it is
    // empty again.
    for (const std::string& relative : FoldersOf(record, folders)) {
        const int fd = OpenFolderBelow(root, relative);
        if (fd < 0) {
            continue;
        }
        RemoveBegunFiles(fd, record.set);
        if (SyncToDisk(fd) != 0) {
            Problem(report, relative, errno);
        }
        ::close(fd);
    }
    for (auto folder = record.madeFolders.rbegin(); folder != record.madeFolders.rend(); ++folder) {
        std::string name;
        const int parent = OpenParent(root, *folder, name);
        // One that holds anything now (a user's file) stays.
        if (parent >= 0 && RemoveAt(parent, name.c_str(), AT_REMOVEDIR) == 0) {
            SyncToDisk(parent);
        }
        if (parent >= 0) {
            ::close(parent);
        }
    }
    return report;
}

void Finish(int root, const Record& record, const std::vector<std::string>& folders, ChangeReport& report)
{
    for (const std::string& relative : FoldersOf(record, folders)) {
        const int fd = OpenFolderBelow(root, relative);
        if (fd < 0) {
            continue;
        }
        const bool keptGone = RemoveKept(fd, record, relative);
        if ((RemoveBegunFiles(fd, record.set) || keptGone) && SyncToDisk(fd) != 0) {
            Problem(report, relative, errno);
        }
        ::close(fd);
    }
}

std::vector<std::string> HiddenNamesIn(int root, const std::vector<std::string>& folders)
{
    std::vector<std::string> names;
    for (const std::string& relative : std::set<std::string>(folders.begin(), folders.end())) {
        const int fd = OpenFolderBelow(root, relative);
        if (fd < 0) {
            continue;
        }
        std::vector<std::string> here;
        ForEachEntry(fd, [&](const char* name) {
            if (LooksLikeHiddenName(name)) {
                here.push_back(relative + "/" + name);
            }
        });
        std::sort(here.begin(), here.end());
        names.insert(names.end(), here.begin(), here.end());
        ::close(fd);
    }
    return names;
}

} // namespace wince::journal
