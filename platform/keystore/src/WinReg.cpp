// The registry calls of Windows CE over keystore's Registry. An opened key is
// a number in a table of this process that names the key's path.
#include "keystore/WinReg.h"

#include "Registry.h"
#include "RegistryFile.h"
#include "wince/DeviceFolder.h"
#include "wince/Files.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

using keystore::Registry;

// Each RegOpenKeyEx takes the number after lastHandle under the mutex, so handle numbers only rise
// and two threads never get the same one.
struct OpenKeys {
    std::mutex mutex;
    std::uintptr_t lastHandle = 0x1000;
    std::map<std::uintptr_t, std::wstring> paths;
};

OpenKeys& TheOpenKeys()
{
    static OpenKeys keys;
    return keys;
}

// The path of a predefined or opened key. HKEY_LOCAL_MACHINE is the root of
// the managers' key paths; the other roots lie apart under their names.
std::optional<std::wstring> PathOf(HKEY key)
{
    // The predefined roots are recognized before the table is looked up, so they need no opening
    // and RegCloseKey does not accept them.
    if (key == HKEY_LOCAL_MACHINE) {
        return std::wstring();
    }
    if (key == HKEY_CURRENT_USER) {
        return L"HKEY_CURRENT_USER";
    }
    if (key == HKEY_CLASSES_ROOT) {
        return L"HKEY_CLASSES_ROOT";
    }
    if (key == HKEY_USERS) {
        return L"HKEY_USERS";
    }
    OpenKeys& keys = TheOpenKeys();
    std::lock_guard lock(keys.mutex);
    // An unknown or closed handle gives nullopt, which callers turn into ERROR_INVALID_HANDLE.
    const auto found = keys.paths.find(reinterpret_cast<std::uintptr_t>(key));
    if (found == keys.paths.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::wstring NameOf(LPCWSTR name)
{
    // A null name is read as the empty name.
    return name ? name : L"";
}

// A value in the form the registry calls hand out.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

template <class T>
void AppendBytes(std::vector<BYTE>& bytes, const T* data, size_t count)
{
    const auto* first = reinterpret_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), first, first + count * sizeof(T));
}

RawValue RawOf(const keystore::Value& value)
{
    RawValue raw;
    if (const int* number = std::get_if<int>(&value)) {
        // The int keeps its bits as a DWORD: -1 is handed out as 0xFFFFFFFF.
        const DWORD dword = static_cast<DWORD>(*number);
        raw.type = REG_DWORD;
        AppendBytes(raw.bytes, &dword, 1);
    } else if (const std::wstring* text = std::get_if<std::wstring>(&value)) {
        raw.type = REG_SZ;
        // The terminating null is included, so "ab" gives three characters' worth of bytes.
        AppendBytes(raw.bytes, text->c_str(), text->size() + 1);
    } else if (const double* real = std::get_if<double>(&value)) {
        // A double goes out as the raw bytes of the double under REG_BINARY; setting those bytes
        // back stores them as Bytes, not as a double.
        raw.type = REG_BINARY;
        AppendBytes(raw.bytes, real, 1);
    } else {
        raw.type = REG_BINARY;
        raw.bytes = std::get<keystore::Bytes>(value);
    }
    return raw;
}

// False for data that do not make a value of the type.
bool ValueOf(DWORD type, const BYTE* data, DWORD size, keystore::Value& value)
{
    // Null data with size zero is accepted and gives empty text or empty bytes.
    if (!data && size != 0) {
        return false;
    }
    switch (type) {
    case REG_DWORD: {
        if (size != sizeof(DWORD)) {
            return false;
        }
        DWORD dword = 0;
        std::memcpy(&dword, data, sizeof dword);
        value = static_cast<int>(dword);
        return true;
    }
    case REG_SZ: {
        // size counts bytes: a partial character at the end is dropped and the text stops at the
        // first null, so no terminator is required.
        std::wstring text(size / sizeof(WCHAR), L'\0');
        if (!text.empty()) {
            std::memcpy(text.data(), data, text.size() * sizeof(WCHAR));
        }
        text.resize(std::wcslen(text.c_str()));
        value = std::move(text);
        return true;
    }
    case REG_BINARY:
        value = keystore::Bytes(data, data + size);
        return true;
    default:
        return false;
    }
}

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const auto parent = PathOf(key);
    if (!parent) {
        return ERROR_INVALID_HANDLE;
    }
    std::wstring path = keystore::JoinKeyPath(*parent, NameOf(subKey));
    // HasKey knows only keys that hold a value at or below them, so a key without values cannot be
    // opened and none is created. HKEY_LOCAL_MACHINE with an empty subkey is the root and always
    // opens.
    if (!Registry::Current().HasKey(path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    OpenKeys& keys = TheOpenKeys();
    std::lock_guard lock(keys.mutex);
    const std::uintptr_t handle = ++keys.lastHandle;
    keys.paths.emplace(handle, std::move(path));
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    OpenKeys& keys = TheOpenKeys();
    std::lock_guard lock(keys.mutex);
    return keys.paths.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    const auto path = PathOf(key);
    if (!path) {
        return ERROR_INVALID_HANDLE;
    }
    // A buffer without a size cannot be bounded, so it is refused before the value is looked up.
    if (data && !dataSize) {
        return ERROR_INVALID_PARAMETER;
    }
    const auto value = Registry::Current().Get(*path, NameOf(valueName));
    if (!value) {
        return ERROR_FILE_NOT_FOUND;
    }
    const RawValue raw = RawOf(*value);
    if (type) {
        *type = raw.type;
    }
    // Without dataSize only the type is reported; with null data only the needed size; a buffer
    // too small gets ERROR_MORE_DATA with the needed size written back, e.g. "ab" needs 3 *
    // sizeof(wchar_t) bytes.
    if (!dataSize) {
        return ERROR_SUCCESS;
    }
    const DWORD needed = static_cast<DWORD>(raw.bytes.size());
    const bool fits = *dataSize >= needed;
    *dataSize = needed;
    if (!data) {
        return ERROR_SUCCESS;
    }
    if (!fits) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, raw.bytes.data(), needed);
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    const auto path = PathOf(key);
    if (!path) {
        return ERROR_INVALID_HANDLE;
    }
    // Other types are refused before their data are looked at.
    if (type != REG_DWORD && type != REG_SZ && type != REG_BINARY) {
        return ERROR_NOT_SUPPORTED;
    }
    keystore::Value value;
    if (!ValueOf(type, data, dataSize, value)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The value stays among the pending writes until Save succeeds.
    Registry::Current().Set(*path, NameOf(valueName), std::move(value));
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key)
{
    if (!PathOf(key)) {
        return ERROR_INVALID_HANDLE;
    }
    // Saves the whole registry, whatever key is given, as long as its handle is valid.
    return Registry::Current().Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegSaveKey(HKEY key, LPCWSTR file, void*)
{
    const auto path = PathOf(key);
    if (!path) {
        return ERROR_INVALID_HANDLE;
    }
    // The file name must map to a CE path before anything is written.
    if (!file || !wince::MapCePath(file)) {
        return ERROR_INVALID_NAME;
    }
    // Written whole or not at all, and through no link.
    const std::string text = keystore::WriteRegistryFile(Registry::Current().Subtree(*path));
    // Only the key and the keys below it are written; for HKEY_LOCAL_MACHINE that is every key,
    // the other roots included.
    return wince::WriteWholeFile(file, text) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}
