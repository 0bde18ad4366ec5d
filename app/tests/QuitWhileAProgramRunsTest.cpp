// A quit while TovraII waits for a program it started (an upgrade's
// installer, the diagnostics program), by every road a user has: SIGTERM,
// SIGHUP, the quit key (Esc, typed at TovraII while it waits for an
// installer, which takes no keys) or the interrupt of a headless run's shell,
// which interrupts its whole job, in a terminal and headless. (The keys
// typed while the diagnostics program holds the terminal are its own.) The program shrugs SIGTERM off and leaves a child that does
// too and one that leaves its session: TovraII ends within a second or two,
// nothing of the program is left, and an upgrade is undone, never carried
// on. Besides: the diagnostics program ends when TovraII is killed.
#include "RunningTovraII.h"

#include "testkit/MarkedProcesses.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace quit_while_a_program_runs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

enum class Program { Installer, Diagnostics };
enum class Road { Sigterm, Sighup, QuitKey, Interrupt };
enum class Front { Terminal, Headless };

struct QuitCase {
    Program program;
    Road road;
    Front front;
};

std::string Name(const QuitCase& c)
{
    const char* program = c.program == Program::Installer ? "Installer" : "Diagnostics";
    const char* road = c.road == Road::Sigterm ? "Sigterm"
                       : c.road == Road::Sighup ? "Sighup"
                       : c.road == Road::QuitKey ? "QuitKey"
                                                 : "Interrupt";
    const char* front = c.front == Front::Terminal ? "InATerminal" : "Headless";
    return std::string(program) + road + front;
}

// How TovraII ends: by the signal that asked it to quit; after its own quit
// key with status 0; interrupted with its job (at a headless run's shell)
// by SIGINT.
int EndingSignal(const QuitCase& c)
{
    switch (c.road) {
    case Road::Sigterm: return SIGTERM;
    case Road::Sighup: return SIGHUP;
    case Road::QuitKey: return c.front == Front::Terminal ? 0 : SIGINT;
    case Road::Interrupt: return SIGINT;
    }
    return 0;
}

// What the program does before it waits: TERM ignored, a child that ignores
// it too, one that leaves for a session of its own. In a terminal, the
// diagnostics program then runs as itself, taking the terminal's keys.
std::string StandIn(const QuitCase& c)
{
    std::string script = "#!/bin/sh\ntrap '' TERM\n"
                         "(trap '' TERM; exec sleep 60) &\n"
                         "setsid sh -c 'trap \"\" TERM; exec sleep 60' &\n"
                         "touch \"$TOVRA_DEVICE/started\"\n";
    if (c.program == Program::Diagnostics && c.front == Front::Terminal) {
        return script + "exec '" + TOVRA_DIAGNOSTICS_PROGRAM + "' --device \"$TOVRA_DEVICE\"\n";
    }
    return script + "exec sleep 60\n";
}

constexpr const char* kBootScript = "SD/Boot/BOOT.BAT";

class QuitDevice : public testkit::TestDeviceFolder {
public:
    explicit QuitDevice(const QuitCase& c) : TestDeviceFolder("app")
    {
        MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        const fs::path program =
            c.program == Program::Installer ? "Hard Disk/AppUpgrade/setup.exe" : "Hard Disk/Diagnostics/Diagnostics.exe";
        MakeFile(program, StandIn(c));
        fs::permissions(*this / program, fs::perms::owner_all);
        if (c.program != Program::Installer) return;
        MakeFile("Hard Disk/BootUpgrade/version.ini", "software = 2.0\nfirmware = 7.1\n");
        MakeFile("Hard Disk/SafeUpgrade/safe.bin", "safe");
        MakeFile("upgrade.exe", "upgrader");
        MakeFile("boot-upgrade.bat", "upgrade boot");
        MakeFile(kBootScript, "normal boot");
        MakeFile("SD/Store/HiveRegistryBackup", "old backup");
    }
    // What the upgrade would have changed, as it was before it.
    void ExpectUpgradeUndone() const
    {
        EXPECT_EQ(Contents(kBootScript), "normal boot");
        EXPECT_EQ(Contents("SD/Store/HiveRegistryBackup"), "old backup");
        for (const char* made : {"SD/Boot/upgrade.dat", "SD/Boot/upgrade.ren", "SD/UPGRADE", "SD/Safe"}) {
            EXPECT_FALSE(fs::exists(*this / made)) << made;
        }
        EXPECT_TRUE(app_test::RegistryWhole(*this));
        EXPECT_NE(Contents("SD/Store/Logging/PANEL_LOG.TXT").find("Upgrade stopped"), std::string::npos);
    }
};

