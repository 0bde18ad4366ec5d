// The thread's message queue: posted messages and keys, the quit request,
// timers, input sources and the wait on poll and the clock.
#pragma once

#include "mfc/WinUser.h"

#include <chrono>
#include <functional>
#include <optional>

namespace mfc::detail {

using Milliseconds = std::chrono::milliseconds;

enum class Fetched { Message, Quit, Idle, TimeUp };

// The next message in the order posted messages (keys among them), quit,
// paint, timers; ready input sources run in between. Without wait, Idle
// when there is nothing to do now; with a deadline, TimeUp once it passes.
Fetched FetchMessage(MSG& msg, bool wait, std::optional<Milliseconds> deadline);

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
void SetIdleHook(std::function<bool()> hook);

// Drops queued messages, timers and a pending quit.
void ClearQueue();

} // namespace mfc::detail
