// The configuration label: the printer's versions, free storage, sensor
// values, paper path, lifetime counters, date and time, print settings and
// the PC-link module's texts, as 30 lines that the label session lays out.
#include "CTovraMainWnd.h"

#include "CSessionManager.h"
#include "LifetimeCounters.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"
#include "wince/Time.h"

namespace {

constexpr UINT IDS_FIRMWARE = 1384;
constexpr UINT IDS_APPLICATION = 1385;
constexpr UINT IDS_VERSION = 1386;
constexpr UINT IDS_BUILD_DATE = 1387;
constexpr UINT IDS_LIFETIME_INFO = 1390;
constexpr UINT IDS_FEET_PRINTED = 1391;
constexpr UINT IDS_CUTS_MADE = 1394;
constexpr UINT IDS_CURRENT_INFORMATION = 1395;
constexpr UINT IDS_AVAILABLE_MEMORY = 1460;
constexpr UINT IDS_INTERNAL = 1461;
constexpr UINT IDS_EXTERNAL_USB = 1462;
constexpr UINT IDS_SENSOR_VALUES = 1463;
constexpr UINT IDS_LEADING_EDGE = 1464;
constexpr UINT IDS_TAPE_OUT = 1465;
constexpr UINT IDS_DIE_CUT = 1466;
constexpr UINT IDS_CALIBRATION_PARAMETERS = 1467;
constexpr UINT IDS_PRINTLINE_TO_CUTLINE = 1468;
constexpr UINT IDS_TAPEOUT_TO_LEADING_EDGE = 1469;
constexpr UINT IDS_DIECUT_TO_TAPEOUT = 1470;
constexpr UINT IDS_LEADING_EDGE_TO_PRINTLINE = 1471;
constexpr UINT IDS_ROCKER_STEPS = 1472;
constexpr UINT IDS_DATE = 1150;
constexpr UINT IDS_TIME = 1151;
constexpr UINT IDS_PRINT_ENERGY = 1050;
constexpr UINT IDS_PRINT_SPEED = 1051;

// Lines of the label, each ending in "\r\n".
class LabelLines {
public:
    // A section heading: the string alone.
    void Heading(UINT id) { Line(TovraSupport::getLoadStringResource(id)); }
    // " " + label + ": " + value.
    void Value(UINT id, const CString& value) { Line(L" " + TovraSupport::getLoadStringResource(id) + L": " + value); }
    void Number(UINT id, DWORD value) { Value(id, Unsigned(value)); }
    // Every line, the last included, ends in "\r\n", so a text of N lines holds N pairs.
    void Line(const CString& line) { m_text += line + L"\r\n"; }
    const CString& Text() const { return m_text; }

    static CString Unsigned(DWORD value)
    {
        CString text;
        // The cast matches "%u", so a DWORD such as 4294967295 prints whole and unsigned.
        text.Format(L"%u", static_cast<unsigned>(value));
        return text;
    }

private:
    CString m_text;
};

// The program's build: its time, two blanks, its date ("Mmm dd yyyy").
CString BuildStamp()
{
    // __TIME__ ("hh:mm:ss") and __DATE__ are fixed when this file is compiled and change only when
    // it is compiled again.
    return CString(__TIME__) + L"  " + CString(__DATE__);
}

} // namespace

void CTovraMainWnd::PrintConfigurationLabel()
{
    // The status screen shows the parsing state before the text is built and handed to the session
    // manager, together with CONFIG_LABEL_LINES.
    ShowStatusState(TovraIdleWnd::PARSING_STATE);
    CString text = ConfigurationLabelText();
    m_pSessionManager->PrintConfigLabel(text, CONFIG_LABEL_LINES);
}

