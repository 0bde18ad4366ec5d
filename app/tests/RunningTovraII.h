// TovraII (or the diagnostics program) as a user starts it, in a terminal
// of its own on a device folder: the test types at its keyboard and waits,
// in real time within a limit, for what it does.
#pragma once

#include "mfc/Screen.h"
#include "mfc/SharedScreen.h"
#include "mfc/SurfacePng.h"
#include "testkit/ProcessState.h"
#include "testkit/ProgramRun.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace app_test {

// Where the program's error output goes: the test's own, or the terminal,
// as `./setup.sh run` gives it.
enum class ErrorOutput { Test, Terminal };

// What a terminal sends for the panel's keys.
inline constexpr const char* kMenu = "\x1bOQ"; // F2
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kReturn = "\r";

class RunningTovraII {
public:
    static constexpr std::chrono::seconds kLimit{20};

    explicit RunningTovraII(const testkit::TestDeviceFolder& device, int rows = 40, int columns = 80,
                            const char* program = TOVRA_II_PROGRAM, ErrorOutput errorOutput = ErrorOutput::Test)
        : m_pty(rows, columns), m_rows(rows), m_columns(columns), m_device(device.Root())
    {
        tcgetattr(m_pty.Terminal(), &m_startMode);
        m_child = fork();
        if (m_child == 0) {
            // A group of its own, so that the programs it starts go with it.
            setpgid(0, 0);
            dup2(m_pty.Terminal(), 0);
            dup2(m_pty.Terminal(), 1);
            if (errorOutput == ErrorOutput::Terminal) dup2(m_pty.Terminal(), 2);
            execl(program, program, "--device", device.Root().c_str(), nullptr);
            _exit(127);
        }
    }
    ~RunningTovraII()
    {
        if (m_child > 0) {
            kill(-m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    RunningTovraII(const RunningTovraII&) = delete;
    RunningTovraII& operator=(const RunningTovraII&) = delete;

    // Keys typed at its terminal, as bytes the terminal sends.
    void Type(const std::string& keys) { m_pty.Type(keys); }
    // A key at a time, as a person types them, each handled before the next.
    void Press(const std::string& key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            Type(key);
            Idle(std::chrono::milliseconds(100));
        }
    }
    // From the status screen of an engine without a cutter to the drive's
    // one file, which the last Return prints.
    void PrintTheDrivesFile()
    {
        Press(kMenu);
        Press(kDown, 4);
        Press(kReturn, 3);
    }
    // OK on "Printing cancelled.", which shows once Menu has cancelled a job:
    // a Return typed before the dialog shows goes to the job's screen, so it
    // is typed again until ended() (on the status screen it does nothing).
    bool AnswerPrintingCancelled(const std::function<bool()>& ended)
    {
        return WaitUntil([&] {
            if (!ended()) Press(kReturn);
            return ended();
        });
    }
    // Its terminal's side, for its mode.
    int Terminal() const { return m_pty.Terminal(); }
    void Signal(int signal) const { kill(m_child, signal); }
    // Its process id, which is also its process group's.
    pid_t Pid() const { return m_child; }
    // Whether the terminal's mode is the one it had before the program started.
    bool TerminalAsBefore() const
    {
        termios now{};
        tcgetattr(m_pty.Terminal(), &now);
        return now.c_iflag == m_startMode.c_iflag && now.c_oflag == m_startMode.c_oflag &&
               now.c_cflag == m_startMode.c_cflag && now.c_lflag == m_startMode.c_lflag &&
               std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(m_startMode.c_cc));
    }
    // Everything the program has written to its terminal so far.
    const std::string& Screen() const { return m_screen; }

    // Waits for the program to end; its wait status, nullopt when it did not
    // end within the limit.
    std::optional<int> WaitForEnd()
    {
        int status = 0;
        if (!WaitUntil([&] { return waitpid(m_child, &status, WNOHANG) != 0; })) return std::nullopt;
        m_child = -1;
        ReadTerminal();
        return status;
    }
    // Ctrl+C, as a user ends it; its exit status, -1 when it did not end.
    int Quit()
    {
        m_pty.Type("\x03");
        const std::optional<int> status = WaitForEnd();
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    // Until done answers true, within the limit; the terminal is read
    // meanwhile, so the program never blocks on it.
    bool WaitUntil(const std::function<bool()>& done)
    {
        return testkit::WaitUntil(kLimit, done, [this] {
            ReadTerminal();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    }
    bool WaitFor(const std::filesystem::path& file)
    {
        return WaitUntil([&] { return std::filesystem::exists(file); });
    }
    // Until the program has written text to its terminal.
    bool WaitForScreen(const std::string& text)
    {
        return WaitUntil([&] { return m_screen.find(text) != std::string::npos; });
    }
    void Idle(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) ReadTerminal();
    }

private:
    void ReadTerminal() { m_screen += m_pty.Screen(); }
    // What a wait that runs out keeps of it: its terminal, as written and as
    // shown, and the LCD it shares.
    void Save(const std::filesystem::path& into) const
    {
        std::ofstream(into / "terminal-output", std::ios::binary) << m_screen;
        testkit::TerminalScreen screen(m_rows, m_columns);
        screen.Feed(m_screen);
        std::ofstream(into / "terminal.txt") << screen.Text();
        if (const std::unique_ptr<mfc::SharedScreen> shared = mfc::SharedScreen::Open(m_device / ".lcd"))
            mfc::SavePng(shared->Lcd(), into / "lcd.png");
    }

    testkit::PseudoTerminal m_pty;
    int m_rows;
    int m_columns;
    std::filesystem::path m_device;
    termios m_startMode{};
    pid_t m_child = -1;
    std::string m_screen;
    testkit::Witness m_witness{[this](const std::filesystem::path& into) { Save(into); }};
};

// The rows of the LCD above the key-hint bar, whose marquee runs on its own.
inline constexpr int kListHeight = 48;

inline mfc::Surface ListArea(const mfc::Surface& lcd)
{
    mfc::Surface area(mfc::kLcdWidth, kListHeight);
    for (int y = 0; y < kListHeight; ++y) {
        for (int x = 0; x < mfc::kLcdWidth; ++x) area.SetPixel(x, y, lcd.GetPixel(x, y));
    }
    return area;
}

// Until the diagnostics program shows its main list on the LCD it shares
// with TovraII, and so takes the terminal's keys.
inline bool WaitForDiagnosticsMainList(RunningTovraII& tovra, const testkit::TestDeviceFolder& device)
{
    const std::unique_ptr<mfc::SharedScreen> shared = mfc::SharedScreen::Open(device / ".lcd");
    const std::optional<mfc::Surface> mainList = mfc::LoadPng(testkit::TestDataFolder() / "diagnostics-main-list.png");
    return shared && mainList && tovra.WaitUntil([&] { return ListArea(shared->Lcd()) == *mainList; });
}

// The rows of the LCD a dialog's title fills.
inline constexpr int kDialogTitleHeight = 16;

// Until the LCD shows the upgrade's question (its title, above the version
// texts, which change with every release), so that the next key answers it.
inline bool WaitForUpgradeQuestion(RunningTovraII& tovra, const testkit::TestDeviceFolder& device)
{
    const std::unique_ptr<mfc::SharedScreen> shared = mfc::SharedScreen::Open(device / ".lcd");
    const std::optional<mfc::Surface> question = mfc::LoadPng(testkit::TestDataFolder() / "upgrade-question.png");
    const auto titleShown = [&] {
        const mfc::Surface& lcd = shared->Lcd();
        for (int y = 0; y < kDialogTitleHeight; ++y) {
            for (int x = 0; x < mfc::kLcdWidth; ++x) {
                if (lcd.GetPixel(x, y) != question->GetPixel(x, y)) return false;
            }
        }
        return true;
    };
    return shared && question && tovra.WaitUntil(titleShown);
}

// The panel's keys at its terminal, for tests that take them in
// (using namespace app_test::terminal_keys).
namespace terminal_keys {

// What a terminal sends for the panel's keys.
inline constexpr const char* kMenu = "\x1bOQ"; // F2
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kReturn = "\r";

// A key typed at the program's terminal, times over, each given a tenth of
// a second to be taken.
inline void Press(RunningTovraII& tovra, const std::string& key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        tovra.Type(key);
        tovra.Idle(std::chrono::milliseconds(100));
    }
}

// From the status screen to Tools > Diagnostics > Adv. Diagnostics (with the
// advanced code) > USB Diagnostics, whose Return starts the diagnostics
// program.
inline void GoToUsbDiagnostics(RunningTovraII& tovra)
{
    constexpr const char* kRight = "\x1b[C";
    Press(tovra, kMenu);
    Press(tovra, kDown, 4); // Tools
    Press(tovra, kReturn);
    Press(tovra, kDown, 4); // Diagnostics
    Press(tovra, kReturn);
    Press(tovra, kDown, 5); // Adv. Diagnostics
    Press(tovra, kReturn);
    for (const char* key : {kRight, kRight, kDown, kDown, kRight, kRight, kDown, kDown}) Press(tovra, key);
    Press(tovra, kReturn);
    Press(tovra, kDown, 3); // USB Diagnostics
    tovra.Idle(std::chrono::milliseconds(300));
}

// From the status screen to Tools > Upgrade from USB, whose Return asks the
// question.
inline void GoToUpgradeFromUsb(RunningTovraII& tovra)
{
    Press(tovra, kMenu);
    Press(tovra, kDown, 4); // Tools
    Press(tovra, kReturn);
    Press(tovra, kDown, 3); // Upgrade from USB
}

} // namespace terminal_keys

// The same ways in a key script, one step a line.
inline const std::string kStepsToUsbDiagnostics = "menu\ndown\ndown\ndown\ndown\nreturn\n"  // Tools
                                                  "down\ndown\ndown\ndown\nreturn\n"          // Diagnostics
                                                  "down\ndown\ndown\ndown\ndown\nreturn\n"    // Adv. Diagnostics
                                                  "right\nright\ndown\ndown\nright\nright\ndown\ndown\nreturn\n"
                                                  "down\ndown\ndown\n"; // USB Diagnostics
inline const std::string kStepsToUpgradeFromUsb = "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\n";

// The ways a user ends the program in its terminal: Esc, Ctrl+C, and the
// signals that ask it to end (any that would end it, SIGUSR1 among them).
struct QuitWay {
    const char* how;
    std::function<void(RunningTovraII&)> quit;
};
inline const std::vector<QuitWay>& QuitWays()
{
    static const std::vector<QuitWay> ways = {
        {"Esc", [](RunningTovraII& tovra) { tovra.Type("\x1b"); }},
        {"Ctrl+C", [](RunningTovraII& tovra) { tovra.Type("\x03"); }},
        {"SIGTERM", [](RunningTovraII& tovra) { tovra.Signal(SIGTERM); }},
        {"SIGHUP", [](RunningTovraII& tovra) { tovra.Signal(SIGHUP); }},
        {"SIGUSR1", [](RunningTovraII& tovra) { tovra.Signal(SIGUSR1); }},
    };
    return ways;
}

// TovraII from a key script, its input an open pipe that nothing is written
// to (as a harness that feeds the run nothing leaves it), within the limit;
// the run, or nullopt when it did not end in time (it is then killed with
// the programs it started).
inline std::optional<testkit::ProgramRun> RunKeyScriptOnOpenInput(const testkit::TestDeviceFolder& device,
                                                                  const std::string& script)
{
    device.MakeFile("keys.txt", script);
    const std::string keys = (device / "keys.txt").string();
    const std::string out = (device / "run-out.txt").string();
    const std::string err = (device / "run-err.txt").string();
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so that the programs it starts go with it.
        setpgid(0, 0);
        dup2(input[0], 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execl(TOVRA_II_PROGRAM, TOVRA_II_PROGRAM, "--device", device.Root().c_str(), "--headless", "--keys",
              keys.c_str(), nullptr);
        _exit(127);
    }
    close(input[0]);
    int status = 0;
    pid_t ended = 0;
    testkit::WaitUntil(RunningTovraII::kLimit, [&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; });
    kill(-child, SIGKILL);
    if (ended != child) waitpid(child, nullptr, 0);
    close(input[1]);
    if (ended != child) return std::nullopt;
    return testkit::ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, device.Contents("run-out.txt"),
                               device.Contents("run-err.txt")};
}

using testkit::ProcessEnded;
using testkit::ProcessState;

// The states of the processes in the group ('S' sleeping, 'T' stopped, ...),
// in the order of their ids.
inline std::string GroupStates(pid_t group)
{
    std::map<pid_t, char> states;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid pgrp ...; the name may hold blanks.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t inGroup = 0;
        if (rest >> state >> parent >> inGroup && inGroup == group) states[std::stoi(name)] = state;
    }
    std::string text;
    for (const auto& [pid, state] : states) text += state == 't' ? 'T' : state;
    return text;
}

// Whether the device folder's registry file is whole: its heading and its end.
inline bool RegistryWhole(const testkit::TestDeviceFolder& device)
{
    const std::string registry = device.Contents("registry.txt");
    return registry.find("\nregistry 1\n") != std::string::npos && registry.ends_with("\nend\n");
}

} // namespace app_test
