// Where an upgrade from USB writes on the card, in one table: the upgrade
// writes there, and a start that settles an upgrade cut short changes
// nothing else (UpgradeChanges.h).
#pragma once

#include "wince/ChangeSet.h"

#include <vector>

namespace app::upgrade_places {

inline constexpr const wchar_t* kSafeArea = L"\\SD\\Safe\\";
inline constexpr const wchar_t* kBootFolder = L"\\SD\\Boot\\";
inline constexpr const wchar_t* kStore = L"\\SD\\Store\\";
inline constexpr const wchar_t* kRegistryBackup = L"HiveRegistryBackup";
inline constexpr const wchar_t* kUpgradeProgramFolder = L"\\SD\\UPGRADE\\";
inline constexpr const wchar_t* kUpgradeProgramName = L"upgrade.exe";
// One spelling for the boot folder's files: on a card whose driver matches
// names without regard to case in user space (exFAT through FUSE), two
// spellings of one file may be read from two caches.
inline constexpr const wchar_t* kBootScriptName = L"BOOT.BAT";
inline constexpr const wchar_t* kBootScriptBackupName = L"BOOT.BAT.BAK";
inline constexpr const wchar_t* kSafeLauncherName = L"CmdShellLauncher.exe";
// The boot loader's markers: after an upgrade exactly one of them is there.
inline constexpr const wchar_t* kUpgradeMarkerName = L"upgrade.dat";
inline constexpr const wchar_t* kUpgradeRenamedMarkerName = L"upgrade.ren";
// The journal of an upgrade under way; its folder is always there.
inline constexpr const wchar_t* kJournal = L"\\SD\\.upgrade-journal";

// Every file an upgrade may change: any of the safe area's, the boot
// folder's own files, the upgrade program and the registry's backup.
inline std::vector<wince::ChangeScope> Scope()
{
    return {{kSafeArea, {}},
            {kBootFolder,
             {kBootScriptName, kBootScriptBackupName, kSafeLauncherName, kUpgradeMarkerName,
              kUpgradeRenamedMarkerName}},
            {kUpgradeProgramFolder, {kUpgradeProgramName}},
            {kStore, {kRegistryBackup}}};
}

} // namespace app::upgrade_places
