#include "DeviceFiles.h"

#include "IniText.h"

#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"
#include "wince/WholeLines.h"

#include <sys/stat.h>

namespace devices {

namespace {

// A log line quotes the start of a line that may be a megabyte long.
std::string Quoted(std::string_view line)
{
    constexpr size_t kMostQuoted = 60;
    return line.size() <= kMostQuoted ? std::string(line) : std::string(line.substr(0, kMostQuoted)) + "...";
}

} // namespace

bool ReplaceFile(const std::filesystem::path& path, std::string_view contents)
{
    wince::ReplacementFile file(path, 0644);
    return file.Write(contents) && file.Commit(wince::ReplacementFile::Sync::Data);
}

NewFile PlaceNewFile(const std::filesystem::path& path, std::string_view contents)
{
    return wince::PlaceNewFile(path, contents);
}

FileStamp StampOf(const std::filesystem::path& path)
{
    // The file itself: a link in its place is not looked through.
    struct stat info {};
    if (!wince::LookUp(path, info)) {
        return {};
    }
    return {true, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino)};
}

bool IniLineReads(std::string_view line)
{
    ProblemLines problems;
    ParseIni(line, problems);
    return problems.empty();
}

wince::DeviceFileText ReadStateFile(const std::filesystem::path& path, std::string_view prefix,
                                    const LineReads& lineReads)
{
    wince::DeviceFileText file = ReadDeviceFile(path, prefix, "the defaults apply");
    if (file.outcome != DeviceFileRead::Read) {
        return file;
    }
    const std::string name = path.filename().string();
    const std::string size = std::to_string(file.text.size());
    // No line of a device's file holds a NUL byte: the lines read end before
    // the first, where a cut's zeros begin.
    const size_t whole = wince::WholeLinesEnd(std::string_view(file.text).substr(0, file.text.find('\0')));
    const std::string_view rest = std::string_view(file.text).substr(whole);
    const size_t zeros = rest.find('\0');
    if (file.text.empty()) {
        file.problem = name + " is empty; the defaults apply";
    } else if (file.text.find_first_not_of('\0') == std::string::npos) {
        file.problem =
            name + " holds nothing but zero bytes (" + size + ", lost as it was written); the defaults apply";
    } else if (zeros != std::string_view::npos) {
        file.problem = name + " holds bytes lost as zeros from byte " + std::to_string(whole + zeros) + " of its " +
                       size + "; its whole lines are read, the defaults apply to the rest";
    } else if (!rest.empty() && !lineReads(rest)) {
        file.problem = name + " ends in a line without its end that cannot be read (\"" + Quoted(rest) +
                       "\"); the lines before it are read, the defaults apply to the rest";
    } else {
        return file; // whole, its last line with or without its end
    }
    LogDeviceProblem(path.parent_path(), std::string(prefix) + file.problem);
    file.text.resize(whole);
    return file;
}

} // namespace devices
