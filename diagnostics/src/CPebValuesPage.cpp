/*
 * Shows six paper-path distances, read from the printer driver, as a list of numeric rows. The
 * block is read once in OnInitDialog, before the list lays out and paints. If the device cannot be
 * opened or the read fails, every row shows "--".
 */
#include "CPebValuesPage.h"

#include "devices/PrinterDriverCodes.h"
#include "wince/Files.h"

#include <algorithm>

namespace {

// The labels and limits; the values come from the engine.
const EditRow kRows[CPebValuesPage::ROW_COUNT] = {
    {L"CutLine->Leading", 0, 0, 7000}, {L"Leading->Print", 0, 0, 2000}, {L"Print->Diecut", 0, 0, 3000},
    {L"Diecut->TapeOut", 0, 0, 100},   {L"Rocker Steps", 0, 0, 500},    {L"Print->Center", 0, 0, 2000},
};

} // namespace

CPebValuesPage::CPebValuesPage(CWnd* parent, const wchar_t* windowText, bool readOnly)
    : CListEdit(parent, m_Rows, ROW_COUNT, windowText, readOnly), m_hPrinter(INVALID_HANDLE_VALUE)
{
    // The base keeps a pointer to m_Rows, and this copy gives the rows their labels and limits
    // before the window exists.
    std::copy(std::begin(kRows), std::end(kRows), std::begin(m_Rows));
}

CPebValuesPage::~CPebValuesPage()
{
    if (m_hPrinter != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hPrinter);
    }
}

BOOL CPebValuesPage::OnInitDialog()
{
    // The read comes before the base's OnInitDialog, so the first paint already shows the values
    // or "--".
    m_bValuesRead = ReadBlock();
    return CListEdit::OnInitDialog();
}

bool CPebValuesPage::ReadBlock()
{
    m_hPrinter = CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hPrinter == INVALID_HANDLE_VALUE) {
        return false;
    }
    PaperPathBlock block{};
    DWORD returned = 0;
    // A reply shorter than the whole block counts as a failure.
    if (!DeviceIoControl(m_hPrinter, IOCTL_PRN_GET_PEB_BLOCK, nullptr, 0, &block, sizeof block, &returned,
                         nullptr) ||
        returned != sizeof block) {
        return false;
    }
    const DWORD distances[ROW_COUNT] = {block.cutLineToLeadingEdge, block.leadingEdgeToPrintLine,
                                        block.printLineToDieCut,    block.dieCutToTapeOut,
                                        block.rockerSteps,          block.printLineToCenter};
    // The distances are copied in row order, so index i of m_Distances belongs to row i.
    std::copy(std::begin(distances), std::end(distances), std::begin(m_Distances));
    return true;
}

CString CPebValuesPage::ValueText(int index) const
{
    if (!m_bValuesRead) {
        return L"--";
    }
    CString text;
    text.Format(L"%u", static_cast<unsigned>(m_Distances[index]));
    return text;
}
