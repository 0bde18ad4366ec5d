#include "wince/DeviceFolder.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "PathText.h"
#include "SystemFonts.h"
#include "wince/LinkFreeFiles.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

namespace wince {

namespace {

namespace fs = std::filesystem;

// The folders every device folder has, made through no link.
constexpr const char* kStandardFolders[] = {
    "SD/Store/Fonts", "SD/Store/Graphics", "SD/Store/Logging", "SD/Boot", "Store", "boot", "Windows/Fonts", "Output",
};
// The drives' own folders, which may be links: that is how a stick is
// mounted there. "Hard Disk" is the first USB drive.
constexpr const char* kDriveFolders[] = {"Hard Disk", "Storage Card"};

std::mutex g_folderMutex;

// Never destroyed: devices still closing at exit ask for it.
std::shared_ptr<const fs::path>& CurrentFolder()
{
    static auto& folder = *new std::shared_ptr<const fs::path>(std::make_shared<const fs::path>([] {
        const char* env = std::getenv("TOVRA_DEVICE");
        return fs::absolute(env && *env ? env : "device").lexically_normal();
    }()));
    return folder;
}

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

// The elements of a CE path with "." and ".." resolved; false when ".." would
// climb above the root.
bool SplitCePath(std::wstring_view cePath, std::vector<std::wstring_view>& elements)
{
    size_t start = 0;
    while (start <= cePath.size()) {
        size_t end = start;
        while (end < cePath.size() && !IsSeparator(cePath[end])) {
            ++end;
        }
        const std::wstring_view element = cePath.substr(start, end - start);
        if (element == L"..") {
            if (elements.empty()) {
                return false;
            }
            elements.pop_back();
        } else if (!element.empty() && element != L".") {
            elements.push_back(element);
        }
        start = end + 1;
    }
    return true;
}

// The name in folder equal to name without regard to case; of several, the
// first in byte order, so the choice does not depend on the directory order.
// A folder below the device folder is listed through no link (a drive's own
// folder aside), as every file is read.
std::optional<std::string> FindNameNoCase(const fs::path& folder, std::wstring_view name)
{
    const std::wstring wanted = FoldCase(name);
    std::optional<std::string> best;
    ForEachNameIn(folder, [&](int, const char* entry) {
        const std::string_view candidate = entry;
        if ((!best || candidate < *best) && FoldCase(FromUtf8(candidate)) == wanted) {
            best = std::string(candidate);
        }
    });
    return best;
}

bool CannotCreate(const fs::path& folder, int error)
{
    std::cerr << "device folder: cannot create " << folder.string() << ": " << std::strerror(error) << '\n';
    return false;
}

// Makes each standard folder and each folder on its way that is missing,
// setting aside what stands in its place. Mostly they are all there, and
// each is opened once, straight.
bool MakeStandardFolders(const fs::path& root)
{
    const int rootFd = OpenFolder(root);
    // "SD" and "SD/Store" lie on the way to several: each is made once.
    std::vector<fs::path> madeAlready;
    bool madeAll = true;
    for (const char* folder : kStandardFolders) {
        if (const int fd = rootFd >= 0 ? OpenFolderBelow(rootFd, folder) : -1; fd >= 0) {
            ::close(fd);
            continue;
        }
        fs::path made = root;
        for (const fs::path& part : fs::path(folder)) {
            made /= part;
            if (std::find(madeAlready.begin(), madeAlready.end(), made) != madeAlready.end()) {
                continue;
            }
            if (!MakeOwnFolder(made)) {
                madeAll = CannotCreate(made, errno);
                break;
            }
            madeAlready.push_back(made);
        }
        if (!madeAll) {
            break;
        }
    }
    if (rootFd >= 0) {
        ::close(rootFd);
    }
    return madeAll;
}

// Removes what copies cut short by a kill or a power cut left in the folders
// the programs write working files into (wince/FileIo.h): the device folder
// itself and each of its standard folders with the folders on their way,
// each listed once; a working file is told by its name's form and by no
// writer holding its lock. Nothing else is listed: the rest of the card and
// the drives are the user's, however much they hold. In the device folder
// and the printed labels' folder, where the devices' writers before wrote,
// a file at a name like theirs ("NAME.tmpPID") is no proof of a writer:
// it stays, named in devices.log.
void RemoveLeftReplacementsInOwnFolders(const fs::path& rootPath, int root)
{
    std::vector<std::string> folders = {""};
    for (const char* standard : kStandardFolders) {
        fs::path folder;
        for (const fs::path& part : fs::path(standard)) {
            folder /= part;
            if (std::find(folders.begin(), folders.end(), folder.string()) == folders.end()) {
                folders.push_back(folder.string());
            }
        }
    }
    for (const std::string& folder : folders) {
        const int fd = folder.empty() ? ::fcntl(root, F_DUPFD_CLOEXEC, 0) : OpenFolderBelow(root, folder);
        if (fd < 0) {
            continue;
        }
        RemoveLeftReplacementsIn(fd);
        if (folder.empty() || folder == "Output") {
            ::lseek(fd, 0, SEEK_SET);
            for (const std::string& name : EarlierWorkingNamesIn(fd)) {
                LogDeviceProblem(rootPath, (fs::path(folder) / name).string() +
                                               ": left as it is: named like a working file of an earlier build, "
                                               "which cannot be told from a file of the user's");
            }
        }
        ::close(fd);
    }
}

} // namespace

std::shared_ptr<const fs::path> CurrentDeviceFolder()
{
    std::lock_guard lock(g_folderMutex);
    return CurrentFolder();
}

fs::path DeviceFolder()
{
    return *CurrentDeviceFolder();
}

void SetDeviceFolder(const fs::path& folder)
{
    auto set = std::make_shared<const fs::path>(fs::absolute(folder).lexically_normal());
    std::lock_guard lock(g_folderMutex);
    CurrentFolder() = std::move(set);
}

void ConfigureDeviceFolder(int& argc, char** argv)
{
    int out = 1;
    // An empty name names no folder: it stays on the command line, for the
    // program to refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc && *argv[i + 1]) {
            SetDeviceFolder(argv[++i]);
        } else if (std::strncmp(argv[i], "--device=", 9) == 0 && argv[i][9]) {
            SetDeviceFolder(argv[i] + 9);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
}

bool EnsureDeviceFolder()
{
    static std::mutex mutex;
    static fs::path ensured;
    std::lock_guard lock(mutex);
    const fs::path root = DeviceFolder();
    if (root == ensured && NameExists(root)) {
        return true;
    }
    std::error_code error;
    fs::create_directories(root, error); // the folder itself may be a link: the user's choice
    for (const char* folder : kDriveFolders) {
        if (fs::create_directories(root / folder, error); error) {
            return CannotCreate(root / folder, error.value());
        }
    }
    if (!MakeStandardFolders(root)) {
        return false;
    }
    if (const int rootFd = OpenFolder(root); rootFd >= 0) {
        RemoveLeftReplacementsInOwnFolders(root, rootFd);
        ::close(rootFd);
    }
    // The program finds its system fonts as "\Windows\*.ttf"; font pickers
    // look in "\Windows\Fonts".
    LinkSystemFonts(root / "Windows", kDebianFontFolder, std::cerr);
    LinkSystemFonts(root / "Windows" / "Fonts", kDebianFontFolder, std::cerr);
    ensured = root;
    return true;
}

std::optional<fs::path> MapCePath(std::wstring_view cePath)
{
    const bool linuxAbsolute = !cePath.empty() && cePath[0] == L'/';
    const bool driveLetter = cePath.size() >= 2 && cePath[1] == L':';
    std::vector<std::wstring_view> elements;
    if (cePath.empty() || linuxAbsolute || driveLetter || cePath.find(L'\0') != std::wstring_view::npos ||
        !SplitCePath(cePath, elements)) {
        return std::nullopt;
    }

    const std::shared_ptr<const fs::path> root = CurrentDeviceFolder();
    // Most calls name an existing file in its own letter case: one look-up,
    // of a path put together as text (appending to a path splits it anew).
    std::string exact = root->native();
    for (std::wstring_view element : elements) {
        if (exact.back() != '/') {
            exact += '/';
        }
        exact += ToUtf8(element);
    }
    if (NameExists(exact)) {
        return fs::path(std::move(exact));
    }

    fs::path mapped = *root;
    size_t i = 0;
    for (; i < elements.size(); ++i) {
        const fs::path given = ToLinuxName(elements[i]);
        if (NameExists(mapped / given)) {
            mapped /= given;
        } else if (const auto found = FindNameNoCase(mapped, elements[i])) {
            mapped /= *found;
        } else {
            break;
        }
    }
    // What does not exist yet keeps the case it was given.
    for (; i < elements.size(); ++i) {
        mapped /= ToLinuxName(elements[i]);
    }
    return mapped;
}

} // namespace wince
