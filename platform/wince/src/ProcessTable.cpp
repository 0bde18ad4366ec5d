#include "ProcessTable.h"

#include "FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace wince::detail {

namespace {

// The directory entries as the kernel hands them out.
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[];
};

// The decimal number that makes up the whole text; 0 for any other text.
pid_t ParsePid(const char* text)
{
    pid_t value = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9' || value > 100'000'000) return 0;
        value = value * 10 + (*text - '0');
    }
    return value;
}

// Writes "/proc/<pid>/stat" into path.
void StatPath(pid_t pid, char (&path)[32])
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + pid % 10);
        pid /= 10;
    } while (pid > 0);
    char* out = path;
    for (const char* in = "/proc/"; *in; ++in) *out++ = *in;
    while (count > 0) *out++ = digits[--count];
    for (const char* in = "/stat"; *in; ++in) *out++ = *in;
    *out = 0;
}

// Skips blanks, then reads a signed decimal number.
const char* ReadNumber(const char* text, const char* end, long& value)
{
    while (text < end && *text == ' ') ++text;
    bool negative = false;
    if (text < end && *text == '-') {
        negative = true;
        ++text;
    }
    value = 0;
    while (text < end && *text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
    if (negative) value = -value;
    return text;
}

} // namespace

// "pid (name) state parent group session ...": the name may hold blanks and
// parentheses, so the fields are read after its last ')'.
bool ReadProcessEntry(pid_t pid, ProcessEntry& entry)
{
    char path[32];
    StatPath(pid, path);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t size = ::read(fd, text, sizeof text);
    ::close(fd);
    if (size <= 0) return false;
    const char* end = text + size;
    const char* close = nullptr;
    for (const char* c = text; c < end; ++c) {
        if (*c == ')') close = c;
    }
    if (!close || end - close < 4) return false;
    const char* field = close + 2;
    entry.pid = pid;
    entry.state = *field++;
    long parent = 0;
    long group = 0;
    long session = 0;
    field = ReadNumber(field, end, parent);
    field = ReadNumber(field, end, group);
    ReadNumber(field, end, session);
    entry.parent = static_cast<pid_t>(parent);
    entry.group = static_cast<pid_t>(group);
    entry.session = static_cast<pid_t>(session);
    return true;
}

bool GroupGone(pid_t group)
{
    return group > 0 && ::kill(-group, 0) != 0 && errno == ESRCH;
}

namespace {

bool Contains(const pid_t* pids, size_t count, pid_t pid)
{
    for (size_t i = 0; i < count; ++i) {
        if (pids[i] == pid) return true;
    }
    return false;
}

bool Found(const Descendants& found, pid_t pid)
{
    for (size_t i = 0; i < found.count; ++i) {
        if (found.entries[i].pid == pid) return true;
    }
    return false;
}

// One pass over the table: adds the processes whose parent is this one or
// one found already. Whether it added any.
bool AddChildren(int proc, Descendants& found, const pid_t* letGo, size_t letGoCount)
{
    const pid_t self = ::getpid();
    bool added = false;
    ::lseek(proc, 0, SEEK_SET);
    alignas(DirectoryEntry) char buffer[4096];
    for (;;) {
        const long size = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer);
        if (size <= 0) break;
        for (long offset = 0; offset < size;) {
            const auto* directory = reinterpret_cast<const DirectoryEntry*>(buffer + offset);
            offset += directory->length;
            const pid_t pid = ParsePid(directory->name);
            ProcessEntry entry;
            if (pid <= 0 || pid == self || Found(found, pid) || !ReadProcessEntry(pid, entry)) continue;
            if (entry.parent != self && !Found(found, entry.parent)) continue;
            // What was let go stays so, its own children included (they are
            // never found, as their parent is not).
            if (Contains(letGo, letGoCount, entry.session) || Contains(letGo, letGoCount, pid)) continue;
            if (found.count == kMostDescendants) return added;
            found.entries[found.count++] = entry;
            added = true;
        }
    }
    return added;
}

} // namespace

std::vector<pid_t> AllProcesses()
{
    std::vector<pid_t> pids;
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return pids;
    alignas(DirectoryEntry) char buffer[4096];
    long size = 0;
    while ((size = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer)) > 0) {
        for (long offset = 0; offset < size;) {
            const auto* directory = reinterpret_cast<const DirectoryEntry*>(buffer + offset);
            offset += directory->length;
            if (const pid_t pid = ParsePid(directory->name); pid > 0) pids.push_back(pid);
        }
    }
    ::close(proc);
    return pids;
}

bool EnvironmentHolds(pid_t pid, std::string_view entry)
{
    // What exec lets a process carry is far less: the arguments and the
    // environment together take at most three quarters of 8 MB.
    constexpr std::uintmax_t kMostEnvironment = std::uintmax_t{8} << 20;
    const std::string path = "/proc/" + std::to_string(pid) + "/environ";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string environment;
    bool overLimit = false;
    const bool read = ReadAll(fd, environment, kMostEnvironment, overLimit);
    ::close(fd);
    if (!read) return false;
    // Variables end with a zero each.
    for (size_t at = 0; at < environment.size();) {
        const size_t end = std::min(environment.find('\0', at), environment.size());
        if (std::string_view(environment).substr(at, end - at) == entry) return true;
        at = end + 1;
    }
    return false;
}

bool FindDescendants(Descendants& found, const pid_t* letGo, size_t letGoCount)
{
    found.count = 0;
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return false;
    // The table lists processes by id, mostly parents before their children:
    // a pass finds most, and passes go on until one finds nothing new.
    constexpr int kMostPasses = 16;
    for (int pass = 0; pass < kMostPasses && AddChildren(proc, found, letGo, letGoCount); ++pass) {
    }
    ::close(proc);
    return true;
}

} // namespace wince::detail
