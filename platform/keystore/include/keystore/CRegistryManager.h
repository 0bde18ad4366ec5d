// CRegistryManager: typed values under a main key and its sections, in the
// one registry that every manager of both programs shares.
#pragma once

#include "mfc/CString.h"
#include "wince/WinTypes.h"

#include <vector>

// Key paths, section and value names match without regard to case. A value
// written through any manager is seen at once by every manager of the process;
// SaveRegistry makes the writes of this process survive a restart.
class CRegistryManager {
public:
    CRegistryManager();
    virtual ~CRegistryManager();

    // A key path such as "Software\TovraII\Preferences"; it holds for every
    // later call on this manager until the next SetMainKey.
    void SetMainKey(CString key);

    // The stored value of section\value under the main key, or the default
    // when it is absent or holds a value of another type.
    int GetRegistryInt(CString section, CString value, int defaultValue) const;
    CString GetRegistryString(CString section, CString value, CString defaultValue) const;
    double GetRegistryDouble(CString section, CString value, double defaultValue) const;
    // The stored bytes; none when the value is absent or of another type.
    std::vector<BYTE> GetRegistryBytes(CString section, CString value) const;

    // Create the section and value when missing; a value of another type is
    // replaced. A null text is stored as an empty one, null bytes as none.
    BOOL SetRegistryInt(CString section, CString value, int n);
    BOOL SetRegistryString(CString section, CString value, const wchar_t* text);
    BOOL SetRegistryDouble(CString section, CString value, double d);
    BOOL SetRegistryBytes(CString section, CString value, const BYTE* bytes, DWORD length);

    // Commits every write of this process to the registry file: nonzero when
    // the file now holds them, 0 (and a log line) when it could not be written.
    int SaveRegistry();

private:
    CString m_mainKey;
};
