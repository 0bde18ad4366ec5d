// The terminal front end of a program: shows the LCD in the terminal and
// turns the keys typed there into the keypad's key messages, as inputs of
// the message loop. Construct it before running the program's windows.
//
// A thread of its own draws what changed on the LCD many times a second,
// apart from the loop, so each frame a handler draws appears even while the
// handler goes on working (an animation that sleeps between frames), or
// while the program waits for another it started (an installer, under its
// "Upgrading" dialog). A program started from this one that takes the
// terminal (the diagnostics program) has it, its keys and its screen, until
// it ends, as under a shell; this one then takes it back and draws whole.
// Keys are read one at a time, as the loop comes for them (it handles what
// it has first), so that the keys typed after the one that starts such a
// program (a paste, a fast typist) are that program's.
// Another program drawing on the shared LCD (the diagnostics program run
// beside this one) shows here too, and once it has ended this one paints its
// own screen again. While the display driver has the backlight off, the LCD
// shows dimmed.
//
// What the program writes to its error output meanwhile (TerminalMode takes
// it in) lands in the device folder's "terminal.log", kept to a megabyte and
// one older copy, and its last line on the status line under the LCD.
//
// In the background (bg, a start with &) it neither draws nor reads keys,
// and takes the terminal back once it is in the foreground again. A terminal
// that goes for good (its window closed, its shell ended), in the foreground
// or the background, ends the program as a hang-up does, unless it was
// started ignoring hang-ups (nohup). Without a terminal for its input (nohup,
// </dev/null) it reads no keys and draws nothing, and runs until a quit
// signal.
//
// Esc and Ctrl+C quit; Ctrl+Z stops it as the terminal's suspend key does.
//
// A key the terminal repeats while it is held comes as repeated key-downs and
// counts as held (GetAsyncKeyState) until the repeats stop; its key-up follows.
#pragma once

#include "console/KeyDecoder.h"
#include "console/LcdView.h"
#include "console/TerminalMode.h"
#include "mfc/SharedScreen.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace console {

namespace detail {
class LcdUsers;
}

struct TerminalOptions {
    int input = 0;  // standard input
    int output = 1; // standard output
    // Show the LCD file of the device folder, which the programs share;
    // false shows the LCD as installed (an LCD in memory).
    bool sharedLcd = true;
};

// A held key counts as let go when the terminal sends no repeat for this long.
constexpr std::chrono::milliseconds kKeyReleaseAfter{150};

class TerminalFrontEnd {
public:
    explicit TerminalFrontEnd(TerminalOptions options = {});
    ~TerminalFrontEnd();
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Draws what changed on the LCD; the drawing thread calls it many times a
    // second.
    void Refresh();
    // Reads the next key the terminal sent and posts it; the keys after it
    // wait in the terminal until the loop comes back for them.
    void ReadKeys();

private:
    struct HeldKey {
        UINT key = 0;
        unsigned modifiers = 0;
        std::chrono::milliseconds until{0};
    };

    void Post(const TerminalKey& key);
    void TakeQuitRequest();
    void PauseKeys();
    void ResumeKeysInForeground();
    void StopForegroundLooks();
    void StartReadingKeys();
    void StopReadingKeys();
    void TerminalGone();
    void PressKey(UINT key, unsigned modifiers);
    void ReleaseHeldKey();
    void ArmRelease();
    void Draw();
    void TakeReports();
    void WatchOtherLcdUsers();
    void LookForOtherLcdUsers();

    TerminalOptions m_options;
    TerminalMode m_mode;
    std::unique_ptr<mfc::SharedScreen> m_shared;
    // What the drawing thread shows: its own mapping of the shared LCD, or
    // the LCD installed when the front end started.
    std::unique_ptr<mfc::SharedScreen> m_shown;
    const mfc::Surface* m_lcd = nullptr;

    std::mutex m_drawing; // the view, the terminal's output and the reports
    LcdView m_view;
    int m_columns = 0;
    std::string m_partialReport; // a report's line not yet whole
    std::string m_lastReport;
    std::string m_lastReportTime;
    bool m_reportChanged = false;
    std::mutex m_stopMutex;
    std::condition_variable m_stopChanged;
    bool m_stop = false;
    std::thread m_drawer;

    KeyDecoder m_decoder;
    std::optional<HeldKey> m_held;
    int m_keySource = -1;
    int m_releaseTimer = -1;
    int m_releaseSource = -1;
    int m_quitSource = -1; // the signals that ask the program to quit
    // In the background the keys wait; a timer looks for the foreground.
    bool m_keysPaused = false;
    int m_foregroundTimer = -1;
    int m_foregroundSource = -1;
    bool m_terminalGone = false;
    // This program among the users of the shared LCD; whether others used
    // it at the last look (the drawing thread's), and the loop's wake-up
    // once they have gone.
    std::unique_ptr<detail::LcdUsers> m_lcdUsers;
    bool m_othersUsedTheLcd = false;
    int m_othersLeft = -1;
    int m_othersLeftSource = -1;
};

} // namespace console
