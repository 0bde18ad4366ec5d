// The label commands that change label or print settings instead of adding
// an object.
#include "CSessionManager.h"
#include "PrintOptionValues.h"
#include "ScriptParams.h"
#include "SessionParams.h"

#include "easel/YInterface.h"
#include "wince/Excerpt.h"

#include <algorithm>

bool CSessionManager::SetDateAndTime(LabelParams& params)
{
    // The printer keeps its own clock: the job's date and time are read and
    // not applied.
    return true;
}

bool CSessionManager::SetMirrorPrinting(LabelParams& params)
{
    if (!m_pDrawing) {
        return true;
    }
    const CString mirror = SessionParams(params).Upper(0);
    PrintOptionValues options;
    options.Read(*m_pDrawing);
    if (mirror == L"Y") {
        options.mirror = 1;
    } else if (mirror == L"N") {
        options.mirror = 0;
    }
    options.Write(*m_pDrawing);
    return true;
}

bool CSessionManager::SetPrintOrientation(LabelParams& params)
{
    return true;
}

bool CSessionManager::SetPrintQuantity(LabelParams& params)
{
    CString text = SessionParams(params).Text(0);
    text.Trim();
    const int quantity = DecimalTextToInt(text);
    // A quantity that prints no label, or no number at all, is a fault of
    // the script that the operator is asked about; the quantity stays.
    if (text.IsEmpty() || !ScriptParams::IsNumeric(text, false) || quantity < 1) {
        CString line;
        line.Format(L"Print quantity %s is no number of labels: a script error, the quantity stays %d",
                    wince::QuotedExcerpt(text.str()), m_nPrintQuantity);
        Log(line);
        ++m_nScriptErrorCount;
        return false;
    }
    m_nPrintQuantity = std::min(quantity, easel::MAX_LABELS_OF_A_PRINT);
    if (quantity > easel::MAX_LABELS_OF_A_PRINT) {
        CString line;
        line.Format(L"Print quantity %s is more than one print makes: %d labels are printed",
                    wince::Excerpt(text.str()), m_nPrintQuantity);
        Log(line);
    }
    return true;
}

bool CSessionManager::SetLabelLength(LabelParams& params)
{
    const SessionParams p(params);
    if (p.Text(0).IsEmpty()) {
        return false;
    }
    if (!m_pDrawing) {
        return true;
    }
    const float length = ReadScale().ToInches(p.Int(0));
    float width, gap, oldLength;
    DWORD flags;
    int color, value2, value3;
    m_pDrawing->GetLabelData(width, gap, oldLength, flags, color, value2, value3, 0, nullptr);
    m_pDrawing->SetLabelData(width, 0.0f, length, flags, 1, 0, 1, 1);
    m_pDrawing->RefreshLabel(0, 0);
    return true;
}

bool CSessionManager::SetTearoffPosition(LabelParams& params)
{
    return !SessionParams(params).Text(0).IsEmpty();
}

bool CSessionManager::SetCuttingOption(LabelParams& params)
{
    if (!m_pDrawing) {
        return true;
    }
    const CString option = SessionParams(params).Text(0);
    PrintOptionValues options;
    options.Read(*m_pDrawing);
    int cut = options.cut;
    if (option == L"0" || option == L"1" || option == L"2") {
        cut = option[0] - L'0';
    }
    if (cut != options.cut) {
        options.cut = cut;
        options.Write(*m_pDrawing);
    }
    return true;
}

bool CSessionManager::SetLabelNegative(LabelParams& params)
{
    return SetLabelLength(params);
}

bool CSessionManager::SetLabelOrientation(LabelParams& params)
{
    const CString orientation = SessionParams(params).Text(0);
    if (orientation.IsEmpty()) {
        return false;
    }
    if (m_pDrawing) {
        const bool landscape = orientation.FindOneOf(L"Ll") >= 0;
        m_pDrawing->SetLabelOrientation(landscape ? 0 : 1, 0, nullptr);
    }
    return true;
}

bool CSessionManager::SetLabelOffset(LabelParams& params)
{
    const SessionParams p(params);
    if (p.Text(0).IsEmpty() || p.Text(1).IsEmpty()) {
        return false;
    }
    const DrawingScale scale = ReadScale();
    // The job's offsets replace the main program's until it sets them again.
    m_fXOffset = scale.ToInches(p.Int(0));
    m_fYOffset = scale.ToInches(p.Int(1));
    if (m_pDrawing) {
        m_pDrawing->SetLabelOffsets(nullptr, m_fXOffset, m_fYOffset);
    }
    return true;
}

bool CSessionManager::SetPrintRotation(LabelParams& params)
{
    const int degrees = SessionParams(params).Int(0);
    if (degrees < 0 || degrees > 360 || !m_pDrawing) {
        return true;
    }
    m_pDrawing->RotateLabelTenthsDeg(0, nullptr, degrees * 10);
    // The rotation replaces any turn made for the supply, so the next print
    // turns the label again.
    m_bLabelTurned = false;
    return true;
}

bool CSessionManager::SetPrintSpeed(LabelParams& params)
{
    // Unchecked: the engine refuses a speed outside its range and keeps its
    // own.
    PostScriptMessage(SCRIPT_MSG_PRINT_SPEED, SessionParams(params).Int(0));
    return true;
}

bool CSessionManager::SetPrintDensity(LabelParams& params)
{
    const int density = std::clamp(SessionParams(params).Int(0), PRINT_DENSITY_MIN, PRINT_DENSITY_MAX);
    PostScriptMessage(SCRIPT_MSG_PRINT_DENSITY, density * 100);
    return true;
}

bool CSessionManager::SetMatchRibbon(LabelParams& params)
{
    m_bMatchRibbon = true;
    m_strJobRibbonPart = SessionParams(params).Text(0);
    return true;
}

bool CSessionManager::SetMatchTape(LabelParams& params)
{
    m_bMatchTape = true;
    m_strJobTapePart = SessionParams(params).Text(0);
    return true;
}
