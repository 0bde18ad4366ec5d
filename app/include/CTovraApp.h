// CTovraApp: TovraII's application object. Before the main window exists it
// names the profile key and loads the language library of the program's own
// strings; then it runs the main window as a modal dialog, whose loop is the
// program's message loop, and the program ends with it.
#pragma once

#include "mfc/CString.h"
#include "mfc/CWinApp.h"
#include "wince/Processes.h"

// The two registered messages of the system, registered as the program
// starts: job and host status codes, and the menu pages' commands.
extern const UINT TovraMainWndScriptMsgId;
extern const UINT TovraMainWndMenuingMsgId;

class CTovraApp : public CWinApp {
    DECLARE_DYNAMIC(CTovraApp)

public:
    CTovraApp();

    // Always FALSE: the program ends once the main window has.
    BOOL InitInstance() override;
    // Makes the library prefix + "TovraII.dll" the first place strings are
    // looked up in; freeing the one loaded before. When it is missing, no
    // library is loaded and the program's own English is current.
    void LoadLanguageResources(CString prefix);

    // The language library now loaded; null when none.
    HINSTANCE m_hLanguageResources = nullptr;
};

// For qsort over an array of CString: by name without regard to letter
// case, names that differ only in it in their plain order.
int CompareStrings(const void* a, const void* b);
