/*
 * Keeps one process-wide registry of device drivers and two lists of listeners: some tied to one
 * driver and reached through an open device handle, others told when a named device arrives or
 * leaves. Registry keys drop leading slashes and are case-folded, and registering a null driver
 * removes the name. The calls that take a handle find its driver through DriverOfHandle; a handle
 * that is not an open device gives -1 or does nothing. Listeners are called from a copy of their
 * list taken under its lock, so no lock is held while one runs.
 */
#include "wince/Devices.h"

#include "DeviceHandles.h"
#include "wince/Errors.h"
#include "wince/NoCase.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace wince {

namespace {

// One mutex guards the map; the registry is a function-local static, built on first use.
struct Registry {
    std::mutex mutex;
    std::map<std::wstring, std::shared_ptr<DeviceDriver>> drivers;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// "PRN1:", "\PRN1:" and "prn1:" name the same device.
std::wstring DeviceKey(std::wstring_view name)
{
    // Both kinds of slash are dropped before folding, so "\\/prn1:" and "PRN1:" give the same key.
    while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) {
        name.remove_prefix(1);
    }
    return FoldCase(name);
}

// Listeners by token, called from a copy so that a listener may add or
// remove listeners while it runs.
template <class Listener>
class ListenerList {
public:
    int Add(Listener listener)
    {
        std::lock_guard lock(m_mutex);
        // Tokens count up from 1 within each list, so a token never equals the -1 that
        // ListenToDevice returns for a handle that is no device.
        m_listeners.emplace_back(++m_lastToken, std::move(listener));
        return m_lastToken;
    }

    void Remove(int token)
    {
        std::lock_guard lock(m_mutex);
        // A token that is not in the list, or was already removed, changes nothing.
        std::erase_if(m_listeners, [token](const auto& entry) { return entry.first == token; });
    }

    std::vector<std::pair<int, Listener>> Snapshot()
    {
        std::lock_guard lock(m_mutex);
        // A copy is returned, so a listener removed after the copy was taken may still be called
        // once by a notification already under way.
        return m_listeners;
    }

private:
    std::mutex m_mutex;
    int m_lastToken = 0;
    std::vector<std::pair<int, Listener>> m_listeners;
};

// A device listener hears one driver, which it holds weakly.
struct BoundListener {
    // Held weakly so the list does not keep a driver alive; an entry whose driver is gone is
    // skipped, but it stays in the list until StopListening removes it.
    std::weak_ptr<const DeviceDriver> driver;
    DeviceListener listener;
};

ListenerList<BoundListener>& DeviceListeners()
{
    static ListenerList<BoundListener> list;
    return list;
}

ListenerList<DeviceChangeListener>& DeviceChangeListeners()
{
    static ListenerList<DeviceChangeListener> list;
    return list;
}

} // namespace

// The base Write and Read fail with ERROR_NOT_SUPPORTED; drivers that can write or read override
// them.
bool DeviceDriver::Write(const void*, DWORD, DWORD*)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool DeviceDriver::Read(void*, DWORD, DWORD*)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

void RegisterDevice(std::wstring_view name, std::shared_ptr<DeviceDriver> driver)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A non-null driver replaces any earlier driver under the same key; a null one removes the
    // key, or does nothing if the key is absent.
    if (driver) {
        registry.drivers[DeviceKey(name)] = std::move(driver);
    } else {
        registry.drivers.erase(DeviceKey(name));
    }
}

std::shared_ptr<DeviceDriver> FindDevice(std::wstring_view name)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.drivers.find(DeviceKey(name));
    // The caller gets its own reference, so the driver stays usable even if the name is
    // unregistered afterwards.
    return it == registry.drivers.end() ? nullptr : it->second;
}

int DeviceEventDescriptor(HANDLE device)
{
    const auto driver = DriverOfHandle(device);
    return driver ? driver->EventDescriptor() : -1;
}

void CheckDeviceEvents(HANDLE device)
{
    if (const auto driver = DriverOfHandle(device)) {
        driver->CheckEvents();
    }
}

int ListenToDevice(HANDLE device, DeviceListener listener)
{
    const auto driver = DriverOfHandle(device);
    if (!driver) {
        return -1;
    }
    // The listener is bound to the driver, not to the handle, so it keeps hearing that driver
    // after the handle is closed, for as long as something else holds the driver.
    return DeviceListeners().Add({driver, std::move(listener)});
}

void StopListening(int token)
{
    DeviceListeners().Remove(token);
}

void NotifyDeviceListeners(const DeviceDriver& driver, DWORD code)
{
    for (const auto& [token, bound] : DeviceListeners().Snapshot()) {
        const auto listened = bound.driver.lock();
        // Drivers are matched by address; entries whose driver has expired (lock gives null) and
        // empty listeners are passed by.
        if (listened.get() == &driver && bound.listener) {
            bound.listener(code);
        }
    }
}

int OnDeviceChange(DeviceChangeListener listener)
{
    return DeviceChangeListeners().Add(std::move(listener));
}

void RemoveDeviceChangeListener(int token)
{
    DeviceChangeListeners().Remove(token);
}

void AnnounceDeviceChange(std::wstring_view name, bool arrived)
{
    // Empty listeners are skipped; every other listener is called in the order it was added.
    for (const auto& [token, listener] : DeviceChangeListeners().Snapshot()) {
        if (listener) {
            listener(name, arrived);
        }
    }
}

} // namespace wince