// TovraII from a key script, as a shell runs it: a process group of its own,
// its input an open pipe; the script's steps end where the program waits.
class HeadlessRun {
public:
    HeadlessRun(const testkit::TestDeviceFolder& device, const std::string& script)
    {
        device.MakeFile("keys.txt", script);
        m_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_run = ::fork();
        if (m_run == 0) {
            ::setpgid(0, 0);
            const int err = ::open((device / "run-err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(m_input, 0);
            ::dup2(err, 1);
            ::dup2(err, 2);
            ::execl(TOVRA_II_PROGRAM, TOVRA_II_PROGRAM, "--device", device.Root().c_str(), "--headless", "--keys",
                    (device / "keys.txt").c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~HeadlessRun()
    {
        if (m_run > 0) {
            ::kill(-m_run, SIGKILL);
            ::waitpid(m_run, nullptr, 0);
        }
        ::close(m_input);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    pid_t Pid() const { return m_run; }
    // Its wait status, nullopt when it did not end within the limit.
    std::optional<int> WaitForEnd()
    {
        int status = 0;
        if (!testkit::WaitUntil(app_test::RunningTovraII::kLimit, [&] { return ::waitpid(m_run, &status, WNOHANG) != 0; }))
            return std::nullopt;
        m_run = -1;
        return status;
    }

private:
    int m_input = -1;
    pid_t m_run = -1;
};

bool WaitUntil(const std::function<bool()>& done)
{
    return testkit::WaitUntil(app_test::RunningTovraII::kLimit, done);
}

using app_test::MarkedEnvironment;

// The program, its child and the child that left: all three run.
constexpr size_t kStandInProcesses = 3;
// "Within a second or two", with room for a loaded machine and the sanitizers.
constexpr auto kQuitLimit = 5s;

class QuitWhileAProgramRuns : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitWhileAProgramRuns, EndsTovraIIAndEverythingTheProgramLeftAndUndoesAnUpgrade)
{
    const QuitCase& c = GetParam();
    const QuitDevice device(c);
    const testkit::MarkedProcesses marked;
    std::optional<MarkedEnvironment> environment(std::in_place, marked);
    std::optional<app_test::RunningTovraII> terminal;
    std::optional<HeadlessRun> headless;
    using namespace app_test::terminal_keys;
    if (c.front == Front::Terminal) {
        terminal.emplace(device, 40, 80);
        environment.reset();
        ASSERT_TRUE(terminal->WaitForScreen("Esc = quit")) << "the first frame";
        if (c.program == Program::Installer) {
            GoToUpgradeFromUsb(*terminal);
            Press(*terminal, kReturn);
            ASSERT_TRUE(app_test::WaitForUpgradeQuestion(*terminal, device)) << "no upgrade question";
            Press(*terminal, kReturn); // OK to the question
        } else {
            GoToUsbDiagnostics(*terminal);
            Press(*terminal, kReturn);
        }
    } else {
        const std::string steps = c.program == Program::Installer ? app_test::kStepsToUpgradeFromUsb + "return\n"
                                                                  : app_test::kStepsToUsbDiagnostics;
        headless.emplace(device, steps + "return\n");
        environment.reset();
    }
    const pid_t tovra = terminal ? terminal->Pid() : headless->Pid();
    const auto waitUntil = [&](const std::function<bool()>& done) {
        return terminal ? terminal->WaitUntil(done) : WaitUntil(done);
    };
    ASSERT_TRUE(waitUntil([&] { return marked.Running().size() >= kStandInProcesses; }))
        << "the program did not start: " << device.Contents("run-err.txt");
    if (c.program == Program::Diagnostics && terminal) {
        ASSERT_TRUE(app_test::WaitForDiagnosticsMainList(*terminal, device)) << "no diagnostics program";
    }

    const auto quitAt = Steady::now();
    switch (c.road) {
    case Road::Sigterm: ::kill(tovra, SIGTERM); break;
    case Road::Sighup: ::kill(tovra, SIGHUP); break;
    case Road::QuitKey:
    case Road::Interrupt:
        if (terminal) {
            terminal->Type(c.road == Road::QuitKey ? "\x1b" : "\x03");
        } else {
            ::kill(-tovra, SIGINT);
        }
        break;
    }
    const std::optional<int> status = terminal ? terminal->WaitForEnd() : headless->WaitForEnd();
    const auto took = Steady::now() - quitAt;
    ASSERT_TRUE(status) << "TovraII runs on";
    std::printf("%s: TovraII ended %.2f s after the quit\n", Name(c).c_str(),
                std::chrono::duration<double>(took).count());
    EXPECT_LT(took, kQuitLimit);
    if (const int signal = EndingSignal(c); signal != 0) {
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
    } else {
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
    EXPECT_TRUE(marked.WaitUntilNoneRuns(3)) << marked.Running().size() << " of the program's processes run on";
    if (c.program == Program::Installer) device.ExpectUpgradeUndone();
}

std::vector<QuitCase> AllRoads()
{
    std::vector<QuitCase> cases;
    // The installer takes no keys: Esc reaches TovraII. The diagnostics
    // program holds the terminal and its keys (its Esc and Ctrl+C end it
    // alone): a headless run's shell interrupts the whole job.
    const struct {
        Program program;
        Road key;
    } programs[] = {{Program::Installer, Road::QuitKey}, {Program::Diagnostics, Road::Interrupt}};
    for (const auto& [program, key] : programs) {
        for (const Road road : {Road::Sigterm, Road::Sighup, key}) {
            for (const Front front : {Front::Terminal, Front::Headless}) {
                if (road != Road::Interrupt || front == Front::Headless) cases.push_back({program, road, front});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, QuitWhileAProgramRuns, ::testing::ValuesIn(AllRoads()),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return Name(info.param); });

// TovraII killed outright while the diagnostics program draws in its
// terminal: the diagnostics program ends too, and draws nothing more over
// the shell.
TEST(QuitWhileAProgramRunsKilled, TheDiagnosticsProgramEndsWhenTovraIIIsKilled)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    device.MakeFile("Hard Disk/Diagnostics/Diagnostics.exe",
                    "#!/bin/sh\necho $$ > \"$TOVRA_DEVICE/diagnostics.pid\"\nexec '" +
                        std::string(TOVRA_DIAGNOSTICS_PROGRAM) + "' --device \"$TOVRA_DEVICE\"\n");
    fs::permissions(device / "Hard Disk/Diagnostics/Diagnostics.exe", fs::perms::owner_all);
    app_test::RunningTovraII tovra(device, 40, 80);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
    using namespace app_test::terminal_keys;
    GoToUsbDiagnostics(tovra);
    Press(tovra, kReturn);
    ASSERT_TRUE(app_test::WaitForDiagnosticsMainList(tovra, device)) << "no diagnostics program";
    const pid_t diagnostics = std::stoi(device.Contents("diagnostics.pid"));

    tovra.Signal(SIGKILL);
    ASSERT_TRUE(tovra.WaitForEnd());
    const bool ended = tovra.WaitUntil([&] { return app_test::ProcessEnded(diagnostics); });
    if (!ended) ::kill(diagnostics, SIGKILL);
    EXPECT_TRUE(ended) << "the diagnostics program runs on";
}

// TovraII killed outright while an upgrade's installer runs: the installer
// goes with it, but what it forked lives on and writes into the card, one
// child in its process group and one in a session of its own. The next
// TovraII on the device folder ends both before anything of it touches the
// card: by its first frame nothing writes any more.
TEST(QuitWhileAProgramRunsKilled, WhatTheProgramsOfAKilledTovraIILeftEndsAtTheNextStart)
{
    const QuitCase installer{Program::Installer, Road::Sigterm, Front::Terminal};
    const QuitDevice device(installer);
    const std::string writer = "while :; do echo x >> \"$TOVRA_DEVICE/SD/written\"; sleep 0.02; done";
    device.MakeFile("Hard Disk/AppUpgrade/setup.exe", "#!/bin/sh\n(trap '' TERM; " + writer + ") &\n"
                                                          "setsid sh -c 'trap \"\" TERM; " + writer + "' &\n"
                                                          "touch \"$TOVRA_DEVICE/started\"\nexec sleep 60\n");
    const testkit::MarkedProcesses marked;
    const auto written = [&] { return device.Contents("SD/written").size(); };
    {
        std::optional<MarkedEnvironment> environment(std::in_place, marked);
        app_test::RunningTovraII tovra(device, 40, 80);
        environment.reset();
        ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
        using namespace app_test::terminal_keys;
        GoToUpgradeFromUsb(tovra);
        Press(tovra, kReturn);
        ASSERT_TRUE(app_test::WaitForUpgradeQuestion(tovra, device)) << "no upgrade question";
        Press(tovra, kReturn);
        ASSERT_TRUE(WaitUntil([&] { return marked.Running().size() >= kStandInProcesses && written() > 0; }))
            << "the installer did not start";
        tovra.Signal(SIGKILL);
        ASSERT_TRUE(tovra.WaitForEnd());
    }
    const size_t before = written();
    ASSERT_TRUE(WaitUntil([&] { return written() > before; })) << "nothing the installer forked runs on";

    app_test::RunningTovraII next(device, 40, 80);
    ASSERT_TRUE(next.WaitForScreen("Esc = quit")) << "the next start's first frame";
    EXPECT_TRUE(marked.Running().empty()) << marked.Running().size() << " of the installer's processes run on";
    const size_t atTheFirstFrame = written();
    next.Idle(300ms);
    EXPECT_EQ(written(), atTheFirstFrame) << "written into the card after the next start";
    EXPECT_EQ(next.Quit(), 0);
}

} // namespace
} // namespace quit_while_a_program_runs
