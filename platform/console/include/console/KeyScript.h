// Key scripts: a panel run written down, one step a line, for
// `TovraII --headless --keys FILE` and for anyone checking the panel.
//
//     # a comment; blank lines are skipped
//     down                 a key: menu, up, down, left, right, return, f11, f12
//     ctrl+alt+f12         a key with modifiers (ctrl, alt, shift)
//     "a"                  characters typed (each a WM_CHAR)
//     hold down 1.5        a key held for 1.5 seconds, repeating (at most 60)
//     wait 2.5             2.5 seconds pass (on the manual clock, at once;
//                          at most 3600)
//     wait job             the job under way prints to its end, or until it
//                          asks something (a dialog, a prompt); no time passes
//     condition 53 on      a printer condition of the print engine set or
//     condition 53 off       cleared (53: media out, as in conditions.txt)
//     snap lcd.png         the LCD saved as a PNG file
//     print                the texts on the LCD, top to bottom, one a line,
//                          then a line "--"
//     draw 24              the LCD as a terminal of 24 rows draws it (its
//                          frame and help line, without colours), then "--"
//
// Each step runs when the panel has handled everything before it; while a
// job prints, one step runs between two labels, and a wait passes there.
#pragma once

#include "console/HeadlessFrontEnd.h"
#include "console/StepQueue.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace console {

struct KeyStep {
    enum class Kind { Key, Hold, Type, Wait, WaitJob, Condition, Snap, Print, Draw };
    Kind kind = Kind::Key;
    int line = 0;
    UINT key = 0;
    unsigned modifiers = 0;
    std::wstring text{};                    // Type
    std::chrono::milliseconds duration{0}; // Hold, Wait
    UINT condition = 0;                     // Condition
    bool on = false;
    int terminalRows = 0;                   // Draw
    std::filesystem::path file{};           // Snap
};

struct KeyScriptError {
    int line = 0;
    std::string message;
};

// The steps of a script; false with the first line it cannot read.
bool ReadKeyScript(std::istream& in, std::vector<KeyStep>& steps, KeyScriptError& error);

// How a held key repeats: the first repeat after kRepeatDelay, then one
// every kRepeatPeriod.
constexpr std::chrono::milliseconds kRepeatDelay{500};
constexpr std::chrono::milliseconds kRepeatPeriod{50};

// Queues the steps on queue for the front end: texts go to out, problems (a
// picture that cannot be saved) to err; last, the loop is asked to quit, with
// 0, or 1 after a problem.
void QueueKeyScript(const std::vector<KeyStep>& steps, StepQueue& queue, HeadlessFrontEnd& frontEnd,
                    std::ostream& out, std::ostream& err);

// Starts the program's application (mfc::RunApplication) inside the
// script's loop, so that the script's steps reach its windows: a hidden
// window starts it on a message, handled before the first step. The quit
// that ended the application's loop ends the script's loop too.
void StartApplicationInScriptLoop();

// The steps of the script file; nullopt, with the file or its line that
// cannot be read on err. A program reads its script first, before it makes
// anything (its device folder) that a script it refuses would leave behind.
std::optional<std::vector<KeyStep>> LoadKeyScript(const std::filesystem::path& script, std::ostream& err);

// `--headless --keys FILE`: runs the panel that startPanel opens on the
// headless front end and a manual clock, driven by the script's steps; the
// program's exit status.
int RunHeadless(const std::vector<KeyStep>& steps, const std::function<void()>& startPanel, std::ostream& out,
                std::ostream& err);
// The same for the script file: 2 for one that cannot be read (nothing runs).
int RunHeadless(const std::filesystem::path& script, const std::function<void()>& startPanel, std::ostream& out,
                std::ostream& err);

} // namespace console
