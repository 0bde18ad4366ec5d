#include "console/TerminalFrontEnd.h"

#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

using testkit::PseudoTerminal;

class KeyRecorder : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> keys;
    std::wstring chars;
    int repeats = 0;
    bool controlAltOnF12 = false;
    std::function<void(WPARAM)> onKeyDown; // while the key is handled

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && onKeyDown) onKeyDown(wParam);
        if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR) keys.emplace_back(message, wParam);
        if (message == WM_CHAR) chars += static_cast<wchar_t>(wParam);
        if (message == WM_KEYDOWN && (lParam & 0x40000000)) ++repeats;
        if (message == WM_KEYDOWN && wParam == VK_F12)
            controlAltOnF12 = (GetKeyState(VK_CONTROL) & 0x8000) && (GetKeyState(VK_MENU) & 0x8000);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TerminalFrontEndTest : public ::testing::Test {
protected:
    // The display driver the front end asks about its backlight keeps its
    // state here.
    testkit::TestDeviceFolder m_device{"console"};

    void SetUp() override { mfc::ResetWindowSystem(); }
    void TearDown() override
    {
        mfc::InstallScreen(nullptr);
        mfc::ResetWindowSystem();
    }
};

TEST_F(TerminalFrontEndTest, ShowsTheLcdAndThenOnlyWhatChanged)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    lcd.SetPixel(0, 0, true);
    lcd.SetPixel(1, 1, true);
    mfc::InstallScreen(&lcd);
    PseudoTerminal pty(40, 80);
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});

    const std::string first = pty.Screen();
    EXPECT_NE(first.find("\x1b[?25l"), std::string::npos) << "the cursor is hidden";
    EXPECT_NE(first.find("\x1b[2;2H\x1b[30;107m▚ "), std::string::npos);
    EXPECT_NE(first.find("Esc = quit"), std::string::npos);

    frontEnd.Refresh();
    EXPECT_EQ(pty.Screen(), "") << "nothing changed";
    lcd.FillSpan(63, 0, 132, mfc::Ink::Black);
    frontEnd.Refresh();
    const std::string second = pty.Screen();
    EXPECT_EQ(second, "\x1b[33;2H\x1b[30;107m" + [] {
        std::string row;
        for (int i = 0; i < 66; ++i) row += "▄";
        return row;
    }() + "\x1b[0m");
}

TEST_F(TerminalFrontEndTest, FitsAShortTerminalWithBraille)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    lcd.SetPixel(0, 3, true);
    mfc::InstallScreen(&lcd);
    PseudoTerminal pty(24, 80);
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    const std::string screen = pty.Screen();
    EXPECT_NE(screen.find("\x1b[2;2H\x1b[30;107m⡀⠀"), std::string::npos);
    EXPECT_NE(screen.find("\x1b[19;1H↑"), std::string::npos) << "the help line under the frame";
}

// A window with the focus that records its keys, and the front end on a
// terminal of 40 rows.
class Typing : public TerminalFrontEndTest {
protected:
    void SetUp() override
    {
        TerminalFrontEndTest::SetUp();
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
        window.SetFocus();
        frontEnd.emplace(console::TerminalOptions{.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    }
    void TearDown() override
    {
        frontEnd.reset();
        window.DestroyWindow();
        TerminalFrontEndTest::TearDown();
    }

    PseudoTerminal pty{40, 80};
    KeyRecorder window;
    std::optional<console::TerminalFrontEnd> frontEnd;
};

TEST_F(Typing, TypedKeysArriveAsKeyMessages)
{
    pty.Type("\x1b[A\x1b[B\x1bOD\x1b[C\r\x1bOQ");
    mfc::RunUntil([&] { return window.keys.size() >= 12; }, 2000ms);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_UP},       {WM_KEYUP, VK_UP},         {WM_KEYDOWN, VK_DOWN},   {WM_KEYUP, VK_DOWN},
        {WM_KEYDOWN, VK_LEFT},     {WM_KEYUP, VK_LEFT},       {WM_KEYDOWN, VK_RIGHT},  {WM_KEYUP, VK_RIGHT},
        {WM_KEYDOWN, VK_RETURN},   {WM_KEYUP, VK_RETURN},     {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}};
    EXPECT_EQ(window.keys, expected);

    pty.Type("\x03");
    EXPECT_EQ(mfc::RunUntil([] { return false; }, 2000ms), mfc::LoopEnd::Quit);
}

TEST_F(Typing, AKeyTheTerminalRepeatsIsHeldUntilTheRepeatsStop)
{
    pty.Type("\x1b[B\x1b[B\x1b[B");
    mfc::RunUntil([&] { return window.keys.size() >= 3; }, 2000ms);
    EXPECT_NE(GetAsyncKeyState(VK_DOWN) & 0x8000, 0) << "held while the repeats come";
    EXPECT_EQ(window.repeats, 2);
    mfc::RunUntil([&] { return window.keys.size() >= 4; }, 2000ms);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}};
    EXPECT_EQ(window.keys, expected);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN) & 0x8000, 0);
}

