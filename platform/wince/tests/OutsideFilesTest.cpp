// Files that outside hands put in the device folder: a pipe in a file's
// place is neither listed nor opened nor read, and never waited for; below
// the device folder no link is read, copied or written through (a drive's
// own folder, which a stick is mounted on, and the system fonts linked into
// \Windows by their own names aside); what stands in place of the folder's
// own files and folders is set aside and they are made anew.
#include "testkit/AsUser.h"
#include "testkit/Fifos.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Processes.h"
#include "wince/RegularFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool Opens(const wchar_t* path, DWORD creation, DWORD access)
{
    const HANDLE file = CreateFile(path, access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

std::vector<std::wstring> Found(const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
    return names;
}

// Every file under a folder and its contents.
std::map<std::string, std::string> FilesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string text;
        wince::ReadRegularFile(entry.path(), text);
        files[entry.path().lexically_relative(folder).string()] = text;
    }
    return files;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Call {
    const char* what;
    std::function<bool()> call;
};

TEST(OutsideFiles, APipeIsNeitherListedNorOpenedNorWaitedFor)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("Hard Disk/real.zpl", "^XA^XZ");
    const std::vector<fs::path> fifos = {device / "Hard Disk/a.zpl", device / "SD/Store/pipe.txt"};
    for (const fs::path& fifo : fifos) testkit::MakeFifo(fifo);
    const Call calls[] = {
        {"read on the drive", [] { return Opens(L"\\Hard Disk\\a.zpl", OPEN_EXISTING, GENERIC_READ); }},
        {"read in the store", [] { return Opens(L"\\SD\\Store\\pipe.txt", OPEN_EXISTING, GENERIC_READ); }},
        {"write", [] { return Opens(L"\\Hard Disk\\a.zpl", OPEN_EXISTING, GENERIC_WRITE); }},
        {"open always", [] { return Opens(L"\\SD\\Store\\pipe.txt", OPEN_ALWAYS, GENERIC_READ | GENERIC_WRITE); }},
        {"read whole", [] { std::string s; return wince::ReadWholeFile(L"\\Hard Disk\\a.zpl", s); }},
        {"copy from", [] { return CopyFile(L"\\Hard Disk\\a.zpl", L"\\SD\\a.zpl", FALSE) != FALSE; }},
        {"copy with progress", [] { return CopyFileEx(L"\\SD\\Store\\pipe.txt", L"\\SD\\b", nullptr, nullptr, nullptr, 0) != FALSE; }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        bool done = true;
        DWORD error = 0; // the last-error code is the calling thread's
        EXPECT_TRUE(testkit::EndsWithin(5s, [&] { done = c.call(), error = GetLastError(); }, fifos))
            << "it waited on the pipe";
        EXPECT_FALSE(done);
        EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(Found(L"\\Hard Disk\\*.zpl"), std::vector<std::wstring>{L"real.zpl"});
    EXPECT_EQ(Found(L"\\SD\\Store\\*"), std::vector<std::wstring>{});
    EXPECT_FALSE(fs::exists(device / "SD/a.zpl"));
}

// Each road into a link → the call fails and nothing outside changes.
TEST(OutsideFiles, NothingIsWrittenNorReadThroughALink)
{
    // Made first: the device folder made last is the one in use.
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder device{"wince"};
    outside.MakeFile("kept.txt", "outside");
    device.MakeFile("SD/Store/log.txt", "log");
    device.MakeFile("SD/secret.txt", "secret");
    device.MakeFolder("Hard Disk");
    fs::create_directory_symlink(outside.Root(), device / "Hard Disk/TX77 Error Logs");
    fs::create_directory_symlink(outside.Root(), device / "Hard Disk/SafeUpgrade");
    fs::create_directory_symlink(outside.Root(), device / "SD/Safe");
    fs::create_symlink(device / "SD/secret.txt", device / "Hard Disk/swapped.zpl");
    fs::create_symlink(outside / "kept.txt", device / "SD/Store/out.txt");
    fs::create_symlink(outside / "kept.txt", device / "engine.ini");
    device.MakeFolder("SD/Store/Logging");
    fs::create_symlink(outside / "kept.txt", device / "SD/Store/Logging/KVN.TXT");
    // In \Windows only the system fonts, by their own names, may be links.
    outside.MakeFile("arial.ttf", "outside font");
    device.MakeFolder("Windows/Sub");
    fs::create_symlink(outside / "kept.txt", device / "Windows/languages.ini");
    fs::create_symlink(outside / "arial.ttf", device / "Windows/mine.ttf");
    fs::create_symlink(outside / "arial.ttf", device / "Windows/Sub/arial.ttf");
    fs::create_directory_symlink(outside.Root(), device / "Windows/Fonts");
    const Call calls[] = {
        {"copy into the log folder", [] { return CopyFile(L"\\SD\\Store\\log.txt", L"\\Hard Disk\\TX77 Error Logs\\KVN.TXT", FALSE) != FALSE; }},
        {"copy new into the log folder", [] { return CopyFile(L"\\SD\\Store\\log.txt", L"\\Hard Disk\\TX77 Error Logs\\x", TRUE) != FALSE; }},
        {"copy over a file in it", [] { return CopyFile(L"\\SD\\Store\\log.txt", L"\\SD\\Safe\\kept.txt", FALSE) != FALSE; }},
        {"create in the safe area", [] { return Opens(L"\\SD\\Safe\\new.bin", CREATE_ALWAYS, GENERIC_WRITE); }},
        {"write a file in it whole", [] { return wince::WriteWholeFile(L"\\SD\\Safe\\BOOT.BAT", "x"); }},
        {"append to a file in it", [] { return wince::AppendToFile(L"\\SD\\Safe\\kept.txt", "x"); }},
        {"a folder in it", [] { return CreateDirectory(L"\\SD\\Safe\\Sub", nullptr) != FALSE; }},
        {"move into it", [] { return MoveFile(L"\\SD\\Store\\log.txt", L"\\SD\\Safe\\moved.txt") != FALSE; }},
        {"move out of it", [] { return MoveFile(L"\\SD\\Safe\\kept.txt", L"\\SD\\Store\\taken.txt") != FALSE; }},
        {"delete in it", [] { return DeleteFile(L"\\SD\\Safe\\kept.txt") != FALSE; }},
        {"write through a link to a file", [] { return Opens(L"\\SD\\Store\\out.txt", OPEN_EXISTING, GENERIC_WRITE); }},
        {"list a linked source folder", [] { return !Found(L"\\Hard Disk\\SafeUpgrade\\*.*").empty(); }},
        {"copy from it", [] { return CopyFile(L"\\Hard Disk\\SafeUpgrade\\kept.txt", L"\\SD\\kept.txt", FALSE) != FALSE; }},
        {"read a file swapped for a link", [] { return Opens(L"\\Hard Disk\\swapped.zpl", OPEN_EXISTING, GENERIC_READ); }},
        {"read it whole", [] { std::string s; return wince::ReadWholeFile(L"\\Hard Disk\\swapped.zpl", s); }},
        {"read a link in the store", [] { return Opens(L"\\SD\\Store\\out.txt", OPEN_EXISTING, GENERIC_READ); }},
        {"read it whole", [] { std::string s; return wince::ReadWholeFile(L"\\SD\\Store\\out.txt", s); }},
        {"list a linked folder off the drive", [] { return !Found(L"\\SD\\Safe\\*.*").empty(); }},
        {"list a linked folder to match a name in another case",
         [] { const auto p = wince::MapCePath(L"\\Hard Disk\\TX77 Error Logs\\KEPT.TXT"); return p && p->filename() == "kept.txt"; }},
        {"list a linked folder by name", [&] { return wince::ForEachNameIn(device / "Hard Disk/TX77 Error Logs", [](int, const char*) {}); }},
        {"copy a log that is a link onto the drive", [] { return CopyFile(L"\\SD\\Store\\Logging\\KVN.TXT", L"\\Hard Disk\\KVN.TXT", FALSE) != FALSE; }},
        {"read a device file that is a link", [&] { std::string s; return wince::ReadRegularFile(device / "engine.ini", s) != wince::FileRead::NotRegular; }},
        {"make the log folder in a linked folder", [&] { return wince::MakeFoldersWithoutLinks(device / "SD/Safe/Logging"); }},
        {"append a log line in it", [&] { return wince::AppendWithoutLinks(device / "SD/Safe/kept.txt", "x"); }},
        {"write a new file in it", [&] { return wince::WriteNewFileWithoutLinks(device / "SD/Safe/kept.txt", "x"); }},
        {"set a file in it aside", [&] { return wince::SetAsideNotRegular(device / "SD/Safe/kept.txt").find("set aside as") != std::string::npos; }},
        {"read a file in \\Windows that is no font", [] { std::string s; return wince::ReadWholeFile(L"\\Windows\\languages.ini", s); }},
        {"open it", [] { return Opens(L"\\Windows\\languages.ini", OPEN_EXISTING, GENERIC_READ); }},
        {"read a font link of a name the system has none of", [] { std::string s; return wince::ReadWholeFile(L"\\Windows\\mine.ttf", s); }},
        {"read a font link deeper down", [] { std::string s; return wince::ReadWholeFile(L"\\Windows\\Sub\\arial.ttf", s); }},
        {"read a system font in a linked font folder", [] { std::string s; return wince::ReadWholeFile(L"\\Windows\\Fonts\\arial.ttf", s); }},
        {"list the linked font folder", [] { return !Found(L"\\Windows\\Fonts\\*.*").empty(); }},
    };
    const auto before = FilesUnder(outside.Root());
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(FilesUnder(outside.Root()), before);
    }
    EXPECT_FALSE(fs::exists(device / "SD/kept.txt"));
    EXPECT_FALSE(fs::exists(device / "Hard Disk/KVN.TXT"));
    EXPECT_TRUE(fs::is_symlink(device / "SD/Safe")) << "the link itself stays";
}

// Every look-up of a link below the device folder, or of a name behind one
// (its attributes, a find, a listing, a drive's space, whether a file opens,
// a program's start), sees the link and nothing of what it leads to, be it a
// file, a folder or nothing; no program behind it starts.
TEST(OutsideFiles, NoLookUpLooksThroughALink)
{
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder device{"wince"};
    outside.MakeFile("inner.txt", "outside");
    // A program that leaves a mark when it runs.
    outside.MakeFile("program.sh", "#!/bin/sh\ntouch '" + (outside / "ran").string() + "'\n");
    fs::permissions(outside / "program.sh", fs::perms::owner_all);
    device.MakeFolder("Hard Disk");
    const fs::path at = device / "Hard Disk/linked";
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"a link to a file", [&] { fs::create_symlink(outside / "program.sh", at); }},
        {"a link to a folder", [&] { fs::create_directory_symlink(outside.Root(), at); }},
        {"a dangling link", [&] { fs::create_symlink(outside / "gone", at); }},
    };
    const DWORD link = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;
    for (const auto& [what, plant] : kinds) {
        SCOPED_TRACE(what);
        plant();
        EXPECT_EQ(GetFileAttributes(L"\\Hard Disk\\linked"), link);
        EXPECT_EQ(GetFileAttributes(L"\\Hard Disk\\linked\\inner.txt"), INVALID_FILE_ATTRIBUTES);
        WIN32_FIND_DATA data;
        const HANDLE find = FindFirstFile(L"\\Hard Disk\\linked", &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        FindClose(find);
        EXPECT_EQ(data.dwFileAttributes, link);
        EXPECT_EQ(data.nFileSizeLow, 0u);
        EXPECT_EQ(Found(L"\\Hard Disk\\linked\\inner.txt"), std::vector<std::wstring>{});
        EXPECT_EQ(Found(L"\\Hard Disk\\linked\\*"), std::vector<std::wstring>{});
        EXPECT_FALSE(Opens(L"\\Hard Disk\\linked", OPEN_EXISTING, GENERIC_READ));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        ULARGE_INTEGER space{};
        EXPECT_FALSE(GetDiskFreeSpaceEx(L"\\Hard Disk\\linked", &space, nullptr, nullptr));
        EXPECT_FALSE(wince::IsRegularFile(at));
        for (const wchar_t* program : {L"\\Hard Disk\\linked", L"\\Hard Disk\\linked\\program.sh"}) {
            PROCESS_INFORMATION process{};
            EXPECT_FALSE(CreateProcess(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                                       &process));
        }
        EXPECT_FALSE(fs::exists(outside / "ran")) << "a program outside was started";
        fs::remove(at);
    }
}

