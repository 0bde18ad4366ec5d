// KZSettings' registry helpers: directly on a key of HKEY_LOCAL_MACHINE, or
// through a registry manager.
#include "KZSettings.h"

#include "keystore/CRegistryManager.h"
#include "keystore/WinReg.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A direct read takes at most this many characters of a text.
constexpr DWORD kMaxRegText = 255;

// The text of a REG_SZ value, cut to kMaxRegText characters; nothing when the
// value is absent or not a text.
std::optional<CString> QueryText(HKEY key, const CString& valueName)
{
    DWORD type = REG_NONE;
    std::vector<WCHAR> text(kMaxRegText + 1);
    DWORD size = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    LONG result = RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    if (result == ERROR_MORE_DATA) {
        text.resize(size / sizeof(WCHAR) + 1);
        size = static_cast<DWORD>(text.size() * sizeof(WCHAR));
        result = RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    }
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        return std::nullopt;
    }
    const size_t stored = std::min<size_t>(size / sizeof(WCHAR), kMaxRegText);
    return CString(std::wstring(text.data(), std::find(text.data(), text.data() + stored, L'\0')).c_str());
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
