// CEPrinter: the process's one printer object (GetCEPrinter): the printer
// model's facts, a few printer-driver requests, and the messaging window that
// receives the printer message codes.
#pragma once

#include "bedrock/COrbelPrinter.h"
#include "mfc/WinUser.h"

#include <ctime>

namespace bedrock {
// The message the messaging window receives, with the code in wParam.
constexpr UINT kPrinterMessage = WM_APP + 0x800;
// Posts a printer message code to the messaging window; false when there is
// none (the code is dropped). A messaging window that was destroyed is
// forgotten. The print engine's codes come here, and any simulated device or
// test may raise one. Codes that come before the process's first messaging
// window wait for it (each once): the conditions that held at start.
bool PostPrinterMessage(UINT code);
} // namespace bedrock

class CEPrinter {
public:
    CEPrinter();
    ~CEPrinter();
    CEPrinter(const CEPrinter&) = delete;
    CEPrinter& operator=(const CEPrinter&) = delete;

    static int GetPrinterType();
    static bool PrinterHasPartialTovraUI();
    static bool PrinterSupportsRDQ();
    static bool PrinterIsFullColor();
    // From the print engine: the energy density (near 1.0) and the print
    // speed in thousandths of an inch a second; 1.0 and 0 without a driver.
    static double PrinterDensity();
    static int GetPrintSpeed();
    static bool AlwaysUseEnglishForSharedControlsLibraries();
    static void GetMargins(int margins[4]);
    // Fills 255 bytes.
    static void GetKTRData(BYTE* data);
    // One potentiometer or sensor channel (248, 249, 250); 0xAA when the
    // driver does not answer.
    static UINT GetEpotVal(UINT channel);
    static bool SetRTC(tm& time);
    static void RebootPrinter();
    static void SetupDummyValues();
    // From now on printer message codes are posted to window (null: nowhere).
    static void SetMessagingWindow(HWND window);
    static HWND GetMessagingWindow();

    HANDLE PRN() const { return m_printer; }
    HANDLE KBD() const { return m_keyboard; }
    bool CEPrinterExists() const { return m_printer != INVALID_HANDLE_VALUE; }
    int GetCleanPrintheadReminderInches() const;
    int GetCleanCutterReminderCycles() const;
    double GetMinLabelLength() const;

private:
    HANDLE m_printer = INVALID_HANDLE_VALUE;
    HANDLE m_keyboard = INVALID_HANDLE_VALUE;
    int m_listener = -1;
    int m_eventSource = -1;
};

// The printer object; made on first use.
CEPrinter* GetCEPrinter();
