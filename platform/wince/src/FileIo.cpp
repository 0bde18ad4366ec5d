#include "FileIo.h"

#include "FolderEntries.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <optional>

namespace wince {

namespace {

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

std::string MakeWorkingName(std::string_view name, std::string_view tag)
{
    static std::atomic<unsigned> counter{0};
    return "." + std::string(name) + std::string(tag) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::optional<WorkingName> ParseWorkingName(std::string_view entry, std::string_view tag)
{
    const size_t counter = entry.rfind('-');
    const size_t at = counter == std::string_view::npos ? counter : entry.rfind(tag, counter);
    if (entry.size() < 2 || entry[0] != '.' || at == std::string_view::npos || at < 2 ||
        at + tag.size() >= counter) {
        return std::nullopt;
    }
    const std::string_view pid = entry.substr(at + tag.size(), counter - at - tag.size());
    const std::string_view count = entry.substr(counter + 1);
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(count) || count.size() > 9) {
        return std::nullopt;
    }
    return WorkingName{std::string(entry.substr(1, at - 1)), static_cast<pid_t>(std::stol(std::string(pid))),
                       std::stoul(std::string(count))};
}

bool ProcessIsGone(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ssize_t ReadUpTo(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    size_t total = 0;
    while (total < size) {
        const ssize_t n = ::read(fd, bytes + total, size - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(total);
}

bool ReadAll(int fd, std::string& bytes, std::uintmax_t limit, bool& overLimit)
{
    bytes.clear();
    // A file's bytes land in place, not copied along as the string grows
    // (a size that no string could take is left to the reads).
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) < bytes.max_size() / 2) {
        bytes.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadUpTo(fd, buffer, sizeof buffer);
        if (n < 0) {
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            overLimit = true;
            return false;
        }
        if (static_cast<size_t>(n) < sizeof buffer) {
            return true;
        }
    }
}

} // namespace wince
