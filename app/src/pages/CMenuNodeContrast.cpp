#include "CMenuNodeContrast.h"

#include "MenuPageSupport.h"

#include "CTovraContrastDlg.h"

IMPLEMENT_DYNAMIC(CMenuNodeContrast, CMenuNode)

CMenuNodeContrast::CMenuNodeContrast(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                     UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pContrastNode, this);
}

CMenuNodeContrast::~CMenuNodeContrast()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pContrastNode, this);
}

bool CMenuNodeContrast::execute()
{
    ShowContrastMenuDialog();
    return true;
}

// Only a confirmed level is saved. The dialog applies each step to the
// display as it is made, and nothing puts it back: whatever ends the dialog,
// the LCD keeps the contrast of the last step while the settings keep the
// stored one.
void CMenuNodeContrast::ShowContrastMenuDialog()
{
    if (!m_pPrinterProperties) {
        return;
    }
    menu_pages::RunLevelDialog(m_nMenuingMsg, [&] {
        CTovraContrastDlg dialog(this, m_pPrinterProperties->m_nContrast);
        const int result = static_cast<int>(dialog.DoModal());
        if (result == IDOK) {
            m_pPrinterProperties->SaveContrast(dialog.getCurrContrastLevel(), dialog.getCurrContrastLevelIndex());
            setCurrentMenuItemText(m_pPrinterProperties->GetContrastText());
        }
        return result;
    });
}
