// One request of the printer driver as the engine's handlers see it: the
// caller's buffers and what was answered.
#pragma once

#include "devices/PrintEngine.h"
#include "wince/Errors.h"

#include <cstring>

namespace devices {

// The folder of the device folder where printed labels go.
constexpr const char* kOutputFolderName = "Output";

struct PrintEngine::Request {
    const void* in;
    DWORD inSize;
    void* out;
    DWORD outSize;
    DWORD returned = 0;

    template <class T>
    bool Input(T& value) const
    {
        if (!in || inSize < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, in, sizeof(T));
        return true;
    }

    // The caller's buffer is untouched unless the whole answer fits.
    DWORD Answer(const void* data, DWORD size)
    {
        if (!out || outSize < size) {
            return ERROR_INSUFFICIENT_BUFFER;
        }
        std::memcpy(out, data, size);
        returned = size;
        return ERROR_SUCCESS;
    }

    template <class T>
    DWORD Answer(const T& value)
    {
        return Answer(&value, sizeof(T));
    }
};

} // namespace devices
