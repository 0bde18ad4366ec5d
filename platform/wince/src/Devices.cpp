#include "wince/Devices.h"

#include "wince/Errors.h"
#include "wince/NoCase.h"

#include <map>
#include <mutex>

namespace wince {

namespace {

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
    while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) {
        name.remove_prefix(1);
    }
    return FoldCase(name);
}

} // namespace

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
    return it == registry.drivers.end() ? nullptr : it->second;
}

} // namespace wince
