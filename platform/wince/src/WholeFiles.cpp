/*
 * Maps a CE path onto the device folder, then reads, replaces or appends to a whole file there,
 * returning false through Fail with an error code when any step fails. Writing goes through a
 * ReplacementFile that must be written and then committed.
 */
#include "wince/Files.h"

#include "FileErrors.h"
#include "FileIo.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace wince {

bool ReadWholeFile(std::wstring_view cePath, std::string& bytes, std::uintmax_t limit)
{
    // Emptied first, so a path that does not map leaves bytes empty.
    bytes.clear();
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    switch (ReadRegularFile(*mapped, bytes, limit)) {
    case FileRead::Read: return true;
    case FileRead::TooLarge: return Fail(ERROR_FILE_TOO_LARGE);
    // Any other read result is taken as an errno failure, translated together with the mapped
    // path.
    default: return Fail(ErrorFromErrno(errno, *mapped));
    }
}

bool WriteWholeFile(std::wstring_view cePath, std::string_view bytes)
{
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    struct stat st {};
    // A folder at the path is refused before any replacement file is made; a failed LookUp lets
    // the write go on.
    if (LookUp(*mapped, st) && S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    ReplacementFile file(*mapped);
    if (file.fd() < 0) {
        return Fail(ErrorFromErrno(errno, *mapped));
    }
    // A failure in Write or Commit is translated from errno without the path.
    return (file.Write(bytes) && file.Commit()) || Fail(ErrorFromErrno(errno));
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