// Whatever stands in place of one of the folder's own files or folders is
// moved aside whole (a link itself, not what it leads to), with a line in
// devices.log, and the file or folder is made anew; no pipe is waited for.
TEST(OutsideFiles, WhatStandsInPlaceOfAnOwnFileOrFolderIsSetAside)
{
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder device{"wince"};
    outside.MakeFile("kept.txt", "outside");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool folder; // the own thing is a folder
        std::string log;
    };
    const Case cases[] = {
        {"a link to a file outside", [&](const fs::path& p) { fs::create_symlink(outside / "kept.txt", p); }, false,
         "own is no regular file; set aside as own.not-a-file, made anew"},
        {"a pipe", [](const fs::path& p) { testkit::MakeFifo(p); }, false,
         "own is no regular file; set aside as own.not-a-file, made anew"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false,
         "own is no regular file; set aside as own.not-a-file, made anew"},
        {"a file this user may not open (another user's)",
         [](const fs::path& p) {
             std::ofstream(p) << "theirs";
             fs::permissions(p, fs::perms::none);
         },
         false, "own cannot be opened (Permission denied); set aside as own.not-usable, made anew"},
        {"a file in place of a folder", [](const fs::path& p) { std::ofstream(p) << "file"; }, true,
         "own is no folder; set aside as own.not-a-folder, made anew"},
        {"a link to a folder outside", [&](const fs::path& p) { fs::create_directory_symlink(outside.Root(), p); },
         true, "own is no folder; set aside as own.not-a-folder, made anew"},
    };
    const auto before = FilesUnder(outside.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path own = device / "own";
        c.plant(own);
        const auto planted = fs::symlink_status(own).type();
        bool made = false;
        EXPECT_TRUE(testkit::EndsWithin(5s, [&] {
            const testkit::AsUser asUser;
            if (c.folder) {
                made = wince::MakeOwnFolder(own);
            } else {
                const int fd = wince::OpenOwnFile(own, O_RDWR | O_CREAT);
                made = fd >= 0 && ::write(fd, "own", 3) == 3 && ::close(fd) == 0;
            }
        }, {own})) << "it waited on the pipe";
        EXPECT_TRUE(made);
        const fs::file_type type = fs::symlink_status(own).type();
        EXPECT_EQ(type, c.folder ? fs::file_type::directory : fs::file_type::regular);
        const fs::path aside = device / (c.folder                                          ? "own.not-a-folder"
                                         : c.log.find("not-usable") != std::string::npos ? "own.not-usable"
                                                                                         : "own.not-a-file");
        EXPECT_EQ(fs::symlink_status(aside).type(), planted);
        EXPECT_NE(device.Contents("devices.log").find(c.log), std::string::npos) << device.Contents("devices.log");
        EXPECT_EQ(FilesUnder(outside.Root()), before);
        for (const fs::path& p : {own, aside, device / "devices.log"}) fs::remove_all(p);
    }
}

