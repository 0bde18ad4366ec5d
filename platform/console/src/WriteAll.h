// Writing all of a text to a terminal; safe in a signal handler.
#pragma once

#include <cstddef>
#include <unistd.h>

namespace console::detail {

inline void WriteAll(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace console::detail
