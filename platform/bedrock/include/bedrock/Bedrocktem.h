// Bedrocktem: system helpers over Windows CE paths of the device folder, the
// language libraries and the platform's flags.
#pragma once

#include "mfc/CString.h"
#include "wince/Processes.h"

class Bedrocktem {
public:
    // A trailing "\" is ignored.
    static bool DirExists(const CString& path);
    static bool FileExists(const CString& path);
    // The program's folder, without a trailing "\": "\Windows".
    static CString GetProgramDir();
    // The full path of a path relative to the system ("\Store" stays "\Store"
    // on this file system).
    static CString SystemPathName(const CString& path);
    // Loads prefix + name (for "EN_" and "KZControls.dll", "EN_KZControls.dll")
    // after freeing module when it holds one; its resources come before the
    // caller's own on the resource chain. False, with module null, when the
    // library is missing.
    static bool LoadLanguageDll(const CString& prefix, const CString& name, HMODULE& module);
    static bool IsVelnorFileSystem();
    static bool IsVelnorRegistry();
    static bool IsVelnorSleepSettings();
};
