/*
 * Shared base of the script-language parsers. It turns job bytes into wide text and holds the
 * commands made so far. It either appends them to the caller's list or passes them one at a time
 * to a command sink that can stop the parse. It caps runs of script-error reports, and it converts
 * measures from the job's units to dots, mils or points at the parser's DPI. The last-report index
 * and the passed-on flag record where the latest report sits, so a run of reports is counted
 * across each hand-over.
 */
#include "CLanguageParserBase.h"

#include "wince/CodePage.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <string_view>
#include <vector>

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kMilsPerMillimetre = 39.3700787;
constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerMillimetre = 2.8346456692913384;
// Points become dots at 1/102 inch, as the printer's fonts are measured.
constexpr double kInchesPerPoint = 0.00980392156862745;

} // namespace

CLanguageParserBase::CLanguageParserBase(ScriptData* data) : m_pScriptData(data) {}

// NaN gives 0 and values past the int range are clamped, so the cast never overflows. Other values
// truncate toward zero: 2.9 gives 2 and -2.9 gives -2.
int CLanguageParserBase::TruncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

CLanguageParserBase::~CLanguageParserBase()
{
    DeleteCommands();
}

// A null buffer or a length of zero or less gives empty text. The view has an explicit length, so
// bytes after a zero are kept.
CString CLanguageParserBase::JobText(const unsigned char* buffer, int length)
{
    if (!buffer || length <= 0) {
        return CString();
    }
    return CString(wince::Widen(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))));
}

void CLanguageParserBase::DeleteCommands()
{
    for (LabelCommand* command : m_LabelCommands) {
        delete command;
    }
    m_LabelCommands.RemoveAll();
    m_nLastReportAt = -1;
    m_bPassedOnAReportLast = false;
}

// With a sink, the commands go to it; otherwise they are appended to out and removed from the own
// list, so each is owned once. When out is the own list, nothing moves. Ending the log job writes
// its left-out counts.
void CLanguageParserBase::HandOverCommands(LabelCommandList* out)
{
    if (m_CommandSink) {
        PassOnCommands();
    } else if (out && out != &m_LabelCommands) {
        out->Append(m_LabelCommands);
        m_LabelCommands.RemoveAll();
        m_nLastReportAt = -1;
    }
    m_bPassedOnAReportLast = false;
    m_bParseStopped = false;
    if (m_pLog) {
        m_pLog->EndJob();
    }
}

bool CLanguageParserBase::PassOnCommands()
{
    if (!m_CommandSink || m_LabelCommands.IsEmpty()) {
        return !m_bParseStopped;
    }
    // Reports in a row are counted across what was passed on.
    m_bPassedOnAReportLast = m_nLastReportAt == m_LabelCommands.GetSize() - 1;
    std::vector<std::unique_ptr<LabelCommand>> made;
    made.reserve(static_cast<size_t>(m_LabelCommands.GetSize()));
    // The commands move into unique_ptrs before the sink runs, so each one is deleted even after
    // the sink stops. Once the sink returns false, the rest are dropped without being passed on.
    for (LabelCommand* command : m_LabelCommands) {
        made.emplace_back(command);
    }
    m_LabelCommands.RemoveAll();
    m_nLastReportAt = -1;
    for (const auto& command : made) {
        if (command && !m_bParseStopped) {
            m_bParseStopped = !m_CommandSink(*command);
        }
    }
    return !m_bParseStopped;
}

void CLanguageParserBase::AddScriptError(const CString& message)
{
    const INT_PTR at = m_LabelCommands.GetSize();
    // With an empty list, the run is judged by the flag saved at the last pass-on. Reports past
    // MAX_REPORTS_IN_A_ROW in a row are dropped, while the counter keeps growing until any other
    // command comes between reports.
    const bool followsAReport = at > 0 ? m_nLastReportAt == at - 1 : m_bPassedOnAReportLast;
    m_nReportsInARow = followsAReport ? m_nReportsInARow + 1 : 1;
    if (m_nReportsInARow > MAX_REPORTS_IN_A_ROW) {
        return;
    }
    auto report = std::make_unique<LabelCommand>(LC_SCRIPT_ERROR);
    report->params.Add(message);
    m_LabelCommands.Add(report.release());
    m_nLastReportAt = at;
}

void CLanguageParserBase::SetParserDPI(int dpi)
{
    // A DPI outside 1 to 1000, such as 0 or 1200, falls back to DEFAULT_DPI.
    m_nDPI = dpi >= 1 && dpi <= 1000 ? dpi : DEFAULT_DPI;
}

void CLanguageParserBase::SetParserUnits(const CString& unit)
{
    // Only the first letter decides: "MM" gives millimetres and "Inches" gives inches, while
    // anything else, including "DOTS" or empty text, gives dots.
    const wchar_t first = unit.IsEmpty() ? L'\0' : unit[0];
    if (first == L'm' || first == L'M') {
        m_nUnits = UNITS_MILLIMETRES;
    } else if (first == L'i' || first == L'I') {
        m_nUnits = UNITS_INCHES;
    } else {
        m_nUnits = UNITS_DOTS;
    }
}

void CLanguageParserBase::Scale(CString& value, double first, double second)
{
    // Multiplied in this order, so that values on a whole-number boundary
    // come out as they always have.
    const double number = std::wcstod(value.GetString(), nullptr);
    value.Format(L"%d", TruncateToInt(number * first * second));
}

void CLanguageParserBase::ConvertUnitsToDots(CString& value) const
{
    // Dots pass through unchanged. For example, 0.1 inch at 203 dpi gives 20.3, which truncates to
    // 20, and 5 mm gives 5 × 203 × 0.03937, about 39.96, which truncates to 39.
    if (m_nUnits == UNITS_INCHES) {
        Scale(value, m_nDPI, 1.0);
    } else if (m_nUnits == UNITS_MILLIMETRES) {
        Scale(value, m_nDPI, kInchesPerMillimetre);
    }
}

void CLanguageParserBase::ConvertUnitsToMils(CString& value) const
{
    // 0.5 inch gives 500 mils and 2 mm gives 78 mils. Dots are left as they are.
    if (m_nUnits == UNITS_INCHES) {
        Scale(value, 1000.0, 1.0);
    } else if (m_nUnits == UNITS_MILLIMETRES) {
        Scale(value, kMilsPerMillimetre, 1.0);
    }
}

void CLanguageParserBase::ConvertUnitsToPoints(CString& value) const
{
    if (m_nUnits == UNITS_INCHES) {
        Scale(value, kPointsPerInch, 1.0);
    } else if (m_nUnits == UNITS_MILLIMETRES) {
        Scale(value, kPointsPerMillimetre, 1.0);
    }
}

void CLanguageParserBase::ConvertPointsToDots(CString& value) const
{
    // At 300 dpi, 14 points give 14 × 300 × 0.0098039, about 41.18, which truncates to 41.
    Scale(value, m_nDPI, kInchesPerPoint);
}
