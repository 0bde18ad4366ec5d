// A drawing core whose answers about the printer's supplies and colours the
// test sets, and whose supply and colour operations write to a log; the
// label, its orientation, the resolution and the scale are the real core's.
#pragma once

#include "CallLog.h"

#include "ESControl.h"

#include "easel/YInterface.h"

#include <optional>
#include <string>
#include <vector>

class RecordingCore : public YInterface {
public:
    explicit RecordingCore(CallLog& log) : m_log(log) {}

    // The answers. The label colours come one a call; the last stays.
    int m_changed = 0;
    BOOL m_standardSize = TRUE;
    int m_match = 0;
    int m_textDirection = 90;
    mutable std::vector<COLORREF> m_labelColors{RGB(255, 255, 255)};
    COLORREF m_ribbonColor = RGB(0, 0, 0);
    std::vector<COLORREF> m_ribbonColors{RGB(0, 0, 0)};
    BOOL m_spotColor = TRUE;
    BOOL m_spotMismatch = FALSE;
    BOOL m_xyMismatch = FALSE;
    int m_printableLength = 2436;
    int m_printableWidth = 832;
    // The label's size in drawing units, and with the printable width.
    CSize m_labelSize{4000, 6000};
    CSize m_printableLabelSize{4000, 6000};

    // The printer's resolution, when not the real core's.
    std::optional<int> m_dpi;

    int GetPrinterDPI() const override { return m_dpi ? *m_dpi : YInterface::GetPrinterDPI(); }
    int UpdatePrinterStatus(int fullStatus) override
    {
        Note("UpdatePrinterStatus " + std::to_string(fullStatus));
        return m_changed;
    }
    void SetPrinterOrient(int portrait) override
    {
        Note("SetPrinterOrient " + std::to_string(portrait));
        YInterface::SetPrinterOrient(portrait);
    }
    int GetPrinterDefaultTextDirection() const override { return m_textDirection; }
    void GetPrinterPrintableArea(int& length, int& width) const override
    {
        length = m_printableLength;
        width = m_printableWidth;
    }
    BOOL IsLabelStandardSize(int) const override { return m_standardSize; }
    void GetLabelSize(int, CSize& size, int printable, int, POSITION, int) const override
    {
        size = printable ? m_printableLabelSize : m_labelSize;
    }
    int ComparePrinterDataToLabel(int width, int length, COLORREF color, int, int, POSITION) const override
    {
        Note("ComparePrinterDataToLabel " + std::to_string(width) + " " + std::to_string(length) + " " +
             std::to_string(color));
        return m_match;
    }
    COLORREF GetPrinterLabelColor() const override
    {
        const COLORREF color = m_labelColors.front();
        if (m_labelColors.size() > 1) {
            m_labelColors.erase(m_labelColors.begin());
        }
        return color;
    }
    void GetRibbonAndPrinterColors(COLORREF& printer, COLORREF& ribbon) const override
    {
        printer = RGB(0, 0, 0);
        ribbon = m_ribbonColor;
    }
    int GetPrinterCurrentRibbonColorCount() const override { return static_cast<int>(m_ribbonColors.size()); }
    BOOL GetPrinterCurrentRibbonColorInfo(int index, COLORREF& color, CString& name) const override
    {
        color = m_ribbonColors.at(static_cast<size_t>(index));
        name = L"Ribbon";
        return TRUE;
    }
    BOOL IsPrinterSpotColor(int) const override { return m_spotColor; }
    BOOL GetSpotAndProcessColorMismatch() const override { return m_spotMismatch; }
    BOOL GetXYObjectMismatch() const override { return m_xyMismatch; }
    void PrepareForRibbonChangeComparison() override { Note("PrepareForRibbonChangeComparison"); }
    void SendColorInfoToPrinterDLL() override { Note("SendColorInfoToPrinterDLL"); }
    void UpdateAllCutObjectsToPrintObjects(int, POSITION) override { Note("UpdateAllCutObjectsToPrintObjects"); }
    void SetCurrentLabelColor(COLORREF color) override { Note("SetCurrentLabelColor " + std::to_string(color)); }
    void SetLabelRibbonColorForAllObjects(int, POSITION, COLORREF color, int) override
    {
        Note("SetLabelRibbonColorForAllObjects " + std::to_string(color));
    }

private:
    void Note(std::string line) const { m_log.push_back(std::move(line)); }

    CallLog& m_log;
};

// The main window's ESControl with a recording core in place of its own.
class RecordingControl : public ESControl {
public:
    explicit RecordingControl(CallLog& log)
    {
        delete m_pYInterface;
        m_pYInterface = m_core = new RecordingCore(log);
    }
    RecordingCore& Core() { return *m_core; }

private:
    RecordingCore* m_core;
};
