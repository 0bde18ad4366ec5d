/*
 * Defers the paint of a window refused the named LCD lock. PaintAttempt records the lock's timeout
 * count before WM_PAINT. If the count has risen, Deferred invalidates the window again, adds it to
 * g_waiting and starts a LockWatch. The watch thread retries the lock every kWatchStepMs until it
 * gets it, then writes to an eventfd that is an input source. On the loop thread LockFree clears
 * the waiting set, destroys the watch and notes the change.
 */
#include "LcdPainting.h"

#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <unordered_set>

namespace mfc::detail {

namespace {

// How long the watch waits for the lock at a time before it looks whether
// it should stop.
constexpr DWORD kWatchStepMs = 20;

// A thread that waits until the LCD lock is free and then wakes the loop,
// which lets the deferred windows paint.
class LockWatch {
public:
    // The members are built in their declared order: the eventfd exists before it is registered as
    // a source, and both exist before the thread starts writing to it.
    LockWatch()
        : m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
          m_source(mfc::AddInputSource(m_wake, [] { LockFree(); })), m_thread([this] { Watch(); })
    {
    }
    ~LockWatch()
    {
        // The thread sees m_stop within one wait step. The source is removed and the fd closed
        // only after the join, once nothing can write to it.
        m_stop = true;
        m_thread.join();
        mfc::RemoveInputSource(m_source);
        ::close(m_wake);
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

private:
    void Watch()
    {
        const HANDLE lock = CreateMutex(nullptr, FALSE, kLcdLockName);
        while (lock && !m_stop) {
            const DWORD result = WaitForSingleObject(lock, kWatchStepMs);
            // An abandoned lock is still taken. It is given back at once, because the watch only
            // needs to know it is free.
            if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
                ReleaseMutex(lock);
                const std::uint64_t one = 1;
                [[maybe_unused]] auto written = ::write(m_wake, &one, sizeof one);
                // One wake per watch: the watch is then destroyed, and a later Deferred starts a
                // new one.
                break;
            }
        }
        if (lock) CloseHandle(lock);
    }

    static void LockFree();

    const int m_wake;
    const int m_source;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::unique_ptr<LockWatch> g_watch;
std::unordered_set<HWND> g_waiting;
unsigned long g_programsSeen = 0;

void LockWatch::LockFree()
{
    g_waiting.clear();
    g_watch.reset();
    NotePaintingChange();
}

} // namespace

PaintAttempt::PaintAttempt() : m_timeouts(wince::NamedMutexTimeouts(kLcdLockName)) {}

bool PaintAttempt::Deferred(WindowRecord& window) const
{
    // An unchanged count means no wait for the lock timed out during the handler.
    if (wince::NamedMutexTimeouts(kLcdLockName) == m_timeouts) return false;
    Invalidate(window, nullptr, true);
    g_waiting.insert(window.handle);
    // A single watch serves every waiting window.
    if (!g_watch) g_watch = std::make_unique<LockWatch>();
    return true;
}

bool WaitsForLcd(const WindowRecord& window)
{
    return g_waiting.contains(window.handle);
}

void RepaintAfterPrograms()
{
    const unsigned long ended = wince::EndedPrograms();
    // Compared with the last count seen, so each change repaints only once.
    if (ended == g_programsSeen) return;
    g_programsSeen = ended;
    RepaintEverything();
}

} // namespace mfc::detail

void mfc::RepaintEverything()
{
    for (detail::WindowRecord* window : detail::TopLevelWindows()) {
        if (!detail::IsVisible(*window)) continue;
        detail::InvalidateFrame(*window);
        detail::Invalidate(*window, nullptr, true);
    }
}

namespace mfc::detail {

void StopLcdWatch()
{
    g_waiting.clear();
    g_watch.reset();
    NotePaintingChange();
}

} // namespace mfc::detail
