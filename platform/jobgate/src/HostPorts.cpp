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

// The whole number the file gives name, within [least, most]; nullopt when
// it names none, with a log line for a value out of range.
std::optional<int> ConfiguredNumber(std::string_view name, int least, int most, std::string_view what)
{
    std::istringstream file(HostPortsText());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = Trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) continue;
        if (!SameName(Trimmed(text.substr(0, equals)), name)) continue;
        const std::string_view value = Trimmed(text.substr(equals + 1));
        int parsed = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (error == std::errc() && end == value.data() + value.size() && parsed >= least && parsed <= most) {
            return parsed;
        }
        LogServer("hostports.ini line " + std::to_string(number) + ": \"" + std::string(value) + "\" is no " +
                  std::string(what) + "; " + std::string(name) + " keeps its default");
    }
    return std::nullopt;
}

bool NamesASetting(std::string_view name)
{
    return SameName(name, kDefaults[0].name) || SameName(name, kDefaults[1].name) ||
           SameName(name, "idle_timeout");
}

} // namespace

void LogLinesNamingNoSetting()
{
    // A file of thousands of such lines gets a few of them and a count.
    constexpr int kLinesShown = 10;
    std::istringstream file(HostPortsText());
    std::string line;
    int found = 0;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = Trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#') continue;
        if (equals != std::string_view::npos && NamesASetting(Trimmed(text.substr(0, equals)))) continue;
        if (++found > kLinesShown) continue;
        LogServer("hostports.ini line " + std::to_string(number) + ": " +
                  wince::ToUtf8(wince::QuotedExcerpt(wince::FromUtf8(text))) +
                  " names no setting (COM3, COM2, idle_timeout); it is left out");
    }
    if (found > kLinesShown) {
        LogServer("hostports.ini: and " + std::to_string(found - kLinesShown) +
                  " more lines that name no setting; they are left out");
    }
}

std::optional<int> HostTcpPort(std::wstring_view portName)
{
    std::string name = wince::ToUtf8(portName);
    if (name.ends_with(':')) name.pop_back();
    for (const DefaultPort& port : kDefaults) {
        if (SameName(name, port.name)) {
            return ConfiguredNumber(port.name, 0, 65535, "TCP port").value_or(port.tcpPort);
        }
    }
    return std::nullopt;
}

std::chrono::seconds HostIdleTimeout()
{
    return std::chrono::seconds(
        ConfiguredNumber("idle_timeout", 1, kMostIdleSeconds, "time-out in seconds").value_or(kDefaultIdleSeconds));
}

} // namespace jobgate
