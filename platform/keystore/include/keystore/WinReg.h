// The Windows CE registry calls (RegOpenKeyEx and its kin) over the one
// registry that CRegistryManager keeps: a value written either way is read
// the other way, and RegFlushKey saves as SaveRegistry does. Key paths under
// HKEY_LOCAL_MACHINE are the managers' main keys and sections.
#pragma once

#include "wince/Errors.h"
#include "wince/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003});

// Value types. A number stored through CRegistryManager reads as REG_DWORD, a
// text as REG_SZ, bytes as REG_BINARY, and a double as REG_BINARY of its 8 bytes.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD ERROR_MORE_DATA = 234;

// Each answers ERROR_SUCCESS or an error code (and sets no last-error code).
// Opens an existing key (ERROR_FILE_NOT_FOUND when there is none): a key
// exists while it or a key below it holds a value. The subkey may be empty or
// null for the key itself.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCloseKey(HKEY key);
// With data null, *dataSize receives the size; a buffer too small gets
// ERROR_MORE_DATA and the size needed. A text's size counts its terminating
// zero, in WCHARs of sizeof(WCHAR) bytes.
LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// REG_DWORD takes 4 bytes, REG_SZ a text up to its zero or dataSize bytes,
// REG_BINARY any bytes; other types are refused (ERROR_NOT_SUPPORTED).
LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
// Saves every write of this process to the registry file.
LONG RegFlushKey(HKEY key);
// Writes the key and every key below it, with their values, to a file of the
// device folder (a Windows CE path), in the registry file's text form; an
// existing file is replaced.
LONG RegSaveKey(HKEY key, LPCWSTR file, void* securityAttributes);

inline LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, options, access, result);
}
inline LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize)
{
    return RegQueryValueEx(key, valueName, reserved, type, data, dataSize);
}
inline LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                           DWORD dataSize)
{
    return RegSetValueEx(key, valueName, reserved, type, data, dataSize);
}
inline LONG RegSaveKeyW(HKEY key, LPCWSTR file, void* securityAttributes)
{
    return RegSaveKey(key, file, securityAttributes);
}
