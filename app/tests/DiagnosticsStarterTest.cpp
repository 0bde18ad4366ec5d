// The diagnostics program's starter on the sample USB drive: put in place as
// TovraII starts, never over a file the user put there, and starting
// Tovra2Diagnostics on the same device folder.
#include "DiagnosticsStarter.h"

#include "mfc/SurfacePng.h"
#include "testkit/DeviceFolderTest.h"
#include "testkit/ProgramRun.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// MakeDefaultFolders gives each test the device's standard folders before the starter is
// installed.
class DiagnosticsStarter : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
    }
    fs::path Starter() const { return Folder() / "Hard Disk/Diagnostics/Diagnostics.exe"; }
};

TEST_F(DiagnosticsStarter, IsPutInPlaceButNeverOverAFileOfTheUsers)
{
    const fs::path program = "/opt/tovra/bin/Tovra2Diagnostics";
    const std::string users = "#!/bin/sh\necho mine\n";
    const struct {
        const char* what;
        std::function<void()> before;
        app::StarterInstall result;
        bool ours;
    } cases[] = {
        {"none there", [] {}, app::StarterInstall::Written, true},
        {"ours, for a program elsewhere", [] { app::InstallDiagnosticsStarter("/old/it's/Tovra2Diagnostics"); },
         app::StarterInstall::Written, true},
        {"ours already", [&] { app::InstallDiagnosticsStarter(program); }, app::StarterInstall::Kept, true},
        {"the user's", [&] { Files().MakeFile("Hard Disk/Diagnostics/Diagnostics.exe", users); },
         app::StarterInstall::UserFile, false},
        {"ours, edited by the user",
         [&] {
             app::InstallDiagnosticsStarter(program);
             Files().MakeFile("Hard Disk/Diagnostics/Diagnostics.exe",
                              Files().Contents("Hard Disk/Diagnostics/Diagnostics.exe") + users);
         },
         app::StarterInstall::UserFile, false},
        {"a folder of the user's", [&] { fs::create_directories(Starter()); }, app::StarterInstall::UserFile, false},
    };
    for (const auto& c : cases) {
        // Cleared first so each case starts from nothing at the starter's path.
        fs::remove_all(Starter());
        c.before();
        // "" when the path is missing or is a folder, so the folder case compares "" with "".
        const std::string before = fs::is_regular_file(Starter()) ? Files().Contents(Starter()) : "";
        EXPECT_EQ(app::InstallDiagnosticsStarter(program), c.result) << c.what;
        const std::string after = fs::is_regular_file(Starter()) ? Files().Contents(Starter()) : "";
        if (c.ours) {
            // A starter written or kept by us execs the quoted program path and is executable by
            // its owner.
            EXPECT_NE(after.find("exec '/opt/tovra/bin/Tovra2Diagnostics' --device"), std::string::npos)
                << c.what << ":\n"
                << after;
            EXPECT_NE(fs::status(Starter()).permissions() & fs::perms::owner_exec, fs::perms::none) << c.what;
        } else {
            // Any file or folder of the user's is left byte for byte as it was.
            EXPECT_EQ(after, before) << c.what;
        }
    }
}

// TovraII puts the starter in place; started as its diagnostics page starts
// it, it runs the diagnostics program, here from a key script.
TEST_F(DiagnosticsStarter, TovraIIPutsItInPlaceAndItRunsTheDiagnosticsProgram)
{
    // Running TovraII once, with a single print step, installs the starter.
    const testkit::ProgramRun first = testkit::RunKeyScript(TOVRA_II_PROGRAM, Files(), "print\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string starter = Files().Contents(Starter());
    EXPECT_NE(starter.find(fs::path(TOVRA_DIAGNOSTICS_PROGRAM).filename().string()), std::string::npos) << starter;

    Files().MakeFile("keys.txt", "snap " + (Folder() / "diagnostics.png").string() + "\nleft\n");
    const std::wstring arguments = L"--headless --keys " + wince::FromUtf8((Folder() / "keys.txt").string());
    PROCESS_INFORMATION program;
    // Started at the same path the diagnostics page uses, headless, with keys that take a snapshot
    // and then press Left to end the program.
    ASSERT_TRUE(CreateProcess(app::kDiagnosticsStarterPath, arguments.c_str(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, &program));
    // Waits at most 30 seconds.
    EXPECT_EQ(WaitForSingleObject(program.hProcess, 30000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(program.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    // Its main list, with the first row selected.
    const auto lcd = mfc::LoadPng(Folder() / "diagnostics.png");
    ASSERT_TRUE(lcd);
    // The selected first row fills rows 0 to 15 at the left edge; rows 16 and 47 below it stay
    // clear.
    EXPECT_TRUE(lcd->GetPixel(0, 0) && lcd->GetPixel(0, 15)) << "the selected first row";
    EXPECT_FALSE(lcd->GetPixel(0, 16) || lcd->GetPixel(0, 47)) << "the rows below it";
}

} // namespace