TEST_F(Typing, CharactersAndKeysWithModifiersArriveAsTheyWereTyped)
{
    pty.Type("m\xc3\xa9\x1b[24;7~\x1b[23~");
    mfc::RunUntil([&] { return window.keys.size() >= 4 && window.chars.size() >= 2; }, 2000ms);
    EXPECT_EQ(window.chars, L"mé");
    ASSERT_GE(window.keys.size(), 3u);
    EXPECT_EQ(window.keys[0], (std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_F12}));
    EXPECT_TRUE(window.controlAltOnF12) << "Ctrl and Alt are down while F12 is handled";
    EXPECT_EQ(window.keys[2], (std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_F11}));
}

// Keys typed in one burst (a paste, a fast typist) are read one at a time,
// each once the one before has been handled: what follows the key that
// starts a program (Return on USB Diagnostics) is still in the terminal
// while that key is handled, for the program to read, as a shell's line
// editor leaves it. Escape sequences and characters come whole all the same.
TEST_F(Typing, TheKeysAfterOneWaitInTheTerminalUntilItIsHandled)
{
    int unreadAtReturn = -1;
    window.onKeyDown = [&](WPARAM key) {
        if (key == VK_RETURN) ioctl(pty.Terminal(), FIONREAD, &unreadAtReturn);
    };
    pty.Type("\r\x1b[A\xc3\xa9y");
    mfc::RunUntil([&] { return window.keys.size() >= 4 && window.chars.size() >= 2; }, 2000ms);
    EXPECT_EQ(unreadAtReturn, 6) << "the keys after Return were read with it";
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}};
    EXPECT_EQ(window.keys, expected);
    EXPECT_EQ(window.chars, L"éy");
}

TEST_F(TerminalFrontEndTest, EachFrameAHandlerDrawsAppearsWhileItSleeps)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    PseudoTerminal pty(40, 80);
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    pty.Screen();

    // A handler's animation: a frame, a sleep, the next; the loop does not
    // run meanwhile. Each frame must show before the next is drawn.
    std::string shown;
    size_t at = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        for (int y = 0; y < 2; ++y) lcd.FillSpan(y, 0, frame * 12, mfc::Ink::Black);
        const std::string row = "\x1b[2;2H\x1b[30;107m" + console::CellRow(lcd, console::CellShape::Quadrants, 0);
        size_t found = std::string::npos;
        for (int slept = 0; slept < 100 && found == std::string::npos; ++slept) {
            Sleep(30);
            shown += pty.Screen();
            found = shown.find(row, at);
        }
        ASSERT_NE(found, std::string::npos) << "frame " << frame << " did not appear while the handler slept";
        at = found + row.size();
    }
}

TEST_F(TerminalFrontEndTest, ALoneEscapeQuits)
{
    PseudoTerminal pty(40, 80);
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    pty.Type("\x1b");
    EXPECT_EQ(mfc::RunUntil([] { return false; }, 2000ms), mfc::LoopEnd::Quit);
}

