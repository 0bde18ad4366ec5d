#include "MessageQueue.h"

#include "FontChanges.h"
#include "InputSources.h"
#include "KeyState.h"
#include "LcdPainting.h"
#include "WindowPaint.h"
#include "WindowTree.h"
#include "Windowing.h"

#include "mfc/MessageLoop.h"
#include "wince/Time.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <unordered_set>
#include <vector>

namespace mfc::detail {

namespace {

struct QueuedMessage {
    MSG msg;
    bool input = false; // a key: its window is the focus window when taken
    unsigned modifiers = 0; // of a key: Ctrl, Alt and Shift held with it
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    Milliseconds elapse{0};
    TIMERPROC proc = nullptr;
    Milliseconds due{0};
    std::uint64_t order = 0;
};

constexpr UINT kMinimumElapse = 10;
constexpr UINT_PTR kFirstThreadTimerId = 0x7F00;

struct Queue {
    std::mutex mutex; // guards messages, aside, live and quit: other threads may post
    std::deque<QueuedMessage> messages;
    // Set aside by holding loops; they come before every message above.
    std::deque<QueuedMessage> aside;
    std::unordered_set<HWND> live;
    bool quit = false;
    int quitCode = 0;
    std::thread::id loopThread = std::this_thread::get_id();

    std::vector<Timer> timers;
    std::uint64_t timerOrder = 0;
    UINT_PTR nextThreadTimerId = kFirstThreadTimerId;

    std::vector<HWND> modal;
};

// Messages one after another while a manual clock stands still, after
// which the loop is taken to spin.
constexpr int kSpinLimit = 200000;

struct SpinGuard {
    std::optional<Milliseconds> at; // the manual clock's time of the last message
    int count = 0;

    void Reset() { at.reset(), count = 0; }
    void Note()
    {
        auto* manual = dynamic_cast<wince::ManualClock*>(&wince::CurrentClock());
        if (!manual) {
            return;
        }
        if (at != manual->Monotonic()) {
            at = manual->Monotonic();
            count = 0;
        }
        if (++count > kSpinLimit) {
            Reset();
            throw LoopSpinning();
        }
    }
};

SpinGuard g_spin;

std::function<IdleAnswer()>& IdleHook()
{
    static std::function<IdleAnswer()> hook;
    return hook;
}

// Whether the idle hook that runs now was asked by a holding loop.
bool g_hookAskedHolding = false;

// Runs the idle hook, not inside itself: a step it runs may open a modal loop,
// whose idle calls the hook again for the steps after it.
IdleAnswer RunIdleHook(Take take)
{
    auto& hook = IdleHook();
    if (!hook) {
        return IdleAnswer::Nothing;
    }
    auto run = hook;
    // Put back however the hook ends: a modal loop it opens asks for itself.
    struct Asker {
        bool outer;
        ~Asker() { g_hookAskedHolding = outer; }
    } asker{std::exchange(g_hookAskedHolding, take == Take::Holding)};
    return run();
}

bool ClockIsManual()
{
    return dynamic_cast<wince::ManualClock*>(&wince::CurrentClock()) != nullptr;
}

Queue& TheQueue()
{
    // Never destroyed, so that windows destroyed at exit still find it.
    static Queue& queue = *new Queue;
    return queue;
}

bool TakePosted(MSG& msg, Take take)
{
    auto& q = TheQueue();
    for (;;) {
        QueuedMessage next;
        {
            std::lock_guard lock(q.mutex);
            std::deque<QueuedMessage>& from = take == Take::All && !q.aside.empty() ? q.aside : q.messages;
            if (from.empty()) {
                return false;
            }
            next = from.front();
            from.pop_front();
            if (next.msg.hwnd && !q.live.contains(next.msg.hwnd)) {
                continue; // its window is gone
            }
        }
        if (next.input) {
            NoteKeyTaken(next.msg, next.modifiers);
            next.msg.hwnd = KeyTarget();
            if (!next.msg.hwnd) {
                continue;
            }
        }
        msg = next.msg;
        return true;
    }
}

bool TakeQuit(MSG& msg)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    if (!q.quit) {
        return false;
    }
    q.quit = false;
    msg = MSG{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(q.quitCode);
    return true;
}

bool TakeTimer(MSG& msg, Milliseconds now)
{
    auto& timers = TheQueue().timers;
    auto due = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->due <= now && (due == timers.end() || it->due < due->due ||
                               (it->due == due->due && it->order < due->order))) {
            due = it;
        }
    }
    if (due == timers.end()) {
        return false;
    }
    // The next tick follows the last by the period, unless the loop fell
    // behind: then it is a period from now (ticks are not made up).
    due->due += due->elapse;
    if (due->due <= now) {
        due->due = now + due->elapse;
    }
    msg = MSG{};
    msg.hwnd = due->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = due->id;
    msg.lParam = reinterpret_cast<LPARAM>(due->proc);
    msg.time = static_cast<DWORD>(now.count());
    return true;
}

