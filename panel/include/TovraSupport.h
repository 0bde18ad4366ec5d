// TovraSupport: what several programs and pages need that is not a window:
// strings by id, the panel's shared font, file lists and copies on the SD
// card and the USB drives, and the front panel's devices (the printer
// driver, the keyboard driver and the LCD controller's display context),
// which the library's one instance holds. The devices open on first use, as
// the device folder is chosen by then; the printer and display operations
// sit in a file of their own.
#pragma once

#include "devices/PrinterDriverCodes.h"
#include "mfc/CArray.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"
#include "wince/Files.h"
#include "wince/WinTypes.h"

#include <ctime>

class CTovraPopupMsgDlg;

class TovraSupport {
public:
    enum EDiskSpace { DISK_SPACE_AVAILABLE = 0, DISK_SPACE_TOTAL = 1, DISK_SPACE_TOTAL_FREE = 2 };
    enum ENetworkType { NETWORK_IP_ADDRESS, NETWORK_SUBNET_MASK, NETWORK_GATEWAY, NETWORK_MAC_ADDRESS };

    static constexpr int PRINT_SPEED_DEFAULT_VALUE = 3000;
    static constexpr int CUTTER_SPEED_DEFAULT_VALUE = 1;
    static constexpr int CONTRAST_DEFAULT_INDEX = 10;
    static constexpr int CONTRAST_DEFAULT_VALUE = 48;
    static constexpr int MAX_CONTRAST_LEVEL = 63;
    static constexpr int VISIBLE_MIN_CONTRAST_LEVEL = 33;
    static constexpr int ENERGY_DENSITY_DEFAULT_INDEX = 5;

    virtual ~TovraSupport();
    TovraSupport(const TovraSupport&) = delete;
    TovraSupport& operator=(const TovraSupport&) = delete;

    // The devices: the printer and keyboard handles (INVALID_HANDLE_VALUE
    // when the driver is missing) and the display context (null).
    static HANDLE PRN();
    static HANDLE KBD();
    static HDC DSP();
    // A further printer handle of the caller's own, to close; false when
    // the printer driver does not open.
    static bool getPRNHandle(HANDLE& out);

    // String id from the resource chain; "Menu Not Found", and a log line,
    // when no library of the chain has it.
    static CString getLoadStringResource(UINT id);

    // The shared font of the library's dialogs and status screen, zero
    // until a program sets it.
    static void setTovraFont(const LOGFONTW& lf);
    // Makes font from lf, or from the shared font when lf is null.
    static bool createTovraFont(CFont* font, const LOGFONTW* lf);
    // The face name is cut to 31 characters and terminated.
    static void copyLOGFonts(const LOGFONTW& from, LOGFONTW& to);
    static void emptyLOGFonts(LOGFONTW& lf);

