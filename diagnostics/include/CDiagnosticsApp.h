// The diagnostics program's application: it runs the main list as its main
// window, and the program ends when the main list closes.
#pragma once

#include "mfc/CWinApp.h"

class CDiagnosticsApp : public CWinApp {
public:
    // Runs the main list; FALSE, so that the program ends with it.
    BOOL InitInstance() override;
};
