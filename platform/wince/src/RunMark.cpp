#include "RunMark.h"

#include "ProcessTable.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Processes.h"
#include "wince/RegularFiles.h"

#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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

// The running processes that carry the entry.
std::vector<pid_t> Carrying(std::string_view entry, const std::set<pid_t>& spared)
{
    std::vector<pid_t> found;
    for (const pid_t pid : AllProcesses()) {
        if (!spared.contains(pid) && EnvironmentHolds(pid, entry)) found.push_back(pid);
    }
    return found;
}

size_t SignalAll(const std::vector<pid_t>& pids, int signal)
{
    for (const pid_t pid : pids) ::kill(pid, signal);
    return pids.size();
}

// Asks every process that carries the entry to end, and kills what is left
// half a second later, again as long as any is found.
void EndCarrying(std::string_view entry)
{
    const std::set<pid_t> spared = ThisProcessAndItsAncestors();
    if (SignalAll(Carrying(entry, spared), SIGTERM) == 0) return;
    const long long killAt = MonotonicNs() + kGraceNs;
    while (!Carrying(entry, spared).empty() && MonotonicNs() < killAt) Pause(10'000'000);
    // A process is missed while it execs: gone only when two looks find none.
    constexpr int kMostRounds = 200;
    int quietLooks = 0;
    for (int round = 0; round < kMostRounds && quietLooks < 2; ++round) {
        quietLooks = SignalAll(Carrying(entry, spared), SIGKILL) == 0 ? quietLooks + 1 : 0;
        Pause(5'000'000);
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
    if (g_noted) return true;
    const fs::path note = NotePath();
    if (note.native().size() >= sizeof g_notePath) return false;
    const std::string text = BootId() + "\n" + RunMarkEntry() + "\n";
    if (!WriteNewFileWithoutLinks(note, text)) return false;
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