    // Files and folders, as Windows CE paths. The lists append names only,
    // and leave out a name that is not one of the folder's own ("..\x",
    // ".."); they answer the list's size, or -1 when the folder is missing.
    static int createFileList(CString pattern, CArray<CString>* list);
    // As createFileList, without the folders and the links: only files are
    // listed.
    static int createRegularFileList(CString pattern, CArray<CString>* list);
    // The plain folders of folder (not read-only, hidden or system).
    static int getDirectoryList(CString folder, CArray<CString>* list);
    // The last name of a path; a folder's name for a path ending in "\".
    static CString getOnlyFileName(const CString& path);
    // 1 when path names an entry, 0 when not, -1 when its folder is missing.
    static int doesFileExist(CString path);
    static bool DirExists(const CString& path);
    // True also when the folder is there already.
    static bool createUSBDirectory(const CString& path);
    // Drive n: "\Hard Disk" for 0 and 1, "\Hard Disk2" ... for larger n.
    static bool USBDriveExists(int n);
    static bool USBDriveExists(CString& path);
    // The files done, counting as described in TovraSupportFiles.cpp; -1
    // when a failure came before any success.
    static int DeleteFiles(const CArray<CString>& paths);
    // Each path into destFolder under its own name.
    static int CopyFiles(const CArray<CString>& paths, CString& destFolder);
    // Each name from srcFolder into destFolder.
    static int CopyFiles(const CArray<CString>& names, CString& destFolder, CString& srcFolder);
    // As the first, in chunks that show their progress in the pop-up (which
    // may be null); the pop-up stays its caller's.
    static int CopyFiles(const CArray<CString>& paths, CString& destFolder, CTovraPopupMsgDlg* progress);
    // The file named by each path's last name, from srcFolder into destFolder,
    // with the progress in the pop-up.
    static int CopyFiles(const CArray<CString>& paths, CString& destFolder, CString& srcFolder,
                         CTovraPopupMsgDlg* progress);
    // A copy's progress routine: shows the pop-up's two sub-texts (or, when
    // both are empty, its text) again and gives it its time again; the copy
    // always goes on.
    static DWORD CopyProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                     LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                     DWORD streamNumber, DWORD callbackReason, HANDLE sourceFile,
                                     HANDLE destinationFile, LPVOID popup);
    // "%u KB" of the volume's space of the kind; string 9270 when the folder
    // is missing or its volume does not answer.
    static CString GetAvailDiskSpace(CString folder, EDiskSpace kind);

    // The questions of the print-job road, each in a message dialog: true
    // only when the user answers with Return.
    static bool PromptMisMatchRibbon();
    static bool PromptMisMatchTape();
    static bool PromptContinueOnScriptingErrors();

    // Operations without effect, kept for their callers.
    static CString GetEthernetSetting(ENetworkType type);
    static void GetMemoryStatus();
    static void GetDefaultMonitorInfo();
    static void RunTestCode();

    // ---- The printer and display operations (TovraSupportPrinter.cpp) ----
    // Their kinds are of a fixed type: a value outside a kind's list is one
    // the operation refuses, not undefined.

    // Which version GetSoftwareVersion reads.
    enum EVersionType : int { SOFTWARE_VERSION = 0, NUMERIC_VERSION = 1, ENGINE_VERSION = 2, FIRMWARE_VERSION = 3 };
    // Which of the three sensor values GetSensorValueString gives.
    enum ETovraSensors : int { SENSOR_VALUE_FIRST = 0, SENSOR_VALUE_SECOND = 1, SENSOR_VALUE_THIRD = 2 };
    // The contrast requests of setContrastAdj: set to a value, read, and
    // steps down or up by 1, 2 or 3. CONTRAST_STEP_UNUSED sends nothing.
    enum Step_Levels : int {
        CONTRAST_SET = 0,
        CONTRAST_READ = 1,
        CONTRAST_STEP_UNUSED = 2,
        CONTRAST_SET_ZERO = 3,
        CONTRAST_DOWN_1 = 4,
        CONTRAST_UP_1 = 5,
        CONTRAST_DOWN_2 = 6,
        CONTRAST_UP_2 = 7,
        CONTRAST_DOWN_3 = 8,
        CONTRAST_UP_3 = 9,
    };

    static double getDefaultDensity() { return 1.0; }
    static double getMinEnergyLevel() { return 0.85; }
    static double getMaxEnergyLevel() { return 1.15; }

    // Speed in thousandths of an inch per second; 0 when the printer does
    // not answer. The setters pass their value as it is: the engine refuses
    // what it cannot print and keeps its own.
    static DWORD GetPrintSpeed();
    static bool SetPrintSpeed(DWORD speed);
    // 0.0 when the printer does not answer.
    static double GetEnergyDensity();
    static bool SetEnergyDensity(double density);
    static double CheckEnergyLevelValue(double density);
    static DWORD GetCutterStepperClockTime();
    static bool SetCutterStepperClockTime(DWORD clockTime);

    // The printer's clock: seconds to years of t; the other fields and, on
    // failure, all of t stay as they were.
    static bool GetRTCData(tm& t);
    // Sends t with each field brought into its range and no daylight saving.
    static bool SetRTCData(const tm& t);

    // The three sensor values, each 0-255 or 0xFFFFFFFF when unread.
    static void GetSensorValues(UINT& first, UINT& second, UINT& third);
    // "%d" of one value; empty when it is unread.
    static CString GetSensorValueString(ETovraSensors which);
    static UINT GetEpotVal(UINT channel);

    // The paper-path distances: cut line to leading edge, leading edge to
    // print line, print line to die-cut sensor, die-cut to tape-out sensor,
    // rocker steps, print line to center sensor.
    static bool GetPEBDimensions(DWORD& cutToLeading, DWORD& leadingToPrint, DWORD& printToDieCut,
                                 DWORD& dieCutToTapeOut, DWORD& rockerSteps, DWORD& printToCenter);
    // Writes the six with the block's other values as the printer has them.
    static bool SetAllPEBDimensions(DWORD cutToLeading, DWORD leadingToPrint, DWORD printToDieCut,
                                    DWORD dieCutToTapeOut, DWORD rockerSteps, DWORD printToCenter);

    // The outputs are zeroed (the cut and tear answers set true) before the
    // request; each answers whether the printer answered.
    static bool GetInstalledOptsTovra(UINT& options);
    static bool getHasCutterInstalled();
    static bool GetRemovableOptions(removeableOptions_t& options);
    static bool GetCutTearMediaOptions(bool& canCut, bool& canTear);

    // "0" when the printer does not answer (type 0: empty) or the type is
    // unknown.
    static CString GetSoftwareVersion(EVersionType type);
    static bool SetUISoftwareVersion(const CString& version);

    static bool GetLifetimeInfo(DWORD& cuts, DWORD& printedDots);
    static bool GetPrinterInfo(PXAEeprom_Memcell_Data& data);
    static bool GetSupplyName(CString& supplyName, CString& ribbonName);

    static bool CancelPrinting();
    // Of the conditions that stop the printer printing now, the one raised
    // last; 0 while it can print or when it does not answer.
    static UINT GetStoppingCondition();
    // Feeds and cuts the media when the printer answers that it may.
    static void EjectAndCut();

    // 0 when the printer does not answer.
    static int getKeyboardType();

    static void TurnOnBackLight();
    static void TurnOffBackLight();
    static bool SetBacklightTimeout(int seconds);
    static int getCurrentContrast();
    // The display's answer, or -1 when it refuses or sends nothing.
    static int setContrastAdj(Step_Levels step, int value);
    static bool setCurrentContrast(int value);
    static int CheckContrastLevelValue(int value);

private:
    TovraSupport();
    // The instance with its devices open (done once).
    static TovraSupport& Devices();

    static TovraSupport s_instance;

    HDC m_hDSP = nullptr;
    HANDLE m_hPRN = INVALID_HANDLE_VALUE;
    HANDLE m_hKBD = INVALID_HANDLE_VALUE;
    LOGFONTW m_logFont;
    bool m_bDevicesOpened = false;
};