// What stands in place of an own file or folder in a folder this user may
// not change cannot be set aside: it is not used, and that is told once, in
// devices.log and on the error output, however often it is tried.
TEST(OutsideFiles, WhatCannotBeSetAsideIsToldOnce)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("locked/own", "theirs");
    device.MakeFile("locked/folder", "a file");
    fs::permissions(device / "locked/own", fs::perms::none);
    fs::permissions(device / "locked", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    testing::internal::CaptureStderr();
    {
        const testkit::AsUser asUser;
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(wince::OpenOwnFile(device / "locked/own", O_RDWR | O_CREAT), -1);
            EXPECT_EQ(errno, EACCES);
            EXPECT_FALSE(wince::MakeOwnFolder(device / "locked/folder"));
            EXPECT_EQ(wince::OpenOwnFile(device / "locked/missing", O_RDWR | O_CREAT), -1);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    fs::permissions(device / "locked", fs::perms::owner_all, fs::perm_options::replace);
    const std::string lines[] = {
        "own cannot be opened (Permission denied); it cannot be set aside (Permission denied), so it cannot be used",
        "folder is no folder; it cannot be set aside (Permission denied), so it cannot be used",
        "missing cannot be made or opened (Permission denied), so it cannot be used",
    };
    const std::string log = device.Contents("devices.log");
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Occurrences(log, line), 1u) << log;
        EXPECT_EQ(Occurrences(err, line), 1u) << err;
    }
    EXPECT_EQ(device.Contents("locked/own"), "theirs") << "left as it was";
}

