#include "mfc/MessageLoop.h"

#include "KeyState.h"
#include "LcdPainting.h"
#include "MessageQueue.h"
#include "UserState.h"
#include "WindowTree.h"
#include "Windowing.h"

#include "wince/Processes.h"
#include "wince/Time.h"

namespace mfc {

namespace {

int g_lastQuitCode = 0;

// What a run inside work that must not be entered again may handle
// (RunUntilIdleHolding); the runs of other loops are given none.
using Allowed = std::function<bool(const MSG&)>;

LoopEnd Run(const std::function<bool()>* done, std::optional<detail::Milliseconds> limit,
            const Allowed* allowed = nullptr)
{
    const bool wait = limit.has_value();
    const std::optional<detail::Milliseconds> deadline =
        limit ? std::optional(detail::Now() + *limit) : std::nullopt;
    detail::Take take = allowed ? detail::Take::Holding : detail::Take::All;
    if (done && (*done)()) {
        return LoopEnd::Condition;
    }
    for (;;) {
        MSG msg;
        switch (detail::FetchMessage(msg, wait, deadline, take)) {
        case detail::Fetched::Quit:
            if (allowed) {
                // Left for the work to see (QuitPending), and for every loop
                // out to the program's, so that no dialog inside waits on.
                detail::PostQuit(static_cast<int>(msg.wParam));
            } else {
                g_lastQuitCode = static_cast<int>(msg.wParam);
            }
            return LoopEnd::Quit;
        case detail::Fetched::Idle:
            return LoopEnd::Idle;
        case detail::Fetched::TimeUp:
            return LoopEnd::TimeUp;
        case detail::Fetched::Step:
            if (allowed) {
                take = detail::Take::HoldingStepTaken;
            }
            break;
        case detail::Fetched::Message:
            if (allowed && !(*allowed)(msg)) {
                detail::SetAside(msg);
            } else {
                detail::TranslateAndDispatch(msg);
            }
            break;
        }
        if (done && (*done)()) {
            return LoopEnd::Condition;
        }
    }
}

// Keys carry a repeat count of 1; releases and repeats have the
// previous-state bit, releases the transition bit, and system keys the
// context bit, as the keypad gives them.
LPARAM KeyBits(UINT message, bool repeat)
{
    LPARAM bits = 1;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        bits |= LPARAM{0xC0000000};
    }
    if (repeat) {
        bits |= LPARAM{0x40000000};
    }
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) {
        bits |= LPARAM{0x20000000};
    }
    return bits;
}

// With Alt held and not Ctrl (or for Alt itself, the Menu key) a key comes as
// a system key.
bool IsSystemKey(UINT key, unsigned modifiers)
{
    return key == VK_MENU || ((modifiers & kAlt) && !(modifiers & kControl));
}

void PostKey(UINT message, UINT key, unsigned modifiers = kNoModifiers, bool repeat = false)
{
    detail::PostInput(message, key, KeyBits(message, repeat), modifiers);
}

} // namespace

LoopEnd RunUntilIdle()
{
    return Run(nullptr, std::nullopt);
}

LoopEnd RunFor(std::chrono::milliseconds duration)
{
    return Run(nullptr, duration);
}

LoopEnd RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return Run(&done, limit);
}

int LastQuitCode()
{
    return g_lastQuitCode;
}

LoopEnd RunUntilIdleHolding(const std::function<bool(const MSG&)>& allowed)
{
    return Run(nullptr, std::nullopt, &allowed);
}

bool QuitPending()
{
    return detail::QuitWaiting();
}

DWORD WaitForProgram(HANDLE process)
{
    // Keys are looked at as often as a person notices.
    constexpr DWORD kKeyLookMs = 20;
    DWORD result = WAIT_TIMEOUT;
    while ((result = WaitForSingleObject(process, kKeyLookMs)) == WAIT_TIMEOUT) {
        detail::PollKeys();
        if (QuitPending() && !wince::QuitBegun()) wince::QuitRunningPrograms();
    }
    return result;
}

void PostKeyDown(UINT key)
{
    PostKey(WM_KEYDOWN, key);
}

void PostKeyUp(UINT key)
{
    PostKey(WM_KEYUP, key);
}

void PostSysKeyDown(UINT key)
{
    PostKey(WM_SYSKEYDOWN, key);
}

void PostSysKeyUp(UINT key)
{
    PostKey(WM_SYSKEYUP, key);
}

void PostKeyPress(UINT key)
{
    PostKeyPress(key, kNoModifiers);
}

void PostKeyPress(UINT key, unsigned modifiers)
{
    PostKeyDown(key, modifiers, false);
    PostKeyUp(key, modifiers);
}

void PostKeyDown(UINT key, unsigned modifiers, bool repeat)
{
    PostKey(IsSystemKey(key, modifiers) ? WM_SYSKEYDOWN : WM_KEYDOWN, key, modifiers, repeat);
}

void PostKeyUp(UINT key, unsigned modifiers)
{
    PostKey(IsSystemKey(key, modifiers) ? WM_SYSKEYUP : WM_KEYUP, key, modifiers);
}

void PostChar(wchar_t ch)
{
    detail::PostInput(WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void SetIdleHook(std::function<IdleAnswer()> hook)
{
    detail::SetIdleHook(std::move(hook));
}

bool IdleHookAskedByHeldWork()
{
    return detail::IdleHookAskedByHeldWork();
}

void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::SendMessage(HWND_BROADCAST, message, wParam, lParam);
}

void ResetWindowSystem()
{
    std::vector<HWND> tops;
    for (detail::WindowRecord* window : detail::TopLevelWindows()) {
        tops.push_back(window->handle);
    }
    for (HWND hwnd : tops) {
        if (detail::WindowRecord* window = detail::Find(hwnd)) {
            detail::DestroyWindowTree(*window);
        }
    }
    detail::ClearQueue();
    detail::ResetKeyState();
    detail::StopLcdWatch();
    detail::SetFocusTo(nullptr);
    detail::ResetUserState();
}

ManualTimeScope::ManualTimeScope() : m_clock(std::make_shared<wince::ManualClock>())
{
    wince::SetClock(m_clock);
    ResetWindowSystem();
}

ManualTimeScope::~ManualTimeScope()
{
    ResetWindowSystem();
    wince::SetClock(nullptr);
}

long long ManualTimeScope::NowMs() const
{
    return m_clock->Monotonic().count();
}

} // namespace mfc
