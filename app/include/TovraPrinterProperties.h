// TovraPrinterProperties: the main program's settings model. It keeps the
// printer's and the panel's settings under "Software\TovraII\Preferences",
// applies them to the print engine, the LCD and the drawing core, gives the
// texts the menu rows show, and answers the menu's password checks.
#pragma once

#include "CPrinterSupplyInfo.h"
#include "TovraSupport.h"

#include "keystore/CRegistryManager.h"
#include "mfc/CArray.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"
#include "mfc/CString.h"
#include "mfc/FontResources.h"
#include "wince/WinTypes.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>

class CMenuNode;
class CSessionManager;
class YInterface;

class TovraPrinterProperties {
public:
    struct PrinterConnectionSettings {
        enum COMM_Types : std::int32_t { ALL_CONNECTIONS = 0, USB_ONLY = 1 };
    };
    enum PW_Types : std::int32_t { PASSWORD_OFF = 0, PASSWORD_ON = 1 };
    // The rows of the date pages: the date and the time entries, then the
    // parts that each row shows or sets.
    enum EMenuNodeDateType : std::int32_t {
        DATE_ENTRY = 1,
        TIME_ENTRY = 2,
        TIME_FORMAT = 3,
        TIME_ZONE = 4,
        DATE_MONTH = 5,
        DATE_DAY = 6,
        DATE_YEAR = 7,
        TIME_HOUR = 8,
        TIME_MINUTE = 9,
        TIME_SECOND = 10,
        DATE_TEXT = 11,
        TIME_TEXT = 12,
    };

    // The texts of one measurement unit, in the menu language.
    struct UnitsInfo {
        CString m_Name;
        CString m_Abbreviation;
        CString m_SpeedUnit;
    };

    // One menu language: its two-letter code, its English name, and its
    // name in the language itself with the code in brackets.
    struct MenuLanguages {
        CString m_Code;
        CString m_EnglishName;
        CString m_DisplayName;
        CString GetEnglishName() const { return m_EnglishName; }
        CString GetDisplayName() const { return m_DisplayName; }
    };

    // A character set that the fonts are enumerated under.
    struct CFontElementCharSet {
        CString m_Name;
        int m_nValue;
    };
    // One style of a face (one full name), with every character set it was
    // met under, each once.
    struct CFontElementStyle {
        CFontElementStyle(const LOGFONTW& font, CString fullName, CString styleName);
        CString GetFullName() const { return m_FullName; }

        LOGFONTW m_LogFont; // as first enumerated
        CString m_FullName;
        CString m_StyleName;
        CList<int, int> m_CharSets;
    };
    // One face and its styles, which it owns.
    class CFontElement {
    public:
        enum FontType { TRUETYPE_FONT = 0, RASTER_FONT = 1, OTHER_FONT = 2 };

        CFontElement(CString faceName, int fontType);
        ~CFontElement();
        CFontElement(const CFontElement&) = delete;
        CFontElement& operator=(const CFontElement&) = delete;

        // The LOGFONT's character set to each style of that full name, or a
        // new style when the face has none of that name.
        void AddStyle(const ENUMLOGFONTEX& font, const CString& fullName, const CString& styleName);

        CString m_FaceName;
        int m_nFontType;
        CList<CFontElementStyle*, CFontElementStyle*> m_Styles;
    };

    // One label offset choice: the inch and the millimetre columns are two
    // scales of their own, not conversions of each other.
    struct OffsetEntry {
        float inches;
        float millimetres;
    };

    // Cut settings.
    static constexpr int CUT_BETWEEN_LABELS = 0;
    static constexpr int CUT_AT_END_OF_JOB = 1;
    static constexpr int CUT_NEVER = 2;
    // Seconds.
    static constexpr int DEFAULT_SLEEP_INTERVAL = 60;
    // The standby list's rows: 1 to 5 minutes.
    static constexpr int SLEEP_INTERVAL_CHOICES = 5;
    static constexpr int OFFSET_ENTRY_COUNT = 21;
    static constexpr int DEFAULT_OFFSET_INDEX = 10;
    // Thousandths of an inch per second.
    static constexpr DWORD MAX_PRINT_SPEED = 4000;