// A stick mounted as the drive's own folder, and the system fonts linked
// into \Windows and \Windows\Fonts, are used as ever.
TEST(OutsideFiles, ADrivesOwnFolderMayBeALink)
{
    testkit::TestDeviceFolder stick{"stick"};
    testkit::TestDeviceFolder device{"wince"};
    stick.MakeFile("label.zpl", "^XA^XZ");
    device.MakeFile("SD/Store/log.txt", "log");
    device.MakeFile("SD/font.ttf", "font");
    device.MakeFolder("Windows/Fonts");
    fs::create_directory_symlink(stick.Root(), device / "Hard Disk");
    for (const char* font : {"Windows/arial.ttf", "Windows/Fonts/TAHOMA.TTF"}) {
        fs::remove(device / font);
        fs::create_symlink(device / "SD/font.ttf", device / font);
    }

    EXPECT_EQ(Found(L"\\Hard Disk\\*.zpl"), std::vector<std::wstring>{L"label.zpl"});
    std::string text;
    EXPECT_TRUE(wince::ReadWholeFile(L"\\Hard Disk\\label.zpl", text));
    EXPECT_EQ(text, "^XA^XZ");
    EXPECT_TRUE(CreateDirectory(L"\\Hard Disk\\TX77 Error Logs", nullptr));
    EXPECT_TRUE(CopyFile(L"\\SD\\Store\\log.txt", L"\\Hard Disk\\TX77 Error Logs\\KVN.TXT", FALSE));
    EXPECT_EQ(stick.Contents("TX77 Error Logs/KVN.TXT"), "log");
    for (const wchar_t* font : {L"\\Windows\\arial.ttf", L"\\Windows\\Fonts\\tahoma.ttf"}) {
        EXPECT_TRUE(wince::ReadWholeFile(font, text));
        EXPECT_EQ(text, "font");
        EXPECT_EQ(GetFileAttributes(font), FILE_ATTRIBUTE_ARCHIVE) << "what it leads to";
    }
    EXPECT_EQ(GetFileAttributes(L"\\Hard Disk"), FILE_ATTRIBUTE_DIRECTORY);
    ULARGE_INTEGER space{};
    EXPECT_TRUE(GetDiskFreeSpaceEx(L"\\Hard Disk", &space, nullptr, nullptr));
    // A program on the stick starts.
    stick.MakeFile("setup.exe", "#!/bin/sh\ntouch \"$TOVRA_DEVICE/ran\"\n");
    fs::permissions(stick / "setup.exe", fs::perms::owner_all);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcess(L"\\Hard Disk\\setup.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_TRUE(fs::exists(device / "ran"));
}

} // namespace

