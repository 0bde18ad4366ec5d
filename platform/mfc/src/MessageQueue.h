// The thread's message queue: posted messages and keys, the quit request,
// timers, input sources and the wait on poll and the clock.
#pragma once

#include "mfc/MessageLoop.h"
#include "mfc/WinUser.h"

#include <chrono>
#include <functional>
#include <optional>

namespace mfc::detail {

using Milliseconds = std::chrono::milliseconds;

// Step: the idle hook acted; msg is a WM_NULL, so that a caller that only
// tells a quit from a message looks again at what it waits for.
enum class Fetched { Message, Step, Quit, Idle, TimeUp };

// How a loop takes posted messages. A holding loop runs inside work that
// must not be entered again (RunUntilIdleHolding): the messages it sets
// aside (SetAside) stay aside until a loop that does not hold takes them,
// before any message posted after them. It asks the idle hook for one
// step at most, so that the work goes on after each step as it does after
// a key; then it takes messages as HoldingStepTaken.
enum class Take { All, Holding, HoldingStepTaken };

// The next message in the order posted messages (keys among them), quit,
// paint, timers; ready input sources run in between. Without wait, Idle
// when there is nothing to do now; with a deadline, TimeUp once it passes.
// A holding loop that does not wait still lets a manual clock move on to
// the next timer when the idle hook waits for time (IdleAnswer).
Fetched FetchMessage(MSG& msg, bool wait, std::optional<Milliseconds> deadline, Take take = Take::All);
// Sets a message that a holding loop took, and may not handle, aside.
void SetAside(const MSG& msg);

// PostMessage from any thread; false for a destroyed window.
bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A key for whichever window has the focus when it is taken from the queue,
// with the modifiers held (MessageLoop.h's KeyModifiers).
void PostInput(UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers = 0);
void PostQuit(int exitCode);
// The exit code of a quit that no loop has taken yet, which it takes.
std::optional<int> TakePendingQuit();
// Whether a quit waits for a loop to take it (posted to the thread or to a
// window); it stays.
bool QuitWaiting();
bool PeekPosted(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove);

// Windows whose messages may be posted (kept for other threads' posts).
void MarkLive(HWND hwnd);
void MarkDead(HWND hwnd);
bool IsLive(HWND hwnd);

UINT_PTR AddTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
bool RemoveTimer(HWND hwnd, UINT_PTR id);
void RemoveTimersOf(HWND hwnd);

Milliseconds Now();

// Windows running a modal loop, innermost last.
void PushModal(HWND hwnd);
void PopModal(HWND hwnd);
HWND InnermostModal();

// The hook that a test or key script drives the loop with (MessageLoop.h).
void SetIdleHook(std::function<IdleAnswer()> hook);
bool IdleHookAskedByHeldWork();

// Drops queued messages, timers and a pending quit.
void ClearQueue();

} // namespace mfc::detail
