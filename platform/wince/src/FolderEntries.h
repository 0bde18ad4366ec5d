// The names in a folder, read straight from its descriptor: a directory
// stream would cost a buffer of its own and three more system calls for every
// folder listed, and the panel lists dozens at each start.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <memory>
#include <string_view>
#include <type_traits>

namespace wince {

// Calls each(name), or each(name, type) with the entry's d_type (DT_DIR,
// DT_REG, ..., DT_UNKNOWN where the file system does not say), for every
// name in the open folder but "." and "..", in the order the folder gives
// them; stops at the end or at an error. The
// buffer is on the heap: a tree removed folder by folder lists thousands deep
// on a drive made so, and a buffer on the stack at every level overflows it.
template <typename Each>
void ForEachEntry(int folder, Each&& each)
{
    constexpr size_t kBufferSize = 8192;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize); // aligned as new aligns
    for (;;) {
        const ssize_t got = ::getdents64(folder, buffer.get(), kBufferSize);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            if constexpr (std::is_invocable_v<Each, const char*, unsigned char>) {
                each(entry->d_name, entry->d_type);
            } else {
                each(entry->d_name);
            }
        }
    }
}

} // namespace wince
