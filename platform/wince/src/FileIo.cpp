#include "FileIo.h"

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

// A replacement's temporary file is ".NAME" + kTempTag + "PID-N".
constexpr std::string_view kTempTag = ".tmp-";

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The process that made the temporary file of this name; none when the name
// is no replacement's.
std::optional<pid_t> ReplacementOwner(std::string_view name)
{
    const size_t counter = name.rfind('-');
    const size_t tag = counter == std::string_view::npos ? counter : name.rfind(kTempTag, counter);
    if (name.size() < 2 || name[0] != '.' || tag == std::string_view::npos || tag < 2 ||
        tag + kTempTag.size() >= counter) {
        return std::nullopt;
    }
    const std::string_view pid = name.substr(tag + kTempTag.size(), counter - tag - kTempTag.size());
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(name.substr(counter + 1))) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessIsGone(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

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

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    m_folder = OpenFolderOf(target, m_name);
    if (m_folder < 0) {
        return;
    }
    m_temp = "." + m_name.string() + std::string(kTempTag) + std::to_string(::getpid()) + "-" +
             std::to_string(counter++);
    m_fd = ::openat(m_folder, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

ReplacementFile::~ReplacementFile()
{
    const int error = errno;
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder, m_temp.c_str(), 0);
    }
    if (m_folder >= 0) {
        ::close(m_folder);
    }
    errno = error;
}

bool ReplacementFile::Commit()
{
    if (::fsync(m_fd) != 0) {
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    const bool closed = ::close(fd) == 0;
    // The name is replaced, whatever stood there: a link is not followed.
    if (closed && ::renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    ::unlinkat(m_folder, m_temp.c_str(), 0);
    errno = error;
    return false;
}

void RemoveLeftReplacements(const std::filesystem::path& folder)
{
    ForEachNameIn(folder, [](int fd, const char* name) {
        const std::optional<pid_t> owner = ReplacementOwner(name);
        struct stat st {};
        if (owner && ProcessIsGone(*owner) && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(fd, name, 0);
        }
    });
}

} // namespace wince
