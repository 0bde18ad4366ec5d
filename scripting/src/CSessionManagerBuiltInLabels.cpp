// The built-in labels: the configuration label, the font label and the
// graphics label.
#include "CSessionManager.h"
#include "PrintOptionValues.h"

#include "easel/YInterface.h"

#include <algorithm>

namespace {

// Line heights and font size by the printer's printable width.
struct BuiltInSizes {
    // Height of each line of the configuration label; PrintConfigLabel sizes its single text frame
    // as lineCount + 1 of these lines.
    int configLineHeight;
    // Row step for the font and graphics labels, which AddBuiltInLine uses both as the spacing
    // between the one-line frames and as the height of each frame.
    int listLineHeight;
    // Point size that SetBuiltInFont gives to every built-in text object.
    int fontSize;
    // Right edge of each font-label line before 100 is added, so font lines do not follow the
    // printable width the way graphics lines do.
    int fontLineWidth;
};

// The thresholds are strict: a width of 1001 gets the largest set, 1000 and 601 get the middle
// set, and 600 or less gets the smallest.
BuiltInSizes SizesFor(int printableWidth)
{
    if (printableWidth > 1000) {
        return {100, 200, 14, 2500};
    }
    if (printableWidth > 600) {
        return {80, 160, 10, 1500};
    }
    return {70, 140, 9, 1500};
}

// The call fills both values through references, and only the width is used.
int PrintableWidth(const YInterface& drawing)
{
    int length = 0, width = 0;
    drawing.GetPrinterPrintableArea(length, width);
    return width;
}

// Sets the cut option to "after the job" and puts the old one back when it
// goes.
class CutAfterJob {
public:
    // The options are read once and kept; they are written back with cut set to 1 only when cut
    // differs, and m_changed records whether the destructor must restore.
    explicit CutAfterJob(YInterface& drawing) : m_drawing(drawing)
    {
        m_options.Read(drawing);
        if (m_options.cut != 1) {
            PrintOptionValues changed = m_options;
            changed.cut = 1;
            changed.Write(drawing);
            m_changed = true;
        }
    }
    // The options are read again instead of writing the kept copy, so that only cut returns to its
    // old value and any other option changed during the job stays.
    ~CutAfterJob()
    {
        if (m_changed) {
            PrintOptionValues now;
            now.Read(m_drawing);
            now.cut = m_options.cut;
            now.Write(m_drawing);
        }
    }
    // Copying is deleted so that two objects cannot both restore the cut option.
    CutAfterJob(const CutAfterJob&) = delete;
    CutAfterJob& operator=(const CutAfterJob&) = delete;

private:
    YInterface& m_drawing;
    PrintOptionValues m_options;
    bool m_changed = false;
};

// The layout of the configuration and graphics label lines: the frame
// follows the text, left-justified, without word wrap or fitting.
void SetPlainLayout(YInterface& drawing)
{
    // Reverse and vertical are read only so they can be passed back unchanged.
    int sizing, justification, wordWrap, reverse, autoFit, vertical;
    drawing.GetSelectedTextLayout(sizing, justification, wordWrap, reverse, autoFit, vertical);
    drawing.SetSelectedTextLayout(0, JUSTIFY_LEFT, 0, reverse, 0, vertical, 1);
}

} // namespace

