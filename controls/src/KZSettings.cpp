// KZSettings' construction: paths, theme and fonts.
#include "KZSettings.h"

#include "bedrock/Bedrocktem.h"
#include "bedrock/CEPrinter.h"
#include "bedrock/CEResizer.h"
#include "mfc/WinUser.h"

#include <algorithm>

namespace {

// One theme font: its number (0 for the IME edit's), size in tenths of a
// point, weight, and whether it is condensed.
struct FontSpec {
    int number;
    int size;
    LONG weight;
    bool condensed = false;
};

// In the order they are made.
constexpr FontSpec kFonts[] = {
    {1, 160, FW_NORMAL},  {2, 160, FW_NORMAL}, {6, 100, FW_NORMAL}, {3, 120, FW_NORMAL},
    {5, 120, FW_NORMAL},  {4, 120, FW_NORMAL, true}, {12, 240, FW_NORMAL}, {10, 480, FW_NORMAL},
    {7, 120, FW_BOLD},    {0, 120, FW_BOLD},   {11, 140, FW_BOLD},  {9, 110, FW_BOLD},
    {8, 100, FW_BOLD},
};

} // namespace

// Shared by every instance, so LoadSavedSettings reads the registry once per process.
bool KZSettings::m_bInitialized = false;

KZSettings::KZSettings()
{
    CEResizer::AppResolution(800, 480);
    // InitPaths must run before InitScreenFontName, which reads m_strLanguagesIni.
    // InitScreenFontName must run before InitFonts, which copies m_strScreenFont into each face
    // name.
    InitPaths();
    InitTheme();
    InitScreenFontName();
    InitFonts();
    const CEPrinter* printer = GetCEPrinter();
    m_nCutterReminderInterval = printer->GetCleanCutterReminderCycles();
    m_nPrintheadReminderInterval = printer->GetCleanPrintheadReminderInches();
    // Fixed here, unlike the cutter and printhead intervals, which come from the printer.
    m_nWiperReminderInterval = 7500;
    RECT clip{};
    // Set from whether GetClipCursor succeeds; the clip rectangle it fills is not looked at.
    m_bShowCursor = GetClipCursor(&clip) != FALSE;
}

KZSettings::~KZSettings() = default;

void KZSettings::InitPaths()
{
    // With the trailing separator, the names below append straight after the program directory.
    m_strProgramDir = Bedrocktem::GetProgramDir() + L"\\";
    m_strStoreDir = Bedrocktem::SystemPathName(L"\\Store");
    m_strUSBDir = L"\\Hard Disk";
    // Falls back to the storage card only when "\Hard Disk" is missing and the other directory
    // exists. Otherwise it stays "\Hard Disk", even if that directory is absent.
    if (!Bedrocktem::DirExists(m_strUSBDir) && Bedrocktem::DirExists(L"\\Storage Card\\Hard Disk")) {
        m_strUSBDir = L"\\Storage Card\\Hard Disk";
    }
    m_strFerrulePath = m_strUSBDir + L"\\Ferrule.exe";
    m_strGimletPath = m_strProgramDir + L"Gimlet.exe";
    m_strSprocketPath = m_strUSBDir + L"\\Sprocket.exe";
    m_strLanyardPath = m_strProgramDir + L"\\Lanyard.exe";
    m_strSetupName = L"setup.exe";
    // No trailing separator here, unlike the SafeUpgrade and AppUpgrade directories.
    m_strBootUpgradeDir = m_strStoreDir + L"\\BootUpgrade";
    m_strSafeUpgradeDir = m_strStoreDir + L"\\SafeUpgrade\\";
    m_strAppUpgradeDir = m_strStoreDir + L"\\AppUpgrade\\";
    m_strLanguagesIni = m_strProgramDir + L"languages.ini";
    m_strBollardPath = m_strProgramDir + L"bollard.exe";
}

void KZSettings::InitTheme()
{
    m_crMainWndBack = RGB(0, 0, 0);
    m_crControlBack = RGB(51, 51, 51);
    m_crPanelOutline = RGB(102, 102, 102);
    m_crDialogBack = RGB(51, 51, 51);
    m_crDialogOutline = RGB(160, 160, 160);
    // The key colour that SetOrbelButtonCommonSettings gives every button as its transparent
    // colour.
    m_crTransparent = RGB(0, 255, 0);
    m_crControlText = RGB(192, 192, 192);
    m_crTitleText = RGB(255, 255, 255);
    m_crDisabledText = RGB(85, 85, 85);
    m_crScrollbarBack = RGB(177, 193, 203);
    m_crListSelectedBack = RGB(33, 93, 132);
    m_crListItemBack = RGB(255, 255, 255);
    m_crListText = RGB(0, 0, 0);
    m_crListDownText = RGB(255, 255, 255);
    m_crEditText = RGB(0, 0, 0);
    m_crEditBack = RGB(255, 255, 255);
    m_nGroupBoxRadius = 16;
    m_nGroupBoxLineThickness = 1;
    m_nListItemHeight = 36;
    m_nListTextAlignment = 0;
    m_sizeArrowButton = CSize(43, 41);
    m_sizeCommandButton = CSize(75, 67);
    m_nThumbnailSize = 70;
    m_nThumbnailSpacing = 4;
    m_nSleepTimeout = 3600;
    m_crArrow = kDefaultArrow;
    m_crIMEEditBack = RGB(197, 195, 198);
    m_crCaret = kDefaultCaret;
    m_crArrowDisabled = kDefaultArrowDisabled;
    m_crCandidateDown = RGB(42, 117, 156);
}

void KZSettings::InitFonts()
{
    for (const FontSpec& spec : kFonts) {
        // Zero but for the size, weight and face.
        LOGFONTW logFont;
        // FontSizeToActual scales the tenths of a point. CreatePointFontIndirect then reads
        // lfHeight as tenths of a point.
        logFont.lfHeight = CEResizer::FontSizeToActual(spec.size);
        // A condensed font's width is 7% of its height, truncated: a height of 120 gives 8.
        logFont.lfWidth = spec.condensed ? static_cast<LONG>(logFont.lfHeight * 0.07) : 0;
        logFont.lfWeight = spec.weight;
        // The face name is cut to at most LF_FACESIZE - 1 characters.
        const int length = std::min(m_strScreenFont.GetLength(), LF_FACESIZE - 1);
        std::copy_n(m_strScreenFont.GetString(), length, logFont.lfFaceName);
        // Number n goes to m_fonts[n - 1], so {7, 120, FW_BOLD} fills m_fonts[6], and number 0
        // fills m_fontIMEEdit.
        CFont& font = spec.number == 0 ? m_fontIMEEdit : m_fonts[spec.number - 1];
        font.CreatePointFontIndirect(&logFont);
    }
}

CString KZSettings::GraphicsFileWildcardPattern()
{
    // Only a full-colour printer adds the JPEG and PNG patterns.
    return CEPrinter::PrinterIsFullColor() ? L"*.WMF,*.bmp,*.jpg,*.jpeg,*.png" : L"*.WMF,*.bmp";
}

KZSettings* OrbelSettings()
{
    // Never deleted: controls read it up to the end of the process.
    static KZSettings* settings = new KZSettings;
    return settings;
}
