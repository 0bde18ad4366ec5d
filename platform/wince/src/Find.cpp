// FindFirstFile and FindNextFile: the files and folders whose names match a
// pattern with "*" and "?", without regard to case.
#include "wince/Files.h"

#include "FileAttributes.h"
#include "FileErrors.h"
#include "HandleTable.h"
#include "Places.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <vector>

using namespace wince;
namespace fs = std::filesystem;

namespace {

struct FoundEntry {
    std::wstring sortKey;
    WIN32_FIND_DATA data;
};

class FindObject : public KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATA> entries) : m_entries(std::move(entries)) {}

    bool Next(WIN32_FIND_DATA* found)
    {
        if (m_next >= m_entries.size()) {
            return false;
        }
        *found = m_entries[m_next++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATA> m_entries;
    size_t m_next = 0;
};

bool HasWildcard(std::wstring_view name)
{
    return name.find_first_of(L"*?") != std::wstring_view::npos;
}

// "*" stands for any run of characters, "?" for one; both sides folded.
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern)
{
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::wstring_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

FILETIME ToFileTime(const struct timespec& time)
{
    constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ULL;
    const ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
                            static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// The find record of what a look-up found, or false when it cannot be
// described: a name too long for the record, or what is neither a regular
// file, a folder nor a link (a pipe, a device), which no one may open. A link
// below the device folder is not looked through: it is described as a link,
// with no size, whatever it leads to; one that may be followed (a drive's
// own folder, a system font) is described by what it leads to, marked as a
// link.
bool Describe(const struct stat& st, bool isLink, const std::wstring& name, WIN32_FIND_DATA& data)
{
    if (name.size() >= static_cast<size_t>(MAX_PATH) ||
        !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))) {
        return false;
    }
    data = {};
    data.dwFileAttributes = AttributesOf(st, isLink);
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    if (S_ISREG(st.st_mode)) {
        const auto size = static_cast<ULONGLONG>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    std::wmemcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The entry of a folder, open as fd, as Describe describes it; false also
// for a link that may be followed but leads nowhere.
bool DescribeIn(int fd, const fs::path& folder, const char* linuxName, const std::wstring& name,
                WIN32_FIND_DATA& data)
{
    struct stat st {};
    if (::fstatat(fd, linuxName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const bool isLink = S_ISLNK(st.st_mode);
    return (!isLink || FollowAsLinksSay(fd, linuxName, LinksForReading(folder / linuxName), st)) &&
           Describe(st, isLink, name, data);
}

// The record of one path, as DescribeIn gives it.
bool DescribePath(const fs::path& path, WIN32_FIND_DATA& data)
{
    struct stat st {};
    if (!LookUpName(path, st)) {
        return false;
    }
    const bool isLink = S_ISLNK(st.st_mode);
    return (!isLink || LookUp(path, st)) && Describe(st, isLink, ToCeName(path.filename()), data);
}

// Every entry of the folder that matches the folded pattern, in name order;
// false when the folder cannot be listed (wince/RegularFiles.h).
bool MatchingEntries(const fs::path& folder, const std::wstring& pattern, std::vector<WIN32_FIND_DATA>& entries)
{
    std::vector<FoundEntry> found;
    const bool listed = ForEachNameIn(folder, [&](int fd, const char* linuxName) {
        const std::wstring name = FromUtf8(linuxName);
        std::wstring folded = FoldCase(name);
        WIN32_FIND_DATA data;
        if (MatchesPattern(folded, pattern) && DescribeIn(fd, folder, linuxName, name, data)) {
            found.push_back({std::move(folded), data});
        }
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.sortKey < b.sortKey; });
    entries.reserve(found.size());
    for (const FoundEntry& entry : found) {
        entries.push_back(entry.data);
    }
    return listed;
}

std::vector<WIN32_FIND_DATA> FindEntries(std::wstring_view pattern)
{
    const size_t slash = pattern.find_last_of(L"\\/");
    const std::wstring_view folderPath = slash == std::wstring_view::npos ? L"\\" : pattern.substr(0, slash + 1);
    const std::wstring_view namePattern = slash == std::wstring_view::npos ? pattern : pattern.substr(slash + 1);

    if (!HasWildcard(namePattern)) {
        const auto mapped = MapCePath(pattern);
        WIN32_FIND_DATA data;
        if (!mapped) {
            SetLastError(ERROR_PATH_NOT_FOUND);
        } else if (namePattern.empty() || *mapped == DeviceFolder() || !DescribePath(*mapped, data)) {
            SetLastError(MissingPathError(*mapped));
        } else {
            return {data};
        }
        return {};
    }

    const auto folder = MapCePath(folderPath);
    // "*.*" takes names without a dot too, as "*" does.
    const std::wstring folded = namePattern == L"*.*" ? L"*" : FoldCase(namePattern);
    std::vector<WIN32_FIND_DATA> entries;
    if (!folder || !MatchingEntries(*folder, folded, entries)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    return entries;
}

} // namespace

HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* found)
{
    if (!pattern || !found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto entries = FindEntries(pattern);
    if (entries.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(std::move(entries));
    find->Next(found);
    return AddHandle(std::move(find));
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* found)
{
    const auto object = FindHandleOf<FindObject>(find);
    if (!object) {
        return FALSE;
    }
    if (!found) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return object->Next(found) ? TRUE : Fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE find)
{
    return FindHandleOf<FindObject>(find) && CloseHandle(find) ? TRUE : FALSE;
}
