/*
 * Makes named pipes, and runs a call on its own thread while waiting a set time for it to end.
 */
#include "testkit/Fifos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace testkit {

void MakeFifo(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    ::mkfifo(path.c_str(), 0644);
}

bool EndsWithin(std::chrono::milliseconds time, const std::function<void()>& call,
                const std::vector<std::filesystem::path>& fifos)
{
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool ended = done.wait_for(time) == std::future_status::ready;
    // Once the time is up, each pipe is opened at both ends and held briefly, over and over until
    // the call returns, so a call waiting on a pipe's other end goes on. The thread is joined on
    // every path, so a call that never ends keeps this from returning.
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // A reader and a writer at once: whoever waits on the pipe goes on.
        for (const std::filesystem::path& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ::close(fd);
            }
        }
    }
    thread.join();
    return ended;
}

} // namespace testkit
