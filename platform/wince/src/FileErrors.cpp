/*
 * Maps the errno of a failed Linux call to a Win32 last-error code, and offers a path-aware
 * variant that tells a missing file from a missing folder by looking up the parent. Also holds the
 * helper that sets a code and returns FALSE, and maps a call's CE path to a Linux path, setting
 * ERROR_PATH_NOT_FOUND when that fails.
 */
#include "FileErrors.h"

#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/RegularFiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace wince {

// Any errno not listed becomes ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:  // a link that is not followed
    case ENXIO:  // no regular file: a pipe, a device
    case EROFS:
    case EBUSY:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD ErrorFromErrno(int error, const std::filesystem::path& path)
{
    // Only ENOENT gets the look-up of the parent; ENOTDIR stays ERROR_PATH_NOT_FOUND.
    return error == ENOENT ? MissingPathError(path) : ErrorFromErrno(error);
}

DWORD MissingPathError(const std::filesystem::path& path)
{
    struct stat st {};
    // For "/a/b/c.txt": if "/a/b" is a folder the result is ERROR_FILE_NOT_FOUND; if it is missing
    // or not a folder, the result is ERROR_PATH_NOT_FOUND.
    const bool folderExists = LookUp(path.parent_path(), st) && S_ISDIR(st.st_mode);
    return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

std::optional<std::filesystem::path> MapCallPath(LPCWSTR cePath)
{
    // A null path fails the same way as one that cannot be mapped.
    auto mapped = cePath ? MapCePath(cePath) : std::nullopt;
    if (!mapped) {
        SetLastError(ERROR_PATH_NOT_FOUND);
    }
    return mapped;
}

} // namespace wince