std::optional<Milliseconds> NextTimerDue()
{
    std::optional<Milliseconds> next;
    for (const Timer& t : TheQueue().timers) {
        if (!next || t.due < *next) {
            next = t.due;
        }
    }
    return next;
}

void Wait(std::optional<Milliseconds> until, Milliseconds now)
{
    if (auto* manual = dynamic_cast<wince::ManualClock*>(&wince::CurrentClock())) {
        if (until) {
            manual->Advance(*until - now);
            return;
        }
        if (!HasOutsideSources()) {
            throw LoopStalled();
        }
        PollInputSources(-1);
        return;
    }
    const auto timeout = until ? std::max<long long>(0, (*until - now).count()) : -1;
    PollInputSources(static_cast<int>(std::min<long long>(timeout, 1 << 30)));
}

void Enqueue(QueuedMessage message)
{
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.messages.push_back(message);
    }
    if (std::this_thread::get_id() != q.loopThread) {
        WakeLoop();
    }
}

} // namespace

Milliseconds Now()
{
    return wince::CurrentClock().Monotonic();
}

Fetched FetchMessage(MSG& msg, bool wait, std::optional<Milliseconds> deadline, Take take)
{
    // What is handled next sees the font files as they are by then.
    NextFontTurn();
    for (;;) {
        if (TakePosted(msg, take)) {
            // WM_QUIT posted to a window ends the loop as PostQuitMessage does.
            if (msg.message == WM_QUIT) {
                return Fetched::Quit;
            }
            g_spin.Note();
            return Fetched::Message;
        }
        if (TakeQuit(msg)) {
            return Fetched::Quit;
        }
        RepaintAfterPrograms();
        const Milliseconds now = Now();
        if (TakePaint(msg) || TakeTimer(msg, now)) {
            g_spin.Note();
            return Fetched::Message;
        }
        if (PollInputSources(0)) {
            continue;
        }
        const IdleAnswer idle = take == Take::HoldingStepTaken ? IdleAnswer::Nothing : RunIdleHook(take);
        if (idle == IdleAnswer::Acted) {
            // A WM_NULL, so that the caller looks again at what it waits for
            // (a step may have ended the dialog or met the condition).
            g_spin.Reset();
            msg = MSG{};
            return Fetched::Step;
        }
        std::optional<Milliseconds> until = NextTimerDue();
        // A holding loop does not wait: the work it runs in goes on, and with
        // a real clock time passes meanwhile. A manual clock moves on here
        // for a driver that waits for time (a key script's wait while a job
        // prints), and for nothing else.
        const bool timePasses = take == Take::Holding && idle == IdleAnswer::WaitsForTime && until && ClockIsManual();
        if (!wait && !timePasses) {
            g_spin.Reset();
            return Fetched::Idle;
        }
        if (deadline && now >= *deadline) {
            return Fetched::TimeUp;
        }
        if (deadline && (!until || *deadline < *until)) {
            until = deadline;
        }
        Wait(until, now);
    }
}

bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (hwnd && !q.live.contains(hwnd)) {
            return false;
        }
    }
    QueuedMessage queued;
    queued.msg.hwnd = hwnd;
    queued.msg.message = message;
    queued.msg.wParam = wParam;
    queued.msg.lParam = lParam;
    Enqueue(queued);
    return true;
}

void SetAside(const MSG& msg)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.aside.push_back(QueuedMessage{msg});
}

void PostInput(UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers)
{
    QueuedMessage queued;
    queued.msg.message = message;
    queued.msg.wParam = wParam;
    queued.msg.lParam = lParam;
    queued.input = true;
    queued.modifiers = modifiers;
    Enqueue(queued);
}

std::optional<int> TakePendingQuit()
{
    MSG msg;
    if (TakeQuit(msg)) {
        return static_cast<int>(msg.wParam);
    }
    return std::nullopt;
}

bool QuitWaiting()
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.quit || std::any_of(q.messages.begin(), q.messages.end(),
                                 [](const QueuedMessage& queued) { return queued.msg.message == WM_QUIT; });
}

void PostQuit(int exitCode)
{
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.quit = true;
        q.quitCode = exitCode;
    }
    if (std::this_thread::get_id() != q.loopThread) {
        WakeLoop();
    }
}

bool PeekPosted(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    const bool anyMessage = first == 0 && last == 0;
    for (std::deque<QueuedMessage>* queued : {&q.aside, &q.messages}) {
        for (auto it = queued->begin(); it != queued->end(); ++it) {
            const MSG& m = it->msg;
            if ((hwnd && m.hwnd != hwnd) || (!anyMessage && (m.message < first || m.message > last))) {
                continue;
            }
            msg = m;
            if (remove) {
                queued->erase(it);
            }
            return true;
        }
    }
    return false;
}

void MarkLive(HWND hwnd)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.live.insert(hwnd);
}

void MarkDead(HWND hwnd)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.live.erase(hwnd);
}

bool IsLive(HWND hwnd)
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.live.contains(hwnd);
}

UINT_PTR AddTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    auto& q = TheQueue();
    if (hwnd && !Find(hwnd)) {
        return 0;
    }
    auto existing = std::find_if(q.timers.begin(), q.timers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (!hwnd && existing == q.timers.end()) {
        id = q.nextThreadTimerId++;
    }
    Timer timer;
    timer.hwnd = hwnd;
    timer.id = id;
    timer.elapse = Milliseconds(std::max(elapse, kMinimumElapse));
    timer.proc = proc;
    timer.due = Now() + timer.elapse;
    timer.order = ++q.timerOrder;
    if (existing != q.timers.end()) {
        *existing = timer;
    } else {
        q.timers.push_back(timer);
    }
    return id != 0 ? id : 1;
}

bool RemoveTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = TheQueue().timers;
    const auto before = timers.size();
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return timers.size() != before;
}

void RemoveTimersOf(HWND hwnd)
{
    std::erase_if(TheQueue().timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void SetIdleHook(std::function<IdleAnswer()> hook)
{
    IdleHook() = std::move(hook);
}

bool IdleHookAskedByHeldWork()
{
    return g_hookAskedHolding;
}

void PushModal(HWND hwnd)
{
    TheQueue().modal.push_back(hwnd);
}

void PopModal(HWND hwnd)
{
    auto& modal = TheQueue().modal;
    auto it = std::find(modal.rbegin(), modal.rend(), hwnd);
    if (it != modal.rend()) {
        modal.erase(std::next(it).base());
    }
}

HWND InnermostModal()
{
    const auto& modal = TheQueue().modal;
    for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
        if (Find(*it)) {
            return *it;
        }
    }
    return nullptr;
}

void ClearQueue()
{
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.messages.clear();
        q.aside.clear();
        q.quit = false;
        q.quitCode = 0;
    }
    q.timers.clear();
    q.modal.clear();
}

} // namespace mfc::detail
