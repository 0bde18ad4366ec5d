// The one message loop of the process, as front ends and tests drive it:
// running it until idle, for a time or until a condition holds, queueing
// keys, and the file descriptors it waits on besides its timers.
//
// Time comes from wince::CurrentClock(). With a ManualClock the loop never
// sleeps: when nothing is left to do it moves the clock to the next timer,
// so a 90-second timer runs out at once. The manual clock's limit
// (ManualClock::SetLimit) ends a loop that would wait for ever.
#pragma once

#include "mfc/WinUser.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace wince {
class ManualClock;
}

namespace mfc {

// The loop was asked to wait with a manual clock, no timer and nothing to
// wait on: it would never go on.
class LoopStalled : public std::runtime_error {
public:
    LoopStalled() : std::runtime_error("message loop stalled: nothing can happen with the manual clock") {}
};

// The loop handled message after message with the manual clock standing
// still: something posts itself without end.
class LoopSpinning : public std::runtime_error {
public:
    LoopSpinning() : std::runtime_error("message loop spinning: messages without end while no time passes") {}
};

// What the loop stopped on.
enum class LoopEnd { Idle, Condition, TimeUp, Quit };

// Handles every message, paint, due timer and ready input; lets no time pass.
LoopEnd RunUntilIdle();
// Runs for the given time (with a manual clock: timer by timer, at once).
LoopEnd RunFor(std::chrono::milliseconds duration);
// Runs until done() holds (checked after each message); TimeUp when the
// limit passes first.
LoopEnd RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// The exit code of the last WM_QUIT that ended a run.
int LastQuitCode();

// Runs until idle, as RunUntilIdle, inside work that must not be entered
// again by some messages (a print job, between its labels): a posted
// message that allowed() refuses is set aside instead of handled. The next
// loop that does not hold (the program's, once that work has ended, or a
// dialog's inside it) takes the messages set aside first, in their order;
// a run that holds leaves them aside, so that work which runs again and
// again looks at each message once. A quit ends the run (Quit) and stays
// pending: the work stops (QuitPending), and every modal loop inside it
// ends at once. The run asks the idle hook for one step at most: the work
// goes on after it, as it does after a key. With a manual clock, the run
// lets the clock move on to the next timer when the idle hook waits for
// time (a key script's wait), as time passes while such work goes on with
// a real clock.
LoopEnd RunUntilIdleHolding(const std::function<bool(const MSG&)>& allowed);
// Whether a quit has been asked for that no loop has taken yet: work that
// runs its own loop (a print job) stops on it as on a cancel.
bool QuitPending();

// Waits, as WaitForSingleObject does with no time limit, for a program: the
// keys typed meanwhile are read, as the loop reads them (the front end leaves
// those of a program that shares the terminal to it while it reads them), and
// a quit among them (or one asked otherwise) ends the programs started
// (wince::QuitRunningPrograms), so that the wait ends soon after.
DWORD WaitForProgram(HANDLE process);

// Every visible window paints again, whole: another program that painted the
// shared LCD has left it (as after a program started from this one ends).
void RepaintEverything();

// Keys as the keypad gives them, for the focus window (or, without one, the
// innermost modal dialog, then the main window). A key for a disabled
// window is dropped.
void PostKeyDown(UINT key);
void PostKeyUp(UINT key);
void PostSysKeyDown(UINT key);
void PostSysKeyUp(UINT key);
// WM_KEYDOWN and WM_KEYUP of the key (WM_SYSKEYDOWN and WM_SYSKEYUP for VK_MENU).
void PostKeyPress(UINT key);
void PostChar(wchar_t ch);

// Ctrl, Alt and Shift, held while a key is pressed: GetKeyState reports them
// down while the key's messages are handled, and with Alt but not Ctrl the
// key comes as a system key, as a keyboard gives it.
enum KeyModifiers : unsigned { kNoModifiers = 0, kShift = 1, kControl = 2, kAlt = 4 };
void PostKeyPress(UINT key, unsigned modifiers);
// One WM_KEYDOWN (WM_SYSKEYDOWN) of a held key; repeat marks the repeats
// that follow the first (the previous-state bit). Its WM_KEYUP ends it.
void PostKeyDown(UINT key, unsigned modifiers, bool repeat);
void PostKeyUp(UINT key, unsigned modifiers);
// The key counts as held down (GetAsyncKeyState) until the clock reaches
// until; a front end moves it on as the key repeats.
void HoldKey(UINT key, std::chrono::milliseconds until);
// Called by GetAsyncKeyState before it answers, so that a front end reads
// the keys that arrived meanwhile (a handler that waits for a key to be let
// go asks in a loop of its own). Null removes it.
void SetKeyPoller(std::function<void()> poller);

// What can make an input source readable. Outside: a terminal, a pipe,
// another program. Watch: what this process itself does, in a test (the
// device folder's file watch, which a test's own writes wake): with a manual
// clock the loop looks at watches but never waits for them, so a loop left
// with nothing but watches has stalled.
enum class SourceKind { Outside, Watch };

// A file descriptor the loop waits on; onReadable runs on the loop's thread
// whenever poll reports it readable (or hung up). Returns an id for removal.
int AddInputSource(int fd, std::function<void()> onReadable, SourceKind kind = SourceKind::Outside);
void RemoveInputSource(int id);

// What the idle hook did: it acted, it has nothing to do, or it has
// nothing to do until a timer of its own has run out (it waits for time).
enum class IdleAnswer { Acted, Nothing, WaitsForTime };

// Whoever drives the loop from inside it (a test, a key script): called
// whenever the loop has nothing left to do now, before it waits or reports
// idle, also inside modal loops. It acts (posts keys, checks the screen,
// sets a timer to wait for) and answers Acted, or tells why it did not.
// Null removes it.
void SetIdleHook(std::function<IdleAnswer()> hook);
// While the idle hook runs: whether a run inside work that must not be
// entered again asked it (RunUntilIdleHolding: a job between two labels),
// so that the work goes on once the hook answers Nothing. A loop that such
// work opens to ask the user something (a dialog's) asks as any loop does.
bool IdleHookAskedByHeldWork();

// Sends message to every top-level window (WM_DEVICECHANGE, WM_FONTCHANGE).
void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam);

// Destroys every window and forgets queued messages, timers and a pending
// quit: a clean start for the next test.
void ResetWindowSystem();

// For tests: while it lives, a manual clock (starting at 0) is the clock and
// the window system starts clean; both are put back at its end.
class ManualTimeScope {
public:
    ManualTimeScope();
    ~ManualTimeScope();
    ManualTimeScope(const ManualTimeScope&) = delete;
    ManualTimeScope& operator=(const ManualTimeScope&) = delete;

    wince::ManualClock& Clock() { return *m_clock; }
    long long NowMs() const;

private:
    std::shared_ptr<wince::ManualClock> m_clock;
};

} // namespace mfc
