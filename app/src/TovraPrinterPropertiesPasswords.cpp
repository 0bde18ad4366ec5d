// TovraPrinterProperties: the menu's password and the master and advanced
// codes. Codes are kept as salted hashes; a code an older program stored in
// the clear still passes and is hashed when it is next saved.
#include "TovraPrinterProperties.h"

#include "PasswordHash.h"

namespace {

// The codes a printer has until its registry says otherwise.
constexpr const wchar_t* kDefaultBackDoor = L"UUDDUDUD";
constexpr const wchar_t* kDefaultAdvanced = L"RRDDRRDD";
constexpr const wchar_t* kDefaultUser = L"RUDD";

} // namespace

void TovraPrinterProperties::LoadPasswords()
{
    CRegistryManager& registry = Preferences();
    m_BackDoorPassword = registry.GetRegistryString(L"Password", L"BackDoor", kDefaultBackDoor);
    m_AdvancedPassword = registry.GetRegistryString(L"Password", L"Advanced", kDefaultAdvanced);
    m_UserPassword = registry.GetRegistryString(L"Password", L"User", kDefaultUser);
    m_PasswordEnabled = registry.GetRegistryInt(L"Password", L"Enabled", PASSWORD_OFF) != 0 ? PASSWORD_ON : PASSWORD_OFF;
}

void TovraPrinterProperties::SaveUserPassword(CString password)
{
    m_UserPassword = password_hash::Hash(password);
    Preferences().SetRegistryString(L"Password", L"User", m_UserPassword.GetString());
    m_Registry.SaveRegistry();
}

void TovraPrinterProperties::SavePasswordEnabled(PW_Types enabled)
{
    m_PasswordEnabled = enabled;
    WriteIntAndSave(L"Password", L"Enabled", enabled);
}

// The master code opens whatever the User password opens.
bool TovraPrinterProperties::IsUserPassword(CString entry) const
{
    return password_hash::Matches(m_BackDoorPassword, entry) || password_hash::Matches(m_UserPassword, entry);
}

bool TovraPrinterProperties::IsAdvancedPassword(CString entry) const
{
    return password_hash::Matches(m_AdvancedPassword, entry);
}