    TovraPrinterProperties();
    ~TovraPrinterProperties();
    TovraPrinterProperties(const TovraPrinterProperties&) = delete;
    TovraPrinterProperties& operator=(const TovraPrinterProperties&) = delete;

    // Reads every setting, writing back the missing ones, and applies them.
    void LoadAllSettings(YInterface* drawingCore);
    // Contrast, units and the registered pages back to their defaults.
    void RestoreDefaults();
    // The label session that SaveOffset hands the offsets to, once the main
    // window has made it; null for none.
    void SetLabelSession(CSessionManager* session) { m_pSession = session; }

    // ---- print output, display and connection ----
    void LoadContrast();
    void SaveContrast(int contrast, int index);
    CString GetContrastText() const;
    void LoadSleepInterval();
    bool SaveSleepInterval(int seconds);
    CString FormatSleepMinutes() const;
    int GetSleepIntervalIndex() const;
    static CString FormatNumber(int number);
    void LoadPrintSpeed();
    // False, changing nothing, for a speed above MAX_PRINT_SPEED.
    bool SavePrintSpeed(DWORD speed);
    // The engine's speed in whole inches or millimetres per second.
    CString FormatPrintSpeed();
    void LoadEnergyDensity();
    bool SaveEnergyDensity(double density, int index);
    CString GetEnergyText() const;
    void LoadCutSetting();
    bool SaveCutSetting(int setting);
    CString GetCutSettingText() const;
    void LoadMirror();
    bool SaveMirror(int mirror);
    CString GetMirrorText() const;
    void ApplyPrintOptions();
    PrinterConnectionSettings::COMM_Types LoadConnectionType();
    void SaveConnectionType(PrinterConnectionSettings::COMM_Types type);

    // ---- units and offsets ----
    void LoadUnits();
    void ToggleUnits();
    CString GetUnitsName() const;
    CString GetInchUnitsName() const;
    CString GetMillimetreUnitsName() const;
    void LoadOffsets();
    // False, changing nothing, for an index outside the table.
    bool SaveOffset(bool vertical, int index);
    // Empty for an index outside the table.
    CString FormatOffsetEntry(int index) const;
    CString FormatOffset(bool vertical) const;
    float GetHorzOffsetInches() const;
    float GetVertOffsetInches() const;

    // ---- system fonts ----
    // The 19 character sets, then LoadSystemFonts.
    void BuildCharSetList();
    // Enumerates the fonts, and registers the font store's files that no
    // file of "\Windows\" shares its name with; false, registering none, when
    // "\Windows\" holds no font file.
    bool LoadSystemFonts();
    // Appends the faces of each character set to the font list.
    bool EnumerateFonts();
    // The font list again, handed to the label session when there is one.
    void RefreshFontList();
    // The face names, sorted; their number.
    int GetFontNames(CArray<CString, CString>* names) const;
    // Appends the LOGFONT of each face's first style, in the order the faces
    // were met; valid until the list is rebuilt.
    bool GetSystemFontList(CArray<LOGFONTW*, LOGFONTW*>* fonts) const;
    // The label session copies the list.
    void PushFontsToSession();
    void DeleteFontList();
    void DeleteCharSetList();

    // ---- menu languages ----
    // The 28 languages in the texts of the language now loaded, and the key
    // of the one in use ("General"/"Language"; English's when none is stored).
    void LoadMenuLanguages();

    // ---- date and time ----
    void LoadDateTime();
    void SaveDateTime();
    void SaveTimeFormat();
    CString GetTimeFormatText() const;
    // The row text of one item, from the printer clock's time unless
    // useStored; empty for an item that shows no text.
    CString FormatDateTimeItem(EMenuNodeDateType item, bool useStored);
    // Sets one part of the printer clock (or the clock format) from the index
    // of the row the user chose, and gives the part's new text; "N/A" for an
    // item that sets nothing.
    CString SetClock(EMenuNodeDateType item, int value);

    // ---- supply cells ----
    // Fills m_SupplyInfo from the driver's cell record.
    void ParsePrinterInfo(const PXAEeprom_Memcell_Data& data);
    // Reads the cells from the driver and parses them; false, m_SupplyInfo
    // unchanged, when the driver cannot be read.
    bool ReadSupplyCells();

