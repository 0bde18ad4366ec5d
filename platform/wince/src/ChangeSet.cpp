#include "wince/ChangeSet.h"

#include "ChangeJournal.h"
#include "ContentDigest.h"
#include "FileErrors.h"
#include "FileIo.h"
#include "PathText.h"
#include "Places.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>

namespace wince {

namespace {

namespace fs = std::filesystem;
using journal::BelowDeviceFolder;
using journal::Change;
using journal::DeviceRoot;
using journal::Folder;

bool FailWith(int error)
{
    SetLastError(ErrorFromErrno(error));
    return false;
}

std::optional<std::string> CePathBelowDeviceFolder(std::wstring_view cePath)
{
    const std::optional<fs::path> mapped = MapCePath(cePath);
    return mapped ? BelowDeviceFolder(*mapped) : std::nullopt;
}

// Writes what stood staged out to the card, before the journal names it.
bool SyncStaged(const Folder& folder, const Change& change)
{
    const int fd = OpenIn(folder.fd, change.staged.c_str(), O_RDONLY, 0);
    if (fd < 0) {
        return false;
    }
    const bool synced = SyncToDisk(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool IsFolderAt(const Folder& folder, const std::string& name)
{
    struct stat st {};
    return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

std::wstring WithoutTrailingSeparators(std::wstring_view path)
{
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) {
        path.remove_suffix(1);
    }
    return std::wstring(path);
}

} // namespace

ChangeSet::ChangeSet(std::wstring_view journalCePath)
    : m_journalCePath(journalCePath), m_record(std::make_unique<journal::Record>())
{
    m_record->set = journal::NewSetMark();
}

ChangeSet::~ChangeSet()
{
    if (!m_finished) {
        RollBack();
    }
}

bool ChangeSet::Begin()
{
    const std::optional<fs::path> path = MapCePath(m_journalCePath);
    if (!path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (NameExists(*path) || NameExists(journal::CopyOf(*path))) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    return true;
}

bool ChangeSet::WriteJournal(Copy copy)
{
    const std::optional<fs::path> path = MapCePath(m_journalCePath);
    if (!path) {
        return FailWith(ENOENT);
    }
    if (!EnsureJournal()) {
        return false;
    }
    // The copy follows the journal, never leads it: a kill between the two
    // leaves a journal that names no more than what has not changed yet.
    const std::string text = journal::ToText(*m_record);
    return (journal::WriteRecordFile(*path, text) &&
            (copy == Copy::Lags || journal::WriteRecordFile(journal::CopyOf(*path), text))) ||
           FailWith(errno);
}

bool ChangeSet::EnsureJournal()
{
    if (m_journalWritten) {
        return true;
    }
    // First the copy, naming nothing but the set's mark: one a kill leaves
    // alone changes nothing, and every journal after it has a copy of its
    // set beside it.
    const std::optional<fs::path> path = MapCePath(m_journalCePath);
    journal::Record begun;
    begun.set = m_record->set;
    if (!path || !journal::WriteRecordFile(journal::CopyOf(*path), journal::ToText(begun))) {
        return FailWith(path ? errno : ENOENT);
    }
    m_journalWritten = true;
    return true;
}

bool ChangeSet::MakeFolder(std::wstring_view ceFolder)
{
    const std::optional<fs::path> path = MapCePath(ceFolder);
    const std::optional<std::string> relative = path ? BelowDeviceFolder(*path) : std::nullopt;
    if (!relative) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    fs::path name;
    const int parent = OpenFolderOf(*path, name);
    if (parent < 0) {
        return FailWith(errno);
    }
    struct stat st {};
    bool made = false;
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        made = S_ISDIR(st.st_mode) || FailWith(EEXIST);
    } else {
        m_record->madeFolders.push_back(*relative);
        // Only a folder made since the copy was written: the next Apply's
        // copy names it.
        made = (WriteJournal(Copy::Lags) && MakeFolderAt(parent, name.c_str(), 0777) == 0 &&
                SyncToDisk(parent) == 0) ||
               FailWith(errno);
    }
    ::close(parent);
    return made;
}

Folder* ChangeSet::FolderOf(std::wstring_view ceFolder)
{
    const std::wstring key = FoldCase(WithoutTrailingSeparators(ceFolder));
    std::string relative;
    if (const auto known = m_ceFolders.find(key); known != m_ceFolders.end()) {
        relative = known->second;
    } else if (const std::optional<std::string> below = CePathBelowDeviceFolder(ceFolder)) {
        relative = *below;
    } else {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    if (const auto listed = m_folders.find(relative); listed != m_folders.end()) {
        return listed->second.get();
    }
    const DeviceRoot root;
    std::unique_ptr<Folder> folder = root.fd() >= 0 ? journal::ListFolder(root.fd(), relative) : nullptr;
    if (!folder) {
        FailWith(errno);
        return nullptr;
    }
    m_ceFolders[key] = relative;
    return (m_folders[relative] = std::move(folder)).get();
}

std::optional<bool> ChangeSet::Holds(std::wstring_view ceFolder, std::wstring_view name)
{
    Folder* folder = FolderOf(ceFolder);
    if (!folder) {
        return std::nullopt;
    }
    struct stat st {};
    if (::fstatat(folder->fd, folder->NameFor(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    FailWith(errno);
    return std::nullopt;
}

Change* ChangeSet::StageFor(Folder& folder, std::wstring_view ceName)
{
    const std::string name = folder.NameFor(ceName);
    if (IsFolderAt(folder, name)) {
        FailWith(EISDIR); // a folder is no file to replace
        return nullptr;
    }
    const std::string path = folder.relative + "/" + name;
    const auto [at, added] = m_changeAt.try_emplace(path, m_record->changes.size());
    if (added) {
        folder.Add(name); // a name made here is the one a name in other letters finds next
        Change change;
        change.folder = folder.relative;
        change.name = name;
        change.noted = false;
        m_record->changes.push_back(std::move(change));
    }
    Change& change = m_record->changes[at->second];
    if (!change.staged.empty()) {
        // A new file staged before, replaced before it took its place.
        RemoveAt(folder.fd, change.staged.c_str(), 0);
        change.staged.clear();
        change.placed.pop_back();
    }
    change.pending = true;
    return &change;
}

bool ChangeSet::Stage(Folder& folder, std::wstring_view ceName, const std::string& hidden,
                      std::optional<FileContent> content)
{
    if (!content) {
        // What a writer made there, read back: the bytes the set puts in place.
        content = ContentOfFileIn(folder.fd, hidden.c_str());
    }
    Change* change = content ? StageFor(folder, ceName) : nullptr;
    if (!change) {
        const DWORD error = content ? GetLastError() : ErrorFromErrno(errno);
        RemoveAt(folder.fd, hidden.c_str(), 0);
        SetLastError(error);
        return false;
    }
    change->staged = hidden;
    change->placed.push_back(std::move(*content));
    return true;
}

ChangeSet::Staged ChangeSet::CopyIn(std::wstring_view ceFolder, std::wstring_view name, std::wstring_view ceSource,
                                    const std::function<void(std::uint64_t copied)>& piece)
{
    Folder* folder = FolderOf(ceFolder);
    if (!folder || IsFolderAt(*folder, folder->NameFor(name))) {
        return folder ? (FailWith(EISDIR), Staged::Failed) : Staged::Failed;
    }
    const std::optional<fs::path> source = MapCePath(ceSource);
    const int from = source ? OpenRegularFile(*source, O_RDONLY, Links::Refuse) : -1;
    if (from < 0) {
        SetLastError(source ? ErrorFromErrno(errno, *source) : ERROR_PATH_NOT_FOUND);
        return Staged::SourceUnreadable;
    }
    if (!EnsureJournal()) {
        const DWORD error = GetLastError();
        ::close(from);
        SetLastError(error);
        return Staged::Failed;
    }
    const std::string hidden = folder->TakeHiddenName(false, m_record->set, m_nextHidden);
    const int to = CreateAt(folder->fd, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The bytes are known as they are copied, so that the file is known by
    // them again, whatever card it is found on later.
    ContentDigest digest;
    const CopyEnd end = to < 0 ? CopyEnd::WriteFailed : CopyPieces(from, to, [&](std::uint64_t copied) {
        if (piece) {
            piece(copied);
        }
        return true;
    }, &digest);
    struct stat written {};
    const bool measured = end == CopyEnd::Copied && ::fstat(to, &written) == 0;
    const int error = errno;
    if (to >= 0) {
        // Its bytes start on their way to the card now; the sync before the
        // journal names it then finds them there.
        ::sync_file_range(to, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(to);
    }
    ::close(from);
    if (!measured) {
        if (to >= 0) {
            RemoveAt(folder->fd, hidden.c_str(), 0);
        }
        FailWith(error);
        return end == CopyEnd::ReadFailed ? Staged::SourceUnreadable : Staged::Failed;
    }
    return Stage(*folder, name, hidden, digest.Finish(static_cast<std::uint64_t>(written.st_size))) ? Staged::Done
                                                                                                      : Staged::Failed;
}

bool ChangeSet::WriteIn(std::wstring_view ceFolder, std::wstring_view name,
                        const std::function<bool(const std::wstring& cePath)>& write)
{
    Folder* folder = FolderOf(ceFolder);
    if (!folder || IsFolderAt(*folder, folder->NameFor(name))) {
        return folder && FailWith(EISDIR);
    }
    if (!EnsureJournal()) {
        return false;
    }
    const std::string hidden = folder->TakeHiddenName(false, m_record->set, m_nextHidden);
    if (!write(WithoutTrailingSeparators(ceFolder) + L"\\" + ToCeName(hidden))) {
        const DWORD error = GetLastError();
        RemoveAt(folder->fd, hidden.c_str(), 0);
        SetLastError(error);
        return false;
    }
    return Stage(*folder, name, hidden, std::nullopt);
}

bool ChangeSet::RemoveIn(std::wstring_view ceFolder, std::wstring_view name)
{
    Folder* folder = FolderOf(ceFolder);
    if (!folder) {
        return false;
    }
    const std::string linuxName = folder->NameFor(name);
    struct stat st {};
    if (!m_changeAt.contains(folder->relative + "/" + linuxName) &&
        ::fstatat(folder->fd, linuxName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return true; // nothing there, nothing to undo
    }
    return StageFor(*folder, name) != nullptr;
}

bool ChangeSet::Apply()
{
    std::vector<Change*> pending;
    for (Change& change : m_record->changes) {
        if (change.pending) {
            pending.push_back(&change);
        }
    }
    if (pending.empty()) {
        return true;
    }
    // The new files last before the journal names them; what stands at
    // each name is given the hidden name it will be set aside under.
    for (Change* change : pending) {
        Folder& folder = *m_folders.at(change->folder);
        if (!change->staged.empty() && !SyncStaged(folder, *change)) {
            return FailWith(errno);
        }
        struct stat st {};
        if (!change->noted && ::fstatat(folder.fd, change->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            change->kept = folder.TakeHiddenName(true, m_record->set, m_nextHidden);
            // Known by its bytes, so that only it goes back, or goes.
            if (S_ISREG(st.st_mode)) {
                change->keptContent = ContentOfFileIn(folder.fd, change->name.c_str());
                if (!change->keptContent) {
                    return FailWith(errno);
                }
            }
        }
        change->noted = true;
    }
    if (!WriteJournal(Copy::Written)) {
        return false;
    }
    std::map<std::string, int> moved;
    for (Change* change : pending) {
        const Folder& folder = *m_folders.at(change->folder);
        const char* name = change->name.c_str();
        if (!change->applied && !change->kept.empty() &&
            RenameAt(folder.fd, name, folder.fd, change->kept.c_str()) != 0) {
            return FailWith(errno);
        }
        // A file the set put there before goes when the name is to be free.
        if (change->applied && change->staged.empty() && RemoveAt(folder.fd, name, 0) != 0 && errno != ENOENT) {
            return FailWith(errno);
        }
        change->applied = true;
        if (!change->staged.empty() && RenameAt(folder.fd, change->staged.c_str(), folder.fd, name) != 0) {
            return FailWith(errno);
        }
        change->staged.clear();
        change->pending = false;
        moved[change->folder] = folder.fd;
    }
    for (const auto& [relative, fd] : moved) {
        if (SyncToDisk(fd) != 0) {
            return FailWith(errno);
        }
    }
    return true;
}

bool ChangeSet::Commit()
{
    if (m_finished) {
        return true;
    }
    if (!Apply()) {
        return false;
    }
    if (m_journalWritten) {
        // The one act that makes every change stay.
        m_record->done = true;
        const std::optional<fs::path> path = MapCePath(m_journalCePath);
        if (!path || !journal::WriteRecordFile(*path, journal::ToText(*m_record))) {
            m_record->done = false;
            return FailWith(path ? errno : ENOENT);
        }
    }
    m_finished = true;
    // Done now, whatever is left of it: the next start removes that.
    RemoveDoneSet();
    return true;
}

bool ChangeSet::RemoveDoneSet()
{
    // What stays of it the journal still names, for the next start; what
    // went is gone for good before the journal that names it goes.
    std::set<std::string> emptied;
    for (const Change& change : m_record->changes) {
        if (change.kept.empty()) {
            continue;
        }
        if (RemoveAt(m_folders.at(change.folder)->fd, change.kept.c_str(), 0) != 0 && errno != ENOENT) {
            return false;
        }
        emptied.insert(change.folder);
    }
    for (const std::string& folder : emptied) {
        if (SyncToDisk(m_folders.at(folder)->fd) != 0) {
            return false;
        }
    }
    return RemoveJournal();
}

bool ChangeSet::RemoveJournal()
{
    const std::optional<fs::path> path = MapCePath(m_journalCePath);
    return !m_journalWritten ||
           (path && journal::RemoveRecordFile(journal::CopyOf(*path)) && journal::RemoveRecordFile(*path));
}

ChangeReport ChangeSet::RollBack()
{
    if (m_finished) {
        return {};
    }
    m_finished = true;
    const DeviceRoot root;
    if (root.fd() < 0) {
        return {.problems = {"the device folder cannot be opened"}, .settled = false};
    }
    std::vector<std::string> folders;
    for (const auto& [relative, folder] : m_folders) {
        folders.push_back(relative);
    }
    ChangeReport report = journal::Undo(root.fd(), *m_record, folders);
    if (!report.settled || !m_journalWritten) {
        return report;
    }
    // Noted done first: once its copy goes, nothing would prove the
    // journal this card's.
    m_record->done = true;
    const std::optional<fs::path> path = MapCePath(m_journalCePath);
    if (!path || !journal::WriteRecordFile(*path, journal::ToText(*m_record)) || !RemoveJournal()) {
        report.problems.push_back("the journal cannot be removed");
        report.settled = false;
    }
    return report;
}

} // namespace wince
