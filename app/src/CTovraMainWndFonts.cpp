// CTovraMainWnd: font files imported into the font store or deleted from it,
// and the font list the label session draws text with.
#include "CTovraMainWnd.h"

#include "mfc/FontResources.h"

bool CTovraMainWnd::RegisterFontFile(CString path)
{
    if (AddFontResourceW(path) == 0) {
        return false;
    }
    m_PrinterProperties.RefreshFontList();
    return true;
}

bool CTovraMainWnd::IsUsableFontFile(const CString& path)
{
    if (AddFontResourceW(path) == 0) {
        return false;
    }
    RemoveFontResourceW(path);
    return true;
}

bool CTovraMainWnd::UnregisterFontFile(CString path)
{
    if (!RemoveFontResourceW(path)) {
        return false;
    }
    m_PrinterProperties.RefreshFontList();
    return true;
}

void CTovraMainWnd::PushSystemFontsToSession()
{
    m_PrinterProperties.PushFontsToSession();
}
