#include "ChangeJournal.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "PathText.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace wince::journal {

namespace {

// The second form: files known by their bytes (the first knew them by inode).
constexpr std::string_view kHeader = "change journal 2";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kKeptTag = ".change-kept-";
constexpr std::string_view kNewTag = ".change-new-";

// A field of a line: bytes that could break the line up (blanks, controls,
// "%"), and a "-" that would read as an empty field, written as %XX.
std::string Escaped(std::string_view field)
{
    if (field.empty()) {
        return "-";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte <= ' ' || byte == 0x7F || byte == '%' || (i == 0 && byte == '-')) {
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    if (text == "-") {
        return std::string();
    }
    std::string field;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            field += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        field += static_cast<char>(value);
        i += 2;
    }
    return field;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::string ContentText(const FileContent& content)
{
    return std::to_string(content.size) + ":" + content.digest;
}

std::optional<FileContent> ContentFrom(std::string_view text)
{
    FileContent content;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, content.size);
    const std::string_view digest = text.substr(colon + 1);
    const bool hex = std::all_of(digest.begin(), digest.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (error != std::errc() || end != text.data() + colon || content.size < 0 || digest.size() != 32 || !hex) {
        return std::nullopt;
    }
    content.digest = digest;
    return content;
}

std::optional<Change> ChangeFrom(const std::vector<std::string_view>& words)
{
    if (words.size() < 5) {
        return std::nullopt;
    }
    Change change;
    std::string* fields[] = {&change.folder, &change.name, &change.kept, &change.staged};
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<std::string> field = Unescaped(words[i + 1]);
        if (!field) {
            return std::nullopt;
        }
        *fields[i] = *field;
    }
    for (size_t i = 5; i < words.size(); ++i) {
        const std::optional<FileContent> content = ContentFrom(words[i]);
        if (!content) {
            return std::nullopt;
        }
        change.placed.push_back(*content);
    }
    // A name of the folder, never a way out of it.
    const auto isName = [](const std::string& name) {
        return name != "." && name != ".." && name.find('/') == std::string::npos;
    };
    if (!isName(change.name) || change.name.empty() || !isName(change.kept) || !isName(change.staged)) {
        return std::nullopt;
    }
    return change;
}

// A folder path below the device folder: names, never "..".
bool IsBelow(const std::string& relative)
{
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    for (const auto& part : std::filesystem::path(relative)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

bool IsHiddenName(std::string_view name, std::string_view tag)
{
    return name.starts_with(tag) && AllDigits(name.substr(tag.size()));
}

bool IsHiddenName(std::string_view name)
{
    return IsHiddenName(name, kKeptTag) || IsHiddenName(name, kNewTag);
}

// Whether the name in the folder holds one of the files the set put there,
// by its bytes: a card mounted again, or copied, numbers its files anew.
bool HoldsPlaced(int folder, const Change& change, const struct stat& now)
{
    const auto sameSize = [&](const FileContent& placed) { return placed.size == now.st_size; };
    if (!S_ISREG(now.st_mode) || std::none_of(change.placed.begin(), change.placed.end(), sameSize)) {
        return false;
    }
    const std::optional<FileContent> content = ContentOfFileIn(folder, change.name.c_str());
    return content && std::find(change.placed.begin(), change.placed.end(), *content) != change.placed.end();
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
    const bool placedBySet = standing && HoldsPlaced(folder, change, now);
    if (!change.kept.empty()) {
        struct stat kept {};
        if (::fstatat(folder, change.kept.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0) {
            return; // never set aside, or put back already
        }
        if (standing && !placedBySet) {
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

} // namespace

std::string ToText(const Record& record)
{
    std::string text(kHeader);
    text += '\n';
    for (const std::string& folder : record.madeFolders) {
        text += "folder " + Escaped(folder) + "\n";
    }
    for (const Change& change : record.changes) {
        if (!change.noted) {
            continue;
        }
        text += "change " + Escaped(change.folder) + " " + Escaped(change.name) + " " + Escaped(change.kept) + " " +
                Escaped(change.staged);
        for (const FileContent& content : change.placed) {
            text += " " + ContentText(content);
        }
        text += '\n';
    }
    text += kEnd;
    text += '\n';
    return text;
}

std::optional<Record> FromText(std::string_view text)
{
    Record record;
    bool header = false;
    bool ended = false;
    for (size_t at = 0; at < text.size() && !ended;) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            return std::nullopt; // cut short
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string_view> words = Words(line);
        if (!header) {
            header = line == kHeader;
            if (!header) {
                return std::nullopt;
            }
        } else if (line == kEnd) {
            ended = true;
        } else if (words.size() == 2 && words[0] == "folder") {
            const std::optional<std::string> folder = Unescaped(words[1]);
            if (!folder || !IsBelow(*folder)) {
                return std::nullopt;
            }
            record.madeFolders.push_back(*folder);
        } else if (!words.empty() && words[0] == "change") {
            std::optional<Change> change = ChangeFrom(words);
            if (!change || !IsBelow(change->folder)) {
                return std::nullopt;
            }
            record.changes.push_back(std::move(*change));
        } else {
            return std::nullopt;
        }
    }
    if (!ended) {
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> OutsideScope(const Record& record, const std::vector<ScopeFolder>& scope)
{
    const auto folderIn = [&](const std::string& relative) -> const ScopeFolder* {
        const std::wstring folded = FoldCase(FromUtf8(relative));
        for (const ScopeFolder& folder : scope) {
            if (FoldCase(FromUtf8(folder.relative)) == folded) {
                return &folder;
            }
        }
        return nullptr;
    };
    for (const std::string& made : record.madeFolders) {
        if (!folderIn(made)) {
            return "the folder " + made;
        }
    }
    for (const Change& change : record.changes) {
        const ScopeFolder* folder = folderIn(change.folder);
        if (!folder) {
            return "the folder " + change.folder;
        }
        const std::wstring name = FoldCase(FromUtf8(change.name));
        const auto& names = folder->foldedNames;
        if (IsHiddenName(change.name) || (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())) {
            return PathOf(change);
        }
        if ((!change.kept.empty() && !IsHiddenName(change.kept, kKeptTag)) ||
            (!change.staged.empty() && !IsHiddenName(change.staged, kNewTag))) {
            return PathOf(change) + " by the name " + (change.kept.empty() ? change.staged : change.kept);
        }
    }
    return std::nullopt;
}

Folder::~Folder()
{
    if (fd >= 0) {
        ::close(fd);
    }
}

std::string Folder::NameFor(std::wstring_view ceName) const
{
    const auto found = byFoldedName.find(FoldCase(ceName));
    return found != byFoldedName.end() ? found->second : ToLinuxName(ceName).string();
}

std::string Folder::TakeHiddenName(bool kept, unsigned& next)
{
    for (;;) {
        std::string name = std::string(kept ? kKeptTag : kNewTag) + std::to_string(next++);
        if (!byFoldedName.contains(FoldCase(ToCeName(name)))) {
            Add(name);
            return name;
        }
    }
}

void Folder::Add(const std::string& name)
{
    // Of names alike but for their case, the first in byte order, as the
    // device folder's paths take it.
    auto [at, added] = byFoldedName.try_emplace(FoldCase(ToCeName(name)), name);
    if (!added && name < at->second) {
        at->second = name;
    }
}

std::unique_ptr<Folder> ListFolder(int root, const std::string& relative)
{
    auto folder = std::make_unique<Folder>();
    folder->relative = relative;
    folder->fd = OpenFolderBelow(root, relative);
    if (folder->fd < 0) {
        return nullptr;
    }
    ForEachEntry(folder->fd, [&](const char* name) { folder->Add(name); });
    return folder;
}

ChangeReport Undo(int root, const Record& record)
{
    ChangeReport report;
    std::map<std::string, int> folders;
    for (auto change = record.changes.rbegin(); change != record.changes.rend(); ++change) {
        auto [at, added] = folders.try_emplace(change->folder, -1);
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
    // What moved stays moved through a power cut before the journal goes.
    for (const auto& [relative, fd] : folders) {
        if (fd >= 0) {
            if (SyncToDisk(fd) != 0) {
                Problem(report, relative, errno);
            }
            ::close(fd);
        }
    }
    // A folder the set made held nothing of anyone's: its hidden names are
    // the set's own, staged before the journal named them.
    RemoveHiddenNames(root, record.madeFolders);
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

void RemoveHiddenNames(int root, const std::vector<std::string>& folders)
{
    for (const std::string& relative : std::set<std::string>(folders.begin(), folders.end())) {
        const int fd = OpenFolderBelow(root, relative);
        if (fd < 0) {
            continue;
        }
        ForEachEntry(fd, [fd](const char* name) {
            struct stat st {};
            // A folder of such a name is no one's leftover.
            if (IsHiddenName(name) && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
                RemoveAt(fd, name, 0);
            }
        });
        // What a writer of a new file cut short left beside its hidden name.
        ::lseek(fd, 0, SEEK_SET);
        RemoveLeftReplacementsIn(fd, EarlierNames::No, [](std::string_view name) { return IsHiddenName(name); });
        ::close(fd);
    }
}

} // namespace wince::journal
