// CSensorConditions: nine sensors of the print engine, each with its state
// ("UnB" or "BL", "Clos" or "Open", ...) right-aligned beside its name,
// read from the printer driver's sensor word every 500 ms so that a
// technician can block and unblock each sensor and watch it change.
// Without the driver nothing is polled and the states stay empty; a request
// that fails leaves the last states shown.
#pragma once

#include "CListMenuItems.h"

#include <array>

class CSensorConditions : public CListMenuItems {
    DECLARE_DYNAMIC(CSensorConditions)

public:
    static constexpr int ROW_COUNT = 9;
    static constexpr UINT POLL_TIMER_ID = 1;
    static constexpr UINT POLL_PERIOD_MS = 500;

    CSensorConditions(CWnd* parent, const wchar_t* windowText);
    ~CSensorConditions() override;

    // Opens the driver and starts the poll, then lays the list out.
    BOOL OnInitDialog() override;
    // Stops the poll and ends the window with 0. The bar of the list below
    // stays as it is: still.
    void CloseList() override;
    void DrawItem(CDC* dc, int index, const RECT& rect) override;
    void LayoutList(int width, int height) override;
    virtual void DrawValue(CDC* dc, int index, const RECT& rect);

    // The nine states a sensor word reads as, row by row.
    static std::array<const wchar_t*, ROW_COUNT> Readings(DWORD sensorWord);
    const wchar_t* GetReading(int row) const { return m_Readings[static_cast<size_t>(row)]; }
    bool Polling() const { return m_nTimer != 0; }

protected:
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    void Poll();
    void StopPoll();

    HANDLE m_hPrinter;
    UINT_PTR m_nTimer = 0;
    RECT m_rcValueColumn{};
    std::array<const wchar_t*, ROW_COUNT> m_Readings{};
};
