// Events, manual and auto reset. Named events are shared within this process
// only: no two programs of the panel signal each other through one.
#include "wince/Processes.h"

#include "FileErrors.h"
#include "HandleTable.h"
#include "wince/Errors.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

using namespace wince;

namespace {

// Signal state that may be shared by several handles of one named event; the mutex guards
// m_signalled and the condition variable wakes its waiters.
class EventState {
public:
    EventState(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    DWORD Wait(DWORD milliseconds)
    {
        std::unique_lock lock(m_mutex);
        // The predicate checks the flag again after each wake-up, so spurious wake-ups do not
        // return early, and an event that is already signalled returns at once, even with a
        // timeout of 0.
        const auto signalled = [this] { return m_signalled; };
        if (milliseconds == INFINITE) {
            m_changed.wait(lock, signalled);
        } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled)) {
            return WAIT_TIMEOUT;
        }
        // The reset happens under the lock the wait returned with, so of several waiters woken by
        // notify_all, only the first to take the lock sees true; the others go back to waiting.
        if (!m_manualReset) {
            m_signalled = false; // an auto-reset event lets one waiter through
        }
        return WAIT_OBJECT_0;
    }

    void Set(bool signalled)
    {
        std::lock_guard lock(m_mutex);
        m_signalled = signalled;
        // A reset wakes no one, because waiters only wait for the event to become signalled.
        if (signalled) {
            m_changed.notify_all();
        }
    }

private:
    const bool m_manualReset;
    bool m_signalled;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// One per handle; several of these share one EventState when CreateEvent is given the same name.
class EventObject : public KernelObject {
public:
    explicit EventObject(std::shared_ptr<EventState> state) : m_state(std::move(state)) {}
    DWORD Wait(DWORD milliseconds) override { return m_state->Wait(milliseconds); }
    void Set(bool signalled) { m_state->Set(signalled); }

private:
    std::shared_ptr<EventState> m_state;
};

// Guards only the NamedEvents map, not the events in it.
std::mutex g_namedEvents;
std::map<std::wstring, std::weak_ptr<EventState>>& NamedEvents()
{
    // Held weakly, so a named event lives only while some handle holds it; an expired slot stays
    // in the map and is filled again by the next CreateEvent of that name.
    static std::map<std::wstring, std::weak_ptr<EventState>> events;
    return events;
}

BOOL SetEventState(HANDLE event, bool signalled)
{
    // A handle that is not an event gives FALSE, with no last-error code set by this function.
    const auto object = FindHandleOf<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    object->Set(signalled);
    return TRUE;
}

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    std::shared_ptr<EventState> state;
    bool existed = false;
    // A null or empty name makes a private, unnamed event.
    if (name && *name) {
        std::lock_guard lock(g_namedEvents);
        std::weak_ptr<EventState>& slot = NamedEvents()[name];
        state = slot.lock();
        // When the name already exists, the manualReset and initialState given here are ignored
        // and the existing state is kept.
        existed = state != nullptr;
        if (!state) {
            state = std::make_shared<EventState>(manualReset, initialState);
            slot = state;
        }
    } else {
        state = std::make_shared<EventState>(manualReset, initialState);
    }
    // ERROR_ALREADY_EXISTS comes with a valid handle; it reports, and is not a failure.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return AddHandle(std::make_shared<EventObject>(std::move(state)));
}

BOOL SetEvent(HANDLE event)
{
    return SetEventState(event, true);
}

BOOL ResetEvent(HANDLE event)
{
    return SetEventState(event, false);
}
