// KZSettings' registry helpers: directly on a key of HKEY_LOCAL_MACHINE, or
// through a registry manager.
#include "KZSettings.h"

#include "keystore/CRegistryManager.h"
#include "keystore/WinReg.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// A direct read's buffer: 512 bytes, 255 characters and the closing zero. A
// longer value does not fit, and the read gives the default.
constexpr DWORD kRegTextChars = 256;

// The text of a REG_SZ value that fits the buffer; nothing when the value is
// absent, too long or not a text.
std::optional<CString> QueryText(HKEY key, const CString& valueName)
{
    DWORD type = REG_NONE;
    WCHAR text[kRegTextChars] = {};
    DWORD size = sizeof text;
    if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    const WCHAR* begin = text;
    const WCHAR* end = begin + std::min<DWORD>(size / sizeof(WCHAR), kRegTextChars);
    return CString(std::wstring(begin, std::find(begin, end, L'\0')).c_str());
}

} // namespace

CString KZSettings::GetRegString(const CString& key, const CString& valueName, const CString& defaultValue)
{
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return defaultValue;
    }
    const std::optional<CString> text = QueryText(opened, valueName);
    RegCloseKey(opened);
    return text.value_or(defaultValue);
}

CString KZSettings::GetRegString(const CString& mainKey, const CString& section, const CString& valueName,
                                 const CString& defaultValue)
{
    CRegistryManager registry;
    registry.SetMainKey(mainKey);
    return registry.GetRegistryString(section, valueName, defaultValue);
}

long KZSettings::SaveRegString(const CString& key, const CString& valueName, CString value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_WRITE, &opened) != ERROR_SUCCESS) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD size = static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR));
    const LONG result =
        RegSetValueEx(opened, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()), size);
    RegCloseKey(opened);
    RegFlushKey(HKEY_LOCAL_MACHINE);
    return result;
}

long KZSettings::SaveRegString(const CString& mainKey, const CString& section, const CString& valueName,
                               CString value)
{
    CRegistryManager registry;
    registry.SetMainKey(mainKey);
    registry.SetRegistryString(section, valueName, value);
    registry.SaveRegistry();
    return 0;
}
