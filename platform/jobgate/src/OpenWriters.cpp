#include "OpenWriters.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace jobgate {

namespace {

bool IsNumber(const std::string& name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the descriptor of /proc/PID/fd/N was opened to write, by the
// "flags:" line (octal) of its fdinfo.
bool OpenToWrite(const std::filesystem::path& fdinfo)
{
    std::ifstream info(fdinfo);
    std::string key;
    std::string flags;
    while (info >> key >> flags) {
        if (key == "flags:") return (std::strtoul(flags.c_str(), nullptr, 8) & O_ACCMODE) != O_RDONLY;
        std::getline(info, key);
    }
    return false;
}

} // namespace

bool BeingWritten(const struct stat& file)
{
    namespace fs = std::filesystem;
    // Stepped with error codes: a process may end, or hide its descriptors, meanwhile.
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        if (!IsNumber(process->path().filename())) continue;
        std::error_code gone;
        for (fs::directory_iterator fd(process->path() / "fd", gone); !gone && fd != end; fd.increment(gone)) {
            struct stat open {};
            if (stat(fd->path().c_str(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino &&
                OpenToWrite(process->path() / "fdinfo" / fd->path().filename())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace jobgate
