#include "wince/Files.h"

#include "FileErrors.h"
#include "FileIo.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wince {

namespace {

// Opens the regular file of a CE path for reading, as LinksForReading says;
// -1 with the last-error code set on failure.
int OpenCePath(std::wstring_view cePath)
{
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return -1;
    }
    const int fd = OpenRegularFile(*mapped, O_RDONLY, LinksForReading(*mapped));
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, *mapped));
    }
    return fd;
}

} // namespace

bool ReadWholeFile(std::wstring_view cePath, std::string& bytes)
{
    bytes.clear();
    const int fd = OpenCePath(cePath);
    if (fd < 0) {
        return false;
    }
    const bool ok = ReadAll(fd, bytes);
    const int error = errno;
    ::close(fd);
    return ok || Fail(ErrorFromErrno(error));
}

bool WriteWholeFile(std::wstring_view cePath, std::string_view bytes)
{
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    struct stat st {};
    if (::stat(mapped->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    ReplacementFile file(*mapped);
    if (file.fd() < 0) {
        return Fail(ErrorFromErrno(errno, *mapped));
    }
    return (WriteAll(file.fd(), bytes.data(), bytes.size()) && file.Commit()) || Fail(ErrorFromErrno(errno));
}

bool AppendToFile(std::wstring_view cePath, std::string_view bytes)
{
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    return AppendWithoutLinks(*mapped, bytes) || Fail(ErrorFromErrno(errno, *mapped));
}

} // namespace wince