// The text has 30 lines, counted by section as 4 + 3 + 4 + 6 + 3 + 5 + 5; adding or removing a
// line changes that count.
CString CTovraMainWnd::ConfigurationLabelText()
{
    LabelLines label;
    label.Heading(IDS_VERSION);
    label.Value(IDS_FIRMWARE, TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION));
    label.Value(IDS_APPLICATION, TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION));
    label.Value(IDS_BUILD_DATE, BuildStamp());

    label.Heading(IDS_AVAILABLE_MEMORY);
    // Both drives report their total free space in the form that GetAvailDiskSpace returns.
    label.Value(IDS_INTERNAL, TovraSupport::GetAvailDiskSpace(L"\\SD\\", TovraSupport::DISK_SPACE_TOTAL_FREE));
    label.Value(IDS_EXTERNAL_USB,
                TovraSupport::GetAvailDiskSpace(L"\\Hard Disk\\", TovraSupport::DISK_SPACE_TOTAL_FREE));

    label.Heading(IDS_SENSOR_VALUES);
    label.Value(IDS_LEADING_EDGE, TovraSupport::GetSensorValueString(TovraSupport::SENSOR_VALUE_FIRST));
    label.Value(IDS_TAPE_OUT, TovraSupport::GetSensorValueString(TovraSupport::SENSOR_VALUE_SECOND));
    label.Value(IDS_DIE_CUT, TovraSupport::GetSensorValueString(TovraSupport::SENSOR_VALUE_THIRD));

    // Distances as the engine keeps them, combined as unsigned values.
    DWORD cutToLeading = 0, leadingToPrint = 0, printToDieCut = 0, dieCutToTapeOut = 0, rocker = 0, center = 0;
    // Each distance starts at 0, so any value the call leaves unwritten reads as 0.
    TovraSupport::GetPEBDimensions(cutToLeading, leadingToPrint, printToDieCut, dieCutToTapeOut, rocker, center);
    label.Heading(IDS_CALIBRATION_PARAMETERS);
    label.Number(IDS_PRINTLINE_TO_CUTLINE, cutToLeading + leadingToPrint);
    // DWORD arithmetic wraps modulo 2^32, so a subtraction that goes below zero on the way still
    // gives the right total: 100 - 150 + 80 gives 30.
    label.Number(IDS_TAPEOUT_TO_LEADING_EDGE, leadingToPrint - dieCutToTapeOut + printToDieCut);
    label.Number(IDS_DIECUT_TO_TAPEOUT, dieCutToTapeOut);
    label.Number(IDS_LEADING_EDGE_TO_PRINTLINE, leadingToPrint);
    label.Number(IDS_ROCKER_STEPS, rocker);

    // The counters are asked twice before they count as 0.
    DWORD cuts = 0, printedDots = 0;
    // After a failed read both counters are zeroed together, so the label never shows one fresh
    // value beside one stale one.
    if (!menu_pages::ReadLifetimeCounters(cuts, printedDots)) {
        cuts = 0;
        printedDots = 0;
    }
    const YInterface* core = DrawingCore();
    label.Heading(IDS_LIFETIME_INFO);
    // Without a drawing core, PrintedFeet gets a DPI of 0.
    label.Number(IDS_FEET_PRINTED, menu_pages::PrintedFeet(printedDots, core ? core->GetPrinterDPI() : 0));
    // The cuts line shows "N/A" whenever no cutter is installed, whatever the counter holds.
    label.Value(IDS_CUTS_MADE, TovraSupport::getHasCutterInstalled() ? LabelLines::Unsigned(cuts) : CString(L"N/A"));

    SYSTEMTIME now{};
    // A single snapshot feeds both the date line and the time line, so the two agree.
    GetLocalTime(&now);
    CString density;
    // The density keeps two decimals, so 1.05 reads "(1.05)" after the energy text.
    density.Format(L"%2.2f", TovraSupport::GetEnergyDensity());
    const TovraPrinterProperties::UnitsInfo* units = m_PrinterProperties.m_pCurrentUnits;
    label.Heading(IDS_CURRENT_INFORMATION);
    label.Value(IDS_DATE, easel::FormatDateTime(L"MM/dd/yyyy", now));
    label.Value(IDS_TIME, easel::FormatDateTime(L"hh:mm:ss tt", now));
    label.Value(IDS_PRINT_ENERGY, m_PrinterProperties.GetEnergyText() + L" (" + density + L")");
    label.Value(IDS_PRINT_SPEED,
                m_PrinterProperties.FormatPrintSpeed() + L" " + (units ? units->m_SpeedUnit : CString()));

    label.Line(L"JRT Information");
    // m_strLinkInfo is read as 1 firmware, 2 protocol, 0 SKU and 3 interfaces; the Interfaces line
    // puts no blank after its colon.
    label.Line(L" Firmware Version: " + m_strLinkInfo[1]);
    label.Line(L" Protocol Version: " + m_strLinkInfo[2]);
    label.Line(L" SKU: " + m_strLinkInfo[0]);
    label.Line(L" Interfaces:" + m_strLinkInfo[3]);
    return label.Text();
}
