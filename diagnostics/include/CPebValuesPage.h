// The page "Edit PEB Values": the paper-path distances of the print engine
// board, read once from the printer driver as the page opens and shown
// read-only. When the driver cannot be opened or read, every value reads
// "--" rather than a number the engine never gave.
#pragma once

#include "CListEdit.h"

class CPebValuesPage : public CListEdit {
public:
    static constexpr int ROW_COUNT = 6;

    CPebValuesPage(CWnd* parent, const wchar_t* windowText, bool readOnly);
    ~CPebValuesPage() override;

    // Reads the block, then lays the page out.
    BOOL OnInitDialog() override;

    // Whether the engine's values were read.
    bool ValuesRead() const { return m_bValuesRead; }

protected:
    CString ValueText(int index) const override;

private:
    bool ReadBlock();

    EditRow m_Rows[ROW_COUNT];
    // As the engine keeps them: unsigned 32-bit distances.
    DWORD m_Distances[ROW_COUNT] = {};
    HANDLE m_hPrinter;
    bool m_bValuesRead = false;
};
