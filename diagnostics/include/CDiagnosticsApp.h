// The diagnostics program's application: it runs the main list as its main
// window, and the program ends when the main list closes.
#pragma once

#include "mfc/CWinApp.h"

class CDiagnosticsApp : public CWinApp {
public:
    // Runs the main list; FALSE, so that the program ends with it.
    BOOL InitInstance() override;
    // Whether the main list closed (Left, Alt) rather than the program being
    // told to quit.
    bool ClosedByUser() const { return m_bClosedByUser; }

private:
    bool m_bClosedByUser = false;
};
