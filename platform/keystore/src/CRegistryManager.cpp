/*
 * Implements CRegistryManager over keystore::Registry::Current(). Each getter joins the main key
 * and section into one key path, reads a variant value there and falls back to the caller's
 * default when the value is missing or holds another type. Each setter records its value among the
 * registry's unsaved writes. Only SaveRegistry puts those writes into the file.
 */
#include "keystore/CRegistryManager.h"

#include "Registry.h"

#include <optional>

namespace {

// The stored value when it has the type asked for. A value of another type
// (a text read as a number) counts as absent, so the caller's default
// applies, as it does for any value the caller cannot use.
template <class T>
std::optional<T> Read(const CString& mainKey, const CString& section, const CString& name)
{
    // Current() is asked on every call, so the registry used is the one for the device folder
    // current now, not the one current when SetMainKey ran.
    auto value = keystore::Registry::Current().Get(keystore::JoinKeyPath(mainKey.str(), section.str()), name.str());
    if (value) {
        // get_if yields null when another alternative is stored, so a text read through
        // GetRegistryInt returns the default.
        if (T* typed = std::get_if<T>(&*value)) {
            return std::move(*typed);
        }
    }
    return std::nullopt;
}

BOOL Write(const CString& mainKey, const CString& section, const CString& name, keystore::Value value)
{
    keystore::Registry::Current().Set(keystore::JoinKeyPath(mainKey.str(), section.str()), name.str(),
                                      std::move(value));
    // Set only adds the value to the unsaved writes and reports no failure, so this result is TRUE
    // in every case.
    return TRUE;
}

} // namespace

CRegistryManager::CRegistryManager() = default;

CRegistryManager::~CRegistryManager() = default;

void CRegistryManager::SetMainKey(CString key)
{
    m_mainKey = std::move(key);
}

int CRegistryManager::GetRegistryInt(CString section, CString value, int defaultValue) const
{
    return Read<int>(m_mainKey, section, value).value_or(defaultValue);
}

CString CRegistryManager::GetRegistryString(CString section, CString value, CString defaultValue) const
{
    auto text = Read<std::wstring>(m_mainKey, section, value);
    return text ? CString(std::move(*text)) : defaultValue;
}

double CRegistryManager::GetRegistryDouble(CString section, CString value, double defaultValue) const
{
    return Read<double>(m_mainKey, section, value).value_or(defaultValue);
}

std::vector<BYTE> CRegistryManager::GetRegistryBytes(CString section, CString value) const
{
    return Read<keystore::Bytes>(m_mainKey, section, value).value_or(keystore::Bytes());
}

BOOL CRegistryManager::SetRegistryInt(CString section, CString value, int n)
{
    return Write(m_mainKey, section, value, n);
}

BOOL CRegistryManager::SetRegistryString(CString section, CString value, const wchar_t* text)
{
    return Write(m_mainKey, section, value, std::wstring(text ? text : L""));
}

BOOL CRegistryManager::SetRegistryDouble(CString section, CString value, double d)
{
    return Write(m_mainKey, section, value, d);
}

BOOL CRegistryManager::SetRegistryBytes(CString section, CString value, const BYTE* bytes, DWORD length)
{
    keystore::Bytes data;
    // With null bytes and a nonzero length, an empty value is stored and the length is not used.
    if (bytes) {
        data.assign(bytes, bytes + length);
    }
    return Write(m_mainKey, section, value, std::move(data));
}

int CRegistryManager::SaveRegistry()
{
    // Save answers true with no write when nothing is unsaved. It answers false when no lock is
    // taken, the file cannot be read, a damaged file could not be set aside, or the write fails.
    return keystore::Registry::Current().Save() ? 1 : 0;
}
