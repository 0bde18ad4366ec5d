/*
 * Keeps the file descriptors the message loop waits on, each with a callback and an id, plus one
 * eventfd that any thread can write to end a wait. AddInputSource appends a source under a new id.
 * RemoveInputSource only marks it removed, and PollInputSources erases marked sources before it
 * builds the next poll list. A callback can therefore drop sources, its own included, without
 * shrinking the list it is being called from.
 */
#include "InputSources.h"

#include "mfc/MessageLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace mfc::detail {

namespace {

struct Source {
    int id = 0;
    int fd = -1;
    std::function<void()> onReadable;
    SourceKind kind = SourceKind::Outside;
    bool removed = false;
};

struct Sources {
    std::vector<Source> list;
    int nextId = 1;
    // Non-blocking, so DrainWake ends once the counter is empty; if eventfd fails this is -1 and
    // no wake entry is polled.
    int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
};

Sources& TheSources()
{
    // Never destroyed: windows and sources may outlive static destruction.
    static Sources& sources = *new Sources;
    return sources;
}

void DrainWake(int fd)
{
    std::uint64_t count = 0;
    // An eventfd read returns the whole counter and resets it: three WakeLoop calls leave 3, which
    // one read takes. The next read fails with EAGAIN and ends the loop.
    while (read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    }
}

} // namespace

bool HasOutsideSources()
{
    for (const Source& s : TheSources().list) {
        if (!s.removed && s.kind == SourceKind::Outside) {
            return true;
        }
    }
    return false;
}

bool PollInputSources(int timeoutMs)
{
    auto& sources = TheSources();
    // Removed sources are dropped here, before polling, and are never passed to poll.
    std::erase_if(sources.list, [](const Source& s) { return s.removed; });
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (const Source& s : sources.list) {
        fds.push_back(pollfd{s.fd, POLLIN, 0});
        ids.push_back(s.id);
    }
    if (sources.wakeFd >= 0) {
        // The wake entry goes last, after the sources, so it is fds.back() while fds[i] lines up
        // with ids[i].
        fds.push_back(pollfd{sources.wakeFd, POLLIN, 0});
    }
    int ready = poll(fds.data(), fds.size(), timeoutMs);
    // A wait cut short by a signal reports true, like a wake, not false like a timeout.
    if (ready < 0 && errno == EINTR) {
        return true;
    }
    if (ready <= 0) {
        return false;
    }
    bool acted = false;
    if (sources.wakeFd >= 0 && (fds.back().revents & POLLIN)) {
        DrainWake(sources.wakeFd);
        acted = true;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const short events = fds[i].revents;
        if (events == 0) {
            continue;
        }
        // Callbacks may add and remove sources: look the source up again.
        for (Source& s : sources.list) {
            if (s.id != ids[i] || s.removed) {
                continue;
            }
            // The descriptor was closed without RemoveInputSource; marking it keeps it out of
            // every later poll.
            if (events & POLLNVAL) {
                std::fprintf(stderr, "message loop: input source %d (fd %d) is not open; removed\n", s.id, s.fd);
                s.removed = true;
            } else {
                // Copied because the callback may add sources, which can reallocate the list under
                // s. The break right after the call keeps s from being used again.
                auto callback = s.onReadable;
                callback();
                acted = true;
            }
            break;
        }
    }
    return acted;
}

void WakeLoop()
{
    const int fd = TheSources().wakeFd;
    if (fd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(fd, &one, sizeof one);
    }
}

} // namespace mfc::detail

namespace mfc {

int AddInputSource(int fd, std::function<void()> onReadable, SourceKind kind)
{
    auto& sources = detail::TheSources();
    const int id = sources.nextId++;
    sources.list.push_back(detail::Source{id, fd, std::move(onReadable), kind, false});
    return id;
}

void RemoveInputSource(int id)
{
    for (auto& s : detail::TheSources().list) {
        if (s.id == id) {
            s.removed = true;
        }
    }
}

} // namespace mfc