bool CSessionManager::PrintConfigLabel(CString& text, int lineCount)
{
    if (!m_pDrawing) {
        return true;
    }
    StartJob();
    m_pDrawing->CreateLabel(CString(), 0, 0, 0, 0, 1);
    m_bLabelTurned = false;
    ResetPrintData();
    const LOGFONTW* font = GetSystemFont(L"Arial");
    const int printableWidth = PrintableWidth(*m_pDrawing);
    const BuiltInSizes sizes = SizesFor(printableWidth);
    // Example: 10 lines on an 800-wide printer give (10 + 1) * 80 + 20 = 900; long long keeps a
    // large lineCount from overflowing before the bottom is capped at UNITS_LIMIT.
    const long long bottom = (static_cast<long long>(lineCount) + 1) * sizes.configLineHeight + 20;
    // The frame is inset 50 units from each side of the printable width and starts 20 units from
    // the top.
    const CRect frame(50, 20, printableWidth - 50, static_cast<int>(std::min<long long>(bottom, UNITS_LIMIT)));
    if (m_pDrawing->IsLabelPrinterPortrait(0, nullptr) != 1) {
        m_pDrawing->SetLabelOrientation(1, 0, nullptr);
    }

    // If the object cannot be made, the label is still printed empty and the job is still ended.
    auto* object = dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(OBJ_TEXT, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (object) {
        // The following Selected-style calls and SetBorderThickness act on this selection, so
        // selecting must come first.
        m_pDrawing->SetSelectByObject(object, 0);
        SetBorderThickness(2);
        m_pDrawing->RotateSelectedObject(0);
        SetPlainLayout(*m_pDrawing);
        m_pDrawing->SetTextFromObject(object, text, true);
        SetBuiltInFont(font, L"Arial", sizes.fontSize);
    }
    // Objects are deleted only after printing, so the next job starts with an empty label.
    PrintLabel();
    PostScriptMessage(SCRIPT_MSG_DONE);
    m_pDrawing->DeleteAllLabelObjects();
    EndJob();
    return true;
}

bool CSessionManager::PrintFontLabel(const CArray<CString, CString>* fontNames)
{
    if (!m_pDrawing) {
        return true;
    }
    StartJob();
    ResetPrintData();
    m_pDrawing->CreateLabel(CString(), 0, 0, 0, 0, 1);
    m_bLabelTurned = false;
    const BuiltInSizes sizes = SizesFor(PrintableWidth(*m_pDrawing));
    if (m_pDrawing->IsLabelPrinterPortrait(1, nullptr) != 1) {
        m_pDrawing->SetLabelOrientation(1, 0, nullptr);
    }
    {
        // The scope ends after PrintLabel, so the old cut option is restored before the objects
        // are deleted and EndJob runs.
        CutAfterJob cut(*m_pDrawing);
        // A null list is treated as empty, and the label is then printed with no lines.
        const INT_PTR count = fontNames ? fontNames->GetSize() : 0;
        for (INT_PTR i = 0; i < count; ++i) {
            const CString& name = (*fontNames)[i];
            // Line i's top is 20 + i * listLineHeight; for example, i = 3 at a height of 160 gives
            // a frame from 500 to 660, with its right edge at 1600.
            YDrawObj* object = AddBuiltInLine(100, i, sizes.listLineHeight, sizes.fontLineWidth + 100);
            if (!object) {
                continue;
            }
            object->UpdateForWindow(0, nullptr, 1);
            m_pDrawing->SetTextFromObject(object, name, true);
            // The font is looked up for each name, so every line shows its own face.
            SetBuiltInFont(GetSystemFont(name), name, sizes.fontSize);
        }
        PostScriptMessage(SCRIPT_MSG_PRINTING);
        m_pDrawing->InitPrintData();
        // The print data are replaced by the current label alone, so data left by an earlier job
        // are not printed.
        m_pDrawing->AddPrintData(L"*CurrentLabel*", 1, 1, 1, easel::PRINTDATA_FIXED);
        PrintLabel();
    }
    m_pDrawing->DeleteAllLabelObjects();
    PostScriptMessage(SCRIPT_MSG_DONE);
    EndJob();
    return true;
}

bool CSessionManager::PrintGraphicsLabel(const CArray<CString, CString>* lines)
{
    if (!m_pDrawing) {
        return true;
    }
    StartJob();
    m_pDrawing->CreateLabel(CString(), 0, 0, 0, 0, 1);
    m_bLabelTurned = false;
    ResetPrintData();
    const int printableWidth = PrintableWidth(*m_pDrawing);
    const BuiltInSizes sizes = SizesFor(printableWidth);
    if (m_pDrawing->IsLabelPrinterPortrait(1, nullptr) != 1) {
        m_pDrawing->SetLabelOrientation(1, 0, nullptr);
    }
    {
        CutAfterJob cut(*m_pDrawing);
        // Every line uses Arial, so the font is looked up only once.
        const LOGFONTW* font = GetSystemFont(L"Arial");
        const INT_PTR count = lines ? lines->GetSize() : 0;
        for (INT_PTR i = 0; i < count; ++i) {
            // Graphics lines reach the full printable width, without the 50-unit inset that the
            // configuration label uses.
            YDrawObj* object = AddBuiltInLine(100, i, sizes.listLineHeight, printableWidth);
            if (!object) {
                continue;
            }
            m_pDrawing->RotateSelectedObject(0);
            SetPlainLayout(*m_pDrawing);
            m_pDrawing->SetTextFromObject(object, (*lines)[i], true);
            SetBuiltInFont(font, L"Arial", sizes.fontSize);
        }
        // The print data are this label's, also when the list is empty: the
        // label never prints what an earlier job left.
        PostScriptMessage(SCRIPT_MSG_PRINTING);
        m_pDrawing->SaveToFile(L"\\SD\\Store\\TestLabel.vx", CString(), 0);
        m_pDrawing->InitPrintData();
        m_pDrawing->AddPrintData(L"*CurrentLabel*", 1, 1, 1, easel::PRINTDATA_FIXED);
        // The callback runs after the print data are prepared and just before sending, and only if
        // one is set.
        if (BeforePrintCallback) {
            BeforePrintCallback();
        }
        SendToPrinter();
    }
    PostScriptMessage(SCRIPT_MSG_DONE);
    m_pDrawing->DeleteAllLabelObjects();
    EndJob();
    return true;
}

YDrawObj* CSessionManager::AddBuiltInLine(int left, INT_PTR index, int lineHeight, int right)
{
    // The top is computed in long long so that a large index cannot overflow; a frame whose bottom
    // would pass UNITS_LIMIT is not created, and the caller skips it.
    const long long top = 20 + static_cast<long long>(index) * lineHeight;
    if (top + lineHeight > UNITS_LIMIT) {
        return nullptr;
    }
    const CRect frame(left, static_cast<int>(top), right, static_cast<int>(top) + lineHeight);
    auto* object = dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(OBJ_TEXT, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (object) {
        // The new object is selected so that the caller's calls on the selection reach it.
        m_pDrawing->SetSelectByObject(object, 0);
    }
    return object;
}

void CSessionManager::SetBuiltInFont(const LOGFONTW* font, const CString& faceName, int points)
{
    // This acts on the current selection, so the caller must select the text object before
    // calling; the refresh shows the new face and size.
    SetSelectedFont(font, faceName);
    m_pDrawing->GetYInterfaceTextProperties()->SetTextFontSize(YInterfaceTextProperties::TARGET_SELECTION, 0, points, 0,
                                                               0.0, true);
    m_pDrawing->RefreshLabel(0, 0);
}
