#include "DeviceFiles.h"

#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <sys/stat.h>

namespace devices {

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

wince::DeviceFileText ReadStateFile(const std::filesystem::path& path, std::string_view prefix)
{
    wince::DeviceFileText file = ReadDeviceFile(path, prefix, "the defaults apply");
    if (file.outcome != DeviceFileRead::Read) {
        return file;
    }
    const std::string name = path.filename().string();
    if (file.text.find_first_not_of('\0') == std::string::npos) {
        file.problem = name + " is empty (cut short as it was written?); the defaults apply";
        LogDeviceProblem(path.parent_path(), std::string(prefix) + file.problem);
        file.text.clear();
        return file;
    }
    // Whole lines end before the first byte lost, and with a line end.
    const size_t lost = file.text.find('\0');
    const size_t wholeEnd = file.text.rfind('\n', lost == std::string::npos ? std::string::npos : lost);
    const size_t whole = wholeEnd == std::string::npos ? 0 : wholeEnd + 1;
    if (whole < file.text.size()) {
        file.problem = name + " is cut short after " + std::to_string(whole) + " of its " +
                       std::to_string(file.text.size()) + " bytes (" +
                       (lost == std::string::npos ? "its last line has no end" : "bytes lost as zeros") +
                       "); its whole lines are read, the defaults apply to the rest";
        LogDeviceProblem(path.parent_path(), std::string(prefix) + file.problem);
        file.text.resize(whole);
    }
    return file;
}

} // namespace devices
