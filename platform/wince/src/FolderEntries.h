// The names in a folder, read straight from its descriptor: a directory
// stream would cost a buffer of its own and three more system calls for every
// folder listed, and the panel lists dozens at each start.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string_view>

namespace wince {

// Calls each(name) for every name in the open folder but "." and "..", in
// the order the folder gives them; stops at the end or at an error.
template <typename Each>
void ForEachEntry(int folder, Each&& each)
{
    alignas(dirent64) char buffer[8192];
    for (;;) {
        const ssize_t got = ::getdents64(folder, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                each(entry->d_name);
            }
        }
    }
}

} // namespace wince
