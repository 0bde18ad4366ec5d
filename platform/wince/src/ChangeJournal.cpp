/*
 * Reads and writes the change journal, a line-based text record of one set of file changes below
 * the device folder: the folders the set made and, for each changed name, the hidden names it kept
 * the old file and staged the new one under, with their sizes and digests. ToText writes only the
 * third form, while FromText reads all three and refuses a record cut short, with a line its form
 * does not write, or with a path that leaves the device folder. Hidden names carry a tag, the
 * set's random mark and a count, so OutsideScope can check that a record names only folders and
 * names in scope and only its own set's hidden names. Folder lists a folder's entries by
 * case-folded Windows CE name so that TakeHiddenName can pick a free one. Record files go through
 * ReplacementFile, and their folder is synced after.
 */
#include "ChangeJournal.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace wince::journal {

namespace {

// The third form: the set's mark and what it set aside by its bytes, and
// the set done. The second knew files by their bytes, the first by inode,
// size and time.
constexpr std::string_view kHeader = "change journal 3";
// The older headers are still read: FormOf maps each to its Form, and ReadLine then accepts only
// the lines that form wrote, with set and done lines only in the third.
constexpr std::string_view kSecondHeader = "change journal 2";
constexpr std::string_view kFirstHeader = "change journal 1";
// The last line of every record. FromText stops at it, so nothing after it is looked at, and a
// record without it is refused as cut short.
constexpr std::string_view kEnd = "end";
// Prefixes of the hidden names a set keeps an old file under (kept) and stages a new one under;
// HiddenName builds such names and IsSetsName checks them.
constexpr std::string_view kKeptTag = ".change-kept-";
constexpr std::string_view kNewTag = ".change-new-";
// NewSetMark prints 64 bits as this many lowercase hex digits, and ReadLine refuses a set word of
// any other length or case.
constexpr size_t kMarkDigits = 16;

enum class Form { First, Second, Third };

// A field of a line: bytes that could break the line up (blanks, controls,
// "%"), and a "-" that would read as an empty field, written as %XX.
std::string Escaped(std::string_view field)
{
    // An empty field is written as "-", which is why a field that starts with "-" is escaped: "-x"
    // becomes "%2Dx", and "a b" becomes "a%20b" in uppercase hex.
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
        // A "%" needs two hex digits after it. For "%4" at the end, i+2 is 2, which is not below a
        // size of 2, so the word, and with it the line, is refused; "%G1" fails in from_chars.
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

// Splits at each space. Escaped writes every blank as %20, so no field holds a space of its own.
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

bool IsLowerHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "-" when there is no content, else "size:digest", e.g. "12:" followed by the 32-digit digest.
std::string ContentText(const std::optional<FileContent>& content)
{
    return content ? std::to_string(content->size) + ":" + content->digest : "-";
}

std::optional<FileContent> ContentFrom(std::string_view text)
{
    FileContent content;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // The size is read up to the colon. The digest must be exactly 32 lowercase hex digits, as
    // ContentText writes it; a negative size or any other shape refuses the word.
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, content.size);
    const std::string_view digest = text.substr(colon + 1);
    if (error != std::errc() || end != text.data() + colon || content.size < 0 || digest.size() != 32 ||
        !IsLowerHex(digest)) {
        return std::nullopt;
    }
    content.digest = digest;
    return content;
}

// The first form's "device:inode:size:seconds:nanoseconds", of which the
// size and the time are kept.
std::optional<EarlierIdentity> EarlierIdentityFrom(std::string_view text)
{
    // Five signed numbers split at colons; the device and inode are only checked for form, and the
    // third number, the size, must not be negative.
    std::int64_t numbers[5] = {};
    for (std::int64_t& number : numbers) {
        const size_t end = std::min(text.find(':'), text.size());
        const auto [stop, error] = std::from_chars(text.data(), text.data() + end, number);
        if (error != std::errc() || stop != text.data() + end) {
            return std::nullopt;
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (!text.empty() || numbers[2] < 0) {
        return std::nullopt;
    }
    return EarlierIdentity{numbers[2], numbers[3], numbers[4]};
}

// A number as the set writes it: no sign, no leading zero.
bool IsNumberAsWritten(std::string_view text)
{
    // "7" and "12" pass, while "07" and an 11-digit run fail, so each count has one spelling and
    // IsSetsName matches exactly what HiddenName wrote.
    return AllDigits(text) && (text.size() == 1 || text.front() != '0') && text.size() <= 10;
}

std::optional<Change> ChangeFrom(const std::vector<std::string_view>& words, Form form)
{
    // Word 0 is "change" and words 1 to 4 are the folder, name, kept and staged names. The third
    // form adds the kept file's content as word 5, so placed entries begin at 6 rather than 5, and
    // a first-form line lists earlier identities instead of contents.
    const size_t firstPlaced = form == Form::Third ? 6 : 5;
    if (words.size() < firstPlaced) {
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
    if (form == Form::Third && words[5] != "-") {
        change.keptContent = ContentFrom(words[5]);
        if (!change.keptContent) {
            return std::nullopt;
        }
    }
    for (size_t i = firstPlaced; i < words.size(); ++i) {
        if (form == Form::First) {
            const std::optional<EarlierIdentity> identity = EarlierIdentityFrom(words[i]);
            if (!identity) {
                return std::nullopt;
            }
            change.placedEarlier.push_back(*identity);
            continue;
        }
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
    // kept and staged may be empty ("-") but the name may not; a name such as ".." or "a/b"
    // refuses the line.
    if (!isName(change.name) || change.name.empty() || !isName(change.kept) || !isName(change.staged)) {
        return std::nullopt;
    }
    return change;
}

// A folder path below the device folder: names, never "..".
bool IsBelow(const std::string& relative)
{
    // "Flash/Forms" passes, while "", "/Flash", "./Flash" and "Flash/.." all fail.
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

std::string PathOf(const Change& change)
{
    return change.folder + "/" + change.name;
}

std::optional<Form> FormOf(std::string_view header)
{
    if (header == kHeader) {
        return Form::Third;
    }
    if (header == kSecondHeader) {
        return Form::Second;
    }
    if (header == kFirstHeader) {
        return Form::First;
    }
    return std::nullopt;
}

// Reads one line after the header into the record; false when it is none
// the form writes.
bool ReadLine(std::string_view line, Form form, Record& record, bool& ended)
{
    const std::vector<std::string_view> words = Words(line);
    if (line == kEnd) {
        ended = true;
        return true;
    }
    // Only the first set line is taken; a second one matches no case below, and so the whole
    // record is refused.
    if (form == Form::Third && words.size() == 2 && words[0] == "set" && record.set.empty()) {
        record.set = words[1];
        return words[1].size() == kMarkDigits && IsLowerHex(words[1]);
    }
    if (form == Form::Third && line == "done") {
        record.done = true;
        return true;
    }
    // Folder and change lines are read in every form.
    if (words.size() == 2 && words[0] == "folder") {
        const std::optional<std::string> folder = Unescaped(words[1]);
        if (!folder || !IsBelow(*folder)) {
            return false;
        }
        record.madeFolders.push_back(*folder);
        return true;
    }
    if (!words.empty() && words[0] == "change") {
        std::optional<Change> change = ChangeFrom(words, form);
        if (!change || !IsBelow(change->folder)) {
            return false;
        }
        record.changes.push_back(std::move(*change));
        return true;
    }
    return false;
}

} // namespace

// Two draws of random_device, the first shifted into the high half. They are printed zero-padded,
// so the mark always has kMarkDigits lowercase digits, as ReadLine demands.
std::string NewSetMark()
{
    std::random_device random;
    const std::uint64_t mark = (std::uint64_t{random()} << 32) | random();
    char text[kMarkDigits + 1] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mark));
    return text;
}

std::string ToText(const Record& record)
{
    // Always the third form, whatever form the record was read in.
    std::string text(kHeader);
    text += "\nset " + record.set + "\n";
    if (record.done) {
        text += "done\n";
    }
    for (const std::string& folder : record.madeFolders) {
        text += "folder " + Escaped(folder) + "\n";
    }
    for (const Change& change : record.changes) {
        // A change not yet noted is left out of the text.
        if (!change.noted) {
            continue;
        }
        text += "change " + Escaped(change.folder) + " " + Escaped(change.name) + " " + Escaped(change.kept) + " " +
                Escaped(change.staged) + " " + ContentText(change.keptContent);
        for (const FileContent& content : change.placed) {
            text += " " + ContentText(content);
        }
        text += '\n';
    }
    text += kEnd;
    text += '\n';
    return text;
}

// The first line must be a known header, and every line must end in a newline, else the record
// counts as cut short; any line ReadLine refuses gives nullopt.
std::optional<Record> FromText(std::string_view text)
{
    Record record;
    std::optional<Form> form;
    bool ended = false;
    for (size_t at = 0; at < text.size() && !ended;) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            return std::nullopt; // cut short
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!form) {
            form = FormOf(line);
            if (!form) {
                return std::nullopt;
            }
        } else if (!ReadLine(line, *form, record, ended)) {
            return std::nullopt;
        }
    }
    // A set of the third form marks every name it makes.
    if (!ended || (form == Form::Third && record.set.empty())) {
        return std::nullopt;
    }
    return record;
}

// With set "0123456789abcdef", ".change-kept-0123456789abcdef-3" is that set's kept name; with an
// empty set only ".change-kept-3" matches.
bool IsSetsName(std::string_view name, bool kept, std::string_view set)
{
    const std::string_view tag = kept ? kKeptTag : kNewTag;
    if (!name.starts_with(tag)) {
        return false;
    }
    name.remove_prefix(tag.size());
    if (!set.empty()) {
        if (!name.starts_with(set) || name.size() <= set.size() || name[set.size()] != '-') {
            return false;
        }
        name.remove_prefix(set.size() + 1);
    }
    return IsNumberAsWritten(name);
}

// The counterpart of IsSetsName: HiddenName(false, "0123456789abcdef", 3) gives
// ".change-new-0123456789abcdef-3".
std::string HiddenName(bool kept, std::string_view set, unsigned number)
{
    std::string name(kept ? kKeptTag : kNewTag);
    if (!set.empty()) {
        name += std::string(set) + "-";
    }
    return name + std::to_string(number);
}

bool LooksLikeHiddenName(std::string_view name)
{
    return name.starts_with(kKeptTag) || name.starts_with(kNewTag);
}

// Describes the first folder or name found outside scope, for a message, or gives nullopt when
// everything is in scope.
std::optional<std::string> OutsideScope(const Record& record, const std::vector<ScopeFolder>& scope)
{
    // Folders compare case-folded after UTF-8 decoding, so "flash" in the record matches "Flash"
    // in scope.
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
        // A changed name may not itself look hidden, and an empty foldedNames list lets any name
        // of that folder through.
        if (LooksLikeHiddenName(change.name) ||
            (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())) {
            return PathOf(change);
        }
        // Kept and staged names must carry this record's own set mark and a count in the form
        // HiddenName writes.
        if ((!change.kept.empty() && !IsSetsName(change.kept, true, record.set)) ||
            (!change.staged.empty() && !IsSetsName(change.staged, false, record.set))) {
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
    // Looks the Windows CE name up case-folded among the entries listed; a name not listed gets
    // its Linux form from ToLinuxName.
    const auto found = byFoldedName.find(FoldCase(ceName));
    return found != byFoldedName.end() ? found->second : ToLinuxName(ceName).string();
}

std::string Folder::TakeHiddenName(bool kept, std::string_view set, unsigned& next)
{
    // next is the caller's counter and moves past every name tried, so a later call starts beyond
    // it. The name taken is added to the listing, so it is not handed out twice.
    for (;;) {
        std::string name = HiddenName(kept, set, next++);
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
    // "Engine.ini" and "engine.ini" fold alike, and "Engine.ini" is kept because 'E' sorts before
    // 'e'.
    if (!added && name < at->second) {
        at->second = name;
    }
}

std::unique_ptr<Folder> ListFolder(int root, const std::string& relative)
{
    auto folder = std::make_unique<Folder>();
    folder->relative = relative;
    // nullptr when the folder cannot be opened. Folder's destructor closes fd, and closes nothing
    // when fd is negative.
    folder->fd = OpenFolderBelow(root, relative);
    if (folder->fd < 0) {
        return nullptr;
    }
    ForEachEntry(folder->fd, [&](const char* name) { folder->Add(name); });
    return folder;
}

// m_fd is -1 when the device folder cannot be opened; the destructor then closes nothing.
DeviceRoot::DeviceRoot() : m_fd(OpenFolder(DeviceFolder())) {}

DeviceRoot::~DeviceRoot()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<std::string> BelowDeviceFolder(const std::filesystem::path& path)
{
    // With device folder D, "D/Flash/a.ini" gives "Flash/a.ini", while D itself gives "." and a
    // path outside begins with "..", and both of these give nullopt.
    const std::filesystem::path relative = path.lexically_relative(DeviceFolder());
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        return std::nullopt;
    }
    return relative.string();
}

std::filesystem::path CopyOf(const std::filesystem::path& journal)
{
    // A journal "x" gets the copy "x.copy".
    return journal.string() + ".copy";
}

bool WriteRecordFile(const std::filesystem::path& path, const std::string& text)
{
    ReplacementFile file(path);
    if (file.fd() < 0 || !WriteAll(file.fd(), text.data(), text.size()) || !file.Commit()) {
        return false;
    }
    // The name lasts too, before anything the record names changes.
    std::filesystem::path name;
    const int folder = OpenFolderOf(path, name);
    const bool synced = folder >= 0 && SyncToDisk(folder) == 0;
    // errno is kept across close, so a false return carries the error of the open or the sync.
    const int error = errno;
    if (folder >= 0) {
        ::close(folder);
    }
    errno = error;
    return synced;
}

bool RemoveRecordFile(const std::filesystem::path& path)
{
    std::filesystem::path name;
    const int folder = OpenFolderOf(path, name);
    if (folder < 0) {
        return false;
    }
    // A record that is already gone counts as removed.
    const bool removed = RemoveAt(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    const int error = errno;
    if (removed) {
        SyncToDisk(folder); // gone already; the sync only makes it last
    }
    ::close(folder);
    // The removal's errno is put back after the sync and the close.
    errno = error;
    return removed;
}

} // namespace wince::journal
