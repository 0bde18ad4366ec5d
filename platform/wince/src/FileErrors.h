// The last-error codes of failed file calls, from the errno of the Linux call.
#pragma once

#include "wince/WinTypes.h"

#include <filesystem>
#include <optional>

namespace wince {

DWORD ErrorFromErrno(int error);
// As ErrorFromErrno, except that a missing path is "file not found" when its
// folder exists and "path not found" when it does not.
DWORD ErrorFromErrno(int error, const std::filesystem::path& path);
DWORD MissingPathError(const std::filesystem::path& path);

// Sets the last-error code and returns FALSE, for the Win32 calls.
BOOL Fail(DWORD error);

// The Linux path of a CE path given to a call; ERROR_PATH_NOT_FOUND when the
// path is missing or refused.
std::optional<std::filesystem::path> MapCallPath(LPCWSTR cePath);

} // namespace wince
