/*
 * Keeps one process-wide inotify descriptor, made on the first request, that watches the device
 * folder for finished writes, renames in, creations and deletions. WatchDeviceFolder moves the
 * watch to a new folder. DispatchDeviceEvents empties the descriptor and has the printer and port
 * check their user files again.
 */
#include "FolderWatch.h"

#include "devices/Devices.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <mutex>

namespace devices {

namespace {

struct Watch {
    std::mutex mutex;
    int descriptor = -1;
    int watch = -1;
    std::filesystem::path folder;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_CREATE;

void AddWatch(Watch& watch)
{
    if (watch.descriptor >= 0 && !watch.folder.empty()) {
        watch.watch = inotify_add_watch(watch.descriptor, watch.folder.c_str(), kEvents);
    }
}

} // namespace

void WatchDeviceFolder(const std::filesystem::path& folder)
{
    Watch& watch = TheWatch();
    std::lock_guard lock(watch.mutex);
    if (watch.watch >= 0) {
        inotify_rm_watch(watch.descriptor, watch.watch);
        watch.watch = -1;
    }
    watch.folder = folder;
    AddWatch(watch);
}

int DeviceEventDescriptor()
{
    // Binds the engine to the device folder, which names the folder to
    // watch, and the port, so that a start looks at the files of both.
    Printer().CheckUserFiles();
    Port().CheckUserFile();
    Watch& watch = TheWatch();
    std::lock_guard lock(watch.mutex);
    if (watch.descriptor < 0) {
        // The descriptor is non-blocking, so the draining read loop ends once no event is left; a
        // folder named earlier is watched from now on.
        watch.descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        AddWatch(watch);
    }
    return watch.descriptor;
}

void DispatchDeviceEvents()
{
    Watch& watch = TheWatch();
    {
        std::lock_guard lock(watch.mutex);
        if (watch.descriptor >= 0) {
            alignas(inotify_event) char events[4096];
            // Events are only drained, not inspected; the checks after the lock is released find
            // what changed.
            while (::read(watch.descriptor, events, sizeof events) > 0) {
            }
        }
    }
    Printer().CheckUserFiles();
    Port().CheckUserFile();
}

} // namespace devices
