// The one table behind every HANDLE: files, finds, devices, processes,
// mutexes and events. Handle values are never reused, so a closed handle
// stays invalid.
#pragma once

#include "wince/Errors.h"
#include "wince/WinTypes.h"

#include <memory>

namespace wince {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Waits until the object is signalled: WAIT_OBJECT_0, WAIT_ABANDONED,
    // WAIT_TIMEOUT or WAIT_FAILED. Objects that cannot be waited on fail.
    virtual DWORD Wait(DWORD milliseconds);
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// Null, with ERROR_INVALID_HANDLE, for a handle that is not open.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Takes the handle out of the table; the object goes when its last user does.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

// The object of a handle when it is of kind T; else null with
// ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

} // namespace wince
