#include "MenuPageSupport.h"

#include "CTovraMainWnd.h"

#include "mfc/CWinApp.h"

CTovraMainWnd* TovraMainWnd()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CTovraMainWnd)) ? static_cast<CTovraMainWnd*>(main) : nullptr;
}

TovraPrinterProperties* MainPrinterProperties()
{
    CTovraMainWnd* main = TovraMainWnd();
    return main ? &main->PrinterProperties() : nullptr;
}

namespace menu_pages {

void RegisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings) {
        settings->*hook = row;
    }
}

void UnregisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings && settings->*hook == row) {
        settings->*hook = nullptr;
    }
}

} // namespace menu_pages
