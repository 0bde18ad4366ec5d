/*
 * Picks the print-server connection kind, device and speed from a registry value, and builds the
 * version texts for the panel. GetVersionStrings always fills the running software and firmware
 * text. It fills the upgrade text only when a boot upgrade folder is found and its version.ini
 * names both versions.
 */
#include "PrintServerPort.h"

#include "TovraSupport.h"

#include "bedrock/CIniFile.h"
#include "keystore/CRegistryManager.h"

namespace {

constexpr int kSerialPortSetting = 1;
constexpr int kSpoolFileSetting = 2;

} // namespace

PrintServerPort ReadPrintServerPort()
{
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK\\SysSetup");
    // A missing value reads as 0 and so falls to the USB default.
    switch (registry.GetRegistryInt(L"OnLineSetup", L"ConnectionType", 0)) {
    case kSerialPortSetting:
        return {CONNECTION_SERIAL, L"COM2:", 115200};
    case kSpoolFileSetting:
        return {CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn", 0};
    default:
        return {CONNECTION_USB, L"COM3:", 0};
    }
}

CString FormatVersionText(const CString& software, const CString& firmware)
{
    CString text;
    text.Format(L"%s  /  %s", software.GetString(), firmware.GetString());
    return text;
}

bool FindBootUpgradeFolder(CString* folder)
{
    // The first disk whose folder exists wins.
    for (const wchar_t* candidate : {L"\\Hard Disk\\BootUpgrade\\", L"\\Hard Disk2\\BootUpgrade\\"}) {
        if (TovraSupport::DirExists(candidate)) {
            // A null folder just asks whether one exists.
            if (folder) *folder = candidate;
            return true;
        }
    }
    return false;
}

bool GetVersionStrings(CString& current, CString& upgrade)
{
    current = FormatVersionText(TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION),
                                TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION));
    CString folder;
    // current is already set even when false is returned; upgrade is left unchanged.
    if (!FindBootUpgradeFolder(&folder)) return false;
    CIniFile versions(folder + L"version.ini", true);
    const CString software = versions.GetStringValue(L"software");
    const CString firmware = versions.GetStringValue(L"firmware");
    if (software.IsEmpty() || firmware.IsEmpty()) return false;
    upgrade = FormatVersionText(software, firmware);
    return true;
}
