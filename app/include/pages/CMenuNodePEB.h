// CMenuNodePEB: "Calibrate PEB": the six paper-path distances of the print
// engine board, edited one by one and saved together, or restored from the
// engine, the manufacturing test's results file or the defaults file.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

#include <array>
#include <string_view>

class CMenuNodePEB : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePEB)

public:
    enum PEB_NODE_TYPE : std::int32_t {
        PEB_EDIT_VALUES = 0, // the edit container
        PEB_CUT_TO_LEADING = 1,
        PEB_LEADING_TO_PRINT = 2,
        PEB_PRINT_TO_DIECUT = 3,
        PEB_DIECUT_TO_TAPEOUT = 4,
        PEB_ROCKER_STEPS = 5,
        PEB_PRINT_TO_CENTER = 6,
        PEB_SAVE_ALL = 7,
        PEB_RESTORE_DEFAULTS = 8,
        PEB_RESTORE_DRIVER = 9,
        PEB_RESTORE_MFG = 10,
    };

    // The six distances in the engine's order: cut line to leading edge,
    // leading edge to print line, print line to die cut, die cut to tape
    // out, rocker steps, print line to center.
    static constexpr int PEB_VALUE_COUNT = 6;
    using PEBValues = std::array<DWORD, PEB_VALUE_COUNT>;

    // Shared by every row for the life of the program: the values being
    // edited, the defaults and tolerances of the defaults file, and the
    // values of the results file.
    static PEBValues dNewPEBCalibration;
    static PEBValues lPEBValues;
    static PEBValues lPEBTolerance;
    static PEBValues lPEBMFGValues;
    // A defaults file has been read (never cleared).
    static bool s_bDefaultsLoaded;

    static constexpr const wchar_t* CUTTER_DEFAULTS_FILE = L"\\SD\\BOOT\\SprocketAC.ini";
    static constexpr const wchar_t* TEAR_BAR_DEFAULTS_FILE = L"\\SD\\BOOT\\SprocketTB.ini";
    static constexpr const wchar_t* RESULTS_FILE = L"\\SD\\Store\\Diagnostics_Results.txt";

    CMenuNodePEB(PEB_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                 const LOGFONTW& font);
    ~CMenuNodePEB() override;

    bool execute() override;
    // Takes Left from the page's dialogs: in them it neither edits nor
    // cancels.
    BOOL PreTranslateMessage(MSG* msg) override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

    // The defaults file of the cutter or the tear bar into the defaults and
    // tolerances; a missing file changes nothing.
    void LoadDefaultPEBFile();
    // The engine's values into the edits; a failed read keeps them.
    void LoadPEBCalibration();
    // The edits to the engine, then read back; the write's result.
    bool SaveAllDialog();
    bool SaveDefaultPEBDimmenstions();
    // The engine's values written back to it; false, writing nothing, when
    // they cannot be read.
    bool LoadDriverPEBDimensions();
    // Six values of the results file, validated, to the engine; false for a
    // missing file, fewer than six values, values out of tolerance or a
    // failed write.
    bool LoadMfgPEBValues();
    // Every results value within its default plus or minus its tolerance.
    static bool ValidatePEBValues();
    // Types 1-6: the value strictly within its default's tolerance.
    static bool ValidatePEBEntry(PEB_NODE_TYPE type, unsigned value);
    // The values of a results file's "<PE" section: each "=" starts one;
    // at most PEB_VALUE_COUNT, and none for a text that is no distance.
    static int ScanResultsFile(std::string_view file, PEBValues& values);
    static double StringToFloat(CString text);
    static double StringToDouble(CString text);
    static bool IsCharNum(char c);
    void Init();
    void InitliazePEBLimits();

protected:
    // A value row's prompt and what it leaves in the edits.
    void EditValue(int index);
    void SaveAll();
    void RestoreDefaults();
    void RestoreFromResultsFile();
    void ShowPopup(UINT stringId);
    void ShowConfirmation(UINT stringId);

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    PEB_NODE_TYPE m_nType;
    LOGFONTW m_Font;
    // Each distance's range; nothing compares a value with them.
    PEBValues m_nMinimum{};
    PEBValues m_nMaximum{};
};