TEST_F(TerminalFrontEndTest, PutsTheTerminalBackWhenItEnds)
{
    PseudoTerminal pty(40, 80);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.Terminal(), &before), 0);
    {
        console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
        termios raw{};
        tcgetattr(pty.Terminal(), &raw);
        EXPECT_FALSE(raw.c_lflag & ECHO);
        EXPECT_FALSE(raw.c_lflag & ICANON);
    }
    termios after{};
    tcgetattr(pty.Terminal(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_NE(pty.Screen().find("\x1b[?25h\x1b[?1049l"), std::string::npos) << "cursor and screen given back";
}

// A process showing the LCD in the terminal that raises the signal, then
// goes on drawing until it is ended.
pid_t FrontEndThatRaises(PseudoTerminal& pty, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        {
            console::TerminalFrontEnd frontEnd(
                {.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            raise(signal);
            // A signal that would end the program quits the loop as Esc does; the
            // program ends by the signal once the front end has gone.
            if (mfc::RunUntil([] { return false; }, 10s) != mfc::LoopEnd::Quit) _exit(3);
        }
        _exit(0);
    }
    return child;
}

// Whichever signal ends the program, the terminal is given back first; one
// the program was started ignoring stays ignored.
TEST_F(TerminalFrontEndTest, EverySignalThatEndsTheProgramGivesTheTerminalBack)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
                             SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGABRT, SIGRTMIN + 2}) {
        SCOPED_TRACE(strsignal(signal));
        PseudoTerminal pty(40, 80);
        termios before{};
        ASSERT_EQ(tcgetattr(pty.Terminal(), &before), 0);
        const pid_t child = FrontEndThatRaises(pty, signal);
        ASSERT_GE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        termios after{};
        tcgetattr(pty.Terminal(), &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_NE(pty.Screen().find("\x1b[?25h\x1b[?1049l"), std::string::npos) << "cursor and screen given back";
    }

    {
        // One hang-up brings two SIGHUPs at once: one quit. A quit signal that
        // comes a second later, should the quit be slow, ends it at once.
        PseudoTerminal pty(40, 80);
        int reached[2];
        ASSERT_EQ(pipe(reached), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            raise(SIGHUP);
            raise(SIGHUP);
            (void)!write(reached[1], "1", 1);
            std::this_thread::sleep_for(1100ms);
            raise(SIGTERM);
            _exit(0);
        }
        close(reached[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        char mark = 0;
        EXPECT_EQ(read(reached[0], &mark, 1), 1) << "the second SIGHUP did not end it";
        close(reached[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_NE(pty.Screen().find("\x1b[?25h\x1b[?1049l"), std::string::npos) << "cursor and screen given back";
    }

    PseudoTerminal pty(40, 80);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGHUP, SIG_IGN); // as nohup starts it
        {
            console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            raise(SIGHUP);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGHUP stayed ignored";
}

// Stopped from outside, the program gives the terminal back as at its end;
// going on, it takes the terminal back from the shell that had it meanwhile,
// and draws the LCD whole again.
TEST_F(TerminalFrontEndTest, AStopGivesTheTerminalBackAndGoingOnDrawsTheLcdWhole)
{
    PseudoTerminal pty(40, 80);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.Terminal(), &before), 0);
    const pid_t child = FrontEndThatRaises(pty, SIGTSTP);
    ASSERT_GE(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    termios stopped{};
    tcgetattr(pty.Terminal(), &stopped);
    EXPECT_EQ(stopped.c_lflag, before.c_lflag);
    EXPECT_TRUE(pty.Screen().ends_with("\x1b[?25h\x1b[?1049l")) << "cursor and screen given back";

    kill(child, SIGCONT);
    std::string drawn;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (drawn.find("└") == std::string::npos && std::chrono::steady_clock::now() < end) drawn += pty.Screen();
    termios going{};
    tcgetattr(pty.Terminal(), &going);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(going.c_lflag & (ECHO | ICANON)) << "raw mode again";
    EXPECT_TRUE(drawn.starts_with("\x1b[?1049h")) << "its own screen again";
    testkit::TerminalScreen screen(40, 80);
    screen.Feed(drawn);
    EXPECT_EQ(testkit::LcdFrameFault(screen, 32), "") << screen.Text();
}

// The terminal as the test's own error output, while a test lives.
class ErrorOutputOn {
public:
    explicit ErrorOutputOn(int terminal) : m_saved(dup(STDERR_FILENO)) { dup2(terminal, STDERR_FILENO); }
    ~ErrorOutputOn()
    {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    ErrorOutputOn(const ErrorOutputOn&) = delete;
    ErrorOutputOn& operator=(const ErrorOutputOn&) = delete;

private:
    int m_saved;
};

void Report(const std::string& line)
{
    ASSERT_EQ(write(STDERR_FILENO, line.data(), line.size()), ssize_t(line.size()));
}

// While the front end shows the LCD, what the program writes to its error
// output (the terminal, as ./setup.sh run gives it) goes to the device
// folder's terminal.log and its last line to the status line under the
// frame, with the time it came at the right end, as the log has it: never
// over the frame, escape sequences shown as marks. Once the terminal is given
// back, the error output is the terminal again.
TEST_F(TerminalFrontEndTest, WhatTheProgramReportsLandsUnderTheFrameAndInItsLog)
{
    // In 80 columns a report takes 70, its time (" HH:MM:SS") 9 and the last
    // column stays blank.
    const auto report = [](const std::string& row) { return row.substr(0, 70); };
    const auto time = [](const std::string& row) { return row.substr(70); };
    const auto padded = [](const std::string& text) { return text + std::string(70 - text.size(), ' '); };
    std::vector<std::string> times;
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    PseudoTerminal pty(40, 80);
    testkit::TerminalScreen screen(40, 80);
    {
        const ErrorOutputOn terminal(pty.Terminal());
        {
            console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            Report("panel: Print job cancelled after 622 of 50000 labels\n");
            std::fprintf(stderr, "devices: a file named \x1b[2J\x1b[H: no regular file\n");
            frontEnd.Refresh();
            screen.Feed(pty.Screen());
            EXPECT_EQ(testkit::LcdFrameFault(screen, 32), "") << screen.Text();
            EXPECT_EQ(report(screen.Row(36)), padded("devices: a file named ?[2J?[H: no regular file"));
            times.push_back(time(screen.Row(36)));
            std::fprintf(stderr, "a line in two ");
            frontEnd.Refresh();
            std::fprintf(stderr, "writes\n");
            frontEnd.Refresh();
            screen.Feed(pty.Screen());
            EXPECT_EQ(testkit::LcdFrameFault(screen, 32), "") << screen.Text();
            EXPECT_EQ(report(screen.Row(36)), padded("a line in two writes")) << screen.Text();
            times.push_back(time(screen.Row(36)));

            Report("registry: " + std::string(200, 'x') + "\n");
            frontEnd.Refresh();
            screen.Feed(pty.Screen());
            EXPECT_EQ(report(screen.Row(36)), "registry: " + std::string(60, 'x')) << "cut to the terminal's width";
            times.push_back(time(screen.Row(36)));
            EXPECT_EQ(screen.Row(37), std::string(80, ' ')) << "nothing ran on";
            Report("panel: the last\n");
            frontEnd.Refresh();
            screen.Feed(pty.Screen());
            EXPECT_EQ(report(screen.Row(36)), padded("panel: the last")) << "the longer line before is erased";
            EXPECT_EQ(testkit::LcdFrameFault(screen, 32), "") << screen.Text();
        }
        Report("after the front end\n");
        screen.Feed(pty.Screen());
    }
    EXPECT_EQ(screen.Row(1), "after the front end" + std::string(61, ' ')) << "the screen given back, then the line";

    std::istringstream log(m_device.Contents("terminal.log"));
    std::vector<std::string> lines;
    std::vector<std::string> loggedTimes;
    const size_t stamp = std::string("2026-03-07 09:05:04 ").size();
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line.substr(stamp));
        loggedTimes.push_back(" " + line.substr(std::string("2026-03-07 ").size(), 8) + " ");
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"panel: Print job cancelled after 622 of 50000 labels",
                                               "devices: a file named \x1b[2J\x1b[H: no regular file",
                                               "a line in two writes", "registry: " + std::string(200, 'x'),
                                               "panel: the last"}));
    ASSERT_EQ(loggedTimes.size(), 5u);
    EXPECT_EQ(times, (std::vector<std::string>{loggedTimes[1], loggedTimes[2], loggedTimes[3]}))
        << "the status line tells when its report came, as the log does";
}

