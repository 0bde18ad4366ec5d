#include "../src/FileIo.h"
#include "../src/SystemFonts.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "wince/Files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended: the owner of a copy cut short.
pid_t GoneProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

struct MappingCase {
    const wchar_t* cePath;
    const char* expected; // relative to the device folder; null when refused
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << fs::path(c.cePath).string();
}

class CePathMapping : public ::testing::TestWithParam<MappingCase> {
protected:
    CePathMapping()
    {
        device.MakeFile("SD/Store/Fonts/Arial.TTF");
        for (const char* folder : {"Hard Disk", "Hard Disk2", "Storage Card", "Windows/Fonts", "Store", "boot"}) {
            device.MakeFolder(folder);
        }
    }
    testkit::TestDeviceFolder device{"wince"};
};

TEST_P(CePathMapping, MapsOntoTheDeviceFolder)
{
    const auto mapped = wince::MapCePath(GetParam().cePath);
    if (!GetParam().expected) {
        EXPECT_FALSE(mapped.has_value()) << mapped->string();
    } else {
        ASSERT_TRUE(mapped.has_value());
        EXPECT_EQ(*mapped, *GetParam().expected ? device / GetParam().expected : device.Root());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CePathMapping,
    ::testing::Values(
        MappingCase{L"\\SD\\Store\\Fonts\\Arial.TTF", "SD/Store/Fonts/Arial.TTF"},
        MappingCase{L"\\sd\\STORE\\fonts\\arial.ttf", "SD/Store/Fonts/Arial.TTF"},
        MappingCase{L"\\SD\\store\\Logging\\New Log.txt", "SD/Store/Logging/New Log.txt"},
        MappingCase{L"\\hard disk\\a.zpl", "Hard Disk/a.zpl"},
        MappingCase{L"\\HARD DISK2\\b.zpl", "Hard Disk2/b.zpl"},
        MappingCase{L"\\Hard Disk9\\c.zpl", "Hard Disk9/c.zpl"},
        MappingCase{L"\\storage card\\x.zpl", "Storage Card/x.zpl"},
        MappingCase{L"\\WINDOWS\\FONTS\\tahoma.ttf", "Windows/Fonts/tahoma.ttf"},
        MappingCase{L"\\store", "Store"},
        MappingCase{L"\\Boot\\a.exe", "boot/a.exe"},
        MappingCase{L"\\X\\Y", "X/Y"},
        MappingCase{L"\\SD/Store\\Fonts/", "SD/Store/Fonts"},
        MappingCase{L"\\SD\\Store\\\\", "SD/Store"},
        MappingCase{L"\\\\SD\\\\Store", "SD/Store"},
        MappingCase{L"\\SD\\.\\Store\\Fonts\\..\\Fonts\\.", "SD/Store/Fonts"},
        MappingCase{L"\\SD\\..\\Windows", "Windows"},
        MappingCase{L"SD\\Store", "SD/Store"},
        MappingCase{L"\\", ""},
        MappingCase{L"\\SD\\Store\\..\\..\\..\\etc\\passwd", nullptr},
        MappingCase{L"..\\etc\\passwd", nullptr},
        MappingCase{L"\\..", nullptr},
        MappingCase{L"/etc/passwd", nullptr},
        MappingCase{L"C:\\Windows", nullptr},
        MappingCase{L"c:x", nullptr},
        MappingCase{L"", nullptr}));

TEST(CePathMapping, NonAsciiNamesMatchWithoutRegardToCase)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("Hard Disk/\xC3\x89tiquette.zpl"); // "Etiquette" with E acute, in UTF-8
    EXPECT_EQ(wince::MapCePath(L"\\Hard Disk\\\x00E9TIQUETTE.ZPL"), device / "Hard Disk/\xC3\x89tiquette.zpl");
}

TEST(DeviceFolder, EnsureCreatesTheStandardFoldersAndLinksTheSystemFonts)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("Windows/tahoma.ttf", "the user's own font");
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    ASSERT_TRUE(wince::EnsureDeviceFolder()); // a second call changes nothing

    for (const char* folder : {"SD/Store/Fonts", "SD/Store/Graphics", "SD/Store/Logging", "SD/Boot", "Store", "boot",
                               "Hard Disk", "Storage Card", "Windows/Fonts", "Output"}) {
        EXPECT_TRUE(fs::is_directory(device / folder)) << folder;
    }
    EXPECT_EQ(device.Contents("Windows/tahoma.ttf"), "the user's own font");

    const fs::path sans = wince::kDebianFontFolder / "liberation2/LiberationSans-Regular.ttf";
    if (!fs::exists(sans)) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    for (const char* folder : {"Windows", "Windows/Fonts"}) {
        EXPECT_EQ(fs::read_symlink(device / folder / "arial.ttf"), sans) << folder;
        EXPECT_EQ(fs::read_symlink(device / folder / "micross.ttf"), sans) << folder;
        EXPECT_TRUE(fs::is_regular_file(device / folder / "arialbi.ttf")) << folder;
        EXPECT_TRUE(fs::is_regular_file(device / folder / "courbd.ttf")) << folder;
    }
    EXPECT_EQ(fs::read_symlink(device / "Windows/Fonts/tahoma.ttf"), wince::kDebianFontFolder / "dejavu/DejaVuSans.ttf");

    // The program enumerates its system fonts through the CE calls.
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(L"\\Windows\\*.TTF", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int count = 1;
    while (FindNextFile(find, &found)) {
        ++count;
    }
    FindClose(find);
    EXPECT_EQ(count, 12);
}

