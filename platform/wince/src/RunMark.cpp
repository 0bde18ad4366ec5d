#include "RunMark.h"

#include "ProcessTable.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/MarkReadHook.h"
#include "wince/Processes.h"
#include "wince/RegularFiles.h"

#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wince::detail {

namespace {

namespace fs = std::filesystem;

// The note of the mark, in the device folder.
constexpr const char* kNoteName = ".programs-of-the-run";
// A note holds a boot's id and a mark: far less than this.
constexpr std::uintmax_t kNoteLimit = 4096;
// What is asked to end is killed this long after.
constexpr long long kGraceNs = 500'000'000;

// The note's path where a signal handler can take it away: empty until noted.
char g_notePath[4096];
std::atomic<bool> g_noted{false};

std::string MakeMark()
{
    unsigned char random[16] = {};
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t count = ::getrandom(random + got, sizeof random - got, 0);
        if (count <= 0) break;
        got += static_cast<size_t>(count);
    }
    // Short of randomness, the process and the moment still tell runs apart.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::string mark;
    char hex[3];
    for (const unsigned char byte : random) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        mark += hex;
    }
    return mark + "-" + std::to_string(::getpid()) + "-" + std::to_string(now.tv_sec) + "." +
           std::to_string(now.tv_nsec);
}

// This boot's id: a mark noted in another boot has nothing left running.
std::string BootId()
{
    std::string id;
    ReadRegularFile("/proc/sys/kernel/random/boot_id", id, kNoteLimit);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

fs::path NotePath()
{
    return DeviceFolder() / kNoteName;
}

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

void Pause(long nanoseconds)
{
    const timespec step{0, nanoseconds};
    ::nanosleep(&step, nullptr);
}

// This process and those it descends from: never ended, whatever they carry.
std::set<pid_t> ThisProcessAndItsAncestors()
{
    std::set<pid_t> lineage;
    for (pid_t pid = ::getpid(); pid > 1 && lineage.insert(pid).second;) {
        ProcessEntry entry;
        if (!ReadProcessEntry(pid, entry)) break;
        pid = entry.parent;
    }
    return lineage;
}

std::function<void(pid_t)>& MarkReadHook()
{
    static std::function<void(pid_t)> hook;
    return hook;
}

// A process held by a descriptor of its own (a pidfd): a signal through it
// reaches that process or none, never one given its id since.
class HeldProcess {
public:
    explicit HeldProcess(pid_t pid) : m_fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~HeldProcess()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    HeldProcess(HeldProcess&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;
    HeldProcess& operator=(HeldProcess&&) = delete;

    int fd() const { return m_fd; }
    // False once the process is gone (reaped: its id may be another's now).
    bool Signal(int signal) const { return m_fd >= 0 && ::syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0) == 0; }

private:
    int m_fd;
};

// The running processes that carry the entry, each held and its
// environment read again after: a process still there once its mark was
// read had that id all along, so the mark was its own. The many that carry
// no mark are only read, never held.
std::vector<HeldProcess> Carrying(std::string_view entry, const std::set<pid_t>& spared)
{
    std::vector<HeldProcess> found;
    for (const pid_t pid : AllProcesses()) {
        if (spared.contains(pid) || !EnvironmentHolds(pid, entry)) continue;
        HeldProcess held(pid);
        if (!held.Signal(0) || !EnvironmentHolds(pid, entry)) continue;
        if (MarkReadHook()) MarkReadHook()(pid);
        if (held.Signal(0)) found.push_back(std::move(held));
    }
    return found;
}

size_t SignalAll(const std::vector<HeldProcess>& processes, int signal)
{
    for (const HeldProcess& process : processes) process.Signal(signal);
    return processes.size();
}

// Waits until every process has ended, or the monotonic clock reaches until.
void WaitForEnds(const std::vector<HeldProcess>& processes, long long until)
{
    std::vector<pollfd> waiting;
    for (const HeldProcess& process : processes) waiting.push_back({process.fd(), POLLIN, 0});
    while (!waiting.empty()) {
        const long long left = until - MonotonicNs();
        if (left <= 0) return;
        const int ready = ::poll(waiting.data(), waiting.size(), static_cast<int>(left / 1'000'000 + 1));
        if (ready < 0 && errno != EINTR) return;
        std::erase_if(waiting, [](const pollfd& each) { return each.revents != 0; });
    }
}

// Asks every process that carries the entry to end, and kills what is left
// half a second later, again as long as any is found.
void EndCarrying(std::string_view entry)
{
    const std::set<pid_t> spared = ThisProcessAndItsAncestors();
    const std::vector<HeldProcess> asked = Carrying(entry, spared);
    if (SignalAll(asked, SIGTERM) == 0) return;
    WaitForEnds(asked, MonotonicNs() + kGraceNs);
    // A process is missed while it execs, and one may start another
    // meanwhile: gone only when two looks find none.
    constexpr int kMostRounds = 200;
    constexpr long long kKillWaitNs = 100'000'000;
    int quietLooks = 0;
    for (int round = 0; round < kMostRounds && quietLooks < 2; ++round) {
        const std::vector<HeldProcess> left = Carrying(entry, spared);
        quietLooks = SignalAll(left, SIGKILL) == 0 ? quietLooks + 1 : 0;
        WaitForEnds(left, MonotonicNs() + kKillWaitNs);
        if (left.empty()) Pause(5'000'000);
    }
}

} // namespace

const char* RunMarkEntry()
{
    static const std::string entry = std::string(kRunMarkVariable) + "=" + MakeMark();
    return entry.c_str();
}

bool NoteRunMark()
{
    const fs::path note = NotePath();
    // Noted once a device folder (a process that moves to another notes there
    // too, as the tests of one program do).
    if (g_noted && note == g_notePath) return true;
    if (note.native().size() >= sizeof g_notePath) return false;
    const std::string text = BootId() + "\n" + RunMarkEntry() + "\n";
    if (!WriteNewFileWithoutLinks(note, text)) return false;
    g_noted = false;
    std::strcpy(g_notePath, note.c_str());
    g_noted = true;
    return true;
}

void ForgetRunMark()
{
    bool noted = true;
    if (g_noted.compare_exchange_strong(noted, false)) ::unlink(g_notePath);
}

} // namespace wince::detail

void wince::SetMarkReadHook(std::function<void(pid_t)> hook)
{
    detail::MarkReadHook() = std::move(hook);
}

void wince::EndWhatAKilledRunLeft()
{
    const std::filesystem::path note = detail::NotePath();
    std::string text;
    if (ReadRegularFile(note, text, detail::kNoteLimit) != FileRead::Read) return;
    const size_t lineEnd = text.find('\n');
    const std::string boot = text.substr(0, lineEnd);
    std::string entry = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
    while (!entry.empty() && entry.back() == '\n') entry.pop_back();
    const std::string prefix = std::string(detail::kRunMarkVariable) + "=";
    // Only a whole note of this boot names what may still run.
    if (boot == detail::BootId() && entry.size() > prefix.size() && entry.starts_with(prefix) &&
        entry.find('\n') == std::string::npos) {
        detail::EndCarrying(entry);
    }
    std::error_code error;
    std::filesystem::remove(note, error);
}