// Where a path lies is worked out once for the device folder in use: a path
// asked for again reads as before, and as the new folder says once another
// is set, back and forth.
TEST(OutsideFiles, WhereAPathLiesFollowsTheDeviceFolderInUse)
{
    testkit::TestDeviceFolder first{"first"};
    testkit::TestDeviceFolder second{"second"};
    first.MakeFile("elsewhere.txt", "outside");
    first.MakeFolder("SD");
    fs::create_symlink(first / "elsewhere.txt", first / "SD/linked.txt");
    const fs::path linked = first / "SD/linked.txt";
    const fs::path font = first / "Windows/arial.ttf";
    struct Expected {
        const fs::path& in;
        wince::FileRead read;
        wince::Links links;
    };
    const Expected expected[] = {
        {second.Root(), wince::FileRead::Read, wince::Links::Follow}, // first lies outside the folder in use
        {first.Root(), wince::FileRead::NotRegular, wince::Links::FileOnly},
        {second.Root(), wince::FileRead::Read, wince::Links::Follow},
    };
    for (const Expected& now : expected) {
        SCOPED_TRACE(now.in.string());
        wince::SetDeviceFolder(now.in);
        for (int again = 0; again < 2; ++again) {
            std::string text;
            EXPECT_EQ(wince::ReadRegularFile(linked, text), now.read);
            EXPECT_EQ(wince::LinksForReading(font), now.links);
        }
    }
}