// A copy that a kill or a power cut ended before its rename leaves a hidden
// temporary file, as large as it got; the next start takes it away from the
// folders the programs write working files into (the device folder and its
// standard folders), whatever process ID it names (the next run may well
// have the same one), and nothing else: not one that a copy under way
// writes, nor a link or a folder of such a name, nor anything in a folder of
// the user's (a drive, a folder of the card the programs do not write into),
// which are not even looked into.
TEST(DeviceFolder, TemporaryFilesOfCopiesCutShortGoAtTheNextStart)
{
    testkit::TestDeviceFolder device{"wince"};
    const std::string gone = std::to_string(GoneProcess());
    const std::string mine = std::to_string(::getpid());
    const std::string left[] = {".big.png.tmp-" + gone + "-0", ".big.png.tmp-" + mine + "-3"};
    const std::string kept[] = {"big.png", ".tmp-" + gone + "-0", ".big.png.tmp-" + gone, ".a.ttf.tmp-x-0",
                                ".link.tmp-" + gone + "-1", ".folder.tmp-" + gone + "-2"};
    const char* const ownFolders[] = {"SD/Store/Graphics", "SD/Store/Fonts", "Output", "SD/Boot",
                                      "SD/Store",          "SD",             "Windows", ""};
    const char* const usersFolders[] = {"Hard Disk", "hard disk2", "Storage Card", "SD/Labels", "SD/Store/Fonts/deeper"};
    for (const char* folder : ownFolders) {
        for (const std::string& name : left) device.MakeFile(fs::path(folder) / name, "half a graphic");
        for (const std::string& name : kept) {
            if (name.starts_with(".link")) {
                fs::create_symlink(device / "big.png", device / folder / name);
            } else if (name.starts_with(".folder")) {
                device.MakeFolder(fs::path(folder) / name);
            } else {
                device.MakeFile(fs::path(folder) / name, "kept");
            }
        }
    }
    for (const char* users : usersFolders) device.MakeFile(fs::path(users) / "Logs" / left[0], "the user's");
    for (const char* users : usersFolders) device.MakeFile(fs::path(users) / left[0], "the user's");
    wince::ReplacementFile writing(device / "SD/Store/profile.ini");
    ASSERT_GE(writing.fd(), 0);
    ASSERT_TRUE(wince::EnsureDeviceFolder());

    for (const char* folder : ownFolders) {
        for (const std::string& name : left) EXPECT_FALSE(fs::exists(device / folder / name)) << folder << "/" << name;
        for (const std::string& name : kept) {
            EXPECT_TRUE(fs::symlink_status(device / folder / name).type() != fs::file_type::not_found)
                << folder << "/" << name;
        }
    }
    for (const char* users : usersFolders) {
        EXPECT_TRUE(fs::exists(device / users / "Logs" / left[0])) << users;
        EXPECT_TRUE(fs::exists(device / users / left[0])) << users;
    }
    ASSERT_TRUE(wince::WriteAll(writing.fd(), "x", 1));
    EXPECT_TRUE(writing.Commit()) << "the copy under way lost its file";
    EXPECT_EQ(device.Contents("SD/Store/profile.ini"), "x");
}

// A start on a device folder used before opens each standard folder as it
// is; one with a link or a file on its way is still set aside and made anew,
// and nothing is looked into through the link.
TEST(DeviceFolder, WhatStandsInPlaceOfAStandardFolderAtAStartIsSetAside)
{
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder elsewhere{"wince"};
    testkit::TestDeviceFolder device{"wince"};
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    const pid_t gone = GoneProcess();
    const std::string left = ".big.png.tmp-" + std::to_string(gone) + "-0";
    outside.MakeFile(fs::path("Fonts") / left, "not the panel's");
    const struct {
        const char* folder;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"SD/Store", [&](const fs::path& at) { fs::create_directory_symlink(outside.Root(), at); }},
        {"Output", [](const fs::path& at) { std::ofstream(at) << "a file"; }},
        {"boot", [&](const fs::path& at) { fs::create_symlink(outside / "Fonts" / left, at); }},
    };
    for (const auto& [folder, plant] : cases) {
        SCOPED_TRACE(folder);
        fs::rename(device / folder, device / "moved");
        plant(device / folder);
        // A start anew: the folder is made sure of again once another was.
        wince::SetDeviceFolder(elsewhere.Root());
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        wince::SetDeviceFolder(device.Root());
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(device / folder)));
        EXPECT_NE(fs::symlink_status(device / (std::string(folder) + ".not-a-folder")).type(),
                  fs::file_type::not_found);
        EXPECT_TRUE(fs::exists(outside / "Fonts" / left)) << "a file was removed through the link";
        for (const char* standard : {"SD/Store/Fonts", "SD/Store/Graphics", "Output", "boot"}) {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(device / standard))) << standard;
        }
        fs::remove_all(device / "moved");
        fs::remove(device / (std::string(folder) + ".not-a-folder"));
    }
}

TEST(DeviceFolder, MissingFontFilesAreSkippedWithALine)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFolder("Windows");
    std::ostringstream log;
    wince::LinkSystemFonts(device / "Windows", device / "no-fonts-here", log);
    EXPECT_TRUE(fs::is_empty(device / "Windows"));
    EXPECT_NE(log.str().find("arial.ttf"), std::string::npos);
    EXPECT_NE(log.str().find("tahomabd.ttf"), std::string::npos);
}

} // namespace
