// What the main window starts the print server with: the host port that the
// registry value "ConnectionType" (section "OnLineSetup" of
// "Software\RHK\SysSetup") selects, and the version texts it hands on. Not
// the connection type of the settings model, which only says whether the
// status screen reads "USB only".
#pragma once

#include "jobgate/YServerInterface.h"
#include "mfc/CString.h"

struct PrintServerPort {
    connection_t connection = CONNECTION_USB;
    CString port;
    DWORD baudRate = 0;
};

// 1: the serial port "COM2:" at 115200 baud; 2: the spool file; any other
// value, and none: the USB port "COM3:".
PrintServerPort ReadPrintServerPort();

// "software  /  firmware".
CString FormatVersionText(const CString& software, const CString& firmware);
// The first of "\Hard Disk\BootUpgrade\" and "\Hard Disk2\BootUpgrade\" that
// exists, stored in folder when one is given.
bool FindBootUpgradeFolder(CString* folder);
// current: the installed versions; upgrade, when a boot-upgrade folder's
// "version.ini" names both versions: the versions it would install.
bool GetVersionStrings(CString& current, CString& upgrade);
