// Keeping what stood at a name before a change: put back, the name is as it
// was, whatever stood there and whatever the change did; kept, the change
// stays; either way no record is left. Records of a process that is gone are
// put back by the next start, the last change first.
#include "testkit/TestDeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/KeptFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kName = L"\\SD\\Boot\\BOOT.BAT";

// Every name in the folder with what it is: a link's target, a file's
// contents, or "(folder)".
std::map<std::string, std::string> State(const testkit::TestDeviceFolder& device, const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::directory_iterator(device / folder)) {
        const std::string name = entry.path().filename().string();
        state[name] = entry.is_symlink()     ? "link to " + fs::read_symlink(entry.path()).string()
                      : entry.is_directory() ? "(folder)"
                                             : device.Contents(folder / name);
    }
    return state;
}

TEST(KeptFiles, PutBackLeavesTheNameAsItWasAndKeepingLeavesTheChange)
{
    struct Case {
        const char* what;
        std::function<void(const testkit::TestDeviceFolder&)> before; // what stands at the name
        std::function<void()> change;
    };
    const auto file = [](const testkit::TestDeviceFolder& d) { d.MakeFile("SD/Boot/BOOT.BAT", "old boot"); };
    const auto link = [](const testkit::TestDeviceFolder& d) {
        fs::create_symlink("/etc/hostname", d / "SD/Boot/BOOT.BAT");
    };
    const auto nothing = [](const testkit::TestDeviceFolder&) {};
    const auto replace = [] {
        ASSERT_TRUE(wince::WriteWholeFile(L"\\new.bat", "new boot"));
        ASSERT_TRUE(CopyFile(L"\\new.bat", kName, FALSE));
    };
    const Case cases[] = {
        {"a file replaced", file, replace},
        {"a file deleted", file, [] { ASSERT_TRUE(DeleteFile(kName)); }},
        {"a file renamed away", file, [] { ASSERT_TRUE(MoveFile(kName, L"\\moved.bat")); }},
        {"a file left as it was", file, [] {}},
        {"a link replaced by a file", link, replace},
        {"a free name given a file", nothing, replace},
        {"a free name given a folder", nothing, [] { ASSERT_TRUE(CreateDirectory(kName, nullptr)); }},
        {"a free name left free", nothing, [] {}},
    };
    for (const Case& c : cases) {
        for (const bool putBack : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (putBack ? ", put back" : ", kept"));
            const testkit::TestDeviceFolder device{"kept"};
            device.MakeFolder("SD/Boot");
            c.before(device);
            const auto before = State(device, "SD/Boot");
            const std::optional<wince::KeptName> kept = wince::KeptName::Keep(kName);
            ASSERT_TRUE(kept);
            c.change();
            auto after = State(device, "SD/Boot");
            const auto records =
                std::erase_if(after, [](const auto& entry) { return entry.first.starts_with(".BOOT.BAT."); });
            EXPECT_EQ(records, 1u) << "one record beside the name";
            EXPECT_TRUE(putBack ? kept->PutBack() : kept->Drop());
            EXPECT_EQ(State(device, "SD/Boot"), putBack ? before : after);
        }
    }
}

TEST(KeptFiles, WhatCannotBeKeptSaysSoAndWhatNoChangeCanReachNeedsNothing)
{
    const testkit::TestDeviceFolder device{"kept"};
    // A record's name is longer than the name: one at the longest is refused.
    const std::string longest(255, 'n');
    device.MakeFile("SD/" + longest, "old");
    EXPECT_FALSE(wince::KeptName::Keep(L"\\SD\\" + std::wstring(longest.begin(), longest.end())));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);

    device.MakeFolder("SD/Folder/inside");
    fs::create_directory_symlink(device / "SD/Folder", device / "SD/Linked");
    for (const wchar_t* name : {L"\\SD\\Folder", L"\\SD\\Missing\\x.bat", L"\\SD\\Linked\\x.bat"}) {
        const std::optional<wince::KeptName> kept = wince::KeptName::Keep(name);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->PutBack());
    }
    EXPECT_EQ(State(device, "SD").size(), 3u) << "no record";
    EXPECT_TRUE(fs::is_directory(device / "SD/Folder/inside"));
}

// A process killed in the middle of a change: the next start puts back what
// it kept, the name kept twice as it was before the first change.
TEST(KeptFiles, RecordsOfAProcessThatIsGoneArePutBackTheLastFirst)
{
    const testkit::TestDeviceFolder device{"kept"};
    device.MakeFile("SD/Boot/BOOT.BAT", "old boot");
    device.MakeFile("SD/Boot/other.bin", "other");
    device.MakeFile("new.bat", "new boot");
    const auto before = State(device, "SD/Boot");
    const pid_t child = fork();
    if (child == 0) {
        const bool changed = wince::KeptName::Keep(kName) && CopyFile(L"\\new.bat", kName, FALSE) &&
                             wince::KeptName::Keep(kName) && DeleteFile(kName) &&
                             wince::KeptName::Keep(L"\\SD\\Boot\\upgrade.dat") &&
                             CopyFile(L"\\new.bat", L"\\SD\\Boot\\upgrade.dat", FALSE);
        _exit(changed ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(State(device, "SD/Boot").size(), before.size() + 3) << "the boot script gone, a marker and three records";

    const std::vector<std::string> putBack = wince::KeptName::PutBackLeft(L"\\SD\\BOOT");
    EXPECT_EQ(putBack, (std::vector<std::string>{"upgrade.dat", "BOOT.BAT", "BOOT.BAT"}));
    EXPECT_EQ(State(device, "SD/Boot"), before);
    EXPECT_TRUE(wince::KeptName::PutBackLeft(L"\\SD\\Boot").empty()) << "nothing is left";
}

} // namespace
