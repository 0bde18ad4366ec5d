#include "HandleTable.h"

#include "wince/Files.h"
#include "wince/Processes.h"

#include <mutex>
#include <unordered_map>

namespace wince {

namespace {

// Handle values step by 4 from a value no pointer-sized sentinel takes.
constexpr std::uintptr_t kFirstHandle = 0x1000;
constexpr std::uintptr_t kHandleStep = 4;

struct Table {
    std::mutex mutex;
    std::uintptr_t next = kFirstHandle;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
};

Table& TheTable()
{
    static Table* table = new Table; // lives to the very end: detached reapers may still close handles
    return *table;
}

// The object of an open handle, taken out of the table when remove is set.
std::shared_ptr<KernelObject> Lookup(HANDLE handle, bool remove)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    const auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto object = it->second;
    if (remove) {
        table.objects.erase(it);
    }
    return object;
}

} // namespace

DWORD KernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t key = table.next;
    table.next += kHandleStep;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    return Lookup(handle, false);
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle)
{
    return Lookup(handle, true);
}

} // namespace wince

BOOL CloseHandle(HANDLE handle)
{
    // The object is released here, outside the table's lock.
    return wince::RemoveHandle(handle) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const auto object = wince::FindHandle(handle);
    return object ? object->Wait(milliseconds) : WAIT_FAILED;
}