    // ---- passwords ----
    void LoadPasswords();
    void SaveUserPassword(CString password);
    void SavePasswordEnabled(PW_Types enabled);
    bool IsUserPassword(CString entry) const;
    bool IsAdvancedPassword(CString entry) const;

    // The pages read these directly.
    PrinterConnectionSettings::COMM_Types m_ConnectionType = PrinterConnectionSettings::ALL_CONNECTIONS;
    PW_Types m_PasswordEnabled = PASSWORD_OFF;
    // Each is a salted hash of the code or, as an older registry holds it,
    // the code itself.
    CString m_BackDoorPassword;
    CString m_UserPassword;
    CString m_AdvancedPassword;
    std::unique_ptr<UnitsInfo> m_pInchUnits;
    std::unique_ptr<UnitsInfo> m_pMillimetreUnits;
    UnitsInfo* m_pCurrentUnits = nullptr;
    int m_nContrast = TovraSupport::CONTRAST_DEFAULT_VALUE;
    int m_nContrastIndex = TovraSupport::CONTRAST_DEFAULT_INDEX;
    CRegistryManager m_Registry;
    int m_nSleepInterval = DEFAULT_SLEEP_INTERVAL;
    int m_nPrintSpeed = -1;
    double m_dEnergyDensity = TovraSupport::getDefaultDensity();
    int m_nEnergyDensityIndex = TovraSupport::ENERGY_DENSITY_DEFAULT_INDEX;
    YInterface* m_pDrawingCore = nullptr;
    int m_nCutSetting = CUT_AT_END_OF_JOB;
    int m_nMirror = 0;
    bool m_bCutterInstalled = false;
    CPrinterSupplyInfo m_SupplyInfo;
    std::array<OffsetEntry, OFFSET_ENTRY_COUNT> m_OffsetTable{};
    int m_nHorzOffset = DEFAULT_OFFSET_INDEX;
    int m_nVertOffset = DEFAULT_OFFSET_INDEX;
    // Key: the place of the display name in alphabetical order. Owns the
    // records.
    CMap<UINT, UINT, MenuLanguages*, MenuLanguages*> m_MenuLanguages;
    int m_nCurrentLanguage = -1;
    // Null when the stored key names no language.
    MenuLanguages* m_pCurrentLanguage = nullptr;
    CList<CFontElementCharSet, const CFontElementCharSet&> m_CharSetList;
    // The faces in the order the enumeration first met them; owned.
    CList<CFontElement*, CFontElement*> m_FontList;
    std::tm m_DateTime{};
    bool m_b12HourClock = true;
    // The pages that RestoreDefaults refreshes; each page registers itself.
    CMenuNode* m_pContrastNode = nullptr;
    CMenuNode* m_pUnitsNode = nullptr;
    CMenuNode* m_pLanguageNode = nullptr;
    CMenuNode* m_pSleepIntervalNode = nullptr;
    CMenuNode* m_pCommunicationsNode = nullptr;

    bool IsMillimetreMode() const { return m_pCurrentUnits == m_pMillimetreUnits.get(); }

private:
    void BuildUnitRecords();
    const OffsetEntry& OffsetAt(int index) const;
    void HandOffsetsToSession();
    // The printer clock's time into m_DateTime; the system's local time when
    // the printer does not answer.
    void TakeLocalTime();
    void DeleteMenuLanguages();
    void KeepClockInRange();

    // The print options of the drawing core with one of the six replaced,
    // written back only when it changed.
    void ReplacePrintOption(int position, int value);

    // The model's registry manager, on the model's key.
    CRegistryManager& Preferences();
    // A number that is absent reads as the default given.
    int ReadInt(const wchar_t* section, const wchar_t* value, int absent = -1);
    // Writes the number and saves, unless it is stored already; whether it
    // wrote.
    bool WriteIntOnChange(const wchar_t* section, const wchar_t* value, int number);
    void WriteIntAndSave(const wchar_t* section, const wchar_t* value, int number);

    CSessionManager* m_pSession = nullptr;
};

// The enumeration's callback: the face's element in the font list that
// fontList points to gets the style, or a new element is appended. Always 1
// (go on).
int EnumFontsCallback(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM fontList);
