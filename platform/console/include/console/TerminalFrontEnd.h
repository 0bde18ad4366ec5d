// The terminal front end of a program: shows the LCD in the terminal and
// turns the keys typed there into the keypad's key messages, as inputs of
// the message loop. Construct it before running the program's windows.
#pragma once

#include "console/KeyDecoder.h"
#include "console/LcdView.h"
#include "console/TerminalMode.h"
#include "mfc/SharedScreen.h"

#include <chrono>
#include <memory>

namespace console {

struct TerminalOptions {
    int input = 0;  // standard input
    int output = 1; // standard output
    // Show the LCD file of the device folder, which the programs share;
    // false shows the LCD as installed (an LCD in memory).
    bool sharedLcd = true;
};

class TerminalFrontEnd {
public:
    explicit TerminalFrontEnd(TerminalOptions options = {});
    ~TerminalFrontEnd();
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Draws what changed on the LCD; the loop calls it many times a second.
    void Refresh();
    // Reads what the terminal sent and posts its keys.
    void ReadKeys();

private:
    void Post(PanelKey key);

    TerminalOptions m_options;
    TerminalMode m_mode;
    LcdView m_view;
    KeyDecoder m_decoder;
    std::unique_ptr<mfc::SharedScreen> m_shared;
    std::chrono::steady_clock::time_point m_lastRefresh;
    int m_ticker = -1;
    int m_keySource = -1;
    int m_tickSource = -1;
};

} // namespace console
