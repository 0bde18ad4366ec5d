#include "HostPorts.h"

#include "ServerLog.h"

#include "wince/DeviceFolder.h"
#include "wince/Excerpt.h"
#include "wince/RegularFiles.h"
#include "wince/NoCase.h"
#include "wince/Utf8.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace jobgate {

namespace {

struct DefaultPort {
    std::string_view name;
    int tcpPort;
};

constexpr DefaultPort kDefaults[] = {{"COM3", 9100}, {"COM2", 9101}};

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    return wince::EqualNoCase(wince::FromUtf8(a), wince::FromUtf8(b));
}

// What tells one file at a name from another, or from itself once edited.
std::string IdentityOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (!wince::LookUpName(path, st)) return {};
    return path.string() + ' ' + std::to_string(st.st_ino) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec) + ' ' + std::to_string(st.st_ctim.tv_sec) + '.' +
           std::to_string(st.st_ctim.tv_nsec);
}

// The text of hostports.ini; empty when there is none or it cannot be used.
// A pipe, a device, a link or a file past the size of a device file in its
// place is set aside, so that it cannot hold the server; one that cannot be
// read is left as it is. Logged where every device file's problem is, and in
// the server's log beside the ports it then listens on. The file is read for
// each setting: an unreadable one is reported once, until it changes.
std::string HostPortsText()
{
    static std::mutex mutex;
    static std::string unreadable;
    const std::filesystem::path path = wince::DeviceFolder() / "hostports.ini";
    std::lock_guard lock(mutex);
    if (!unreadable.empty() && unreadable == IdentityOf(path)) return {};
    wince::DeviceFileText file = wince::ReadDeviceFile(path, "print server: ", "the default ports apply");
    unreadable = file.outcome == wince::DeviceFileText::Outcome::Unreadable ? IdentityOf(path) : std::string();
    if (!file.problem.empty()) LogServer(file.problem);
    return std::move(file.text);
}

// What the file may set: the two ports and the idle time-out, each a whole
// number within its range.
struct Setting {
    std::string_view name;
    int least;
    int most;
    std::string_view what;
};
constexpr Setting kSettings[] = {{kDefaults[0].name, 0, 65535, "TCP port"},
                                 {kDefaults[1].name, 0, 65535, "TCP port"},
                                 {"idle_timeout", 1, kMostIdleSeconds, "time-out in seconds"}};

// A line that sets something ("COM3 = 9100"): the name and the value as
// written; none for a comment, a blank line or a line without "=".
struct Assignment {
    std::string_view name;
    std::string_view value;
};
std::optional<Assignment> AssignmentOf(std::string_view text)
{
    const auto equals = text.find('=');
    if (text.empty() || text.front() == '#' || equals == std::string_view::npos) return std::nullopt;
    return Assignment{Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1))};
}

const Setting* SettingNamed(std::string_view name)
{
    for (const Setting& setting : kSettings) {
        if (SameName(name, setting.name)) return &setting;
    }
    return nullptr;
}

std::optional<int> ValueFor(const Setting& setting, std::string_view value)
{
    int parsed = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || end != value.data() + value.size() || parsed < setting.least ||
        parsed > setting.most) {
        return std::nullopt;
    }
    return parsed;
}

// The value of the first line that gives the setting one it can take; none
// when no line does, with a log line for each value out of range.
std::optional<int> ConfiguredNumber(const Setting& setting)
{
    std::istringstream file(HostPortsText());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::optional<Assignment> assignment = AssignmentOf(Trimmed(line));
        if (!assignment || SettingNamed(assignment->name) != &setting) continue;
        if (const std::optional<int> value = ValueFor(setting, assignment->value)) return value;
        LogServer("hostports.ini line " + std::to_string(number) + ": \"" + std::string(assignment->value) +
                  "\" is no " + std::string(setting.what) + "; " + std::string(setting.name) + " keeps its default");
    }
    return std::nullopt;
}

} // namespace

void LogLinesLeftOut()
{
    // A file of thousands of such lines gets a few of them and a count.
    constexpr int kLinesShown = 10;
    std::istringstream file(HostPortsText());
    std::string line;
    int found = 0;
    // The line whose value each setting took.
    std::map<const Setting*, int> taken;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        const std::optional<Assignment> assignment = AssignmentOf(text);
        const Setting* setting = assignment ? SettingNamed(assignment->name) : nullptr;
        std::string why = " names no setting (COM3, COM2, idle_timeout)";
        if (setting) {
            // A value out of range is logged as the setting is read.
            if (!ValueFor(*setting, assignment->value)) continue;
            const auto [first, isFirst] = taken.try_emplace(setting, number);
            if (isFirst) continue;
            why = " sets " + std::string(setting->name) + " again; line " + std::to_string(first->second) +
                  " set it first";
        }
        if (++found > kLinesShown) continue;
        LogServer("hostports.ini line " + std::to_string(number) + ": " +
                  wince::ToUtf8(wince::QuotedExcerpt(wince::FromUtf8(text))) + why + "; it is left out");
    }
    if (found > kLinesShown) {
        LogServer("hostports.ini: and " + std::to_string(found - kLinesShown) + " more lines left out");
    }
}

std::optional<int> HostTcpPort(std::wstring_view portName)
{
    std::string name = wince::ToUtf8(portName);
    if (name.ends_with(':')) name.pop_back();
    for (const DefaultPort& port : kDefaults) {
        if (SameName(name, port.name)) {
            return ConfiguredNumber(*SettingNamed(port.name)).value_or(port.tcpPort);
        }
    }
    return std::nullopt;
}

std::chrono::seconds HostIdleTimeout()
{
    return std::chrono::seconds(ConfiguredNumber(*SettingNamed("idle_timeout")).value_or(kDefaultIdleSeconds));
}

} // namespace jobgate
