// The other program of the control library's tests: what the main window
// starts (LaunchApp), the chaining program (ChainApp), and a later run of
// the system reading what an earlier one saved. It writes what it was given
// and what it reads from the registry to "\report.txt", one item a line:
//
//     arg=/program="\Hard Disk\App.exe"
//     DocTypeFilePath=\Store\doctype.ini
//     KTR=255 00 01 02 ...
#include "keystore/CRegistryManager.h"
#include "keystore/WinReg.h"
#include "wince/Files.h"
#include "wince/Utf8.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string KtrLine()
{
    HKEY key = nullptr;
    std::vector<BYTE> data(1024);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\RHK\\KTR", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return "KTR=none";
    }
    const LONG read = RegQueryValueEx(key, L"data", nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_BINARY) {
        return "KTR=none";
    }
    std::string line = "KTR=" + std::to_string(size);
    for (DWORD i = 0; i < size; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", data[i]);
        line += hex;
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    std::string report;
    for (int i = 1; i < argc; ++i) {
        report += "arg=" + std::string(argv[i]) + "\n";
    }
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK");
    report += "DocTypeFilePath=" + wince::ToUtf8(registry.GetRegistryString(L"APPLaunch", L"DocTypeFilePath", L"none").str()) +
              "\n";
    report += KtrLine() + "\n";
    return wince::WriteWholeFile(L"\\report.txt", report) ? 0 : 1;
}