// A terminal too narrow or too short for the LCD shows the size it needs and
// nothing else: no piece of the frame, no status line. Made large enough it
// shows the LCD whole, and made too small again the request alone.
TEST_F(TerminalFrontEndTest, ATerminalTooSmallForTheLcdAsksForALargerOneUntilItIsResized)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    lcd.FillSpan(10, 0, 132, mfc::Ink::Black);
    mfc::InstallScreen(&lcd);
    PseudoTerminal pty(20, 50);
    testkit::TerminalScreen screen(40, 80);
    // The screen holding these lines and nothing else.
    const auto only = [](std::vector<std::string> lines) {
        std::string text;
        lines.resize(40);
        for (const std::string& line : lines) text += line + std::string(80 - line.size(), ' ') + "\n";
        return text;
    };
    const ErrorOutputOn terminal(pty.Terminal());
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    Report("panel: a report\n");
    frontEnd.Refresh();
    screen.Feed(pty.Screen());
    EXPECT_EQ(screen.Text(), only({"The LCD needs a larger terminal: at least 68", "columns and 19 rows. Esc quits."}));

    pty.Resize(24, 80);
    std::raise(SIGWINCH);
    frontEnd.Refresh();
    screen.Feed(pty.Screen());
    EXPECT_EQ(testkit::LcdFrameFault(screen, 16), "") << screen.Text();
    EXPECT_TRUE(screen.Row(20).starts_with("panel: a report ")) << screen.Text();

    pty.Resize(40, 67);
    std::raise(SIGWINCH);
    frontEnd.Refresh();
    screen.Feed(pty.Screen());
    EXPECT_EQ(screen.Text(), only({"The LCD needs a larger terminal: at least 68 columns and 19 rows.", "Esc quits."}));
}

// A link in the log's place is not written through, and says nothing on the
// status line about itself: the report shows as it came.
TEST_F(TerminalFrontEndTest, ALogThatIsALinkIsNotFollowed)
{
    const std::filesystem::path outside = m_device.Root().string() + "-outside.log";
    std::filesystem::create_symlink(outside, m_device / "terminal.log");
    PseudoTerminal pty(40, 80);
    testkit::TerminalScreen screen(40, 80);
    {
        const ErrorOutputOn terminal(pty.Terminal());
        console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
        Report("panel: kept out of the link\n");
        frontEnd.Refresh();
        frontEnd.Refresh();
        screen.Feed(pty.Screen());
    }
    EXPECT_TRUE(screen.Row(36).starts_with("panel: kept out of the link")) << screen.Text();
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_symlink(m_device / "terminal.log"));
}

} // namespace
